// The one interface through which the core reaches the outside world.
// Each front end implements it; tests replace it with a recording fake.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

// Opaque drawing context handed out by window_begin_draw.
struct DrawContext;

// A terminal cell's bits, laid out in terminal/cell.h: a code point, the
// renditions and two colours of up to 24 bits each need more than 64 bits.
__extension__ typedef unsigned __int128 CellBits;

enum class MessageBoxIcon { None, Information, Warning, Error, Question };
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxResult { Ok, Cancel, Yes, No };

// Socket readiness the socket layer asks to be told about.
enum SocketEvent : unsigned {
  kSocketRead = 1u << 0,
  kSocketWrite = 1u << 1,
  kSocketUrgent = 1u << 2,
  kSocketClose = 1u << 3,
};

// A program started by start_program; 0 is "no program".
using ProgramId = std::int64_t;

class Platform {
 public:
  virtual ~Platform() = default;

  // --- The terminal's window operations -------------------------------------
  // A context, or nullptr when the window cannot be drawn now.
  virtual DrawContext* window_begin_draw() = 0;
  virtual void window_end_draw(DrawContext* context) = 0;
  // Draws count characters that share one set of attribute bits at a cell.
  // Each is a cell's character: below 0x100 a byte of the display
  // character set, above it a Unicode code point.
  virtual void window_draw_text(DrawContext* context, int column, int row,
                                const char32_t* text, int count,
                                CellBits attributes, int line_size) = 0;
  // Copies count rows of what the window shows, from row `from` to row `to`
  // (the two may overlap), so that text that scrolled need not be drawn
  // again. False when the window cannot: the rows are then drawn.
  virtual bool window_copy_rows(DrawContext* context, int from, int to, int count) {
    (void)context, (void)from, (void)to, (void)count;
    return false;
  }
  virtual void window_place_caret(int column, int row) = 0;
  virtual void window_set_scrollbar(int total, int start, int page) = 0;
  // Asynchronous: the terminal is resized later if the window follows.
  virtual void window_request_size(int columns, int rows, bool font_change) = 0;
  virtual void window_set_title(std::string_view text) = 0;
  virtual void window_set_icon_title(std::string_view text) = 0;
  virtual void window_set_palette_entry(int index, int red, int green, int blue) = 0;
  virtual void window_reset_palette() = 0;
  // 0: the default sound, 1: the alarm sound.
  virtual void window_beep(int alarm) = 0;
  // Plain 8-bit text with CR LF line ends.
  virtual void window_write_clipboard(std::string_view text) = 0;
  virtual std::optional<std::string> window_read_clipboard() = 0;
  // Ends the run: the front end leaves its loop.
  virtual void close_main_window() = 0;

  // --- Message boxes: modal, they return when the user has answered ----------
  virtual MessageBoxResult message_box(std::string_view text, std::string_view caption,
                                       MessageBoxIcon icon, MessageBoxButtons buttons) = 0;

  // --- Clock -------------------------------------------------------------------
  // Wall-clock seconds since the epoch.
  virtual std::int64_t now_seconds() = 0;
  // A monotonic millisecond count.
  virtual std::int64_t tick_milliseconds() = 0;
  // Processor time used by this process, in seconds.
  virtual double cpu_seconds() = 0;

  // --- Sockets and the main loop -------------------------------------------------
  // Calls handler on the main loop whenever one of the events occurs on fd.
  // A second call for the same descriptor replaces the first.
  virtual void watch_socket(int fd, unsigned events, std::function<void(unsigned)> handler) = 0;
  virtual void unwatch_socket(int fd) = 0;
  // Safe from any thread: runs work on the main loop soon.
  virtual void post_to_main(std::function<void()> work) = 0;

  // --- Programs ----------------------------------------------------------------------
  // Starts argv[0] with the argument vector (no shell). Returns 0 and sets
  // error to the system's text when it cannot start. on_exit runs on the main
  // loop when the program has ended.
  virtual ProgramId start_program(const std::vector<std::string>& argv, std::string& error,
                                  std::function<void()> on_exit) = 0;
  // Starts a command of the user's through /bin/sh, with its standard output
  // in a pipe whose read end `output` receives (the caller watches and
  // closes it). It runs in a process group of its own with the signals at
  // their defaults, and end_program ends the whole group.
  virtual ProgramId start_shell_program(const std::string& command, int& output, std::string& error,
                                        std::function<void()> on_exit) = 0;
  virtual void end_program(ProgramId program) = 0;
  // The path of this program's own executable.
  virtual std::string program_path() = 0;
};

}  // namespace zelbar
