// The evaluator's operator set: every operator's text, position, priority
// (higher binds tighter) and associativity, and the longest-match reader.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelbar {

enum class OperatorPosition : std::uint8_t { Infix, Prefix, Postfix };
enum class Associativity : std::uint8_t { Left, Right, Neither };

enum class OpCode : std::uint8_t {
  Comma,
  Assign,
  OrAssign, XorAssign, AndAssign,                 // ||= ^^= &&=
  BitOrAssign, BitXorAssign, BitAndAssign,        // |= ^= &=
  ShiftLeftAssign, ShiftRightAssign,              // <<= >>=
  AddAssign, SubAssign, MulAssign, DivAssign, ModAssign,
  Or, Xor, And,                                   // || ^^ &&
  BitOr, BitXor, BitAnd,                          // | ^ &
  Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
  ShiftLeft, ShiftRight,
  Add, Sub, Mul, Div, Mod,
  WordsUpTo, WordsFrom, WordsUpToFromEnd, WordsFromFromEnd, Word,   // :< :> <: >: :
  CharsFirst, CharsFrom, CharsButLast, CharsLast, Char,             // .< .> <. >. .
  Find,                                                             // ?
  Open,                                           // ( prefix
  Not, Complement,                                // ! ~
  PreIncrement, PreDecrement,
  CharCode,                                       // * prefix
  NumberText,                                     // % prefix
  Rand, Attr, Gmcp,
  WordCount, Length,                              // :? .?
  Plus, Minus,                                    // prefix sign
  NumberVariable, TextVariable,                   // @ $ prefix
  Close,                                          // ) postfix
  PostIncrement, PostDecrement,
  OperandEnd,                                     // the text ended where an operand was expected
  ExpressionEnd,                                  // the expression ended
};

struct OperatorDef {
  std::string_view text;
  OperatorPosition position;
  std::int8_t priority;
  Associativity associativity;
  OpCode code;
};

// The two markers that take part in the priority rule without a text.
inline constexpr OperatorDef kOperandEndMarker{"", OperatorPosition::Prefix, 0, Associativity::Neither,
                                               OpCode::OperandEnd};
inline constexpr OperatorDef kExpressionEndMarker{"", OperatorPosition::Postfix, 0, Associativity::Neither,
                                                  OpCode::ExpressionEnd};

// The longest operator of the position whose text starts the text, or nullptr.
const OperatorDef* match_operator(const char* text, OperatorPosition position);

// The whole operator set, for tests and tools.
struct OperatorTable {
  const OperatorDef* begin;
  const OperatorDef* end;
};
OperatorTable operator_table();

}  // namespace zelbar
