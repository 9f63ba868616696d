/*
 * Chooses the character set of a session's text, decides whether the locale needs another
 * encoding, and converts both ways through iconv. Output uses a table filled when the encoder is
 * made, so encode makes no iconv calls; input keeps its iconv descriptor open, along with the
 * bytes of an unfinished character. Both make functions return null when iconv_open fails.
 */
#include "console/display_encoding.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <cerrno>
#include <cwchar>
#include <utility>

namespace zelbar {

namespace {

// Windows character-set numbers of the FontCharSet setting and the code
// pages their fonts show.
constexpr std::pair<int, const char*> kFontCharsets[] = {
    {0, "CP1252"},   {255, "CP437"},  {204, "CP1251"}, {238, "CP1250"},
    {161, "CP1253"}, {162, "CP1254"}, {186, "CP1257"}, {177, "CP1255"},
};

// Keeps only letters and digits, in upper case, so that spellings compare equal: "windows-1252"
// becomes WINDOWS1252, then CP1252, and "Latin-1" becomes ISO88591.
std::string normalized(const std::string& name) {
  std::string key;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) key.push_back(static_cast<char>(std::toupper(c)));
  if (key.rfind("WINDOWS", 0) == 0) key = "CP" + key.substr(7);
  if (key == "LATIN1") key = "ISO88591";
  return key;
}

// A C1 control in UTF-8: a terminal could act on it, so it is not shown.
bool is_c1_in_utf8(const std::string& form) {
  return form.size() == 2 && static_cast<unsigned char>(form[0]) == 0xC2 &&
         static_cast<unsigned char>(form[1]) < 0xA0;
}

}  // namespace

std::string session_charset(const SessionConfig& config) {
  if (session_uses_utf8(config)) return "UTF-8";
  if (config.KoiWinXlat) return "KOI8-U";
  if (config.Xlat88592 || config.Xlat88592CP852) return "ISO-8859-2";
  for (auto [number, name] : kFontCharsets)
    if (number == config.FontCharSet) return name;
  return "CP1252";
}

bool conversion_needed(const std::string& charset, const std::string& codeset) {
  std::string locale = normalized(codeset);
  // ANSI_X3.4-1968 is glibc's name for the C locale's encoding; normalized has already dropped its
  // punctuation.
  if (locale.empty() || locale == "ANSIX341968" || locale == "ASCII" || locale == "USASCII") return false;
  return locale != normalized(charset);
}

std::unique_ptr<OutputEncoder> OutputEncoder::make(const std::string& charset, const std::string& codeset) {
  iconv_t cd = iconv_open(codeset.c_str(), charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  std::unique_ptr<OutputEncoder> encoder(new OutputEncoder);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char in = static_cast<char>(byte);
    char out[16];
    char* in_at = &in;
    char* out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    // Puts the descriptor back in its initial state, so that a byte that failed cannot affect the
    // next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string form = "?";
    if (iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1) && in_left == 0)
      form.assign(out, static_cast<std::size_t>(out_at - out));
    // Byte 0x85 of ISO-8859-2, for one, becomes C2 85 in UTF-8 and is replaced here.
    if (is_c1_in_utf8(form)) form = "?";
    encoder->high_[static_cast<std::size_t>(byte - 0x80)] = std::move(form);
  }
  iconv_close(cd);
  return encoder;
}

void OutputEncoder::encode(std::string_view bytes, std::string& out) const {
  // Most text is ASCII: skip it eight bytes at a time.
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  // Text not yet copied starts at run, which begins at 0 and not at i, so the bytes skipped above
  // go out too. For "ab", 0xE9, "c": "ab" and the form of 0xE9 are appended, run becomes 3, and
  // "c" follows after the loop.
  std::size_t run = 0;
  for (; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) continue;
    out.append(bytes.substr(run, i - run));
    out.append(high_[byte - 0x80]);
    run = i + 1;
  }
  out.append(bytes.substr(run));
}

std::unique_ptr<InputDecoder> InputDecoder::make(const std::string& codeset, const std::string& charset) {
  iconv_t cd = iconv_open((charset + "//TRANSLIT").c_str(), codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::unique_ptr<InputDecoder>(new InputDecoder(cd));
}

InputDecoder::~InputDecoder() { iconv_close(cd_); }

std::string InputDecoder::decode(std::string_view bytes) {
  held_.append(bytes);
  std::string result;
  char* in = held_.data();
  std::size_t in_left = held_.size();
  while (in_left > 0) {
    char out[256];
    char* out_at = out;
    std::size_t out_left = sizeof out;
    std::size_t rc = iconv(cd_, &in, &in_left, &out_at, &out_left);
    result.append(out, static_cast<std::size_t>(out_at - out));
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL) break;  // the rest of the character comes with the next read
    // Not a character of the locale, or none the session's set can show:
    // one "?" for the whole character.
    std::mbstate_t state{};
    std::size_t length = std::mbrlen(in, in_left, &state);
    // mbrlen reports an invalid or incomplete character as a huge size_t, which the second test
    // catches; stepping at least one byte keeps the loop moving.
    if (length == 0 || length > in_left) length = 1;
    result.push_back('?');
    in += length;
    in_left -= length;
  }
  // Only the in_left unread bytes stay: in a UTF-8 locale, "a" and 0xC3 return "a" and hold 0xC3
  // until 0xA9 arrives.
  held_.erase(0, held_.size() - in_left);
  return result;
}

}  // namespace zelbar
