// The entry points of the expression evaluator. Each takes the caller's text
// cursor (usually just past an opening "("), evaluates one expression and
// moves the cursor to where evaluation stopped, also on failure: at the
// terminator, at the command separator, at a ")" that closes no "(" of this
// expression, or at a "]" or "}" outside all parentheses.
//
// Each returns kEvalFailed (engine_error set, nothing printed), kEvalNumber
// or kEvalString. Every evaluation starts by clearing engine_error.
#pragma once

#include <cstdint>

#include "defs/dyn_string.h"

namespace zelbar {

class EvalHost;

enum EvalResult : int { kEvalFailed = 0, kEvalNumber = 1, kEvalString = 2 };

// A number result becomes its decimal text; a string result replaces result
// (one that is empty or starts with a zero byte clears it).
int evaluate_to_string(EvalHost& host, DynString& result, const char*& cursor);
// A number result is stored; a string result stores nothing.
int evaluate_to_number(EvalHost& host, std::int32_t& result, const char*& cursor);
// For the effects alone.
int evaluate_only(EvalHost& host, const char*& cursor);

// The common "(expr)" form of commands: cursor stands on the "("; the
// expression must give a number (else error 18) and be followed by ")"
// (else error 10). On success the cursor is past the ")". The error is left
// in engine_error for the command to print after its own prefix.
bool evaluate_number_in_parens(EvalHost& host, const char*& cursor, std::int32_t& value);

}  // namespace zelbar
