// A server line as the player sees it: its escape sequences (CSI, OSC and
// two-byte ESC forms) removed. Made only when a definition asks for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelbar {

std::string without_escape_sequences(std::string_view line);

class PlainLine {
 public:
  // all: every definition matches the plain text (#option +stripmatch);
  // otherwise only those whose label starts with "~".
  PlainLine(const char* line, std::int32_t length, bool all) : line_(line, static_cast<std::size_t>(length)), all_(all) {}
  bool applies_to(std::string_view label) const { return all_ || (!label.empty() && label[0] == '~'); }
  const std::string& text() {
    if (!text_) text_ = without_escape_sequences(line_);
    return *text_;
  }

 private:
  std::string_view line_;
  bool all_;
  std::optional<std::string> text_;
};

}  // namespace zelbar
