// The graphic rendition (SGR) that the bytes written to the screen leave in
// force, followed as they are written. Text the client puts between server
// texts in a colour of its own (the echo of the input line) gives the
// server's rendition back afterwards with restore_sequence(), so the
// server's colours go on as the server left them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar {

class ScreenRendition {
 public:
  // Follows the bytes in order; a sequence may be cut anywhere between calls.
  void feed(const char* bytes, std::size_t count);
  void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }

  // Outside any escape sequence: text written now prints as text.
  bool at_rest() const { return state_ == State::kGround; }
  // "ESC[0m" and the parameters that set again what is in force now.
  const std::string& restore_sequence();

 private:
  enum class State { kGround, kEscape, kCsi, kOtherCsi };

  // A whole control sequence found in one piece of text, handled without
  // the byte-by-byte states: returns the byte after it, or nullptr when it
  // is not one (it is then read byte by byte).
  const unsigned char* whole_sequence(const unsigned char* esc, const unsigned char* end);
  void sequence_byte(unsigned char byte);
  void final_byte(unsigned char byte, std::string_view parameters);
  // An SGR's parameters are kept as written until the rendition is asked
  // for: most of what servers write is undone by an SGR 0 soon after.
  void select_rendition(std::string_view parameters);
  void fold_pending();
  void changed() { restore_.clear(); }
  void apply_parameters(std::string_view parameters);
  // Applies one parameter (with its colon sub-parameters, if any); returns
  // how many of the following ';' parameters it used too.
  std::size_t apply(const std::string_view* params, std::size_t count);

  // Bounded: a longer parameter text is not a rendition anyone writes.
  static constexpr std::size_t kMaxParameterText = 128;
  static constexpr std::size_t kMaxPendingText = 1024;

  struct Rendition {
    // Bit n stands for the rendition SGR n sets (1 to 9, 21, 53).
    std::uint64_t flags = 0;
    // The colour parameters as they were written ("31", "38;5;208",
    // "38:2::1:2:3"); empty for the default.
    std::string foreground, background, underline_colour;
  };

  State state_ = State::kGround;
  std::string parameters_;
  Rendition current_;
  // SGR parameters not yet applied to current_, each ended by 'm'.
  std::string pending_;
  // restore_sequence() until the rendition changes; empty when not made.
  std::string restore_;
  // What DECSC (ESC 7) and SCOSC (CSI s) keep, with the cursor, for DECRC and SCORC.
  Rendition saved_;
};

}  // namespace zelbar
