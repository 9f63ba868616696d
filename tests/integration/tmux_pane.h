// zelbar-cli in a real terminal emulator: a tmux server of the test's own
// (its own socket) runs one pane; the test types keys into it, reads what the
// pane shows and changes its size, as a user at a terminal would.
#pragma once

#include <string>
#include <vector>

namespace zelbar::testing {

class TmuxPane {
 public:
  // Runs argv in a pane of columns x rows with the extra "NAME=value"
  // environment; when the program ends its exit status is written to
  // status_path and the pane stays. The server's socket is socket_path (in
  // the test's own directory, so nothing is left behind).
  TmuxPane(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, int columns,
           int rows, const std::string& status_path, const std::string& socket_path);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  static bool available();
  bool started() const { return started_; }

  // Key names as tmux knows them ("Left", "C-a", "Enter").
  void keys(const std::vector<std::string>& names);
  // Text typed as it is.
  void type(const std::string& text);
  void resize(int columns, int rows);

  // The rows of the pane, trailing blanks removed.
  std::vector<std::string> rows();
  // The rows scrolled off the top (as far as tmux keeps them), then the pane's.
  std::vector<std::string> rows_with_history();
  std::string screen();
  // The cursor's column and row.
  std::pair<int, int> cursor();
  // Waits until the pane shows text somewhere (its rows without trailing blanks).
  bool wait_for(const std::string& text, int timeout_ms = 10000);

 private:
  std::string tmux(const std::string& arguments);
  std::vector<std::string> captured_rows(const std::string& arguments);

  std::string socket_;
  bool started_ = false;
};

// The command text for a shell: each word in single quotes.
std::string shell_words(const std::vector<std::string>& words);

}  // namespace zelbar::testing
