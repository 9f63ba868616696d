// The infix operators: numeric, string, cutting, comma and assignments.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "defs/engine_error.h"
#include "defs/variables.h"
#include "eval/eval_host.h"
#include "eval/evaluator.h"
#include "eval/string_cutting.h"

namespace zelbar {

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
// Adding as unsigned makes overflow wrap modulo 2^32, where signed overflow would be undefined:
// 2147483647 + 1 gives -2147483648.
std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrapping_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t wrapping_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

bool is_texty(const Operand& o) { return o.kind == OperandKind::String || o.kind == OperandKind::TextVariable; }

// The numeric operator a compound assignment stands for.
OpCode compound_base(OpCode code) {
  switch (code) {
    case OpCode::OrAssign: return OpCode::Or;
    case OpCode::XorAssign: return OpCode::Xor;
    case OpCode::AndAssign: return OpCode::And;
    case OpCode::BitOrAssign: return OpCode::BitOr;
    case OpCode::BitXorAssign: return OpCode::BitXor;
    case OpCode::BitAndAssign: return OpCode::BitAnd;
    case OpCode::ShiftLeftAssign: return OpCode::ShiftLeft;
    case OpCode::ShiftRightAssign: return OpCode::ShiftRight;
    case OpCode::AddAssign: return OpCode::Add;
    case OpCode::SubAssign: return OpCode::Sub;
    case OpCode::MulAssign: return OpCode::Mul;
    case OpCode::DivAssign: return OpCode::Div;
    case OpCode::ModAssign: return OpCode::Mod;
    default: return code;
  }
}

// This and is_cutting() test a range of OpCode, so they depend on the order of the enumerators: no
// unrelated code may be placed between the two ends.
bool is_assignment(OpCode code) { return code >= OpCode::Assign && code <= OpCode::ModAssign; }
bool is_cutting(OpCode code) { return code >= OpCode::WordsUpTo && code <= OpCode::Char; }

// Three-way, bytes unsigned, a prefix sorting first: -1, 0 or 1.
int compare_bytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// --- Operand helpers -------------------------------------------------------------------------

std::int32_t* Evaluator::number_slot(const Operand& operand) { return host_->variables().number_at(operand.number); }
DynString* Evaluator::text_slot(const Operand& operand) { return host_->variables().text_at(operand.number); }

// Replaces a number variable by its current value and leaves other kinds alone, so callers run it
// first and then test for Number. A missing slot reads as 0.
void Evaluator::dereference_number(Operand& operand) {
  if (operand.kind != OperandKind::NumberVariable) return;
  std::int32_t* slot = number_slot(operand);
  operand.kind = OperandKind::Number;
  operand.number = slot ? *slot : 0;
}

// Callers rule out numbers first, since a kind other than String is looked up as a text variable.
// The view borrows from the operand or the store and holds only until that string changes.
std::string_view Evaluator::text_of(Operand& operand) {
  if (operand.kind == OperandKind::String) return operand.text.view();
  DynString* slot = text_slot(operand);
  return slot ? slot->view() : std::string_view();
}

// A caller whose text may lie in operand.text copies it first, as apply_cutting() does. The kind
// is set before the text is stored, so it has changed even when this returns false.
bool Evaluator::set_string(Operand& operand, std::string_view text) {
  operand.kind = OperandKind::String;
  if (text.empty()) {
    operand.text.clear();
    return true;
  }
  return operand.text.assign(text);
}

// A text variable becomes a copy of its string; a String stays as it is.
bool Evaluator::make_string_value(Operand& operand) {
  if (operand.kind != OperandKind::TextVariable) return true;
  return set_string(operand, text_of(operand));
}

// Serves both Mul on a string and MulAssign on a text variable. The size checks come before target
// is touched, so a refused count leaves the old string intact.
bool Evaluator::repeat_text(DynString& target, std::string_view text, std::int32_t n) {
  if (n < 0) return fail(kErrorOutOfRange);
  // The 64-bit product stays exact: 100000 bytes repeated 100000 times is 10000000000, which cut
  // to 32 bits could slip under the limits below.
  std::int64_t total = static_cast<std::int64_t>(text.size()) * n;
  if (total == 0) {
    target.clear();
    return true;
  }
  if (total > std::numeric_limits<std::int32_t>::max() - 9) return fail(kErrorOutOfMemory);
  if (context_.mem > 0 && total > context_.mem) return fail(kErrorTooLong);
  // The text may live in target itself: keep a copy while it is rebuilt.
  std::string copy(text);
  target.clear();
  for (std::int32_t i = 0; i < n; ++i)
    if (!target.append(copy)) return false;
  return true;
}

// --- Numbers -----------------------------------------------------------------------------------

bool Evaluator::apply_numeric(OpCode code, std::int32_t a, std::int32_t b, std::int32_t& out) {
  // Both operands are already evaluated, so the logical operators do not short-circuit. out is
  // written only on success.
  switch (code) {
    case OpCode::Or: out = (a != 0 || b != 0); return true;
    case OpCode::Xor: out = ((a != 0) != (b != 0)); return true;
    case OpCode::And: out = (a != 0 && b != 0); return true;
    case OpCode::BitOr: out = a | b; return true;
    case OpCode::BitXor: out = a ^ b; return true;
    case OpCode::BitAnd: out = a & b; return true;
    case OpCode::Less: out = a < b; return true;
    case OpCode::LessEqual: out = a <= b; return true;
    case OpCode::Greater: out = a > b; return true;
    case OpCode::GreaterEqual: out = a >= b; return true;
    case OpCode::Equal: out = a == b; return true;
    case OpCode::NotEqual: out = a != b; return true;
    // The count is masked to 0..31 because a larger shift of 32 bits is undefined: 1 shifted by 33
    // gives 2. Shifting the unsigned value lets bits move into the sign.
    case OpCode::ShiftLeft: out = wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(a) << (b & 31))); return true;
    case OpCode::ShiftRight: out = a >> (b & 31); return true;
    case OpCode::Add: out = wrapping_add(a, b); return true;
    case OpCode::Sub: out = wrapping_sub(a, b); return true;
    case OpCode::Mul: out = wrapping_mul(a, b); return true;
    case OpCode::Div:
      if (b == 0) return fail(kErrorDivisionByZero);
      // The quotient 2147483648 does not fit, so this one overflowing division gives the minimum
      // itself. Other quotients truncate toward zero: -7 / 2 is -3.
      out = (a == kMin && b == -1) ? kMin : a / b;
      return true;
    case OpCode::Mod: {
      if (b == 0) return fail(kErrorDivisionByZero);
      // The remainder is 0, but computing it would need the same overflowing division.
      if (a == kMin && b == -1) {
        out = 0;
        return true;
      }
      // With a positive divisor, a negative remainder is moved up into 0..b-1: -7 mod 3 first
      // gives -7 - 3 * -2 = -1, then -1 + 3 = 2.
      std::int32_t r = a - b * (a / b);
      out = r < 0 ? wrapping_add(r, b) : r;
      return true;
    }
    default:
      return fail(kErrorSyntax);
  }
}

// --- Strings -----------------------------------------------------------------------------------

bool Evaluator::apply_text(OpCode code, Operand& left, Operand& right) {
  // Strings and numbers are not converted into each other here: Mul needs a number on the right,
  // the other operators a string or text variable.
  if (!is_texty(left)) return fail(kErrorSyntax);
  if (code == OpCode::Mul) {
    dereference_number(right);
    if (right.kind != OperandKind::Number) return fail(kErrorSyntax);
    std::int32_t n = right.number;
    // Copying a variable's string into the operand first makes the repetition change the
    // temporary, not the stored variable.
    if (!make_string_value(left)) return false;
    return repeat_text(left.text, left.text.view(), n);
  }
  if (!is_texty(right)) return fail(kErrorSyntax);
  std::string_view a = text_of(left);
  std::string_view b = text_of(right);
  std::int32_t result = 0;
  switch (code) {
    case OpCode::Add:
      if (!make_string_value(left)) return false;
      // If both sides name the same variable, left already holds its own copy, so appending does
      // not alter the source.
      return left.text.append(text_of(right));
    case OpCode::Sub:
    case OpCode::Less:
    case OpCode::LessEqual:
    case OpCode::Greater:
    case OpCode::GreaterEqual:
    case OpCode::Equal:
    case OpCode::NotEqual: {
      int c = compare_bytes(a, b);
      switch (code) {
        case OpCode::Sub: result = c; break;
        case OpCode::Less: result = c < 0; break;
        case OpCode::LessEqual: result = c <= 0; break;
        case OpCode::Greater: result = c > 0; break;
        case OpCode::GreaterEqual: result = c >= 0; break;
        case OpCode::Equal: result = c == 0; break;
        default: result = c != 0; break;
      }
      break;
    }
    case OpCode::Find:
      // Positions count from 1 so that 0 can mean not found: "l" in "hello" gives 3. An empty left
      // side gives 0 even when the right side is empty too, because it is tested first.
      if (a.empty())
        result = 0;
      else if (b.empty())
        result = 1;
      else {
        std::size_t at = a.find(b);
        result = at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at) + 1;
      }
      break;
    default:
      return fail(kErrorSyntax);
  }
  left.kind = OperandKind::Number;
  left.number = result;
  return true;
}

bool Evaluator::apply_cutting(OpCode code, Operand& left, Operand& right) {
  dereference_number(right);
  if (!is_texty(left) || right.kind != OperandKind::Number) return fail(kErrorSyntax);
  if (right.number < 1) return fail(kErrorOutOfRange);
  std::string_view part = cut_text(code, text_of(left), right.number, host_->word_delimiters());
  // The part may lie inside left's own string: copy it out before assigning.
  std::string copy(part);
  return set_string(left, copy);
}

// --- Assignments ---------------------------------------------------------------------------------

bool Evaluator::apply_assignment(OpCode code, Operand& left, Operand& right) {
  // The left operand must still be a variable reference, as it carries the index to write through.
  // It ends up as a plain value, so a further assignment can use it as its source but not as its
  // target.
  if (left.kind == OperandKind::NumberVariable) {
    dereference_number(right);
    if (right.kind != OperandKind::Number) return fail(kErrorSyntax);
    std::int32_t* slot = number_slot(left);
    if (!slot) return fail(kErrorOutOfRange);
    std::int32_t value = right.number;
    // The result is worked out in a local, so a division by zero leaves the variable as it was.
    // With the variable at 3, AddAssign of 4 computes 7 and then stores it.
    if (code != OpCode::Assign && !apply_numeric(compound_base(code), *slot, right.number, value)) return false;
    *slot = value;
    left.kind = OperandKind::Number;
    left.number = value;
    return true;
  }
  if (left.kind != OperandKind::TextVariable) return fail(kErrorSyntax);
  DynString* slot = text_slot(left);
  if (!slot) return fail(kErrorOutOfRange);
  if (code == OpCode::Assign || code == OpCode::AddAssign) {
    if (!is_texty(right)) return fail(kErrorSyntax);
    // The right side may be this very variable, whose storage is about to change, hence the copy.
    std::string copy(text_of(right));
    bool stored = code == OpCode::Assign ? slot->assign(copy) : slot->append(copy);
    if (!stored) return false;
  } else if (code == OpCode::MulAssign) {
    dereference_number(right);
    if (right.kind != OperandKind::Number) return fail(kErrorSyntax);
    if (!repeat_text(*slot, slot->view(), right.number)) return false;
  } else {
    return fail(kErrorSyntax);
  }
  return set_string(left, slot->view());
}

// --- Dispatch ----------------------------------------------------------------------------------

bool Evaluator::apply_binary(OpCode code) {
  // The result is written into the left slot, and dropping the count removes the right one. On
  // failure the count stays, and evaluate() resets it.
  if (operand_count_ < 2) return fail(kErrorMathStackUnderflow);
  Operand& left = operands_[static_cast<std::size_t>(operand_count_ - 2)];
  Operand& right = operands_[static_cast<std::size_t>(operand_count_ - 1)];
  bool ok;
  if (code == OpCode::Comma) {
    // The right operand moves into the slot that survives, the left one into the slot that is
    // dropped.
    std::swap(left.kind, right.kind);
    std::swap(left.number, right.number);
    std::swap(left.text, right.text);
    ok = true;
  } else if (is_assignment(code)) {
    ok = apply_assignment(code, left, right);
  } else if (is_cutting(code)) {
    ok = apply_cutting(code, left, right);
  } else {
    // Assignments are dispatched earlier because they need the variable reference that
    // dereferencing destroys.
    if (left.kind == OperandKind::NumberVariable) dereference_number(left);
    if (left.kind == OperandKind::Number) {
      dereference_number(right);
      if (right.kind != OperandKind::Number || code == OpCode::Find) return fail(kErrorSyntax);
      std::int32_t value = 0;
      ok = apply_numeric(code, left.number, right.number, value);
      left.number = value;
    } else {
      ok = apply_text(code, left, right);
    }
  }
  if (ok) --operand_count_;
  return ok;
}

}  // namespace zelbar
