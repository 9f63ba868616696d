// A parser sink that writes each event as one line of text, joining
// adjacent print runs (where a run is cut depends on how the bytes
// arrive), and that switches the parser's syntax the way the state layer
// does: VT52 mode (DECSET/DECRST 2, VT52 ESC <) and the DECSCL level.
#pragma once

#include <string>
#include <vector>

#include "terminal/escape_parser.h"

namespace zelbar::testing {

class ParserRecorder : public ParserSink {
 public:
  ParserRecorder() = default;
  EscapeParser<ParserSink> parser{*this};
  std::vector<std::string> events;

  void feed(const std::string& bytes) {
    parser.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }

  void print(const unsigned char* bytes, std::size_t count) override;
  void control(unsigned char byte) override;
  void esc(const EscSequence& sequence) override;
  void csi(const CsiSequence& sequence) override;
  void osc(const OscCommand& command) override;
  void vt52(const Vt52Command& command) override;

 private:
  ConformanceMask features_ = FEAT_ALL;
  bool printing_ = false;
  void add(std::string event) {
    events.push_back(std::move(event));
    printing_ = false;
  }
};

// Printable bytes as they are, anything else as \xHH.
std::string visible(const std::string& bytes);

}  // namespace zelbar::testing
