// The escape-sequence parser: bytes in, events out. It owns no screen and
// keeps its state between calls, so a sequence may be cut at any byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/conformance.h"

namespace zelbar {

inline constexpr int kMaxParams = 32;
inline constexpr std::size_t kOscTextSize = 2048;
// Decimal parameters stop growing here; larger values mean the same.
inline constexpr unsigned kMaxParamValue = 65535;

// ESC [ or 0x9B, then parameters, marker bytes and a final byte.
struct CsiSequence {
  unsigned char leader = 0;        // a private marker 0x3C-0x3F ('?', '=', ...) or 0
  unsigned char intermediate = 0;  // 0x20-0x2F or 0
  bool malformed = false;          // more than one marker: a form no case handles
  // Bit i: parameter i followed a ':' (a sub-parameter, as in 38:2:r:g:b).
  std::uint32_t sub_params = 0;
  unsigned char final_byte = 0;
  int param_count = 1;             // counted beyond the kMaxParams stored
  std::array<unsigned, kMaxParams> params{};

  int stored_params() const { return param_count < kMaxParams ? param_count : kMaxParams; }
  unsigned param(int i) const { return i < stored_params() ? params[i] : 0; }
  // An absent or zero count means one.
  unsigned count(int i) const { return param(i) == 0 ? 1 : param(i); }
};

// ESC, at most one intermediate ('#', '(', ')', ' '), then the final byte.
struct EscSequence {
  unsigned char intermediate = 0;
  unsigned char final_byte = 0;
};

// ESC ] or 0x9D: a numbered text, word classes, or a palette change.
struct OscCommand {
  enum class Kind : std::uint8_t { TEXT, WORD_CLASS, SET_PALETTE, RESET_PALETTE } kind = Kind::TEXT;
  unsigned number = 0;
  std::string_view text;
  int index = 0, red = 0, green = 0, blue = 0;  // SET_PALETTE
};

// A VT52 ESC command; ESC Y carries its row and column (0-based).
struct Vt52Command {
  unsigned char final_byte = 0;
  int row = 0, column = 0;
};

class ParserSink {
 public:
  virtual ~ParserSink() = default;
  // A run of printable bytes, never empty, never containing a control.
  virtual void print(const unsigned char* bytes, std::size_t count) = 0;
  virtual void control(unsigned char byte) = 0;
  virtual void esc(const EscSequence& sequence) = 0;
  virtual void csi(const CsiSequence& sequence) = 0;
  virtual void osc(const OscCommand& command) = 0;
  virtual void vt52(const Vt52Command& command) = 0;
};

// Sink is ParserSink for any sink, or a final class implementing it, whose
// events are then called directly (the terminal's own, for speed).
template <typename Sink>
class EscapeParser {
 public:
  explicit EscapeParser(Sink& sink);
  EscapeParser(const EscapeParser&) = delete;
  EscapeParser& operator=(const EscapeParser&) = delete;

  // The sink may feed the parser again from inside an event (an answer
  // echoed back); the state is settled before every event.
  void feed(const unsigned char* bytes, std::size_t count);

  // The syntax the state layer selected: which features, and VT52 mode.
  void set_conformance(ConformanceMask features);
  void set_vt52(bool on) { vt52_ = on; }
  void set_utf8(bool on) {
    utf8_ = on;
    set_conformance(features_);
  }
  std::size_t osc_text_size() const { return osc_text_.size(); }

 private:
  // States before OSC_STRING still execute control characters; the order matters.
  enum class State : std::uint8_t {
    GROUND, ESCAPE, CSI_PARAMS, OSC_NUMBER, OSC_CLASS_NUMBER,
    OSC_STRING, OSC_STRING_ESC, OSC_PALETTE, ESC_INTERMEDIATE, DESIGNATE, VT52_ESCAPE, VT52_ROW, VT52_COLUMN,
  };

  void step(unsigned char b);
  void control_byte(unsigned char b);
  void escape_byte(unsigned char b);
  void csi_marker_byte(unsigned char b);
  void osc_number_byte(unsigned char b);
  void osc_string_byte(unsigned char b);
  void osc_palette_byte(unsigned char b);
  void start_csi();
  void start_osc();
  void finish_osc();
  bool feature(ConformanceMask bits) const { return (features_ & bits) != 0; }

  Sink& sink_;
  State state_ = State::GROUND;
  ConformanceMask features_ = FEAT_ALL;
  bool vt52_ = false;
  bool utf8_ = false, c1_controls_ = true;
  const std::array<bool, 256>* printable_;
  CsiSequence csi_;
  EscSequence esc_;
  unsigned osc_number_ = 0;
  bool osc_class_mode_ = false;
  std::string osc_text_;
  std::array<int, 7> palette_digits_{};
  int palette_count_ = 0;
  int vt52_row_ = 0;
};

extern template class EscapeParser<ParserSink>;

}  // namespace zelbar
