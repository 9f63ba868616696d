// The variable store: numbered variables -50 to 9 and named variables, each
// in a numeric and a text kind, reached by index; and the parameter frames
// that give every alias or action call its own variables 0 to 9.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "defs/dyn_string.h"
#include "defs/name_table.h"

namespace zelbar {

enum class VariableKind { Number, Text };

// The sigil a kind is written with: "@" numeric, "$" text.
inline char variable_sigil(VariableKind kind) { return kind == VariableKind::Number ? '@' : '$'; }

// A letter or "_", followed by letters, digits and "_".
bool is_variable_name(std::string_view name);
inline bool is_variable_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool is_variable_name_char(char c) { return is_variable_name_start(c) || (c >= '0' && c <= '9'); }

// The integer a text starts with: white space skipped, an optional sign,
// decimal digits up to the first other byte (wrapping in 32 bits); 0 when
// there is none. `found` tells whether a digit was read.
std::int32_t parse_leading_integer(std::string_view text, bool* found = nullptr);

struct NamedVariable {
  std::int32_t index = 0;  // 10 or more
  std::int32_t number = 0;
  DynString text;
};

class Variables {
 public:
  using Table = NameTable<NamedVariable>;
  using Node = Table::Node;
  using Position = Table::Position;

  static constexpr int kFirstNumbered = -50;
  static constexpr int kLastNumbered = 9;
  static constexpr int kFirstNamed = 10;
  static constexpr int kParameters = 10;
  static constexpr int kFrames = 100;
  static constexpr int kMaxFrameDepth = kFrames - 1;

  explicit Variables(DynContext& context);
  Variables(const Variables&) = delete;
  Variables& operator=(const Variables&) = delete;

  static bool is_numbered(std::int64_t index) { return index >= kFirstNumbered && index <= kLastNumbered; }

  // --- Access by index: -50..9 numbered (0..9 the current parameters), 10
  // up the named variables of that kind. nullptr when the index holds none.
  std::int32_t* number_at(std::int32_t index);
  DynString* text_at(std::int32_t index);

  // --- Named variables -----------------------------------------------------------
  Position lookup(std::string_view name, VariableKind kind) { return table(kind).lookup(name); }
  Node* find(std::string_view name, VariableKind kind) { return table(kind).find(name); }
  // Creates a named variable (0 or empty); nullptr with engine_error 24 when
  // the index range is exhausted. Does not check that the name is valid.
  Node* create(std::string_view name, VariableKind kind);
  Node* find_or_create(std::string_view name, VariableKind kind, bool& created);
  // Removes the variable at the position; the variable with the highest index
  // of its kind takes over the freed index. False with engine_error 12 or 25
  // when the tables are inconsistent.
  bool remove(Position position, VariableKind kind);
  int count(VariableKind kind) const { return static_cast<int>(named(kind).size()); }
  template <typename Visit>
  void for_each_ascending(VariableKind kind, Visit visit) {
    table(kind).for_each_ascending(visit);
  }

  // The two text variables the engine keeps for server text; never deleted.
  DynString& prompt() { return prompt_->payload.text; }
  DynString& last_line() { return last_line_->payload.text; }
  static bool is_protected_name(std::string_view name) { return name == "prompt" || name == "last_line"; }

  // Removes every named variable except prompt and last_line and clears
  // the global numbered variables -50 to -1; the parameters stay.
  void reset();

  // --- Parameter frames ------------------------------------------------------------
  int frame_depth() const { return frame_depth_; }
  // Raw frame moves; the callers check the depth limits and report.
  void enter_frame();
  void leave_frame();
  void reset_frames();

 private:
  Table& table(VariableKind kind) { return kind == VariableKind::Number ? numbers_ : texts_; }
  std::vector<Node*>& named(VariableKind kind) { return kind == VariableKind::Number ? named_numbers_ : named_texts_; }
  const std::vector<Node*>& named(VariableKind kind) const {
    return kind == VariableKind::Number ? named_numbers_ : named_texts_;
  }
  bool grow_capacity();
  void point_parameters_at(int block);

  DynContext& context_;
  std::vector<std::int32_t> global_numbers_;  // -50..-1
  std::vector<DynString> global_texts_;
  // Ten slots per block: blocks 0..99 are the frames, block 100 the top level.
  std::vector<std::int32_t> frame_numbers_;
  std::vector<DynString> frame_texts_;
  int current_block_;
  int frame_depth_ = 0;

  Table numbers_;
  Table texts_;
  // Named variables by index - 10, so the indexes of a kind stay dense.
  std::vector<Node*> named_numbers_;
  std::vector<Node*> named_texts_;
  std::int32_t named_capacity_ = 100;
  Node* prompt_ = nullptr;
  Node* last_line_ = nullptr;
};

}  // namespace zelbar
