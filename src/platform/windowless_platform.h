// A Platform without a window (zelbar-cli, benchmarks): message boxes on
// standard error, sockets and programs served by a poll() loop.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "platform/posix_services.h"

namespace zelbar {

// Drawing, title, palette and beep calls do nothing here, while the clipboard is a string kept in
// memory. Socket watches and posted work go straight to the caller's loop, and program exits come
// back through that same loop, so handlers and on_exit run only while its owner keeps running it.
// A request to close only raises a flag for that owner to read.
class WindowlessPlatform : public Platform {
 public:
  explicit WindowlessPlatform(PollLoop& loop);

  // The null context tells the caller that the window cannot be drawn now.
  DrawContext* window_begin_draw() override { return nullptr; }
  void window_end_draw(DrawContext*) override {}
  void window_draw_text(DrawContext*, int, int, const char32_t*, int, CellBits, int) override {}
  void window_place_caret(int, int) override {}
  void window_set_scrollbar(int, int, int) override {}
  void window_request_size(int, int, bool) override {}
  void window_set_title(std::string_view) override {}
  void window_set_icon_title(std::string_view) override {}
  void window_set_palette_entry(int, int, int, int) override {}
  void window_reset_palette() override {}
  void window_beep(int) override {}
  void window_write_clipboard(std::string_view text) override { clipboard_ = text; }
  // Empty optional until the first write; after writing "" it holds an empty string instead.
  std::optional<std::string> window_read_clipboard() override { return clipboard_; }
  void close_main_window() override { quit_requested_ = true; }

  // Returns at once without waiting for anyone: a YesNo or YesNoCancel box yields Yes, the others
  // Ok, and the icon is ignored.
  MessageBoxResult message_box(std::string_view text, std::string_view caption, MessageBoxIcon icon,
                               MessageBoxButtons buttons) override;
  // Runs before a box is written, so that text held for standard output
  // goes out ahead of it.
  void set_before_message_box(std::function<void()> before) { before_message_box_ = std::move(before); }

  std::int64_t now_seconds() override { return posix_now_seconds(); }
  std::int64_t tick_milliseconds() override { return posix_tick_milliseconds(); }
  double cpu_seconds() override { return posix_cpu_seconds(); }

  void watch_socket(int fd, unsigned events, std::function<void(unsigned)> handler) override {
    loop_.watch(fd, events, std::move(handler));
  }
  void unwatch_socket(int fd) override { loop_.unwatch(fd); }
  void post_to_main(std::function<void()> work) override { loop_.post(std::move(work)); }

  ProgramId start_program(const std::vector<std::string>& argv, std::string& error,
                          std::function<void()> on_exit) override {
    return programs_.start(argv, error, std::move(on_exit));
  }
  ProgramId start_shell_program(const std::string& command, int& output, std::string& error,
                                std::function<void()> on_exit) override {
    return programs_.start_shell(command, output, error, std::move(on_exit));
  }
  void end_program(ProgramId program) override { programs_.end(program); }
  std::string program_path() override { return posix_program_path(); }

  // Stays true once set. Closing does not interrupt the loop, so its owner has to test this
  // between passes.
  bool quit_requested() const { return quit_requested_; }

 private:
  // Not owned: it must outlive this object, because watcher threads may post exits to it until
  // programs_ is destroyed.
  PollLoop& loop_;
  ProgramRunner programs_;
  std::optional<std::string> clipboard_;
  std::function<void()> before_message_box_;
  bool quit_requested_ = false;
};

}  // namespace zelbar
