// Windows-1252, the display character set in which the settings' bytes meet
// the dialog's Unicode fields.
#pragma once

#include <optional>

namespace zelbar {

char16_t windows1252_to_unicode(unsigned char byte);

// The byte for a Unicode character, or nothing when the set lacks it.
std::optional<unsigned char> windows1252_from_unicode(char32_t character);

}  // namespace zelbar
