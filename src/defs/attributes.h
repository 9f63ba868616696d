// The attribute language shared by markers, "#hilite" and the "attr"
// operator: a text such as "bold red on blue" becomes a code, and a code
// becomes the escape sequences that switch the attribute on and off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar {


// Bits of an attribute code: colours in bits 0-4 (foreground) and 5-9
// (background), 16 meaning none; effects in the bits below.
constexpr std::int32_t kColourNone = 16;
constexpr std::int32_t kAttributeBold = 1 << 18;
constexpr std::int32_t kAttributeUnderline = 1 << 19;
constexpr std::int32_t kAttributeInverse = 1 << 20;
constexpr std::int32_t kAttributeBlink = 1 << 21;
constexpr std::int32_t kAttributeEffects =
    kAttributeBold | kAttributeUnderline | kAttributeInverse | kAttributeBlink;
// Both colours none, no effects.
constexpr std::int32_t kAttributeNone = kColourNone | (kColourNone << 5);
constexpr std::int32_t kAttributeInvalid = -1;

constexpr std::int32_t make_attribute(std::int32_t foreground, std::int32_t background, std::int32_t effects = 0) {
  return foreground | (background << 5) | effects;
}
constexpr std::int32_t attribute_foreground(std::int32_t code) { return code & 31; }
constexpr std::int32_t attribute_background(std::int32_t code) { return (code >> 5) & 31; }

// The colour names by index; the order is the colour numbering.
constexpr std::string_view kColourNames[17] = {
    "black", "red",  "green", "yellow", "blue", "magenta", "cyan", "white", "BLACK",
    "RED",   "GREEN", "YELLOW", "BLUE", "MAGENTA", "CYAN", "WHITE", "none"};

// True for codes that name colours 0 to 16 and no bits beyond the effects.
bool attribute_is_valid(std::int32_t code);

// The code of an attribute text, or kAttributeInvalid.
std::int32_t parse_attribute(std::string_view text);

// Start and end sequences of a code; both empty for an invalid code and for
// the code that means no attribute. Each fits in 20 bytes with its terminator.
struct AttributeSequences {
  char start[20] = {};
  char end[20] = {};
};
AttributeSequences attribute_sequences(std::int32_t code);

// The start sequence of an attribute text, for the "attr" operator; false
// when its syntax is invalid. The empty text is no attribute.
bool attribute_start_sequence(char* text, std::string& start);

// The code in words ("bold red on blue"); empty for an invalid code.
std::string describe_attribute(std::int32_t code);

// The attribute syntax, shown after an attribute error while info is on.
std::string attribute_syntax_help_text();

}  // namespace zelbar
