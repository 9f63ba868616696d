// Key bindings: a name for the byte sequence one key produces, and what the
// key does (a command, or one of the input line's editing functions). The
// list is kept in ascending name order. It also holds the state of a capture
// in progress (the next keystroke completes "#bind" or "#rebind") and the
// function the last dispatched key ran.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "defs/ordered_list.h"

namespace zelbar {

// The function of a binding: kRunBoundCommand, or an editing function's
// number (1 to 7, see line_editor.h).
inline constexpr int kRunBoundCommand = 0;
inline constexpr int kNoFunction = -1;

struct KeyBinding {
  std::unique_ptr<KeyBinding> next;
  std::string name;
  std::string sequence;  // any bytes
  int function = kRunBoundCommand;
  // The command, or the editing function's argument (none when absent).
  std::optional<std::string> text;
};

enum class KeyCapture { None, NewBinding, Rebinding };

class KeyBindings {
 public:
  using Position = OrderedList<KeyBinding>::Position;

  KeyBinding* first() const { return list_.first(); }
  // The binding with exactly this name, or nullptr.
  KeyBinding* find(std::string_view name) const;
  Position position_of(std::string_view name);
  // Inserted before the first binding whose name is greater or equal.
  KeyBinding* insert(std::string name, std::string sequence, int function, std::optional<std::string> text);
  void remove(std::string_view name);
  void clear() { list_.clear(); }
  // The first binding in list order after the named one (by name order).
  KeyBinding* after(std::string_view name) const;

  // The first binding whose sequence begins with the bytes (and is at least
  // as long), or nullptr.
  KeyBinding* first_extending(std::string_view keystroke) const;
  // The first binding other than `except` whose sequence and the given one
  // agree over the length of the shorter (or, when exact, are equal).
  KeyBinding* conflicting(std::string_view sequence, bool exact, const KeyBinding* except) const;

  // --- Capture -----------------------------------------------------------------------
  KeyCapture capture() const { return capture_; }
  void start_new_binding(std::string name, std::string action) {
    capture_ = KeyCapture::NewBinding;
    pending_name_ = std::move(name);
    pending_action_ = std::move(action);
  }
  void start_rebinding(std::string name) {
    capture_ = KeyCapture::Rebinding;
    pending_name_ = std::move(name);
  }
  void end_capture() { capture_ = KeyCapture::None; }
  const std::string& pending_name() const { return pending_name_; }
  const std::string& pending_action() const { return pending_action_; }
  // A "#rebindall" / "#rebindALL" series: after each captured key the next
  // binding is asked for.
  enum class Series { None, SkipTrivial, All };
  Series series() const { return series_; }
  void set_series(Series series) { series_ = series; }

  // --- The last dispatched function ---------------------------------------------------
  int last_function() const { return last_function_; }
  void set_last_function(int function) { last_function_ = function; }

 private:
  OrderedList<KeyBinding> list_;
  KeyCapture capture_ = KeyCapture::None;
  std::string pending_name_;
  std::string pending_action_;
  Series series_ = Series::None;
  int last_function_ = kNoFunction;
};

// Whether "#rebindall" skips the sequence: one control or high byte, or ESC
// followed by a letter or digit.
bool is_trivial_key_sequence(std::string_view sequence);

// The printable form of a sequence, as listings and the definitions file show it.
std::string key_sequence_text(std::string_view sequence);
// The bytes of a printable form, read up to an unescaped "=" or the end.
std::string parse_key_sequence(std::string_view text);

// The bindings every client starts with; the order matters only for reading.
struct DefaultKeyBinding {
  std::string_view name;
  std::string_view sequence;
  std::string_view action;  // editing-function name or command
};
inline constexpr DefaultKeyBinding kDefaultKeyBindings[] = {
    {"Tab", "\t", "&complete-word"},
    {"C-n", "\x0e", "&next-line"},
    {"C-p", "\x10", "&prev-line"},
    {"Down", "\x1b[B", "&next-line"},
    {"Up", "\x1b[A", "&prev-line"},
    {"KP0", "\x1bOp", "flee"},
    {"KP2", "\x1bOr", "s"},
    {"KP3", "\x1bOs", "d"},
    {"KP4", "\x1bOt", "w"},
    {"KP5", "\x1bOu", "exits"},
    {"KP6", "\x1bOv", "e"},
    {"KP7", "\x1bOw", "look"},
    {"KP8", "\x1bOx", "n"},
    {"KP9", "\x1bOy", "u"},
};

}  // namespace zelbar
