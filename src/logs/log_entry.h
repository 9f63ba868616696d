// One piece of displayed text on its way to the capture and movie logs.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelbar {

// The numbers are the entry kinds of the movie format.
enum class LogKind : std::int32_t {
  Line = 1,    // text that ended a line
  Prompt = 2,  // text not followed by a line end
};

// The word a movie writes for the kind.
constexpr std::string_view log_kind_word(LogKind kind) { return kind == LogKind::Line ? "line" : "prompt"; }

// Where pieces go once they leave the delay ring.
class LogEntryWriter {
 public:
  virtual ~LogEntryWriter() = default;
  // delay: seconds since the piece before it.
  virtual void write_log_entry(LogKind kind, std::int32_t delay, std::string_view text) = 0;
};

}  // namespace zelbar
