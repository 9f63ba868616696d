// The engine-wide error codes and their messages.
#pragma once

#include <string>

namespace zelbar {

enum EngineErrorCode : int {
  kErrorNone = 0,
  kErrorMathStackOverflow = 1,
  kErrorMathStackUnderflow = 2,
  kErrorStackOverflow = 3,
  kErrorStackUnderflow = 4,
  kErrorSyntax = 5,
  kErrorOperatorExpected = 6,
  kErrorValueExpected = 7,
  kErrorDivisionByZero = 8,
  kErrorOutOfRange = 9,
  kErrorMissingRightParen = 10,
  kErrorMissingLeftParen = 11,
  kErrorInternal = 12,
  kErrorNotSupported = 13,
  kErrorNotCompleted = 14,
  kErrorOutOfMemory = 15,
  kErrorTooLong = 16,
  kErrorInfiniteLoop = 17,
  kErrorNumericExpected = 18,
  kErrorStringExpected = 19,
  kErrorMissingLabel = 20,
  kErrorMissingSeparator = 21,
  kErrorHistoryTooDeep = 22,
  kErrorUserBreak = 23,
  kErrorTooManyVariables = 24,
  kErrorUndefinedVariable = 25,
  kErrorInvalidDigit = 26,
  kErrorBadAttribute = 27,
  kErrorInvalidVariableName = 28,
};

// The table message of a code; codes outside the table read as code 0's.
const char* engine_error_message(int code);

// The text report_error prints for a code, line end included.
std::string format_error_report(int code);

}  // namespace zelbar
