/*
 * Tests markers, patterns whose matching stretch of a line is wrapped in the escape sequences of
 * an attribute. The first group builds a Markers list by hand and calls apply on plain text, which
 * isolates matching and precedence. The second drives the #mark command through the client
 * fixture, where typed definitions end up in the engine's list and colour the lines received from
 * the server. Order in the list matters in both, since it settles which of two markers starting at
 * the same place is used.
 */
#include "defs/markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/engine_error.h"
#include "engine/engine.h"
#include "engine/word_delimiters.h"
#include "support/client_fixture.h"

namespace zelbar {
namespace {

const std::string kRed = "\033[31m";
const std::string kGreen = "\033[32m";
const std::string kEnd = "\033[0m";

struct MarkerSpec {
  const char* pattern;  // a leading "^" anchors it
  const char* attribute;
};

struct ApplyCase {
  std::vector<MarkerSpec> markers;
  const char* text;
  std::string expected;
};

// Builds a fresh list for each call and returns the marked text. The patterns skip the #mark
// command, so they are taken as written, with no unescaping; just a leading ^ is stripped here and
// passed on as the anchored flag. Position 0 appends, which keeps the list in the order of specs.
std::string marked(const std::vector<MarkerSpec>& specs, const std::string& text) {
  Markers markers;
  for (const MarkerSpec& spec : specs) {
    std::string pattern = spec.pattern;
    bool anchored = !pattern.empty() && pattern[0] == '^';
    if (anchored) pattern.erase(0, 1);
    markers.insert(std::make_unique<MarkerNode>(pattern, anchored, parse_attribute(spec.attribute)), 0);
  }
  DynContext context;
  DynString result(context);
  EXPECT_TRUE(markers.apply(result, text.data(), static_cast<std::int32_t>(text.size()), WordDelimiters::kNormalSet));
  return std::string(result.view());
}

// After each marked stretch the search goes on behind it, with all markers competing again for the
// earliest start. A trailing & takes the rest of the line, whereas before a literal it stops at
// that literal's first occurrence, so ^&> covers HP:45> and leaves x> alone. Between two literals
// $ must be a single word, which is why "a b b z" stays unmarked. An attribute of none adds no
// escape bytes at all.
TEST(ApplyMarkers, WrapsEachMatchedStretch) {
  const ApplyCase cases[] = {
      {{{"orc", "red"}}, "An orc attacks", "An " + kRed + "orc" + kEnd + " attacks"},
      {{{"orc", "red"}}, "An elf attacks", "An elf attacks"},
      {{{"orc", "red"}}, "orc and orc", kRed + "orc" + kEnd + " and " + kRed + "orc" + kEnd},
      // Two markers on the same place: the earlier one in the list wins.
      {{{"orc", "red"}, {"orc", "green"}}, "An orc", "An " + kRed + "orc" + kEnd},
      {{{"orc", "green"}, {"orc", "red"}}, "An orc", "An " + kGreen + "orc" + kEnd},
      // The one that starts first wins; what it covers is not marked again.
      {{{"big orc", "red"}, {"orc", "green"}}, "A big orc", "A " + kRed + "big orc" + kEnd},
      {{{"orc", "green"}, {"big orc", "red"}}, "A big orc", "A " + kRed + "big orc" + kEnd},
      {{{"orc", "green"}, {"big", "red"}}, "big orc",
       kRed + "big" + kEnd + " " + kGreen + "orc" + kEnd},
      {{{"^You", "green"}}, "You see You", kGreen + "You" + kEnd + " see You"},
      {{{"^You", "green"}}, "Now You see", "Now You see"},
      {{{"You", "green"}}, "Now You see", "Now " + kGreen + "You" + kEnd + " see"},
      // Wildcards: a word wildcard under the start rule is the last word before the literal.
      {{{"$ attacks", "red"}}, "The big orc attacks you", "The big " + kRed + "orc attacks" + kEnd + " you"},
      {{{"& attacks", "red"}}, "The orc attacks you", kRed + "The orc attacks" + kEnd + " you"},
      {{{"tells you $", "red"}}, "Bob tells you hello there", "Bob " + kRed + "tells you hello" + kEnd + " there"},
      {{{"tells you &", "red"}}, "Bob tells you hello", "Bob " + kRed + "tells you hello" + kEnd},
      {{{"a $ z", "red"}}, "x a b b z", "x a b b z"},
      {{{"a $ z", "red"}}, "x a b z", "x " + kRed + "a b z" + kEnd},
      {{{"^&>", "red"}}, "HP:45> x>", kRed + "HP:45>" + kEnd + " x>"},
      {{{"^HP&>", "red"}}, "HP:45> x", kRed + "HP:45>" + kEnd + " x"},
      {{{"^HP&>", "red"}}, " HP:45>", " HP:45>"},
      // An empty stretch is never marked, so the marking always moves on: the
      // search after "one" starts on the space and finds an empty word.
      {{{"$", "red"}}, "one two", kRed + "one" + kEnd + " two"},
      {{{"$", "red"}}, " ", " "},
      {{{"none", "none"}}, "none", "none"},
      {{{"x", "bold"}}, "axb", "a\033[1mx" + kEnd + "b"},
      {{{"orc", "red"}}, "", ""},
  };
  for (const ApplyCase& c : cases) EXPECT_EQ(marked(c.markers, c.text), c.expected) << c.text;
}

TEST(ApplyMarkers, ManyMarkersGiveTheSameResultAsFew) {
  // Enough markers that the text's filter is used; none of the extra ones match.
  std::vector<std::string> patterns;
  for (int i = 0; i < 30; ++i) patterns.push_back("zz" + std::to_string(i));
  // These patterns overlap on purpose, so that a filter which drops or reorders a candidate
  // changes the output.
  std::vector<MarkerSpec> few = {{"orc", "red"}, {"$ attacks", "green"}, {"^An", "blue"}, {"a", "bold"}};
  std::vector<MarkerSpec> many;
  // MarkerSpec holds bare pointers, so patterns must be complete before this loop: a later
  // push_back could reallocate the vector and leave them dangling.
  for (const std::string& p : patterns) many.push_back({p.c_str(), "blue"});
  many.insert(many.end(), few.begin(), few.end());
  for (const char* text : {"An orc attacks", "The orc attacks you", "An", "zz", "nothing here", "a"})
    EXPECT_EQ(marked(many, text), marked(few, text)) << text;
  // Traced: ^An takes offset 0. At offset 3 both orc and "$ attacks" start, and orc wins by being
  // earlier in the list. From offset 6 the $ matches an empty word, so " attacks" starts one byte
  // before the bold "a" could and is marked green.
  EXPECT_EQ(marked(many, "An orc attacks"),
            "\033[34mAn\033[0m " + kRed + "orc" + kEnd + kGreen + " attacks" + kEnd);
}

class MarkCommandTest : public testing::ClientFixture {
 protected:
  // Show forms offer their line to the input line; record what is offered.
  MarkCommandTest() { record_input_hooks(); }
};

TEST_F(MarkCommandTest, MarkerColoursServerLines) {
  type("#mark orc=red");
  EXPECT_EQ(screen(), "#new mark: orc=red\r\n");
  receive("An orc attacks\n");
  EXPECT_EQ(screen(), "An \033[31morc\033[0m attacks\r\n");
}

TEST_F(MarkCommandTest, DefineChangeShowListDelete) {
  type("#mark ^You=bold green");
  EXPECT_EQ(screen(), "#new mark: ^You=bold green\r\n");
  // The anchor is part of a marker's identity: You is new here although ^You exists, and deleting
  // one leaves the other.
  type("#mark You=green");
  EXPECT_EQ(screen(), "#new mark: You=green\r\n");
  type("#mark You=RED on blue");
  EXPECT_EQ(screen(), "#changed mark: You=RED on blue\r\n");
  type("#mark ^You");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(engine().show_buffer(), "#mark ^You=bold green");
  type("#mark");
  EXPECT_EQ(screen(),
            "#the following markers are defined:\r\n"
            "#mark ^You=bold green\r\n#mark You=RED on blue\r\n");
  type("#mark ^You=");
  EXPECT_EQ(screen(), "#deleting mark: ^You=bold green\r\n");
  type("#mark ^You=");
  EXPECT_EQ(screen(), "#unknown marker, cannot delete: `^You'\r\n");
  type("#mark ^You");
  EXPECT_EQ(screen(), "#unknown marker, cannot show: `You'\r\n");
  type("#mark You=");
  type("#mark");
  // Two commands ran since the last read, so the delete confirmation and the empty listing arrive
  // together.
  EXPECT_EQ(screen(), "#deleting mark: You=RED on blue\r\n#no markers are defined.\r\n");
}

TEST_F(MarkCommandTest, PatternsAreUnescapedAndShownEscaped) {
  type("#mark a\\=b=red");
  EXPECT_EQ(screen(), "#new mark: a=b=red\r\n");
  // The equals sign is escaped in the lookup as well; otherwise the name would end at a and the b
  // would be read as an attribute.
  type("#mark a\\=b");
  EXPECT_EQ(engine().show_buffer(), "#mark a\\=b=red");
  receive("xa=by\n");
  EXPECT_EQ(screen(), "x\033[31ma=b\033[0my\r\n");
}

TEST_F(MarkCommandTest, RefusedDefinitions) {
  type("#mark =red");
  EXPECT_EQ(screen(), "#marker must be non-null.\r\n");
  type("#mark &$=red");
  EXPECT_EQ(screen(), "#error: two wildcards (& or $) may not be next to eachother\r\n");
  EXPECT_EQ(engine().error(), kErrorSyntax);
  type("#mark x=Red");
  // The syntax help follows the error while info is on; once it is off, below, just the error line
  // remains. Colour names are case-sensitive, so Red is refused where red and RED are not.
  EXPECT_EQ(screen(), "#invalid attribute syntax.\r\n" + attribute_syntax_help_text());
  EXPECT_EQ(engine().error(), kErrorSyntax);
  type("#option -info");
  screen();
  type("#mark x=red purple");
  EXPECT_EQ(screen(), "#invalid attribute syntax.\r\n");
  EXPECT_TRUE(engine().markers().empty());
}

TEST_F(MarkCommandTest, QuietWhileInfoIsOff) {
  type("#option -info");
  screen();
  type("#mark x=bold");
  type("#mark x=red");
  type("#mark x=");
  // Defining, changing and deleting are all silent, so the empty list checked next is the sign
  // that the delete took effect.
  EXPECT_EQ(screen(), "");
  EXPECT_TRUE(engine().markers().empty());
}

TEST_F(MarkCommandTest, NicePositionDecidesWhichMarkerWins) {
  type("#option -info");
  type("#mark orc=red");
  // Position 1 puts the next marker at the head of the list instead of the end.
  engine().set_nice_value(1);
  // \040 is the octal escape for a space, so this pattern is "orc " and does not redefine orc.
  // Both match at offset 0 of the line; the green one wins because it stands first, and its colour
  // covers the space too.
  type("#mark orc\\040=green");
  screen();
  receive("orc here\n");
  EXPECT_EQ(screen(), "\033[32morc \033[0mhere\r\n");
}

}  // namespace
}  // namespace zelbar
