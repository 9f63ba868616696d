// The escape parser alone: the events each input gives, the same whether
// the input arrives whole, a byte at a time or cut anywhere in two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_recorder.h"

namespace zelbar::testing {
namespace {

using Events = std::vector<std::string>;

// Events are written in ParserRecorder's text form. Because the same list must hold for each way
// of cutting, adjoining text counts as one event: "ab" is "print ab" even when its bytes arrive
// separately.
struct ParserCase {
  const char* name;
  std::string input;
  Events events;
  ConformanceMask features = FEAT_ALL;
};

// Cuts must rise and lie within the input: 5 bytes with cuts {2, 4} are fed as 2, 2 and 1. A cut
// below the previous one would wrap the unsigned length and feed bytes twice. The recorder is new
// on each call, so no parser state carries over.
Events parse(const std::string& input, ConformanceMask features, const std::vector<std::size_t>& cuts) {
  ParserRecorder recorder;
  recorder.parser.set_conformance(features);
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    recorder.feed(input.substr(at, cut - at));
    at = cut;
  }
  recorder.feed(input.substr(at));
  return recorder.events;
}

// Whole, byte by byte, and cut in two at every position.
void expect_events(const std::string& input, const Events& expected, ConformanceMask features = FEAT_ALL) {
  EXPECT_EQ(parse(input, features, {}), expected) << "whole";
  std::vector<std::size_t> every;
  // Starts at 1, as a cut at 0 would only add an empty feed. The last byte is fed by the final
  // call in parse.
  for (std::size_t i = 1; i < input.size(); ++i) every.push_back(i);
  EXPECT_EQ(parse(input, features, every), expected) << "byte by byte";
  for (std::size_t cut = 1; cut < input.size(); ++cut)
    ASSERT_EQ(parse(input, features, {cut}), expected) << "cut at " << cut;
}

// In a csi event a missing parameter shows as 0, so 12;;3 becomes 12;0;3, and a colon is kept to
// mark a subparameter. Parameters past the 32 stored appear as a count: 40 semicolons separate 41
// parameters, giving 32 zeros and (+9).
const std::vector<ParserCase>& cases() {
  // Several inputs appear twice with different features, and the pair shows what the feature
  // decides. With FEAT_CONSOLE the byte 0x05 inside "\x1b[1" "2J" is reported and the sequence
  // goes on to give 12 J; without it the sequence is dropped and "2J" is printed.
  static const std::vector<ParserCase> table = {
      {"PrintRunsAroundControls", "ab\r\ncd\x07", {"print ab", "control \\x0D", "control \\x0A", "print cd", "control \\x07"}},
      {"CsiParams", "\x1b[12;;3H", {"csi 12;0;3 H"}},
      {"CsiWithoutParams", "\x1b[m", {"csi 0 m"}},
      {"CsiLeader", "\x1b[?25;1h", {"csi ? 25;1 h"}},
      {"CsiLeaderAfterParams", "\x1b[1?h", {"csi ? 1 h"}},
      {"CsiIntermediate", "\x1b[61\"p", {"csi 61 \" p"}},
      {"CsiTwoMarkersAreMalformed", "\x1b[?1$p", {"csi malformed ? 1 p"}},
      {"CsiColonOpensASubParameter", "\x1b[1:2m", {"csi 1:2 m"}},
      {"CsiColonsAndSemicolonsMix", "\x1b[38:2::1:2:3;4m", {"csi 38:2:0:1:2:3;4 m"}},
      {"CsiHugeParamSaturates", "\x1b[99999999999A", {"csi 65535 A"}},
      {"CsiControlInsideExecutes", "\x1b[1\n2H", {"control \\x0A", "csi 12 H"}},
      {"CsiEscapeRestarts", "\x1b[1\x1b[2J", {"csi 2 J"}},
      {"CsiEightBitIntroducer", "\x9b" "5n", {"csi 5 n"}},
      {"EightBitBytesPrintWithoutThe8BitFeature", "\x9b" "5n", {"print \\x9B5n"}, FEAT_ALL & ~FEAT_8BIT},
      {"CsiFinalAbove7F", "\x1b[1\xe9x", {"csi 1 \\xE9", "print x"}, FEAT_ALL & ~FEAT_8BIT},
      {"EscFinal", "\x1b" "7\x1b" "D", {"esc 7", "esc D"}},
      {"EscHash", "\x1b#8", {"esc # 8"}},
      {"EscHashTakesAControlAsItsFinal", "\x1b#\n", {"esc # \\x0A"}},
      {"DesignateSkipsPercent", "\x1b(%0", {"esc ( 0"}},
      {"DesignatePercentWithout8Bit", "\x1b(%0", {"esc ( %", "print 0"}, FEAT_ALL & ~FEAT_8BIT},
      {"EscSpaceNeeds8Bit", "\x1b Fx", {"print Fx"}, FEAT_ALL & ~FEAT_8BIT},
      {"EscSpaceWith8Bit", "\x1b Fx", {"esc   F", "print x"}},
      {"NoEscapesFeaturePrintsTheRest", "\x1b[1m", {"print [1m"}, 0x1000},
      {"OscTitleEndedByBel", "\x1b]2;title\x07", {"osc 2 title"}},
      {"OscEndedByStringTerminator", "\x1b]0;t\x1b\\x", {"osc 0 t", "print x"}},
      {"OscEndedBy8BitTerminator", "\x9d" "1;i\x9c", {"osc 1 i"}},
      {"OscAbandonedAtLineEnd", "\x1b]2;ab\ncd", {"print cd"}},
      {"OscEscapeStartsANewSequence", "\x1b]2;ab\x1b[1m", {"csi 1 m"}},
      {"OscIconTitleByL", "\x1b]2L;name\x07", {"osc 1 name"}},
      {"OscControlInNumberExecutes", "\x1b]1\r;x\x07", {"control \\x0D", "osc 1 x"}},
      {"OscWordClass", "\x1b]W7;xyz\x07", {"wordclass 7 xyz"}},
      {"OscPalette", "\x1b]PAff8800", {"palette 10 255 136 0"}},
      {"OscPaletteBadDigitIsDropped", "\x1b]P3fgh", {"print h"}},
      {"OscPaletteReset", "\x1b]Rz", {"palette reset", "print z"}},
      {"OscNeedsConsole", "\x1b]2;t\x07", {"print 2;t", "control \\x07"}, FEAT_ALL & ~FEAT_CONSOLE},
      {"UnhonouredControlAbandonsTheSequence", "\x1b[1\x05" "2J", {"print 2J"}, FEAT_ALL & ~FEAT_CONSOLE},
      {"HonouredEnquiryKeepsTheSequence", "\x1b[1\x05" "2J", {"control \\x05", "csi 12 J"}},
      {"ShiftOutNeedsVt100", "a\x0e" "b", {"print ab"}, FEAT_ALL & ~FEAT_VT100},
      {"EightBitControlsWithoutMeaningAreReported", "\x84x", {"control \\x84", "print x"}},
      {"ManyParamsAreCounted", "\x1b[" + std::string(40, ';') + "m",
       {"csi 0" + [] { std::string s; for (int i = 0; i < 31; ++i) s += ";0"; return s; }() + "(+9) m"}},
  };
  return table;
}

TEST(EscapeParser, EveryCaseGivesItsEventsHoweverCut) {
  for (const ParserCase& c : cases()) {
    // Names the case in the failure message. An ASSERT failing in expect_events leaves only that
    // function, so the remaining cases still run.
    SCOPED_TRACE(c.name);
    expect_events(c.input, c.events, c.features);
  }
}

TEST(EscapeParser, Vt52ModeReadsItsOwnEscapes) {
  ParserRecorder recorder;
  recorder.parser.set_vt52(true);
  // Coordinates arrive as bytes offset by 0x20: '$' is 0x24 and gives 4, the apostrophe is 0x27
  // and gives 7. ESC [ is a complete VT52 escape at first, but after ESC < the same two bytes open
  // a csi sequence again.
  recorder.feed("\x1bY$'v\x1b" "A\x1b[\x1b<\x1b[1m");
  EXPECT_EQ(recorder.events, (Events{"vt52 Y 4 7", "print v", "vt52 A", "vt52 [", "vt52 <", "csi 1 m"}));
}

TEST(EscapeParser, Vt52CursorAddressCutAnywhere) {
  const std::string input = "\x1bY!\"z";
  // The cuts 1 to 4 include the one between the two coordinate bytes, so the first coordinate has
  // to survive from one feed to the next.
  for (std::size_t cut = 1; cut < input.size(); ++cut) {
    ParserRecorder recorder;
    recorder.parser.set_vt52(true);
    recorder.feed(input.substr(0, cut));
    recorder.feed(input.substr(cut));
    ASSERT_EQ(recorder.events, (Events{"vt52 Y 1 2", "print z"})) << cut;
  }
}

TEST(EscapeParser, EndlessOscStringIsCutAtItsLimit) {
  ParserRecorder recorder;
  recorder.feed("\x1b]2;" + std::string(kOscTextSize + 100, 'x') + "\x07");
  // One event also means that the 100 surplus bytes were not printed. The ASSERT guards the index
  // into events below.
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0], "osc 2 " + std::string(kOscTextSize, 'x'));
}

// An answer echoed back from inside an event feeds the parser again; the
// outer call then goes on where it was.
class EchoingRecorder : public ParserRecorder {
 public:
  void csi(const CsiSequence& s) override {
    ParserRecorder::csi(s);
    // The base class has already recorded the event, so it precedes those of the nested feed.
    // depth_ is never lowered, so only the first n sequence echoes and an echo containing another
    // n could not recurse without end.
    if (s.final_byte == 'n' && depth_++ == 0) feed("<\x1b[0c>");
  }

 private:
  int depth_ = 0;
};

TEST(EscapeParser, ReenteredFromAnEvent) {
  EchoingRecorder recorder;
  recorder.feed("a\x1b[6nb\x1b[1m");
  // The nested ">" and the outer "b" join into one print event, and the sequence after them is
  // still recognised, so the inner feed left the parser ready for plain text.
  EXPECT_EQ(recorder.events, (Events{"print a", "csi 6 n", "print <", "csi 0 c", "print >b", "csi 1 m"}));
}

}  // namespace
}  // namespace zelbar::testing
