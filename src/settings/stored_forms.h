// The text forms in which some settings are kept in the session store:
// Protocol and Cipher by name, colours as "r,g,b", word classes 32 at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/session_config.h"

namespace zelbar {

// Buffer sizes (with the NUL) for reading the stored forms; longer stored
// texts read as the default form.
inline constexpr int kProtocolNameSize = 10;
inline constexpr int kCipherNameSize = 10;
inline constexpr int kColourTextSize = 30;
inline constexpr int kWordnessTextSize = 256;
// The default text read when Protocol is missing; it names no protocol.
inline constexpr std::string_view kProtocolDefaultName = "default";

// "telnet" for 1, "raw" for 0 and for any other number.
std::string_view protocol_name(int protocol);
// Exact match against the names; anything else gives `unmatched`.
int protocol_from_name(std::string_view name, int unmatched);

// "blowfish" (1), "des" (2), "3des" (anything else).
std::string_view cipher_name(int cipher);
int cipher_from_name(std::string_view name);

std::string colour_text(const Rgb& colour);
// Three decimal numbers separated by commas, each taken as a byte; returns
// false and leaves `colour` alone when three numbers are not found.
bool parse_colour(std::string_view text, Rgb& colour);

// A colour that may be absent: "r,g,b", or the empty text for none.
std::string optional_colour_text(const std::optional<Rgb>& colour);
// The empty text (white space alone counts as empty) gives none; a text
// that holds no colour gives `unreadable`.
std::optional<Rgb> optional_colour_from_text(std::string_view text, const std::optional<Rgb>& unreadable);

// The stored value name of colour i and of the classes starting at `first`.
std::string colour_value_name(int index);
std::string wordness_value_name(int first);

// The 32 classes of the characters first .. first + 31, joined by ",".
std::string wordness_text(const std::array<std::uint16_t, kWordnessCount>& classes, int first);
// Cuts at commas and converts each piece; missing pieces give 0.
void parse_wordness(std::string_view text, int first,
                    std::array<std::uint16_t, kWordnessCount>& classes);

}  // namespace zelbar
