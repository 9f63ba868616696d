/*
 * Holds the operator table and finds the operator that starts a given text. An index built at
 * compile time maps a position and a first byte to the few rows that can match, and the matcher
 * compares those and keeps the longest. The caller has to say which position it is reading,
 * because one text can stand in two of them: "*" is a product as infix and a character code as
 * prefix. Everything here is constant, so calls share no changing state and need no order.
 */
#include "eval/operators.h"

#include <array>
#include <cstdint>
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
    {"gmcp", P::Prefix, 13, A::Right, OpCode::Gmcp},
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

namespace {
// The text carries no length, only a terminator. No operator text contains a 0 byte, so comparing
// the text "<" with "<<=" fails at the second byte and nothing past the terminator is read.
bool starts_with(const char* text, std::string_view prefix) {
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (text[i] != prefix[i]) return false;  // also stops at the terminator
  return true;
}
}  // namespace

// The operators of each position by their first byte, so a token looks at
// a handful of rows at most. A row that does not fit its slot makes the
// constant evaluation fail.
constexpr int kSlotRows = 8;
// Marks a free entry. Row numbers are stored in one byte, so the table may have at most 255 rows,
// or a row number would equal this value.
constexpr std::uint8_t kNoRow = 0xFF;
constexpr auto kIndex = [] {
  // The slot number is position * 128 + first byte: infix "<" is 0 + 60 = 60, prefix "(" is 128 +
  // 40 = 168, postfix ")" is 256 + 41 = 297. The factor 3 has to follow the number of
  // OperatorPosition values.
  std::array<std::array<std::uint8_t, kSlotRows>, 3 * 128> index{};
  for (auto& slot : index) slot.fill(kNoRow);
  for (std::size_t i = 0; i < std::size(kOperators); ++i) {
    auto& slot = index[static_cast<std::size_t>(kOperators[i].position) * 128 +
                       static_cast<std::size_t>(kOperators[i].text[0] & 127)];
    // Rows fill a slot from the front, which lets the matcher stop at the first free entry. The
    // infix "<" and ">" slots are the fullest, with six rows each.
    std::size_t k = 0;
    while (slot[k] != kNoRow) ++k;
    slot[k] = static_cast<std::uint8_t>(i);
  }
  return index;
}();

const OperatorDef* match_operator(const char* text, OperatorPosition position) {
  unsigned char first = static_cast<unsigned char>(*text);
  // A 0 byte is the end of the text. A byte from 128 up would run into the next position's slots:
  // infix 168 would land on prefix "(".
  if (first == 0 || first >= 128) return nullptr;
  const OperatorDef* best = nullptr;
  for (std::uint8_t row : kIndex[static_cast<std::size_t>(position) * 128 + first]) {
    if (row == kNoRow) break;
    const OperatorDef& op = kOperators[row];
    // Only a longer text replaces the match so far. For ">=5" the row ">>=" fails, ">" matches and
    // ">=" replaces it; the other two-byte rows are then skipped without a comparison.
    if (best && op.text.size() <= best->text.size()) continue;
    if (starts_with(text, op.text)) best = &op;
  }
  return best;
}

// The pointers go into the static table and stay valid for the whole run; end is one past the last
// row.
OperatorTable operator_table() { return {std::begin(kOperators), std::end(kOperators)}; }

}  // namespace zelbar
