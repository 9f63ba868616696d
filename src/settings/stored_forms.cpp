/*
 * Turns protocol, cipher, colour and word class settings into the texts of the session store and
 * back. Numbers inside a text go through scan_decimal, which parse_colour calls directly and
 * parse_wordness reaches through leading_number. Unknown names and missing class pieces become
 * fallback values, while a malformed colour is reported to the caller or replaced by the caller's
 * own fallback.
 */
#include "settings/stored_forms.h"

#include <cstddef>
#include <limits>

namespace zelbar {
namespace {

struct NamedValue {
  std::string_view name;
  int value;
};

// Looked up from the first entry: the order matters.
constexpr NamedValue kProtocols[] = {{"raw", kProtocolRaw}, {"telnet", kProtocolTelnet}};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as "%d" reads one: white space, an optional sign, at
// least one digit. Values beyond int saturate. Advances `pos` past it.
bool scan_decimal(std::string_view text, std::size_t& pos, long long& value) {
  // A copy moves ahead, so a failed scan leaves the caller's `pos` where it was.
  std::size_t i = pos;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !is_digit(text[i])) return false;
  constexpr long long kLimit = std::numeric_limits<int>::max();
  long long magnitude = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Clamping at each digit keeps the product well inside long long however many digits follow.
    // The clamp is 2147483648, so -99999999999 ends as exactly the smallest int.
    if (magnitude > kLimit) magnitude = kLimit + 1;
  }
  value = negative ? -magnitude : magnitude;
  pos = i;
  return true;
}

// A piece converted the way atoi does: a leading number, else 0.
long long leading_number(std::string_view piece) {
  std::size_t pos = 0;
  long long value = 0;
  return scan_decimal(piece, pos, value) ? value : 0;
}

}  // namespace

std::string_view protocol_name(int protocol) {
  return protocol == kProtocolTelnet ? "telnet" : "raw";
}

int protocol_from_name(std::string_view name, int unmatched) {
  for (const NamedValue& entry : kProtocols)
    if (entry.name == name) return entry.value;
  return unmatched;
}

std::string_view cipher_name(int cipher) {
  if (cipher == kCipherBlowfish) return "blowfish";
  if (cipher == kCipherDes) return "des";
  return "3des";
}

int cipher_from_name(std::string_view name) {
  if (name == "blowfish") return kCipherBlowfish;
  if (name == "des") return kCipherDes;
  return kCipher3des;
}

std::string colour_text(const Rgb& colour) {
  return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
         std::to_string(colour.blue);
}

// White space may precede a number but not a comma, and whatever follows the third number is
// ignored: "1, 2,3x" reads as 1,2,3 while "1 ,2,3" fails.
bool parse_colour(std::string_view text, Rgb& colour) {
  long long parts[3] = {0, 0, 0};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
    if (!scan_decimal(text, pos, parts[i])) return false;
  }
  // Each component is a byte: larger numbers keep their low eight bits.
  colour.red = static_cast<std::uint8_t>(parts[0] & 0xFF);
  // So 300 is kept as 44 and -1 as 255.
  colour.green = static_cast<std::uint8_t>(parts[1] & 0xFF);
  colour.blue = static_cast<std::uint8_t>(parts[2] & 0xFF);
  return true;
}

std::string optional_colour_text(const std::optional<Rgb>& colour) {
  return colour ? colour_text(*colour) : std::string();
}

std::optional<Rgb> optional_colour_from_text(std::string_view text, const std::optional<Rgb>& unreadable) {
  std::size_t pos = 0;
  while (pos < text.size() && is_space(text[pos])) ++pos;
  // Tested before parsing: parse_colour fails on blank text too, and none would turn into
  // `unreadable`.
  if (pos == text.size()) return std::nullopt;
  Rgb colour;
  if (!parse_colour(text, colour)) return unreadable;
  return colour;
}

std::string colour_value_name(int index) { return "Colour" + std::to_string(index); }

std::string wordness_value_name(int first) { return "Wordness" + std::to_string(first); }

// `first` must be at most kWordnessCount - 32. The longest result, 32 five-digit classes and 31
// commas, is 191 characters and fits kWordnessTextSize.
std::string wordness_text(const std::array<std::uint16_t, kWordnessCount>& classes, int first) {
  std::string text;
  for (int i = 0; i < 32; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(classes[first + i]);
  }
  return text;
}

void parse_wordness(std::string_view text, int first,
                    std::array<std::uint16_t, kWordnessCount>& classes) {
  std::size_t pos = 0;
  for (int i = 0; i < 32; ++i) {
    // The last piece leaves pos one past the end, where substr would throw. With "1,2" pos runs 0,
    // 2, 4, and the other 30 classes become 0.
    if (pos > text.size()) {
      classes[first + i] = 0;
      continue;
    }
    std::size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) comma = text.size();
    // An empty piece gives 0, and larger numbers keep their low sixteen bits: 65537 becomes 1.
    classes[first + i] = static_cast<std::uint16_t>(leading_number(text.substr(pos, comma - pos)));
    pos = comma + 1;
  }
}

}  // namespace zelbar
