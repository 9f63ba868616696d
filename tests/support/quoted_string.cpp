/*
 * Decodes one quoted string in a single pass, moving the caller's index along and appending to
 * out, which is not cleared first.
 */
#include "support/quoted_string.h"

namespace zelbar::testing {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool decode_quoted(std::string_view text, std::size_t& i, std::string& out, std::string& error) {
  ++i;  // the opening quote
  while (i < text.size() && text[i] != '"') {
    char c = text[i++];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash at the very end leaves the loop and is reported below as an unterminated string.
    if (i >= text.size()) break;
    c = text[i++];
    switch (c) {
      case 'e': out.push_back('\x1b'); break;
      case 'r': out.push_back('\r'); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'a': out.push_back('\a'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'v': out.push_back('\v'); break;
      case '0': out.push_back('\0'); break;
      case 'x': {
        // Both digits are required and are bounds-checked before they are read. For \x1b, high is
        // 1 and low is 11, giving 27.
        const int high = i < text.size() ? hex_value(text[i]) : -1;
        const int low = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
          error = "bad \\x escape";
          return false;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      // An escaped quote lands here, already stepped over, so the loop condition does not see it
      // as the closing one.
      default: out.push_back(c); break;
    }
  }
  if (i >= text.size()) {
    error = "unterminated string";
    return false;
  }
  ++i;  // the closing quote
  return true;
}

}  // namespace zelbar::testing
