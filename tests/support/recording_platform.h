// A Platform for tests: records every window operation and message box,
// answers with scripted values, and keeps a clock the test sets.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_services.h"

namespace zelbar::testing {

class RecordingPlatform : public Platform {
 public:
  struct DrawnRun {
    int column, row;
    std::string text;  // each character's low byte
    std::u32string code_points;
    CellBits attributes;
    int line_size;
  };
  // A cell of the picture: what was last drawn there.
  struct ShownCell {
    char32_t code = 0;
    CellBits attributes = 0;
    bool operator==(const ShownCell&) const = default;
  };
  struct RowCopy {
    int from, to, count;
  };
  struct Box {
    std::string text, caption;
    MessageBoxIcon icon;
    MessageBoxButtons buttons;
  };

  DrawContext* window_begin_draw() override;
  void window_end_draw(DrawContext* context) override;
  void window_draw_text(DrawContext* context, int column, int row, const char32_t* text,
                        int count, CellBits attributes, int line_size) override;
  bool window_copy_rows(DrawContext* context, int from, int to, int count) override;
  void window_place_caret(int column, int row) override;
  void window_set_scrollbar(int total, int start, int page) override;
  void window_request_size(int columns, int rows, bool font_change) override;
  void window_set_title(std::string_view text) override { title = text; }
  void window_set_icon_title(std::string_view text) override { icon_title = text; }
  void window_set_palette_entry(int index, int red, int green, int blue) override;
  void window_reset_palette() override { ++palette_resets; }
  void window_beep(int alarm) override { beeps.push_back(alarm); }
  void window_write_clipboard(std::string_view text) override { clipboard = text; }
  std::optional<std::string> window_read_clipboard() override;
  void close_main_window() override { ++close_requests; }

  MessageBoxResult message_box(std::string_view text, std::string_view caption, MessageBoxIcon icon,
                               MessageBoxButtons buttons) override;

  std::int64_t now_seconds() override { return now; }
  std::int64_t tick_milliseconds() override { return ticks; }
  double cpu_seconds() override { return cpu; }

  void watch_socket(int fd, unsigned events, std::function<void(unsigned)> handler) override;
  void unwatch_socket(int fd) override { watched.erase(fd); }
  // Safe from any thread, as on the real platforms (the connector's lookup
  // posts from its worker).
  void post_to_main(std::function<void()> work) override {
    std::lock_guard<std::mutex> lock(posted_mutex);
    posted.push_back(std::move(work));
  }
  // Runs everything posted so far, in order.
  void run_posted();
  // Waits up to timeout_ms for the watched descriptors, as a loop would, and
  // calls the handlers of those that are ready; false when none was.
  bool dispatch_watched(int timeout_ms);

  ProgramId start_program(const std::vector<std::string>& argv, std::string& error,
                          std::function<void()> on_exit) override;
  // Runs the command for real (the "!" forms read its output); its exit
  // comes through run_exited_programs.
  ProgramId start_shell_program(const std::string& command, int& output, std::string& error,
                                std::function<void()> on_exit) override;
  void end_program(ProgramId program) override;
  // Runs the exits of shell programs reported so far.
  void run_exited_programs();
  // Reports the end of a started program, as its watcher would.
  void finish_program(ProgramId program);
  std::string program_path() override { return "/usr/bin/zelbar"; }

  // Scripted answers and the recorded calls, open to the test.
  std::int64_t now = 0;
  std::int64_t ticks = 0;
  double cpu = 0;
  bool can_draw = true;
  std::deque<MessageBoxResult> box_answers;  // empty: every box answers Ok
  std::optional<std::string> clipboard;
  bool fail_program_start = false;

  std::vector<DrawnRun> drawn;
  // With copies_rows the platform copies rows when asked, and keeps the
  // picture that the draws and copies make, one vector of cells a row.
  bool copies_rows = false;
  std::vector<RowCopy> copies;
  std::vector<std::vector<ShownCell>> picture;
  std::vector<std::pair<int, int>> carets;
  std::vector<std::vector<int>> scrollbars;
  std::vector<std::vector<int>> size_requests;
  std::vector<std::vector<int>> palette_entries;
  int palette_resets = 0;
  std::vector<int> beeps;
  int close_requests = 0;
  std::vector<Box> boxes;
  std::string title, icon_title;
  struct Watch {
    unsigned events;
    std::function<void(unsigned)> handler;
  };
  std::map<int, Watch> watched;
  std::vector<std::function<void()>> posted;
  std::mutex posted_mutex;
  struct Started {
    std::vector<std::string> argv;
    std::function<void()> on_exit;
  };
  std::map<ProgramId, Started> programs;
  std::vector<ProgramId> ended_programs;

 private:
  ProgramId next_program_ = 1;
  std::mutex exits_mutex_;
  std::vector<std::function<void()>> exits_;
  ProgramRunner shell_runner_{[this](std::function<void()> work) {
    std::lock_guard<std::mutex> lock(exits_mutex_);
    exits_.push_back(std::move(work));
  }};
  std::map<ProgramId, ProgramId> shell_programs_;  // ours to the runner's
};

}  // namespace zelbar::testing
