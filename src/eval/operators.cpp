#include "eval/operators.h"

#include <cstring>
#include <iterator>

namespace zelbar {

namespace {

using P = OperatorPosition;
using A = Associativity;

// Matching takes the longest text of a position, so the order here only
// groups the rows; it must not list one text twice for one position.
constexpr OperatorDef kOperators[] = {
    {",", P::Infix, 1, A::Left, OpCode::Comma},
    {"=", P::Infix, 2, A::Right, OpCode::Assign},
    {"||=", P::Infix, 2, A::Right, OpCode::OrAssign},
    {"^^=", P::Infix, 2, A::Right, OpCode::XorAssign},
    {"&&=", P::Infix, 2, A::Right, OpCode::AndAssign},
    {"|=", P::Infix, 2, A::Right, OpCode::BitOrAssign},
    {"^=", P::Infix, 2, A::Right, OpCode::BitXorAssign},
    {"&=", P::Infix, 2, A::Right, OpCode::BitAndAssign},
    {"<<=", P::Infix, 2, A::Right, OpCode::ShiftLeftAssign},
    {">>=", P::Infix, 2, A::Right, OpCode::ShiftRightAssign},
    {"+=", P::Infix, 2, A::Right, OpCode::AddAssign},
    {"-=", P::Infix, 2, A::Right, OpCode::SubAssign},
    {"*=", P::Infix, 2, A::Right, OpCode::MulAssign},
    {"/=", P::Infix, 2, A::Right, OpCode::DivAssign},
    {"%=", P::Infix, 2, A::Right, OpCode::ModAssign},
    {"||", P::Infix, 3, A::Left, OpCode::Or},
    {"^^", P::Infix, 4, A::Left, OpCode::Xor},
    {"&&", P::Infix, 5, A::Left, OpCode::And},
    {"|", P::Infix, 6, A::Left, OpCode::BitOr},
    {"^", P::Infix, 7, A::Left, OpCode::BitXor},
    {"&", P::Infix, 8, A::Left, OpCode::BitAnd},
    {"<", P::Infix, 9, A::Left, OpCode::Less},
    {"<=", P::Infix, 9, A::Left, OpCode::LessEqual},
    {">", P::Infix, 9, A::Left, OpCode::Greater},
    {">=", P::Infix, 9, A::Left, OpCode::GreaterEqual},
    {"==", P::Infix, 9, A::Left, OpCode::Equal},
    {"!=", P::Infix, 9, A::Left, OpCode::NotEqual},
    {"<<", P::Infix, 10, A::Left, OpCode::ShiftLeft},
    {">>", P::Infix, 10, A::Left, OpCode::ShiftRight},
    {"+", P::Infix, 11, A::Left, OpCode::Add},
    {"-", P::Infix, 11, A::Left, OpCode::Sub},
    {"*", P::Infix, 12, A::Left, OpCode::Mul},
    {"/", P::Infix, 12, A::Left, OpCode::Div},
    {"%", P::Infix, 12, A::Left, OpCode::Mod},
    {":<", P::Infix, 14, A::Left, OpCode::WordsUpTo},
    {":>", P::Infix, 14, A::Left, OpCode::WordsFrom},
    {"<:", P::Infix, 14, A::Left, OpCode::WordsUpToFromEnd},
    {">:", P::Infix, 14, A::Left, OpCode::WordsFromFromEnd},
    {":", P::Infix, 14, A::Left, OpCode::Word},
    {".<", P::Infix, 14, A::Left, OpCode::CharsFirst},
    {".>", P::Infix, 14, A::Left, OpCode::CharsFrom},
    {"<.", P::Infix, 14, A::Left, OpCode::CharsButLast},
    {">.", P::Infix, 14, A::Left, OpCode::CharsLast},
    {".", P::Infix, 14, A::Left, OpCode::Char},
    {"?", P::Infix, 14, A::Left, OpCode::Find},
    {"(", P::Prefix, 0, A::Right, OpCode::Open},
    {"!", P::Prefix, 13, A::Right, OpCode::Not},
    {"~", P::Prefix, 13, A::Right, OpCode::Complement},
    {"++", P::Prefix, 13, A::Right, OpCode::PreIncrement},
    {"--", P::Prefix, 13, A::Right, OpCode::PreDecrement},
    {"*", P::Prefix, 13, A::Right, OpCode::CharCode},
    {"%", P::Prefix, 13, A::Right, OpCode::NumberText},
    {"rand", P::Prefix, 13, A::Right, OpCode::Rand},
    {"attr", P::Prefix, 13, A::Right, OpCode::Attr},
    {":?", P::Prefix, 14, A::Left, OpCode::WordCount},
    {".?", P::Prefix, 14, A::Left, OpCode::Length},
    {"+", P::Prefix, 15, A::Right, OpCode::Plus},
    {"-", P::Prefix, 15, A::Right, OpCode::Minus},
    {"@", P::Prefix, 15, A::Right, OpCode::NumberVariable},
    {"$", P::Prefix, 15, A::Right, OpCode::TextVariable},
    {")", P::Postfix, 0, A::Right, OpCode::Close},
    {"++", P::Postfix, 13, A::Right, OpCode::PostIncrement},
    {"--", P::Postfix, 13, A::Right, OpCode::PostDecrement},
};

}  // namespace

const OperatorDef* match_operator(const char* text, OperatorPosition position) {
  const OperatorDef* best = nullptr;
  for (const OperatorDef& op : kOperators) {
    if (op.position != position) continue;
    if (best && op.text.size() <= best->text.size()) continue;
    if (std::strncmp(text, op.text.data(), op.text.size()) == 0) best = &op;
  }
  return best;
}

OperatorTable operator_table() { return {std::begin(kOperators), std::end(kOperators)}; }

}  // namespace zelbar
