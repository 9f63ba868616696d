/*
 * Drives a private tmux server through shell commands: the pane's methods build tmux arguments,
 * and one private helper runs them with popen and returns what they print. The pane's script
 * crosses two shells on its way to the program, so it is quoted once for each. tmux's error text
 * and exit status are dropped, so a failed command shows only as empty output.
 */
#include "tmux_pane.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace zelbar::testing {

std::string shell_words(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += '\'';
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    text += '\'';
  }
  return text;
}

bool TmuxPane::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, int columns,
                   int rows, const std::string& status_path, const std::string& socket_path)
    : socket_(socket_path) {
  std::vector<std::string> command = {"env"};
  command.insert(command.end(), extra_env.begin(), extra_env.end());
  command.insert(command.end(), argv.begin(), argv.end());
  // The pane stays after the program, so its last screen can be read.
  std::string script = shell_words(command) + "; echo $? > " + shell_words({status_path}) + "; sleep 60";
  std::ostringstream arguments;
  // The script is quoted a second time because popen's shell strips one layer and the pane's shell
  // the other. The empty configuration file keeps the user's tmux settings out.
  arguments << "-f /dev/null new-session -d -x " << columns << " -y " << rows << " " << shell_words({script});
  tmux(arguments.str());
  // Each pane prints "ok"; without a server the output is empty and started_ is false.
  started_ = tmux("list-panes -F ok").find("ok") != std::string::npos;
}

TmuxPane::~TmuxPane() {
  tmux("kill-server");
  ::unlink(socket_.c_str());
}

std::string TmuxPane::tmux(const std::string& arguments) {
  std::string command = "tmux -S " + shell_words({socket_}) + " " + arguments + " 2>/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

void TmuxPane::keys(const std::vector<std::string>& names) {
  // One key per command: the program reads each as a keystroke of its own.
  for (const std::string& name : names) tmux("send-keys " + shell_words({name}));
}

void TmuxPane::type(const std::string& text) { tmux("send-keys -l " + shell_words({text})); }

void TmuxPane::resize(int columns, int rows) {
  tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxPane::rows() { return captured_rows("capture-pane -p"); }

std::vector<std::string> TmuxPane::rows_with_history() { return captured_rows("capture-pane -p -S -"); }

std::vector<std::string> TmuxPane::captured_rows(const std::string& arguments) {
  std::vector<std::string> result;
  std::istringstream lines(tmux(arguments));
  for (std::string line; std::getline(lines, line);) {
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    result.push_back(line);
  }
  return result;
}

std::string TmuxPane::screen() {
  std::string text;
  for (const std::string& row : rows()) text += row + "\n";
  return text;
}

std::pair<int, int> TmuxPane::cursor() {
  // Both stay -1 when tmux prints nothing.
  int x = -1, y = -1;
  std::sscanf(tmux("display-message -p '#{cursor_x} #{cursor_y}'").c_str(), "%d %d", &x, &y);
  return {x, y};
}

bool TmuxPane::wait_for(const std::string& text, int timeout_ms) {
  // Only the sleeps are counted, not the time tmux takes, so the real wait can be longer. A
  // timeout of 0 still looks once.
  for (int waited = 0; waited <= timeout_ms; waited += 50) {
    if (screen().find(text) != std::string::npos) return true;
    usleep(50000);
  }
  return false;
}

}  // namespace zelbar::testing
