// The terminal emulator: the cell screen with its scrollback, the escape
// interpreter that changes it, the refresh that paints what changed through
// the window operations, and the user's selection, copy and paste.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/session_config.h"
#include "terminal/cell.h"
#include "terminal/char_translation.h"
#include "links/terminal_host.h"

namespace zelbar {

// Which groups of sequences the interpreter honours.
using ConformanceMask = unsigned;
inline constexpr ConformanceMask FEAT_ESCAPES = 0x0001;
inline constexpr ConformanceMask FEAT_VT100 = 0x0002;
inline constexpr ConformanceMask FEAT_RENDITION = 0x0004;
inline constexpr ConformanceMask FEAT_EDITING = 0x0008;
inline constexpr ConformanceMask FEAT_8BIT = 0x0010;
inline constexpr ConformanceMask FEAT_SCREEN_LINES = 0x0040;
inline constexpr ConformanceMask FEAT_PAGE_SIZE = 0x0100;
inline constexpr ConformanceMask FEAT_CURSOR_EXTRA = 0x2000;
inline constexpr ConformanceMask FEAT_CONSOLE = 0x4000;
inline constexpr ConformanceMask FEAT_ALL = 0xFFFF;

// The first five states still execute control characters; the order matters.
enum class ParserState : std::uint8_t {
  TEXT,
  ESCAPE,
  CSI_PARAMS,
  OSC_NUMBER,
  OSC_CLASS_NUMBER,
  ESC_SPACE,
  DESIGNATE_G0,
  DESIGNATE_G1,
  OSC_PALETTE,
  OSC_STRING,
  OSC_STRING_ESC,
  ESC_HASH,
  VT52_ESCAPE,
  VT52_ROW,
  VT52_COLUMN,
};

// A character set designation is the cell bits its printed bytes carry.
inline constexpr Cell CHARSET_ASCII = 0;
inline constexpr Cell CHARSET_UK = ATTR_UK;
inline constexpr Cell CHARSET_LINEDRAW = ATTR_LINEDRAW;

enum class SelectionState { NONE, ABOUT_TO_SELECT, DRAGGING, SELECTED };
enum class SelectionMode { BY_CHAR = 0, BY_WORD = 1, BY_LINE = 2 };
enum class PointerButton { SELECT = 1, EXTEND = 2, PASTE = 3 };
enum class PointerAction { CLICK = 1, DOUBLE_CLICK = 2, TRIPLE_CLICK = 3, DRAG = 4, RELEASE = 5 };

inline constexpr int kMaxParams = 32;
inline constexpr std::size_t kOscTextSize = 2048;
inline constexpr std::size_t kDeviceAttributesSize = 1024;
// Rows per refresh run are drawn in pieces of at most this many cells.
inline constexpr int kMaxDrawRun = 1024;
// Pasted text shorter than this goes out in one piece.
inline constexpr std::size_t kPacedPasteSize = 256;
inline constexpr std::int64_t kPasteHoldMs = 450;
// Text and cursor blink phases last this long.
inline constexpr std::int64_t kBlinkMs = 450;
// Decimal parameters stop growing here; larger values mean the same.
inline constexpr unsigned kMaxParamValue = 65535;

class Terminal {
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
  // margin_rule 0: none; 1: the margins stop a cursor that starts inside
  // them; 2: both margins always apply (origin mode).
  void place_cursor(int x, int y, int margin_rule);
  void scroll_rows(int top, int bottom, int n, bool save);
  void erase_area(bool line_only, bool from_start, bool to_end);
  void cursor_save();
  void cursor_restore();
  void switch_screen(bool alternate);
  void reset_state();
  void clear_selection_if_touched(int from, int to);
  void report_scrollbar();

  // --- Refresh (terminal_refresh.cpp) ------------------------------------------------------------
  void terminal_refresh();
  void terminal_invalidate_all();
  // A pixel rectangle (right and bottom exclusive) and the window's cell size.
  void terminal_invalidate_rect(int left, int top, int right, int bottom, int cell_width,
                                int cell_height);
  void terminal_blink_tick(bool force_cursor_on);

  // --- Interpreter (escape_interpreter.cpp, csi_sequences.cpp) -----------------------------------
  // Interprets the bytes; a sequence may be cut anywhere between calls.
  void terminal_flush(const unsigned char* bytes, std::size_t count);

  // --- Scrollback, selection and paste (selection.cpp, paste.cpp) --------------------------------
  void terminal_pointer_event(PointerButton button, PointerAction action, int column, int row);
  // origin < 0: from the live screen; 0: from the current view; > 0: from
  // the oldest kept row.
  void terminal_scroll_view(int origin, int lines);
  void terminal_copy_all();
  void terminal_paste_step();
  void terminal_cancel_paste();
  // Pastes the clipboard as typed (the paste button, the line editor's ^V).
  void paste_clipboard();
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
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int scrollback_lines() const { return scrollback_lines_; }
  int screen_top() const { return screen_top_; }
  int oldest_line() const { return oldest_line_; }
  int view_top() const { return view_top_; }
  int cursor_x() const { return cursor_x_; }
  int cursor_y() const { return cursor_y_; }
  bool wrap_pending() const { return wrap_pending_; }
  // The cols + 1 cells of a row of the row store (0 ... scrollback + rows - 1).
  const Cell* row_cells(int row) const { return &cells_[row_offset(row)]; }
  // A cell of the live screen; x = cols is the row's end cell.
  Cell screen_cell(int x, int y) const { return row_cells(screen_top_ + y)[x]; }
  Cell current_attr() const { return current_attr_; }
  Cell blank_cell() const { return blank_cell_; }
  int top_margin() const { return top_margin_; }
  int bottom_margin() const { return bottom_margin_; }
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
  bool output_since_update() const { return output_since_update_; }
  ConformanceMask conformance() const { return conformance_; }
  const std::string& device_attributes_answer() const { return device_attributes_answer_; }
  Cell charset_designation(int set) const { return charset_designation_[set & 1]; }
  int active_charset() const { return active_charset_; }
  bool tab_stop(int column) const { return tab_stops_[column] != 0; }
  std::int16_t word_class(unsigned char byte) const { return word_class_[byte]; }
  ParserState parser_state() const { return state_; }
  SelectionState selection_state() const { return selection_state_; }
  int selection_start() const { return selection_start_; }
  int selection_end() const { return selection_end_; }
  bool paste_pending() const { return !paste_buffer_.empty(); }
  // The linear position of a column in a row of the row store.
  int cell_position(int row, int column) const { return row * (cols_ + 1) + column; }

  // True when every index, cursor and margin lies where the operations
  // promise; the fuzzer checks it after each input.
  bool invariants_hold() const;

 private:
  struct SavedCursor {
    int x = 0, y = 0;
    Cell attr = ATTR_DEFAULT;
    int active_charset = 0;
    Cell designation = CHARSET_ASCII;
  };
  // The screen that is not shown. Its rows live in the same cell pool as
  // the row store; switching screens exchanges row indices, not cells.
  struct AltScreenState {
    std::vector<int> rows;
    int cursor_x = 0, cursor_y = 0;
    int top_margin = 0, bottom_margin = 0;
    bool origin_mode = false, auto_wrap = true, wrap_pending = false, insert_mode = false;
    int active_charset = 0;
  };

  // Row storage. The row store is a list of logical rows mapped onto
  // physical rows of one cell pool, so moving rows moves indices only.
  int stride() const { return cols_ + 1; }
  std::size_t row_offset(int row) const {
    return static_cast<std::size_t>(row_map_[row]) * static_cast<std::size_t>(stride());
  }
  Cell* line(int row) { return &cells_[row_offset(row)]; }
  Cell* screen_line(int y) { return line(screen_top_ + y); }
  int total_rows() const { return scrollback_lines_ + rows_; }
  int cursor_position() const { return cell_position(screen_top_ + cursor_y_, cursor_x_); }
  void fill_line(int row, Cell value, bool with_end_cell);
  void copy_kept_rows(const std::vector<Cell>& old_cells, const std::vector<int>& old_map,
                      int old_rows, int old_cols, int old_screen_top, int old_oldest);
  void resize_tab_stops(int old_cols);
  void view_to_bottom();
  void apply_mode_defaults();

  // Scrolling (row_scroll.cpp).
  bool scroll_into_scrollback(int top, int bottom, int n);
  void compact_row_store(int k);
  void scroll_band(int first_row, int last_row, int n);
  void rotate_rows(int first_row, int last_row, int n);
  void index_down();
  void reverse_index();
  void delete_cells_across(int count);

  // Refresh (terminal_refresh.cpp).
  Cell cursor_bits() const;
  void compute_wanted_row(int r, Cell cursor, int cursor_row_in_view);
  void paint_row(DrawContext* context, int r);

  // Interpreter (escape_interpreter.cpp).
  void process_byte(unsigned char b);
  std::size_t print_run(const unsigned char* bytes, std::size_t count);
  std::size_t print_csi_fast(const unsigned char* bytes, std::size_t count);
  bool screen_text_wanted();
  void execute_control(unsigned char b);
  void print_byte(unsigned char b);
  void write_printed_cell(Cell cell);
  void escape_byte(unsigned char b);
  void designate_byte(int set, unsigned char b);
  void esc_hash_byte(unsigned char b);
  void osc_number_byte(unsigned char b);
  void osc_class_number_byte(unsigned char b);
  void osc_string_byte(unsigned char b);
  void osc_palette_byte(unsigned char b);
  void finish_osc();
  void vt52_escape_byte(unsigned char b);
  void start_csi();
  void start_osc();
  void ring_bells();
  void send_answer(const char* bytes, std::size_t count);
  void send_answer(const std::string& text) { send_answer(text.data(), text.size()); }
  void send_device_attributes();
  void line_feed(unsigned char b);
  void carriage_return();
  void horizontal_tab();
  void send_status_ok();
  void full_reset();
  void fill_alignment_pattern();
  bool feature(ConformanceMask bits) const { return (conformance_ & bits) != 0; }
  bool console_or_8bit() const { return feature(FEAT_CONSOLE | FEAT_8BIT); }

  // CSI sequences (csi_sequences.cpp).
  void csi_byte(unsigned char b);
  void run_csi(unsigned char final_byte);
  void run_plain_csi(unsigned char final_byte);
  void run_intermediate_csi(unsigned char final_byte);
  unsigned param(int i) const { return i < stored_params() ? params_[i] : 0; }
  unsigned param_n(int i) const {
    unsigned p = param(i);
    return p == 0 ? 1 : p;
  }
  int stored_params() const { return param_count_ < kMaxParams ? param_count_ : kMaxParams; }
  void cup(int row, int column);
  void erase_in_display(unsigned how);
  void erase_in_line(unsigned how);
  void erase_characters(int n);
  void set_margins();
  void select_graphic_rendition();
  void set_mode(unsigned number, bool private_mode, bool on);
  void set_private_mode(unsigned number, bool on);
  void set_conformance_level();
  void console_mode(unsigned char final_byte);
  void answer_terminal_parameters(unsigned p);
  void report_cursor();
  void request_page_size(int columns, int rows);

  // Selection (selection.cpp).
  bool selection_exists() const {
    return selection_state_ == SelectionState::DRAGGING || selection_state_ == SelectionState::SELECTED;
  }
  int pointer_position(int column, int row) const;
  void extend_selection(PointerButton button, PointerAction action, int point);
  void widen_selection();
  int widen_end(int p, bool forwards) const;
  bool row_wrapped(int row) const { return (row_cells(row)[cols_] & ATTR_WRAPPED) != 0; }
  void copy_cells_to_clipboard(int from, int to);
  void move_selection_with_rows(int first_row, int last_row, int n);


  Platform& platform_;
  const SessionConfig& config_;
  TerminalHost& host_;

  // Size and row store.
  int rows_ = -1, cols_ = -1, scrollback_lines_ = 0;
  std::vector<Cell> cells_;
  std::vector<int> row_map_;
  std::vector<int> rotate_scratch_;
  int screen_top_ = 0, oldest_line_ = 0, view_top_ = 0;

  // Cursor and attributes.
  int cursor_x_ = 0, cursor_y_ = 0;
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
  int top_margin_ = 0, bottom_margin_ = 0;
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
  ParserState state_ = ParserState::TEXT;
  std::array<unsigned, kMaxParams> params_{};
  int param_count_ = 0;
  int intermediate_ = 0;
  unsigned osc_number_ = 0;
  bool osc_class_mode_ = false;
  std::string osc_text_;
  int palette_count_ = 0;
  std::array<int, 7> palette_digits_{};
  int bell_count_ = 0;
  bool bell_overload_ = false;
  int flush_depth_ = 0;
  bool text_wanted_ = false, text_wanted_known_ = false;
  // The server-to-screen translation, chosen afresh for every flush.
  const ByteTable* translate_ = &kIdentityBytes;

  // Selection.
  SelectionState selection_state_ = SelectionState::NONE;
  SelectionMode selection_mode_ = SelectionMode::BY_CHAR;
  int selection_anchor_ = 0, selection_start_ = 0, selection_end_ = 0;

  // Paste: empty buffer means nothing pending.
  std::string paste_buffer_;
  std::size_t paste_position_ = 0;
  bool paste_hold_ = false;
  std::int64_t last_paste_time_ = 0;
};

}  // namespace zelbar
