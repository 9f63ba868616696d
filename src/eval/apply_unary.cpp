// The prefix and postfix operators.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "defs/attributes.h"
#include "defs/engine_error.h"
#include "defs/variables.h"
#include "eval/eval_host.h"
#include "eval/evaluator.h"
#include "eval/string_cutting.h"

namespace zelbar {

namespace {

constexpr std::int32_t kRandomMax = 2147483647;

}  // namespace

// Gives a value from 0 to n - 1. An n below 1 is refused first, since zero would divide by zero
// below.
bool Evaluator::draw_random(std::int32_t n, std::int32_t& out) {
  if (n <= 0) return fail(kErrorOutOfRange);
  if (!random_seeded_) {
    random_.seed(host_->random_seed());
    random_seeded_ = true;
  }
  // Uniform: values from the top partial bucket are drawn again.
  std::int32_t limit = kRandomMax - (kRandomMax % n);
  // limit is the largest multiple of n up to kRandomMax. For n = 6 it is 2147483646, each bucket
  // is 357913941 wide, and r / 357913941 gives 0 to 5.
  std::int32_t r;
  do {
    // Dropping the lowest bit keeps a 32-bit draw non-negative as an int32.
    r = static_cast<std::int32_t>(random_() >> 1);
  } while (r >= limit);
  out = r / (limit / n);
  return true;
}

bool Evaluator::apply_variable_selection(OpCode code, Operand& operand) {
  bool numeric = code == OpCode::NumberVariable;
  // A number variable is replaced by its value, so one variable can select another by index.
  dereference_number(operand);
  if (operand.kind == OperandKind::Number) {
    if (!Variables::is_numbered(operand.number)) return fail(kErrorOutOfRange);
    // The number stays as the index and only the kind changes: 5 becomes a reference to the
    // variable with index 5, which an assignment can write to.
    operand.kind = numeric ? OperandKind::NumberVariable : OperandKind::TextVariable;
    return true;
  }
  std::string name(text_of(operand));
  // The lookup below creates a variable that does not exist yet, so the name is checked first.
  if (!is_variable_name(name)) return fail(kErrorInvalidVariableName);
  std::int32_t index = 0;
  if (!named_variable(name, numeric, index)) return false;
  operand.kind = numeric ? OperandKind::NumberVariable : OperandKind::TextVariable;
  operand.number = index;
  return true;
}

bool Evaluator::apply_unary(OpCode code) {
  if (operand_count_ < 1) return fail(kErrorMathStackUnderflow);
  Operand& o = operands_[static_cast<std::size_t>(operand_count_ - 1)];
  switch (code) {
    case OpCode::PreIncrement:
    case OpCode::PreDecrement:
    case OpCode::PostIncrement:
    case OpCode::PostDecrement: {
      // The operation writes back to the store, so it needs a reference; a plain value is refused.
      if (o.kind != OperandKind::NumberVariable) return fail(kErrorSyntax);
      std::int32_t* slot = number_slot(o);
      if (!slot) return fail(kErrorOutOfRange);
      std::int32_t old = *slot;
      // ~0u is -1 modulo 2^32, so one unsigned addition serves both directions and wraps at the
      // ends of the range.
      std::uint32_t step = (code == OpCode::PreIncrement || code == OpCode::PostIncrement) ? 1u : ~0u;
      *slot = static_cast<std::int32_t>(static_cast<std::uint32_t>(old) + step);
      o.kind = OperandKind::Number;
      // With the variable at 5, both increments store 6; the prefix form yields 6, the postfix
      // form 5.
      o.number = (code == OpCode::PreIncrement || code == OpCode::PreDecrement) ? *slot : old;
      return true;
    }
    case OpCode::NumberVariable:
    case OpCode::TextVariable:
      return apply_variable_selection(code, o);
    case OpCode::CharCode:
      dereference_number(o);
      if (o.kind == OperandKind::Number) {
        // Only the low eight bits count: 321 & 255 is 65, the string "A".
        char byte = static_cast<char>(o.number & 255);
        return set_string(o, std::string_view(&byte, 1));
      } else {
        std::string_view s = text_of(o);
        // The cast keeps bytes above 127 positive, so the code is 0 to 255.
        std::int32_t code_value = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
        o.kind = OperandKind::Number;
        o.number = code_value;
        return true;
      }
    case OpCode::NumberText:
      dereference_number(o);
      if (o.kind == OperandKind::Number) {
        char digits[16];
        int n = std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(o.number));
        return set_string(o, std::string_view(digits, static_cast<std::size_t>(n)));
      } else {
        std::int32_t value = parse_leading_integer(text_of(o));
        o.kind = OperandKind::Number;
        o.number = value;
        return true;
      }
    case OpCode::WordCount:
    case OpCode::Length: {
      dereference_number(o);
      if (o.kind == OperandKind::Number) return fail(kErrorSyntax);
      std::string_view s = text_of(o);
      std::int32_t value = code == OpCode::Length ? static_cast<std::int32_t>(s.size())
                                                  : count_words(s, host_->word_delimiters());
      o.kind = OperandKind::Number;
      o.number = value;
      return true;
    }
    case OpCode::Attr: {
      dereference_number(o);
      if (o.kind == OperandKind::Number) return fail(kErrorStringExpected);
      // The call gets a zero-terminated copy, apart from the operand's or variable's own string.
      std::string text(text_of(o));
      std::string start;
      if (!attribute_start_sequence(text.data(), start)) return fail(kErrorBadAttribute);
      return set_string(o, start);
    }
    case OpCode::Gmcp: {
      dereference_number(o);
      if (o.kind == OperandKind::Number) return fail(kErrorStringExpected);
      bool number = false;
      std::string value = host_->gmcp_value(text_of(o), number);
      // The host's flag, not the look of the text, decides whether the result is a number.
      if (!number) return set_string(o, value);
      o.kind = OperandKind::Number;
      o.number = parse_leading_integer(value);
      return true;
    }
    default:
      break;
  }
  // The remaining operators work on values only, so they leave variables unchanged.
  dereference_number(o);
  if (o.kind != OperandKind::Number) return fail(kErrorSyntax);
  std::int32_t v = o.number;
  switch (code) {
    case OpCode::Not: o.number = v == 0; return true;
    case OpCode::Complement: o.number = ~v; return true;
    case OpCode::Plus: return true;
    // Negating as unsigned avoids signed overflow; the minimum maps to itself.
    case OpCode::Minus: o.number = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)); return true;
    case OpCode::Rand: return draw_random(v, o.number);
    default: return fail(kErrorNotCompleted);
  }
}

}  // namespace zelbar
