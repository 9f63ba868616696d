// The lines the screen receives, as plain text for a screen reader: escape
// sequences and control characters dropped, one call per completed line.
// Bytes may arrive in pieces of any size; a sequence cut between two
// pieces is still recognised.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelbar {

class LineAnnouncer {
 public:
  explicit LineAnnouncer(std::function<void(const std::string&)> line) : line_(std::move(line)) {}
  void feed(std::string_view bytes);
  // The unfinished last line (a prompt), announced once it is shown.
  void flush_partial();

 private:
  enum class State { Text, Escape, Csi, Osc, OscEscape };
  void text_byte(unsigned char byte);

  std::function<void(const std::string&)> line_;
  std::string pending_;
  State state_ = State::Text;
};

}  // namespace zelbar
