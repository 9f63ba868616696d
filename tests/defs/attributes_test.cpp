/*
 * Pins the mapping between attribute words, the packed integer code and the terminal escape
 * sequences. parse_attribute turns text into a code; from there attribute_sequences gives the
 * bytes to put around coloured text, and describe_attribute gives words again. Text that cannot be
 * parsed becomes -1, for which the other two return empty strings.
 */
#include "defs/attributes.h"

#include <gtest/gtest.h>

#include <string>

namespace zelbar {
namespace {

struct ParseCase {
  const char* text;
  std::int32_t code;
};

// A code is foreground + 32 * background + effect bits, with 16 for no colour: RED is 9 + 32 * 16
// = 521, on white is 16 + 32 * 7 = 240, and bold red on blue is 1 + 32 * 4 + 262144 = 262273.
// Effect words and ON match by their beginning in either case, hence Bolder and onto, but a colour
// name must be all lower case (0 to 7) or all upper case (8 to 15). After a foreground just ON may
// follow, so "bold red bold" fails, while words after a background are ignored.
TEST(ParseAttribute, TextsGiveTheirCodes) {
  const ParseCase cases[] = {
      {"bold red on blue", 262273},
      {"RED", 521},
      {"on white", 240},
      {"none", 528},
      {"", 528},
      {"   ", 528},
      {"  red   on   blue  ", make_attribute(1, 4)},
      {"BOLD", make_attribute(16, 16, kAttributeBold)},
      {"Bolder", make_attribute(16, 16, kAttributeBold)},
      {"reverse", make_attribute(16, 16, kAttributeInverse)},
      {"inverse underline blink", make_attribute(16, 16, kAttributeInverse | kAttributeUnderline | kAttributeBlink)},
      {"blink WHITE", make_attribute(15, 16, kAttributeBlink)},
      {"red ON blue", make_attribute(1, 4)},
      {"red onto blue", make_attribute(1, 4)},
      {"red on blue and more words", make_attribute(1, 4)},
      {"on none", 528},
      {"red on", -1},
      {"red purple", -1},
      {"Red", -1},
      {"on", -1},
      {"on Blue", -1},
      {"bold red bold", -1},
      {"b", -1},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(parse_attribute(c.text), c.code) << '"' << c.text << '"';
}

struct SequenceCase {
  std::int32_t code;
  const char* start;
  const char* end;
};

// Colours 0 to 7 count from 30 and 40, colours 8 to 15 from 90 and 100, so background 12 gives
// 104. When bold is combined with other effects, each of those gets its own off code before the
// final reset. The longest end string is 5 + 5 + 5 + 4 = 19 bytes, which with the terminator fills
// the 20-byte buffer exactly. A colour above 16 or a stray bit outside the fields makes both
// strings empty.
TEST(AttributeSequences, ColoursKeepTheirBytesAndEffectsGetStartCodes) {
  const std::int32_t all_effects = kAttributeEffects;
  const SequenceCase cases[] = {
      {make_attribute(1, 4), "\033[31;44m", "\033[0m"},
      {make_attribute(9, 16), "\033[91m", "\033[0m"},
      {make_attribute(16, 12), "\033[104m", "\033[0m"},
      {make_attribute(8, 15), "\033[90;107m", "\033[0m"},
      {make_attribute(1, 16, kAttributeBold), "\033[1;31m", "\033[0m"},
      {make_attribute(16, 16, kAttributeUnderline), "\033[4m", "\033[0m"},
      {make_attribute(16, 16, kAttributeBlink | kAttributeInverse), "\033[5;7m", "\033[0m"},
      {make_attribute(16, 16, kAttributeBold | kAttributeBlink), "\033[1;5m", "\033[25m\033[0m"},
      // The longest sequences still fit their 20-byte buffers.
      {make_attribute(15, 15, all_effects), "\033[1;4;5;7;97;107m", "\033[25m\033[24m\033[27m\033[0m"},
      {528, "", ""},
      {-1, "", ""},
      {make_attribute(17, 16), "", ""},
      {make_attribute(1, 4) | (1 << 12), "", ""},
      {make_attribute(1, 4) | (1 << 22), "", ""},
  };
  for (const SequenceCase& c : cases) {
    AttributeSequences seq = attribute_sequences(c.code);
    EXPECT_STREQ(seq.start, c.start) << c.code;
    EXPECT_STREQ(seq.end, c.end) << c.code;
  }
}

// The spacing follows from joining parts: effects are followed by a space even when no colour
// comes after, and a background without a foreground starts with one.
TEST(DescribeAttribute, CodesInWords) {
  EXPECT_EQ(describe_attribute(262273), "bold red on blue");
  EXPECT_EQ(describe_attribute(make_attribute(16, 16, kAttributeBold)), "bold ");
  EXPECT_EQ(describe_attribute(528), "none");
  EXPECT_EQ(describe_attribute(240), " on white");
  EXPECT_EQ(describe_attribute(521), "RED");
  EXPECT_EQ(describe_attribute(make_attribute(2, 16, kAttributeEffects)), "bold blink underline inverse green");
  EXPECT_EQ(describe_attribute(-1), "");
  EXPECT_EQ(describe_attribute(make_attribute(1, 20)), "");
}

// Codes are compared, not texts, because a description may differ from its input in order or
// spacing, such as the trailing space after "underline inverse".
TEST(DescribeAttribute, ReadsBackAsTheSameCode) {
  for (const char* text : {"bold red on blue", "RED", "underline inverse", "blink CYAN on black", "none"})
    EXPECT_EQ(parse_attribute(describe_attribute(parse_attribute(text))), parse_attribute(text)) << text;
}

TEST(AttributeSyntaxHelp, ListsTheColoursOnTwoLinesAndNoneOnAThird) {
  EXPECT_EQ(attribute_syntax_help_text(),
            "#attribute syntax:\r\n\tOne or more of:\tbold, blink, underline, inverse\r\n"
            "\tand/or\t[foreground] [ON background]\r\n"
            "\tColors: black,red,green,yellow,blue,magenta,cyan,white\r\n"
            "\t\tBLACK,RED,GREEN,YELLOW,BLUE,MAGENTA,CYAN,WHITE\r\n"
            "\t\tnone\r\n");
}

}  // namespace
}  // namespace zelbar
