// How many cells a code point takes: 0 for combining marks and other
// zero-width characters, 2 for East Asian wide and fullwidth ones, else 1.
#pragma once

namespace zelbar {

int code_width(char32_t code);

}  // namespace zelbar
