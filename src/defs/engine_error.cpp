/*
 * Turns error codes into text. engine_error_message looks the code up in a table, and
 * format_error_report wraps that message in a full line, except for out of memory, which is worded
 * as a failed system call.
 */
#include "defs/engine_error.h"

#include <cstring>

namespace zelbar {

namespace {
// Indexed by error code: the order matters.
constexpr const char* kMessages[] = {
    "unknown error",
    "math stack overflow",
    "math stack underflow",
    "stack overflow",
    "stack underflow",
    "expression syntax",
    "operator expected",
    "value expected",
    "division by zero",
    "operand or index out of range",
    "missing right parenthesis",
    "missing left parenthesis",
    "internal error!",
    "operator not supported",
    "operation not completed (internal error)",
    "out of memory",
    "text/string longer than limit, discarded",
    "infinite loop",
    "numeric value expected",
    "string expected",
    "missing label",
    "missing separator `;'",
    "#history recursion too deep",
    "user break",
    "too many defined variables",
    "undefined variable",
    "invalid digit in numeric value",
    "bad attribute syntax",
    "invalid variable name",
};
// The count follows the table, so a new code needs its message at the matching index; otherwise it
// reads as "unknown error", as negative codes do.
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];
}  // namespace

const char* engine_error_message(int code) {
  if (code < 0 || code >= kMessageCount) code = 0;
  return kMessages[code];
}

std::string format_error_report(int code) {
  if (code == kErrorOutOfMemory) {
    // The number is fixed and not read from errno, which other calls may have changed by the time
    // of the report.
    constexpr int kOutOfMemoryErrno = 12;
    return std::string("#system call error: malloc (") + std::to_string(kOutOfMemoryErrno) + ": " +
           std::strerror(kOutOfMemoryErrno) + ")\n";
  }
  return std::string("#error: ") + engine_error_message(code) + ".\n";
}

}  // namespace zelbar
