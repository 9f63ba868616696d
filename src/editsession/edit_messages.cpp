/*
 * Converts between the server's edit messages and structured requests. Parsing yields a key, title
 * and text or names the first missing part; both answer builders pass their body through framed,
 * which puts the byte count in front.
 */
#include "editsession/edit_messages.h"

#include <cstdlib>

namespace zelbar {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The marker, the type "E", the length of the rest, LF, then the rest.
std::string framed(std::string_view rest) {
  return "~$#EE" + std::to_string(rest.size()) + "\n" + std::string(rest);
}

}  // namespace

// For an edit, "M12\nNote\nhello\n" gives key 12, title "Note" and text "hello\n". A view has no
// key line, so its title starts at byte 0 and key keeps kViewSessionKey.
std::optional<EditRequest> parse_edit_request(std::string_view message, bool is_view, std::string& missing) {
  EditRequest request;
  std::size_t title_start = 0;
  if (!is_view) {
    if (message.empty() || message[0] != 'M') {
      missing = "M";
      return std::nullopt;
    }
    std::size_t p = 1;
    std::uint64_t key = 0;
    while (p < message.size() && is_digit(message[p])) key = key * 10 + static_cast<std::uint64_t>(message[p++] - '0');
    if (p >= message.size() || message[p] != '\n' || p + 1 == message.size()) {
      missing = "\\n";
      return std::nullopt;
    }
    request.key = static_cast<std::uint32_t>(key);
    title_start = p + 1;
  }
  std::size_t title_end = message.find('\n', title_start);
  if (title_end == std::string_view::npos) {
    missing = "desc";
    return std::nullopt;
  }
  request.title = std::string(message.substr(title_start, title_end - title_start));
  request.text = std::string(message.substr(title_end + 1));
  return request;
}

// The length counts the key line and the doubled bytes: key 12 with "hi" becomes
// "~$#EE7\nE12\nhi\n".
std::string edited_text_message(std::uint32_t key, std::string_view text) {
  std::string rest = "E" + std::to_string(key) + "\n";
  rest.reserve(rest.size() + text.size() * 2 + 1);
  for (char c : text) {
    rest += c;
    if (static_cast<unsigned char>(c) == 0xFF) rest += c;
  }
  // The key line already ends in LF, so back() is valid and an empty text gains nothing.
  if (rest.back() != '\n') rest += '\n';
  return framed(rest);
}

std::string cancellation_message(std::uint32_t key) { return framed("C" + std::to_string(key) + "\n"); }

}  // namespace zelbar
