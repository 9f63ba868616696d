/*
 * Searches, copies, escapes, splits and measures text held as byte ranges, terminated strings or
 * DynStrings. Two routines do the escape work: unescape_bytes shrinks text in place and
 * escape_range writes the longer form, while the functions around them provide room and set the
 * final length. In escaped text a backslash run affects the byte after it, and a backquote ends
 * such a run; find_unquoted_separator reads runs in the same way.
 */
#include "defs/text_utils.h"

#include <cstdio>
#include <cstring>

#include "defs/engine_error.h"

namespace zelbar {

namespace {
bool in_set(unsigned char c, const char* set, std::int32_t set_length) {
  return std::memchr(set, c, static_cast<std::size_t>(set_length)) != nullptr;
}

bool is_octal(char c) { return c >= '0' && c <= '7'; }

// The seven characters that the definition syntax gives a meaning.
constexpr std::string_view kSyntaxChars = "{}();\"=";
}  // namespace

const char* bytes_find(const char* haystack, std::int32_t length, const char* needle,
                       std::int32_t needle_length) {
  if (haystack == nullptr || length <= 0 || needle_length < 0) return nullptr;
  // An empty needle is found at the start, but only after the haystack itself has been checked.
  if (needle == nullptr || needle_length == 0) return haystack;
  if (needle_length > length) return nullptr;
  std::string_view hay(haystack, static_cast<std::size_t>(length));
  std::size_t at = hay.find(std::string_view(needle, static_cast<std::size_t>(needle_length)));
  return at == std::string_view::npos ? nullptr : haystack + at;
}

const char* bytes_find_any(const char* bytes, std::int32_t length, const char* set,
                           std::int32_t set_length) {
  if (bytes == nullptr || length <= 0) return nullptr;
  if (set == nullptr || set_length <= 0) return bytes;
  for (std::int32_t i = 0; i < length; ++i)
    if (in_set(static_cast<unsigned char>(bytes[i]), set, set_length)) return bytes + i;
  return nullptr;
}

const char* bytes_find_any_last(const char* bytes, std::int32_t length, const char* set,
                                std::int32_t set_length) {
  // Worked out first because it decides the result even for an empty range, whose start is also
  // its end.
  bool empty_set = set == nullptr || set_length <= 0;
  if (bytes == nullptr || length <= 0) return empty_set ? bytes : nullptr;
  if (empty_set) return bytes + length;
  for (std::int32_t i = length - 1; i >= 0; --i)
    if (in_set(static_cast<unsigned char>(bytes[i]), set, set_length)) return bytes + i;
  return nullptr;
}

void copy_truncated(char* destination, const char* source, std::size_t n) {
  // strnlen stops after n bytes, so the source needs no terminator within them. A null source
  // gives an empty text.
  std::size_t length = source ? strnlen(source, n) : 0;
  if (length > 0) std::memcpy(destination, source, length);
  destination[length] = 0;
}

const char* skip_space_chars(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

std::string_view skip_space_chars(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == ' ') ++n;
  return text.substr(n);
}

// The first byte has no predecessor to escape it, so it is tested apart and p[-1] stays inside the
// text. A search for a backquote or a backslash ignores escaping, since these two form the escape
// syntax themselves.
const char* find_unescaped(const char* text, char ch) {
  if (*text == ch) return text;
  bool plain_search = ch == '`' || ch == '\\';
  for (const char* p = text + (*text ? 1 : 0); *p; ++p)
    if (*p == ch && (plain_search || p[-1] != '\\')) return p;
  return text + std::strlen(text);
}

std::size_t find_unquoted_separator(std::string_view text, char ch) {
  bool quoted = false;
  int parens = 0, braces = 0;
  std::size_t p = 0;
  const std::size_t n = text.size();
  // A zero byte ends the search too, even inside a longer view; this lets the pointer form share
  // the code.
  while (p < n && text[p]) {
    // Depths may drop below zero, and an unmatched closer does not hide a separator: in "a);b"
    // parens is -1 at the ";" and offset 2 is returned.
    if (text[p] == ch && !quoted && parens <= 0 && braces <= 0) break;
    bool escaped = false;
    // The whole run is skipped at once and escapes the byte after it, whatever its length.
    // Backquotes right behind the run cancel that.
    if (text[p] == '\\') {
      while (p < n && text[p] == '\\') ++p;
      escaped = true;
    }
    if (p < n && text[p] == '`') {
      while (p < n && text[p] == '`') ++p;
      escaped = false;
    }
    if (p == n || !text[p]) break;
    if (!escaped) {
      char c = text[p];
      // Inside quotes only the closing quote counts, so brackets there leave the depths alone.
      if (quoted) {
        if (c == '"') quoted = false;
      } else if (c == '"') {
        quoted = true;
      } else if (c == '(') {
        ++parens;
      } else if (c == ')') {
        --parens;
      } else if (c == '{') {
        ++braces;
      } else if (c == '}') {
        --braces;
      }
    }
    ++p;
  }
  return p;
}

const char* find_unquoted_separator(const char* text, char ch) {
  return text + find_unquoted_separator(std::string_view(text), ch);
}

// Each input byte yields at most one output byte, so out never overtakes in and the work can be
// done in place. The terminator may land at bytes[n], so the buffer needs n + 1 bytes.
std::int32_t unescape_bytes(char* bytes, std::int32_t n) {
  if (bytes == nullptr || n <= 0) {
    if (bytes) *bytes = 0;
    return 0;
  }
  // AfterOne means one backslash was read and not written; InRun means more followed and all but
  // one were written. Three backslashes and an x thus give two backslashes and the x.
  enum class State { Normal, AfterOne, InRun } state = State::Normal;
  std::int32_t out = 0;
  for (std::int32_t in = 0; in < n; ++in) {
    char b = bytes[in];
    if (state == State::Normal) {
      if (b == '\\')
        state = State::AfterOne;
      else
        bytes[out++] = b;
      continue;
    }
    if (b == '\\') {
      bytes[out++] = '\\';
      state = State::InRun;
    } else if (b == '`') {
      // The backquote is dropped and the backslash still held back is written in its place.
      bytes[out++] = '\\';
      // Octal needs exactly one backslash and three digits within the range. The length test
      // stands before the reads of the next two bytes.
      state = State::Normal;
    } else if (state == State::AfterOne && in + 2 < n && is_octal(b) && is_octal(bytes[in + 1]) &&
               is_octal(bytes[in + 2])) {
      // \101 gives 64 + 0 + 1 = 65, the letter A; \777 gives 511, which the mask cuts to 255.
      int value = (b - '0') * 64 + (bytes[in + 1] - '0') * 8 + (bytes[in + 2] - '0');
      bytes[out++] = static_cast<char>(value & 0xFF);
      in += 2;
      state = State::Normal;
    } else {
      bytes[out++] = b;
      state = State::Normal;
    }
  }
  bytes[out] = 0;
  return out;
}

std::int32_t unescape_text(char* text) {
  if (text == nullptr) return 0;
  return unescape_bytes(text, static_cast<std::int32_t>(std::strlen(text)));
}

void unescape_dyn(DynString& string) {
  if (string.is_null()) return;
  string.truncate(unescape_bytes(string.data(), string.length()));
}

namespace {
// Writes the escaped form of bytes[0..n) at out; returns the end.
char* escape_range(char* out, const char* bytes, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    bool extra_backslash = false;
    if (c == '\\') {
      while (i < n && bytes[i] == '\\') *out++ = bytes[i++];
      // A run at the end or before a backquote gets a closing backquote; without it, unescaping
      // would hold back the last backslash or swallow the text's own backquote. That backquote is
      // not consumed here and is written on the next round.
      if (i == n || bytes[i] == '`') {
        *out++ = '`';
        continue;
      }
      c = static_cast<unsigned char>(bytes[i]);
      extra_backslash = true;
    }
    if (c < 0x20 || c >= 0x7F) {
      // The size 5 covers a backslash, three digits and a terminator, which the next write
      // replaces. A newline becomes \012.
      out += std::snprintf(out, 5, "\\%03o", c);
    } else {
      if (extra_backslash || kSyntaxChars.find(static_cast<char>(c)) != std::string_view::npos)
        *out++ = '\\';
      *out++ = static_cast<char>(c);
    }
    ++i;
  }
  *out = 0;
  return out;
}
}  // namespace

bool escape_into_dyn(DynString& string, const char* bytes, std::int32_t n, bool append) {
  if (n <= 0 || bytes == nullptr) {
    if (!append) string.clear();
    return true;
  }
  std::int32_t start = append ? string.length() : 0;
  if (!append) string.clear();
  // Dividing instead of multiplying keeps the test from overflowing; past it, start + 4 * n fits
  // in 32 bits.
  if (n > (0x7FFFFFFF - start - 9) / 4) {
    string.context().engine_error = kErrorOutOfMemory;
    return false;
  }
  // Takes the worst case of four bytes per source byte, since the real length is known only after
  // writing; truncate then gives back the rest.
  if (!string.set_length(start + 4 * n)) return false;
  // Escaping cannot read the bytes it writes: work from a copy when they overlap.
  std::string source(bytes, static_cast<std::size_t>(n));
  char* end = escape_range(string.data() + start, source.data(), source.size());
  string.truncate(static_cast<std::int32_t>(end - string.data()));
  return true;
}

bool escape_dyn_into_dyn(DynString& string, const DynString& source, bool append) {
  if (source.is_null()) {
    if (!append) string.clear();
    return true;
  }
  return escape_into_dyn(string, source.c_str(), source.length(), append);
}

void escape_into_buffer(char* destination, const char* text) {
  escape_range(destination, text, std::strlen(text));
}

std::string escape_text(std::string_view text) {
  // The extra byte holds the terminator that escape_range writes; resize cuts it off with the
  // unused room.
  std::string out(text.size() * 4 + 1, '\0');
  char* end = escape_range(out.data(), text.data(), text.size());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

const char* next_word(char* destination, std::size_t size, const char* text,
                      std::string_view delimiters, char separator) {
  text = skip_space_chars(text);
  if (!*text) {
    if (size > 0) destination[0] = 0;
    return text;
  }
  const char* end = text;
  while (*end && delimiters.find(*end) == std::string_view::npos) ++end;
  std::size_t length = static_cast<std::size_t>(end - text);
  if (size > 0) {
    // A long word is cut only in the copy; the returned position still lies behind the whole word.
    // The size test above keeps size - 1 from wrapping at zero.
    std::size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(destination, text, n);
    destination[n] = 0;
  }
  // With ";" as a delimiter, "north;south" returns ";south" when the separator is ";" and "south"
  // otherwise.
  if (*end && *end != separator) ++end;
  return end;
}

WordSplit split_word(std::string_view text, std::string_view delimiters, char separator) {
  text = skip_space_chars(text);
  std::size_t end = 0;
  while (end < text.size() && delimiters.find(text[end]) == std::string_view::npos) ++end;
  WordSplit split{text.substr(0, end), text.substr(end)};
  // Only one delimiter goes: splitting "get  sword" at spaces with separator ";" leaves " sword",
  // whose space the next call skips.
  if (end < text.size() && text[end] != separator) split.rest.remove_prefix(1);
  return split;
}

int visible_width(const char* text, int columns) {
  int count = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned char c = *p++;
    if (c == 0x1B) {
      if (*p == '[') {
        ++p;
        while (*p && !((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) ++p;
        if (*p) ++p;
      } else if (*p) {
        ++p;
      }
    } else if (c == '\r') {
      // Goes back to the start of the current row, not of the text: at 95 with 80 columns, count
      // becomes 80.
      if (columns > 0) count = columns * (count / columns);
    } else if (c >= 0x20) {
      ++count;
    }
  }
  return count;
}

}  // namespace zelbar
