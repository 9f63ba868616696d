// The Platform of the window: window operations go to the main window,
// message boxes are QMessageBoxes, sockets are watched with QSocketNotifier,
// posted work runs as queued calls, programs are started by the POSIX runner.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <map>
#include <memory>

#include "platform/platform.h"
#include "platform/posix_services.h"

namespace zelbar {

class MainWindow;

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  // The window that receives the window operations and the network events;
  // until it exists those operations do nothing and events are handled at once.
  void attach_window(MainWindow* window) { window_ = window; }

  // Hands a pending network event to the socket layer's handler.
  void dispatch_socket_event(int fd, unsigned events);
  // Whether a read on the watched socket would find data (or its end) now.
  bool socket_readable(int fd) const;
  // While an event waits, its descriptor is not watched, so it does not fire again.
  void set_socket_enabled(int fd, bool enabled);

  DrawContext* window_begin_draw() override;
  void window_end_draw(DrawContext* context) override;
  void window_draw_text(DrawContext* context, int column, int row, const char32_t* text,
                        int count, CellBits attributes, int line_size) override;
  bool window_copy_rows(DrawContext* context, int from, int to, int count) override;
  void window_place_caret(int column, int row) override;
  void window_set_scrollbar(int total, int start, int page) override;
  void window_request_size(int columns, int rows, bool font_change) override;
  void window_set_title(std::string_view text) override;
  void window_set_icon_title(std::string_view text) override;
  void window_set_palette_entry(int index, int red, int green, int blue) override;
  void window_reset_palette() override;
  void window_beep(int alarm) override;
  void window_write_clipboard(std::string_view text) override;
  std::optional<std::string> window_read_clipboard() override;
  void close_main_window() override;

  MessageBoxResult message_box(std::string_view text, std::string_view caption, MessageBoxIcon icon,
                               MessageBoxButtons buttons) override;
  // True while a box waits for the user: its event loop runs inside the step
  // that opened it, so the window's timer and socket work waits too.
  bool message_box_open() const { return open_boxes_ > 0; }

  std::int64_t now_seconds() override { return posix_now_seconds(); }
  std::int64_t tick_milliseconds() override { return posix_tick_milliseconds(); }
  double cpu_seconds() override { return posix_cpu_seconds(); }

  void watch_socket(int fd, unsigned events, std::function<void(unsigned)> handler) override;
  void unwatch_socket(int fd) override;
  void post_to_main(std::function<void()> work) override;

  ProgramId start_program(const std::vector<std::string>& argv, std::string& error,
                          std::function<void()> on_exit) override;
  ProgramId start_shell_program(const std::string& command, int& output, std::string& error,
                                std::function<void()> on_exit) override;
  void end_program(ProgramId program) override { programs_.end(program); }
  std::string program_path() override { return posix_program_path(); }

 private:
  struct Watch {
    unsigned events = 0;
    bool enabled = true;
    std::function<void(unsigned)> handler;
    std::unique_ptr<QSocketNotifier> read, write, urgent;
  };
  void socket_ready(int fd, unsigned events);
  void apply_enabled(Watch& watch);

  MainWindow* window_ = nullptr;
  QObject context_;  // queued calls run in its thread, the main one
  std::map<int, Watch> watches_;
  int open_boxes_ = 0;
  ProgramRunner programs_;
};

}  // namespace zelbar
