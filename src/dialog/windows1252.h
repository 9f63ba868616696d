// From the dialog's Unicode fields back to Windows-1252, the display
// character set in which settings text is shown (frontend/code_pages.h has
// the other way).
#pragma once

#include <optional>

namespace zelbar {

// The byte for a Unicode character, or nothing when the set lacks it.
std::optional<unsigned char> windows1252_from_unicode(char32_t character);

}  // namespace zelbar
