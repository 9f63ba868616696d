/*
 * Evaluates one expression by operator priority with two stacks. parse() alternates between
 * operands and operators; reduce() applies stacked operators that bind tighter than the incoming
 * one, and apply() passes the work to apply_unary() or apply_binary(). These methods share the
 * text position, the parenthesis depth and both stacks, which evaluate() resets before each run.
 * The free functions at the end go through run_evaluation() and take the result in the form their
 * caller wants. A failure ends the run with its code in engine_error.
 */
#include "eval/evaluator.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "defs/engine_error.h"
#include "defs/text_utils.h"
#include "defs/variables.h"
#include "eval/eval_host.h"
#include "eval/evaluate.h"

namespace zelbar {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr const char kNoAttribute[] = "\x1b[0m";
}  // namespace

// Creates the operands up front. Later code only moves operand_count_, so pointers into operands_
// stay valid and string storage is reused between evaluations.
Evaluator::Evaluator(DynContext& context) : context_(context) {
  operands_.reserve(kStackSize);
  for (int i = 0; i < kStackSize; ++i) operands_.emplace_back(context_);
}

bool Evaluator::fail(int code) {
  context_.engine_error = code;
  return false;
}

// --- Reading the text ----------------------------------------------------------------

void Evaluator::skip_spaces() {
  while (*p_ == ' ') ++p_;
}

bool Evaluator::at_end() {
  skip_spaces();
  return *p_ == 0 || *p_ == separator_;
}

// Tested before operators are matched, so a sign followed by a name is read as a variable. p_[1]
// is readable because the first test rules out the ending zero.
bool Evaluator::at_variable_name() const { return (*p_ == '@' || *p_ == '$') && is_variable_name_start(p_[1]); }

bool Evaluator::read_prefix_operators(bool& text_ended) {
  text_ended = false;
  for (;;) {
    if (at_end()) {
      text_ended = true;
      return push_operator(&kOperandEndMarker);
    }
    if (at_variable_name()) return true;
    const OperatorDef* op = match_operator(p_, OperatorPosition::Prefix);
    if (!op) return true;
    p_ += op->text.size();
    // The depth lets read_postfix() tell a ")" of this expression from one that belongs to the
    // caller.
    if (op->code == OpCode::Open) ++depth_;
    if (!push_operator(op)) return false;
  }
}

bool Evaluator::read_operand() {
  skip_spaces();
  char c = *p_;
  if (is_digit(c) || c == '#') return read_number();
  if (c == '"') return read_string_literal();
  if (at_variable_name()) return read_variable_name();
  return read_word_operand();
}

// Reads decimal digits, or a base, # and digits: 16#ff gives 15 * 16 + 15 = 255. A # with no base
// before it means 16. Large values wrap modulo 2^32, so 4294967295 becomes -1.
bool Evaluator::read_number() {
  std::uint32_t value = 0;
  std::int32_t base = 10;
  for (;; ++p_) {
    char c = *p_;
    if (is_digit(c)) {
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(c - '0');
    } else if (is_letter(c)) {
      // Clearing bit 0x20 makes lower case upper case, so a and A are both 10. In base 10 a letter
      // is therefore an error, as in 12a.
      std::int32_t digit = (c & ~0x20) - 'A' + 10;
      if (digit >= base) return fail(kErrorInvalidDigit);
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    } else if (c == '#') {
      base = value == 0 ? 16 : static_cast<std::int32_t>(value);
      value = 0;
    } else {
      break;
    }
  }
  Operand* o = push_operand();
  if (!o) return false;
  o->kind = OperandKind::Number;
  o->number = static_cast<std::int32_t>(value);
  return true;
}

bool Evaluator::read_string_literal() {
  const char* close = find_unescaped(p_ + 1, '"');
  // Without its closing quote no operand is read; the parse then stops at
  // the quote with "operator expected".
  if (*close != '"') return true;
  Operand* o = push_operand();
  if (!o) return false;
  o->kind = OperandKind::String;
  if (!o->text.assign(p_ + 1, static_cast<std::int32_t>(close - p_ - 1))) return false;
  unescape_dyn(o->text);
  p_ = close + 1;
  return true;
}

bool Evaluator::read_variable_name() {
  bool numeric = *p_ == '@';
  const char* start = ++p_;
  while (is_variable_name_char(*p_)) ++p_;
  std::int32_t index = 0;
  if (!named_variable(std::string_view(start, static_cast<std::size_t>(p_ - start)), numeric, index)) return false;
  Operand* o = push_operand();
  if (!o) return false;
  // The operand keeps the store index, not the value: assignment and increment need the reference,
  // and the value is read when an operator or evaluate() asks for it.
  o->kind = numeric ? OperandKind::NumberVariable : OperandKind::TextVariable;
  o->number = index;
  return true;
}

bool Evaluator::named_variable(std::string_view name, bool numeric, std::int32_t& index) {
  VariableKind kind = numeric ? VariableKind::Number : VariableKind::Text;
  bool created = false;
  Variables::Node* node = host_->variables().find_or_create(name, kind, created);
  if (!node) return false;
  if (created && host_->announce_new_variables())
    host_->print_message("#new variable: %c%.*s\n", variable_sigil(kind), static_cast<int>(name.size()),
                           name.data());
  index = node->payload.index;
  return true;
}

bool Evaluator::read_word_operand() {
  Operand* o = nullptr;
  if (std::strncmp(p_, "timer", 5) == 0) {
    if (!(o = push_operand())) return false;
    o->kind = OperandKind::Number;
    o->number = host_->timer_seconds();
    p_ += 5;
    return true;
  }
  if (std::strncmp(p_, "map", 3) == 0) {
    if (!(o = push_operand())) return false;
    p_ += 3;
    return set_string(*o, host_->map_text());
  }
  if (std::strncmp(p_, "noattr", 6) == 0) {
    if (!(o = push_operand())) return false;
    p_ += 6;
    return set_string(*o, kNoAttribute);
  }
  return fail(kErrorValueExpected);
}

const OperatorDef* Evaluator::read_postfix() {
  static constexpr OperatorDef kClose{")", OperatorPosition::Postfix, 0, Associativity::Right, OpCode::Close};
  if (at_end()) return &kExpressionEndMarker;
  if (*p_ == ')') {
    // p_ stays on the caller's ")", where evaluate_number_in_parens() looks for it, and the
    // negative depth tells parse() to stop.
    if (--depth_ < 0) return &kExpressionEndMarker;
    ++p_;
    return &kClose;
  }
  if ((*p_ == ']' || *p_ == '}') && depth_ == 0) {
    depth_ = -1;
    return &kExpressionEndMarker;
  }
  if (at_variable_name()) return nullptr;
  const OperatorDef* op = match_operator(p_, OperatorPosition::Postfix);
  if (op) p_ += op->text.size();
  return op;
}

bool Evaluator::read_infix(const OperatorDef*& op) {
  skip_spaces();
  op = at_variable_name() ? nullptr : match_operator(p_, OperatorPosition::Infix);
  if (!op) return fail(kErrorOperatorExpected);
  p_ += op->text.size();
  return true;
}

// Each round reads prefix operators, an operand, postfix operators and an infix operator. With *
// ranked above + and the end marker below both, 2+3*4 keeps + stacked when * arrives; the end
// marker then applies * for 12 and + for 14.
bool Evaluator::parse() {
  for (;;) {
    bool text_ended = false;
    if (!read_prefix_operators(text_ended)) return false;
    if (!text_ended && !read_operand()) return false;
    while (const OperatorDef* op = read_postfix()) {
      if (!reduce(*op) || !apply(*op)) return false;
      if (depth_ < 0 || at_end()) break;
    }
    if (at_end() || depth_ < 0) return true;
    const OperatorDef* op = nullptr;
    if (!read_infix(op) || !reduce(*op) || !push_operator(op)) return false;
  }
}

// --- Stacks ------------------------------------------------------------------------------

bool Evaluator::push_operator(const OperatorDef* op) {
  if (operator_count_ >= kStackSize) return fail(kErrorMathStackOverflow);
  operators_[static_cast<std::size_t>(operator_count_++)] = op;
  return true;
}

Operand* Evaluator::push_operand() {
  if (operand_count_ >= kStackSize) {
    fail(kErrorMathStackOverflow);
    return nullptr;
  }
  Operand& o = operands_[static_cast<std::size_t>(operand_count_++)];
  o.kind = OperandKind::Number;
  o.number = 0;
  o.text.clear();
  return &o;
}

bool Evaluator::reduce(const OperatorDef& incoming) {
  while (operator_count_ > 0) {
    const OperatorDef& top = *operators_[static_cast<std::size_t>(operator_count_ - 1)];
    // On equal priority the stacked operator's associativity decides. In 10-4-3 with a
    // left-associative minus, the second minus first applies the stacked one, giving 6.
    // Right-associative operators stay stacked, so the later one runs first.
    bool binds_tighter = top.priority > incoming.priority ||
                         (top.priority == incoming.priority && top.associativity == Associativity::Left);
    if (!binds_tighter) return true;
    // Popped before it is applied, so that apply() works on the stack below it. top refers to the
    // operator definition, not the stack slot, and stays valid.
    --operator_count_;
    if (!apply(top)) return false;
  }
  return true;
}

bool Evaluator::apply(const OperatorDef& op) {
  switch (op.code) {
    case OpCode::OperandEnd:
    case OpCode::ExpressionEnd:
    case OpCode::Open:
      return true;
    case OpCode::Close:
      if (operator_count_ == 0) return fail(kErrorMathStackUnderflow);
      // reduce() has already run for this ")", so the matching Open must now be on top.
      if (operators_[static_cast<std::size_t>(--operator_count_)]->code != OpCode::Open)
        return fail(kErrorMissingLeftParen);
      return true;
    default:
      break;
  }
  if (op.position == OperatorPosition::Infix) return apply_binary(op.code);
  return apply_unary(op.code);
}

// --- One evaluation ------------------------------------------------------------------------

int Evaluator::evaluate(EvalHost& host, const char*& cursor) {
  host_ = &host;
  // An evaluation started from a host call during this one sees the flag and gets its own
  // evaluator in run_evaluation().
  busy_ = true;
  context_.engine_error = kErrorNone;
  operator_count_ = 0;
  operand_count_ = 0;
  depth_ = 0;
  separator_ = host.separator();
  p_ = cursor;
  bool ok = parse();
  cursor = p_;
  if (ok && operand_count_ == 0) ok = fail(kErrorMathStackUnderflow);
  if (ok) {
    // The topmost operand is the result and moves to slot 0, which the cleanup below spares on
    // success. With a single operand the swap is with itself.
    std::swap(operands_[0].kind, operands_[static_cast<std::size_t>(operand_count_ - 1)].kind);
    std::swap(operands_[0].number, operands_[static_cast<std::size_t>(operand_count_ - 1)].number);
    std::swap(operands_[0].text, operands_[static_cast<std::size_t>(operand_count_ - 1)].text);
    Operand& r = operands_[0];
    if (r.kind == OperandKind::NumberVariable)
      dereference_number(r);
    else if (r.kind == OperandKind::TextVariable)
      ok = make_string_value(r);
  }
  // Large leftovers are given back; small ones keep their storage for reuse.
  for (int i = ok ? 1 : 0; i < operand_count_; ++i)
    if (operands_[static_cast<std::size_t>(i)].text.capacity() > 4096) operands_[static_cast<std::size_t>(i)].text.release();
  // Resetting the count does not erase slot 0, so the result stays readable until the next
  // evaluation reuses the slot.
  operand_count_ = 0;
  operator_count_ = 0;
  busy_ = false;
  // A failure that recorded no code of its own gets one here, so callers always have an error to
  // report.
  if (!ok && context_.engine_error == kErrorNone) context_.engine_error = kErrorNotCompleted;
  if (!ok) return kEvalFailed;
  return operands_[0].kind == OperandKind::Number ? kEvalNumber : kEvalString;
}

// --- Entry points ----------------------------------------------------------------------------

namespace {

void report_outcome(EvalHost& host, int kind, const Operand* result) {
  if (kind == kEvalFailed) {
    host.screen_print("#result not available\n");
  } else if (kind == kEvalNumber) {
    host.print_message("#result: %ld\r\n", static_cast<long>(result->number));
  } else if (result->text.length() == 0 || result->text.c_str()[0] == 0) {
    host.screen_print("#result empty\n");
  } else {
    host.print_message("#result: %s\n", result->text.c_str());
  }
}

// Runs one evaluation on the host's evaluator, or on a fresh one if it is busy.
template <typename Take>
int run_evaluation(EvalHost& host, const char*& cursor, Take take) {
  Evaluator* evaluator = &host.evaluator();
  std::unique_ptr<Evaluator> spare;
  // A nested run would overwrite the stacks of the outer expression. spare owns the fresh
  // evaluator only until this function returns, so take() must be done with the result by then.
  if (evaluator->busy()) {
    spare = std::make_unique<Evaluator>(host.strings());
    evaluator = spare.get();
  }
  int kind = evaluator->evaluate(host, cursor);
  // Reporting comes before take(), which may swap the result's text away.
  if (host.show_results()) report_outcome(host, kind, kind ? &evaluator->result() : nullptr);
  if (kind != kEvalFailed) take(kind, evaluator->result());
  return kind;
}

}  // namespace

int evaluate_to_string(EvalHost& host, DynString& result, const char*& cursor) {
  return run_evaluation(host, cursor, [&](int kind, Operand& value) {
    if (kind == kEvalNumber) {
      char digits[16];
      int n = std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value.number));
      result.assign(digits, n);
    } else if (value.text.length() == 0 || value.text.c_str()[0] == 0) {
      result.clear();
    } else {
      // Swapping hands over the string and leaves the caller's old one with the evaluator.
      std::swap(result, value.text);
    }
  });
}

int evaluate_to_number(EvalHost& host, std::int32_t& result, const char*& cursor) {
  return run_evaluation(host, cursor, [&](int kind, Operand& value) {
    if (kind == kEvalNumber) result = value.number;
  });
}

int evaluate_only(EvalHost& host, const char*& cursor) {
  return run_evaluation(host, cursor, [](int, Operand&) {});
}

bool evaluate_number_in_parens(EvalHost& host, const char*& cursor, std::int32_t& value) {
  const char* p = cursor + 1;
  int kind = evaluate_to_number(host, value, p);
  cursor = p;
  if (kind == kEvalFailed) return false;
  if (kind != kEvalNumber) {
    host.strings().engine_error = kErrorNumericExpected;
    return false;
  }
  // Evaluation also stops at the end of the text, the separator, "]" or "}", so success does not
  // prove a ")". The value is already stored by then: "(5]" fails with value set to 5.
  if (*p != ')') {
    host.strings().engine_error = kErrorMissingRightParen;
    return false;
  }
  cursor = p + 1;
  return true;
}

}  // namespace zelbar
