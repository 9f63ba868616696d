// The operator-precedence evaluator behind evaluate.h: one operator stack
// and one operand stack, both of fixed size, applying each operator as soon
// as the priorities allow while it reads the text.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "defs/dyn_string.h"
#include "eval/operators.h"

namespace zelbar {

class EvalHost;
class Variables;

enum class OperandKind : std::uint8_t { Number, String, NumberVariable, TextVariable };

// A stack entry: a value, or a reference to a variable slot by index.
struct Operand {
  explicit Operand(DynContext& context) : text(context) {}
  OperandKind kind = OperandKind::Number;
  std::int32_t number = 0;  // the value, or the variable index
  DynString text;           // the value of a String operand
};

class Evaluator {
 public:
  static constexpr int kStackSize = 100;

  explicit Evaluator(DynContext& context);
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  // One evaluation: kEvalFailed, kEvalNumber or kEvalString. The cursor is
  // moved to where it stopped. On success result() is a Number or String.
  int evaluate(EvalHost& host, const char*& cursor);
  Operand& result() { return operands_[0]; }
  bool busy() const { return busy_; }

 private:
  // --- Reading ---
  void skip_spaces();
  bool at_end();
  bool at_variable_name() const;
  bool parse();
  bool read_prefix_operators(bool& text_ended);
  bool read_operand();
  bool read_number();
  bool read_string_literal();
  bool read_variable_name();
  bool read_word_operand();
  const OperatorDef* read_postfix();
  bool read_infix(const OperatorDef*& op);

  // --- Stacks ---
  bool push_operator(const OperatorDef* op);
  Operand* push_operand();
  bool reduce(const OperatorDef& incoming);
  bool apply(const OperatorDef& op);
  bool fail(int code);

  // --- Values (eval/apply_*.cpp) ---
  bool apply_unary(OpCode code);
  bool apply_binary(OpCode code);
  bool apply_assignment(OpCode code, Operand& left, Operand& right);
  bool apply_numeric(OpCode code, std::int32_t a, std::int32_t b, std::int32_t& out);
  bool apply_text(OpCode code, Operand& left, Operand& right);
  bool apply_cutting(OpCode code, Operand& left, Operand& right);
  bool apply_variable_selection(OpCode code, Operand& operand);
  void dereference_number(Operand& operand);
  bool make_string_value(Operand& operand);
  std::string_view text_of(Operand& operand);
  std::int32_t* number_slot(const Operand& operand);
  DynString* text_slot(const Operand& operand);
  bool named_variable(std::string_view name, bool numeric, std::int32_t& index);
  bool draw_random(std::int32_t n, std::int32_t& out);
  bool set_string(Operand& operand, std::string_view text);
  bool repeat_text(DynString& target, std::string_view text, std::int32_t n);

  DynContext& context_;
  EvalHost* host_ = nullptr;
  const char* p_ = nullptr;
  int depth_ = 0;
  char separator_ = '|';
  bool busy_ = false;

  std::array<const OperatorDef*, kStackSize> operators_{};
  int operator_count_ = 0;
  std::vector<Operand> operands_;
  int operand_count_ = 0;

  std::mt19937 random_;
  bool random_seeded_ = false;
};

}  // namespace zelbar
