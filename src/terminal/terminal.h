// The terminal emulator, in three layers: the escape parser (bytes to
// events, escape_parser.h), the state layer here that applies the events
// (cursor, modes, character sets, margins, answers), and the screen layer's
// rows (screen_rows.h). Beside them: the refresh that paints what changed
// through the window operations, and the user's selection, copy and paste.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "settings/session_config.h"
#include "terminal/cell.h"
#include "terminal/cell_extras.h"
#include "terminal/cell_geometry.h"
#include "terminal/char_translation.h"
#include "links/terminal_host.h"
#include "terminal/changed_runs.h"
#include "terminal/conformance.h"
#include "terminal/escape_parser.h"
#include "terminal/screen_rows.h"
#include "charset/utf8_decoder.h"

namespace zelbar {

// A character set designation is the cell bits its printed bytes carry.
inline constexpr Cell CHARSET_ASCII = 0;
inline constexpr Cell CHARSET_UK = ATTR_UK;
inline constexpr Cell CHARSET_LINEDRAW = ATTR_LINEDRAW;

enum class SelectionState { NONE, ABOUT_TO_SELECT, DRAGGING, SELECTED };
enum class SelectionMode { BY_CHAR = 0, BY_WORD = 1, BY_LINE = 2 };
enum class PointerButton { SELECT = 1, EXTEND = 2, PASTE = 3 };
enum class PointerAction { CLICK = 1, DOUBLE_CLICK = 2, TRIPLE_CLICK = 3, DRAG = 4, RELEASE = 5 };
// The rows a pointer event counts from: the view's (the window's text) or
// the live screen's (a pane that shows it below a scrolled-back view).
enum class PointerRows { VIEW, SCREEN };

inline constexpr std::size_t kDeviceAttributesSize = 1024;
// Pasted text shorter than this goes out in one piece.
inline constexpr std::size_t kPacedPasteSize = 256;
inline constexpr std::int64_t kPasteHoldMs = 450;
// Answers beyond this many waiting bytes are dropped: a server that floods
// requests cannot grow the queue (the input line takes 4096 bytes anyway).
inline constexpr std::size_t kMaxWaitingAnswers = 4096;
// Text and cursor blink phases last this long.
inline constexpr std::int64_t kBlinkMs = 450;

// The facade the client drives: the escape parser feeds this state layer
// through its event sink, and the state layer changes the screen.
class Terminal final : private ParserSink {
 public:
  Terminal(Platform& platform, const SessionConfig& config, TerminalHost& host);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // --- Screen (terminal_screen.cpp, row_scroll.cpp) ---------------------------------------
  void terminal_init();
  void terminal_resize(int new_rows, int new_cols, int new_scrollback);
  void terminal_clear_scrollback();
  void terminal_move_cursor(int n);
  void terminal_insert_cells(int n);
  void place_cursor(CellPos to, CursorBounds bounds);
  // n > 0 scrolls the rows up, n < 0 down.
  void scroll_rows(RowSpan band, int n, ScrollSave save);
  void erase_area(EraseScope scope, EraseExtent extent);
  void cursor_save();
  void cursor_restore();
  void switch_screen(bool alternate);
  void reset_state();
  void clear_selection_if_touched(int from, int to);
  void report_scrollbar();

  // --- Refresh (terminal_refresh.cpp) ------------------------------------------------------------
  void terminal_refresh();
  void terminal_invalidate_all();
  void terminal_invalidate_rect(PixelArea area, CellSize cell);
  void terminal_blink_tick(bool force_cursor_on);
  // The cols + 1 cells of a row of the row store as the window shows them:
  // the selection and reverse video applied, the cursor (on the row that
  // holds it) and blinking text in their blink phases, the row's line size
  // in every cell. Any part of the window that shows rows draws these.
  // Not const: hiding a blinking marked character may take an extras entry.
  void shown_row(int row, Cell* out);

  // --- Host output ----------------------------------------------------------------------------------
  // Parses and applies the bytes; a sequence may be cut anywhere between calls.
  void terminal_flush(const unsigned char* bytes, std::size_t count);
  // The state layer driven by another source of events (a parser of the
  // caller's, in tests): produce runs as one flush and sends its events to
  // the sink it is given.
  void apply_events(const std::function<void(ParserSink&)>& produce);

  // --- Scrollback, selection and paste (selection.cpp, paste.cpp) --------------------------------
  void terminal_pointer_event(PointerButton button, PointerAction action, int column, int row,
                              PointerRows rows = PointerRows::VIEW);
  // origin < 0: from the live screen; 0: from the current view; > 0: from
  // the oldest kept row.
  void terminal_scroll_view(int origin, int lines);
  void terminal_copy_all();
  void terminal_paste_step();
  void terminal_cancel_paste();
  // Pastes the clipboard as typed (the paste button, the line editor's ^V).
  void paste_clipboard();
  // Answers and pasted text wait until the step that produced them has
  // finished: sent at once they would re-enter the input line, the screen
  // buffer or the engine while those are being walked. The front end calls
  // this after each step; inside a flush it does nothing.
  void terminal_deliver_answers();
  bool answers_waiting() const { return !answers_.empty(); }
  void clear_selection();
  void terminal_clear_selection();

  // --- Notes from the window and the keyboard ------------------------------------------------------
  void set_key_since_update() { key_since_update_ = true; }
  void set_has_focus(bool focus) { has_focus_ = focus; }
  void set_app_keypad(bool on) { app_keypad_ = on; }
  // While the window shows the live screen beside a scrolled-back view,
  // output (display activity, BEL, erasing the screen) leaves the view where
  // the player is reading.
  void set_view_held(bool held) { view_held_ = held; }

  // --- What others read ------------------------------------------------------------------------------
  int rows() const { return screen_.rows(); }
  int cols() const { return screen_.cols(); }
  int scrollback_lines() const { return screen_.scrollback_lines(); }
  int screen_top() const { return screen_.screen_top(); }
  int oldest_line() const { return screen_.oldest_line(); }
  int view_top() const { return screen_.view_top(); }
  CellPos cursor() const { return cursor_; }
  int cursor_x() const { return cursor_.x; }
  int cursor_y() const { return cursor_.y; }
  bool wrap_pending() const { return wrap_pending_; }
  // The cols + 1 cells of a row of the row store (0 ... scrollback + rows - 1).
  const Cell* row_cells(int row) const { return screen_.row_cells(row); }
  // A cell of the live screen; x = cols is the row's end cell.
  Cell screen_cell(int x, int y) const { return row_cells(screen_top() + y)[x]; }
  Cell current_attr() const { return current_attr_; }
  // What the cells' extras indices name: extended colours and marks.
  const CellExtras& cell_extras() const { return extras_; }
  Cell blank_cell() const { return blank_cell_; }
  RowSpan margins() const { return margins_; }
  int top_margin() const { return margins_.top; }
  int bottom_margin() const { return margins_.bottom; }
  bool origin_mode() const { return origin_mode_; }
  bool auto_wrap() const { return auto_wrap_; }
  bool screen_insert_mode() const { return screen_insert_mode_; }
  bool reverse_video() const { return reverse_video_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool app_cursor_keys() const { return app_cursor_keys_; }
  bool app_keypad() const { return app_keypad_; }
  bool vt52_mode() const { return vt52_mode_; }
  bool newline_mode() const { return newline_mode_; }
  bool autorepeat_off() const { return autorepeat_off_; }
  bool wide_mode() const { return wide_mode_; }
  bool alt_screen_active() const { return alt_screen_active_; }
  bool text_blinks() const { return text_blinks_; }
  bool erase_with_background() const { return erase_with_background_; }
  // The session's text is decoded as UTF-8 (taken from the settings at each flush).
  bool utf8_text() const { return utf8_; }
  bool output_since_update() const { return output_since_update_; }
  ConformanceMask conformance() const { return conformance_; }
  const std::string& device_attributes_answer() const { return device_attributes_answer_; }
  Cell charset_designation(int set) const { return charset_designation_[set & 1]; }
  int active_charset() const { return active_charset_; }
  bool tab_stop(int column) const { return tab_stops_[column] != 0; }
  std::int16_t word_class(unsigned char byte) const { return word_class_[byte]; }
  SelectionState selection_state() const { return selection_state_; }
  int selection_start() const { return selection_start_; }
  int selection_end() const { return selection_end_; }
  bool paste_pending() const { return !paste_buffer_.empty(); }
  // The text of the cells from one linear position to another, as copying
  // gives it.
  std::string cells_text(int from, int to) const;
  // The linear position of a column in a row of the row store.
  int cell_position(int row, int column) const { return screen_.cell_position(row, column); }

  // True when every index, cursor and margin lies where the operations
  // promise; the fuzzer checks it after each input.
  bool invariants_hold() const;

 private:
  struct SavedCursor {
    CellPos at;
    Cell attr = ATTR_DEFAULT;
    int active_charset = 0;
    Cell designation = CHARSET_ASCII;
  };
  // What the screen that is not shown keeps besides its rows.
  struct AltScreenState {
    CellPos cursor;
    RowSpan margins;
    bool origin_mode = false, auto_wrap = true, wrap_pending = false, insert_mode = false;
    int active_charset = 0;
  };

  int stride() const { return screen_.stride(); }
  int total_rows() const { return screen_.total_rows(); }
  Cell* line(int row) { return screen_.line(row); }
  Cell* screen_line(int y) { return screen_.screen_line(y); }
  int cursor_position() const { return cell_position(screen_top() + cursor_.y, cursor_.x); }
  void fill_line(int row, Cell value, bool with_end_cell) { screen_.fill_line(row, value, with_end_cell); }
  void resize_tab_stops(int old_cols);
  void view_to_bottom();
  void apply_mode_defaults();

  // Scrolling (row_scroll.cpp).
  bool scroll_into_scrollback(int bottom, int n);
  void compact_row_store(int k);
  void scroll_band(int first_row, int last_row, int n);
  void index_down();
  void reverse_index();
  void delete_cells_across(int count);

  // Refresh (terminal_refresh.cpp).
  Cell cursor_bits() const;
  void shown_row(int row, Cell cursor, Cell* out);
  void copy_moved_rows(DrawContext* context);
  void paint_row(DrawContext* context, int r);

  // Parser events (escape_interpreter.cpp, csi_sequences.cpp, osc_sequences.cpp).
  void print(const unsigned char* bytes, std::size_t count) override;
  void control(unsigned char byte) override;
  void esc(const EscSequence& sequence) override;
  void csi(const CsiSequence& sequence) override;
  void osc(const OscCommand& command) override;
  void vt52(const Vt52Command& command) override;

  // Applying them.
  void print_8bit(const unsigned char* bytes, std::size_t count);
  void print_utf8(const unsigned char* bytes, std::size_t count);
  void print_utf8_slowly(const unsigned char* bytes, std::size_t count);
  std::size_t write_narrow_cells(const Cell* cells, std::size_t count);
  std::size_t add_other_code(Cell* cells, std::size_t n, char32_t code);
  std::pair<std::size_t, std::size_t> decode_sequence(const unsigned char* bytes, std::size_t i, std::size_t count,
                                                      Cell* cells, std::size_t n);
  void print_code(char32_t code);
  void add_mark(char32_t mark);
  void split_wide_edges(Cell* row, int x, int width);
  // A control or sequence cut a character short: it shows as U+FFFD.
  void end_partial_character() {
    if (utf8_decoder_.pending()) show_cut_character();
  }
  void show_cut_character();
  bool set_basic_colour(const CsiSequence& s);
  void print_byte(unsigned char b);
  void take_pending_wrap();
  bool screen_text_wanted();
  void ring_bells();
  void send_answer(const char* bytes, std::size_t count);
  void send_answer(const std::string& text) { send_answer(text.data(), text.size()); }
  void queue_typed(const char* bytes, std::size_t count);
  void send_device_attributes();
  void line_feed(unsigned char b);
  void carriage_return();
  void backspace();
  void horizontal_tab();
  void full_reset();
  void set_line_size(int line_size);
  void fill_alignment_pattern();
  void designate_charset(int set, unsigned char final_byte);
  bool feature(ConformanceMask bits) const { return (conformance_ & bits) != 0; }
  bool console_or_8bit() const { return feature(FEAT_CONSOLE | FEAT_8BIT); }
  void set_conformance(ConformanceMask features);
  void set_vt52_mode(bool on);
  void begin_flush();
  void end_flush();
  // The cell naming extra; when the table is full its unused entries are
  // collected first, and without a free one the cell loses its extras.
  void set_extra(Cell& cell, const CellExtra& extra);
  void collect_cell_extras();
  Cell without_mark(Cell cell);

  // CSI sequences (csi_sequences.cpp).
  void cup(const CsiSequence& s);
  void erase_in_display(unsigned how);
  void erase_in_line(unsigned how);
  void erase_characters(int n);
  void set_margins(const CsiSequence& s);
  void select_graphic_rendition(const CsiSequence& s);
  void set_mode(unsigned number, bool on);
  void set_private_mode(unsigned number, bool on);
  void set_conformance_level(const CsiSequence& s);
  void console_mode(unsigned char final_byte, unsigned p);
  void answer_terminal_parameters(unsigned p);
  void report_cursor();
  void request_page_size(int columns, int rows);

  // Selection (selection.cpp).
  bool selection_exists() const {
    return selection_state_ == SelectionState::DRAGGING || selection_state_ == SelectionState::SELECTED;
  }
  int pointer_position(int column, int row, PointerRows rows) const;
  void extend_selection(PointerButton button, PointerAction action, int point);
  void widen_selection();
  int widen_end(int p, bool forwards) const;
  bool row_wrapped(int row) const { return screen_.row_wrapped(row); }
  void copy_cells_to_clipboard(int from, int to);
  void append_cell_text(std::string& text, Cell cell) const;
  void move_selection_with_rows(int first_row, int last_row, int n);


  Platform& platform_;
  const SessionConfig& config_;
  TerminalHost& host_;

  ScreenRows screen_;
  CellExtras extras_;

  // Cursor and attributes.
  CellPos cursor_;
  bool wrap_pending_ = false;
  Cell current_attr_ = ATTR_DEFAULT;
  Cell blank_cell_ = CELL_BLANK;
  bool erase_with_background_ = false;
  bool text_blinks_ = false;

  // Character sets.
  std::array<Cell, 2> charset_designation_{CHARSET_ASCII, CHARSET_ASCII};
  int active_charset_ = 0;
  SavedCursor saved_cursor_;

  // Region and modes.
  RowSpan margins_;
  bool origin_mode_ = false, auto_wrap_ = true, screen_insert_mode_ = false;
  bool reverse_video_ = false, cursor_visible_ = true;
  bool app_cursor_keys_ = false, app_keypad_ = false, vt52_mode_ = false;
  bool newline_mode_ = false, autorepeat_off_ = false, wide_mode_ = false;
  ConformanceMask conformance_ = FEAT_ALL;
  std::string device_attributes_answer_ = "\x1b[?6c";
  std::vector<unsigned char> tab_stops_;

  bool alt_screen_active_ = false;
  AltScreenState alt_;

  std::array<std::int16_t, 256> word_class_{};

  // Refresh.
  bool output_since_update_ = false, key_since_update_ = false, has_focus_ = false;
  bool view_held_ = false;
  bool text_blink_on_ = false, cursor_blink_on_ = false;
  std::int64_t text_blink_time_ = 0, cursor_blink_time_ = 0;
  std::vector<Cell> shown_cells_, wanted_cells_;

  // Interpreter.
  // Called directly, not through the sink interface: the hot path.
  friend class EscapeParser<Terminal>;
  EscapeParser<Terminal> parser_{*this};
  int bell_count_ = 0;
  bool bell_overload_ = false;
  int flush_depth_ = 0;
  bool text_wanted_ = false, text_wanted_known_ = false;
  // The server-to-screen translation, chosen afresh for every flush.
  const ByteTable* translate_ = &kIdentityBytes;
  bool utf8_ = false;
  // Set by the first wide character; until then no cell can be half of one.
  bool wide_cells_seen_ = false;
  Utf8Decoder utf8_decoder_;

  // Selection.
  SelectionState selection_state_ = SelectionState::NONE;
  SelectionMode selection_mode_ = SelectionMode::BY_CHAR;
  int selection_anchor_ = 0, selection_start_ = 0, selection_end_ = 0;

  // Typed bytes waiting for terminal_deliver_answers.
  std::string answers_;

  // Paste: empty buffer means nothing pending.
  std::string paste_buffer_;
  std::size_t paste_position_ = 0;
  bool paste_hold_ = false;
  std::int64_t last_paste_time_ = 0;

  // The row identity (ScreenRows::row_identity) each row of the window
  // showed at the last refresh; -1 where unknown. Kept last: the
  // interpreter's hot members keep their places.
  std::vector<int> shown_rows_;
};

}  // namespace zelbar
