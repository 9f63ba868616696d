// The remote-editing messages: what the server's collected messages hold,
// and the answers the client sends back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelbar {

// The key of every view session.
constexpr std::uint32_t kViewSessionKey = 4294967295u;

struct EditRequest {
  std::uint32_t key = kViewSessionKey;
  std::string title;
  std::string text;
};

// Reads a collected message (its last byte is the LF the client added).
// On a protocol error returns nothing and sets `missing` to what was missing
// ("M", "\\n" or "desc").
std::optional<EditRequest> parse_edit_request(std::string_view message, bool is_view, std::string& missing);

// "~$#EI\n": the client can edit texts.
inline constexpr std::string_view kEditIdentification = "~$#EI\n";

// The edited text: 0xFF bytes doubled, a LF added when the text does not end in one.
std::string edited_text_message(std::uint32_t key, std::string_view text);
std::string cancellation_message(std::uint32_t key);

}  // namespace zelbar
