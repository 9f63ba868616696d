// Cutting words and characters out of a text: the evaluator's ":<", ":>",
// "<:", ">:", ":", ".<", ".>", "<.", ">.", "." and ":?" operators. A word is
// a maximal run of bytes outside the delimiter set. Counts start at 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "eval/operators.h"

namespace zelbar {

// The part of s that the operator selects for count n (n >= 1).
std::string_view cut_text(OpCode code, std::string_view s, std::int32_t n, std::string_view delimiters);

std::int32_t count_words(std::string_view s, std::string_view delimiters);

}  // namespace zelbar
