// Windows-1252, the display character set: how the bytes of server text and
// of settings meet Unicode in the window, its clipboard and the dialog.
#pragma once

#include <optional>

namespace zelbar {

// The character a byte stands for. The five bytes the set leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1 control codes, so every byte
// has a character and comes back from it unchanged.
char16_t windows1252_to_unicode(unsigned char byte);

// The byte for a Unicode character, or nothing when the set lacks it.
std::optional<unsigned char> windows1252_from_unicode(char32_t character);

}  // namespace zelbar
