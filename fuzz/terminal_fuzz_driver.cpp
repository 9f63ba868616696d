/*
 * Drives a bare Terminal, without a client or engine, between a platform that checks what it is
 * asked to draw and a host that can echo answers back. The first four input bytes fix the settings
 * and the size; the rest is a script of opcodes, either output for the terminal or calls such as
 * resizing, pointer events and refreshes. After each opcode the waiting answers are delivered,
 * then the terminal's invariants and the platform's error flags are checked, and the first failure
 * ends the run.
 */
#include "terminal_fuzz_driver.h"

#include <algorithm>
#include <optional>

#include "platform/platform.h"
#include "settings/session_config.h"
#include "terminal/terminal.h"

namespace zelbar {

namespace {

// Draws nowhere but hands out a context, so refreshes run their full path.
class NullPlatform : public Platform {
 public:
  // The platform's own address serves as a context that is not null; the drawing methods here
  // never read through it.
  DrawContext* window_begin_draw() override { return reinterpret_cast<DrawContext*>(this); }
  void window_end_draw(DrawContext*) override {}
  void window_draw_text(DrawContext*, int column, int row, const char32_t* text, int count,
                        CellBits, int) override {
    // The bad_ flags are never cleared, so the check after the opcode sees a bad call even when
    // good ones followed it.
    if (column < 0 || row < 0 || count < 1) bad_draw = true;
    // Summing reads each character of the run, so a memory checker can notice a count that goes
    // past the text; the unsigned sum may wrap.
    for (int i = 0; i < count; ++i) checksum += text[i];
  }
  void window_place_caret(int, int) override {}
  void window_set_scrollbar(int total, int start, int page) override {
    if (start < 0 || start > total || page < 1) bad_scrollbar = true;
  }
  void window_request_size(int, int, bool) override {}
  void window_set_title(std::string_view) override {}
  void window_set_icon_title(std::string_view) override {}
  void window_set_palette_entry(int index, int red, int green, int blue) override {
    if (index < 0 || index > 20 || red > 255 || green > 255 || blue > 255) bad_palette = true;
  }
  void window_reset_palette() override {}
  void window_beep(int) override {}
  void window_write_clipboard(std::string_view text) override { clipboard = std::string(text); }
  // Empty until the terminal writes the clipboard or opcode 0xF3 fills it, so a paste before that
  // meets a clipboard without a value.
  std::optional<std::string> window_read_clipboard() override { return clipboard; }
  void close_main_window() override {}
  MessageBoxResult message_box(std::string_view, std::string_view, MessageBoxIcon, MessageBoxButtons) override {
    return MessageBoxResult::Ok;
  }
  std::int64_t now_seconds() override { return 0; }
  std::int64_t tick_milliseconds() override { return ticks; }
  double cpu_seconds() override { return 0; }
  void watch_socket(int, unsigned, std::function<void(unsigned)>) override {}
  void unwatch_socket(int) override {}
  void post_to_main(std::function<void()>) override {}
  ProgramId start_program(const std::vector<std::string>&, std::string&, std::function<void()>) override {
    return 0;
  }
  ProgramId start_shell_program(const std::string&, int&, std::string&, std::function<void()>) override {
    return 0;
  }
  void end_program(ProgramId) override {}
  std::string program_path() override { return {}; }

  std::int64_t ticks = 0;
  std::optional<std::string> clipboard;
  unsigned checksum = 0;
  bool bad_draw = false, bad_scrollbar = false, bad_palette = false;
};

// Answers are typed back into the terminal's own output now and then, as
// the local line discipline's echo would.
class EchoHost : public TerminalHost {
 public:
  void send_typed(const unsigned char* bytes, std::size_t count) override {
    typed += count;
    // The echoed bytes can themselves call for an answer, which comes back here while
    // terminal_flush is still running. Two nested echoes are let through and a third is only
    // counted, so the recursion ends.
    if (terminal && echo && depth < 2) {
      ++depth;
      terminal->terminal_flush(bytes, count);
      --depth;
    }
  }
  void log_screen_text(const unsigned char*, std::size_t count, bool) override { logged += count; }
  bool screen_text_wanted() override { return logging; }
  void terminal_width_changed(int columns) override { width = columns; }
  void select_passthrough_discipline(bool) override {}

  Terminal* terminal = nullptr;
  bool echo = false, logging = false;
  int depth = 0;
  std::size_t typed = 0, logged = 0;
  int width = 0;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  // Gives 0 past the end, so an opcode whose arguments are cut off still runs, with zeros for the
  // rest.
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Up to n bytes from the input, as they are.
  std::size_t take(std::size_t n, const std::uint8_t*& out) {
    out = data_ + pos_;
    // pos_ never passes size_, so the subtraction cannot wrap; at the end of the input the result
    // is 0 bytes.
    n = std::min(n, size_ - pos_);
    pos_ += n;
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string drive_terminal(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  NullPlatform platform;
  SessionConfig config;
  const std::uint8_t settings = in.byte();
  config.BCE = settings & 1;
  config.LFImpliesCR = (settings >> 1) & 1;
  config.AutoWrapMode = (settings >> 2) & 1;
  config.DECOriginMode = (settings >> 3) & 1;
  config.KoiWinXlat = (settings >> 4) & 1;
  config.BlinkText = (settings >> 5) & 1;
  EchoHost host;
  host.echo = (settings >> 6) & 1;
  host.logging = (settings >> 7) & 1;
  Terminal terminal(platform, config, host);
  // The host must exist before the terminal that takes it, so the link back is set afterwards;
  // until then send_typed only counts.
  host.terminal = &terminal;
  const int cols = 1 + in.byte() % 100;
  const int rows = 1 + in.byte() % 40;
  // Bit 7 of the settings, which also turns logging on, stretches the range from 0 to 63 lines to
  // multiples of 8 up to 504.
  const int scrollback = in.byte() % 64 * ((settings & 0x80) ? 8 : 1);
  terminal.terminal_resize(rows, cols, scrollback);
  int step = 0;
  while (!in.empty()) {
    ++step;
    const std::uint8_t op = in.byte();
    if (op < 0xF0) {
      const std::uint8_t* bytes = nullptr;
      // An opcode below 0xF0 doubles as the length: 0x41 takes 2 bytes, 0x3F takes 64.
      const std::size_t n = in.take(1 + op % 64, bytes);
      terminal.terminal_flush(bytes, n);
    } else {
      // Both arguments are read for each opcode from 0xF0 up, used or not; 0xF0 and 0xF1 read a
      // third byte. They are signed, so 0xFF is -1 and moves and positions can be negative.
      const int a = static_cast<std::int8_t>(in.byte());
      const int b = static_cast<std::int8_t>(in.byte());
      switch (op) {
        // The masks bring the signed values back into range: 1 to 64 rows, 1 to 128 columns and 0
        // to 79 lines of scrollback.
        case 0xF0: terminal.terminal_resize(1 + (a & 0x3F), 1 + (b & 0x7F), in.byte() % 80); break;
        case 0xF1:
          // The high bit counts the rows from the live screen, as the live
          // rows below a scrolled-back view do.
          terminal.terminal_pointer_event(static_cast<PointerButton>(1 + (a & 0xFF) % 3),
                                          static_cast<PointerAction>(1 + ((a & 0xFF) >> 2) % 5), b,
                                          static_cast<std::int8_t>(in.byte()),
                                          (a & 0x80) ? PointerRows::SCREEN : PointerRows::VIEW);
          break;
        case 0xF2: terminal.terminal_scroll_view(a, b); break;
        case 0xF3:
          // Up to 635 carriage returns, a clipboard made of line ends alone; when the low seven
          // bits are zero it is an empty string, not a missing one.
          platform.clipboard = std::string(static_cast<std::size_t>(a & 0x7F) * 5, '\r');
          break;
        case 0xF4:
          // The clock stands still except here, where it gains 0 to 1020 ms before the paste and
          // blink steps run.
          platform.ticks += (a & 0xFF) * 4;
          terminal.terminal_paste_step();
          terminal.terminal_blink_tick(b & 1);
          break;
        case 0xF5: terminal.set_has_focus(a & 1); terminal.terminal_refresh(); break;
        case 0xF6: terminal.terminal_copy_all(); break;
        case 0xF7: terminal.terminal_move_cursor(a * 3); break;
        case 0xF8: terminal.terminal_insert_cells(a * 3); break;
        // The rectangle starts on a multiple of 8 by 16, possibly a negative one, but its 100 by
        // 100 extent is a multiple of neither, so its far edges cut through cells.
        case 0xF9: terminal.terminal_invalidate_rect({a * 8, b * 16, a * 8 + 100, b * 16 + 100}, {8, 16}); break;
        case 0xFA: terminal.terminal_clear_scrollback(); break;
        // The session's character set changes between flushes, as CHARSET does.
        case 0xFB: config.CharacterSet = (a & 1) ? "UTF-8" : "Latin-1"; break;
        default: terminal.terminal_refresh(); break;
      }
    }
    terminal.terminal_deliver_answers();
    if (!terminal.invariants_hold()) return "invariants broken at step " + std::to_string(step);
    if (platform.bad_draw || platform.bad_scrollbar || platform.bad_palette)
      return "bad window operation at step " + std::to_string(step);
  }
  terminal.terminal_refresh();
  if (!terminal.invariants_hold()) return "invariants broken after the final refresh";
  return {};
}

}  // namespace zelbar
