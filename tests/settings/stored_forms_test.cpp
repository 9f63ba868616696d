#include "settings/stored_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/environment_list.h"

namespace zelbar {
namespace {

TEST(ProtocolNames, WriteAndExactMatchOnRead) {
  EXPECT_EQ(protocol_name(kProtocolTelnet), "telnet");
  EXPECT_EQ(protocol_name(kProtocolRaw), "raw");
  EXPECT_EQ(protocol_name(7), "raw");
  const struct {
    const char* name;
    int protocol;
  } cases[] = {
      {"telnet", 1}, {"raw", 0}, {"Telnet", 1}, {"RAW", 1}, {"default", 1}, {"", 1}, {"raw ", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(protocol_from_name(c.name, 1), c.protocol) << c.name;
}

TEST(CipherNames, WriteAndRead) {
  EXPECT_EQ(cipher_name(kCipherBlowfish), "blowfish");
  EXPECT_EQ(cipher_name(kCipherDes), "des");
  EXPECT_EQ(cipher_name(kCipher3des), "3des");
  EXPECT_EQ(cipher_name(9), "3des");
  EXPECT_EQ(cipher_from_name("blowfish"), 1);
  EXPECT_EQ(cipher_from_name("des"), 2);
  EXPECT_EQ(cipher_from_name("3des"), 0);
  EXPECT_EQ(cipher_from_name("DES"), 0);
}

TEST(ColourText, ParsesThreeNumbersOrLeavesTheColour) {
  const Rgb before{9, 8, 7};
  const struct {
    const char* text;
    bool parsed;
    Rgb colour;
  } cases[] = {
      {"187,0,255", true, {187, 0, 255}},
      {" 1, 2, 3", true, {1, 2, 3}},   // white space before each number
      {"1,2,3,4", true, {1, 2, 3}},    // the rest is ignored
      {"1,2,3xyz", true, {1, 2, 3}},
      {"+4,-0,5", true, {4, 0, 5}},
      {"256,257,-1", true, {0, 1, 255}},  // only the low byte is kept
      {"1,2", false, before},
      {"1 ,2,3", false, before},  // the comma must follow the number
      {"a,b,c", false, before},
      {"", false, before},
      {"1,,3", false, before},
  };
  for (const auto& c : cases) {
    Rgb colour = before;
    EXPECT_EQ(parse_colour(c.text, colour), c.parsed) << c.text;
    EXPECT_EQ(colour, c.colour) << c.text;
  }
  EXPECT_EQ(colour_text({187, 0, 255}), "187,0,255");
}

TEST(WordnessText, JoinsAndCutsAtCommas) {
  auto classes = SessionConfig::default_wordness();
  EXPECT_EQ(wordness_text(classes, 32), "0,1,2,1,1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2,2,2,2,2,2,1,1,1,1,1,1");
  EXPECT_EQ(wordness_text(classes, 192), "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,2,2,2,2,2,2,2,2");

  classes.fill(9);
  parse_wordness("5,x,7,,8junk,65537", 64, classes);
  const int expected_start[] = {5, 0, 7, 0, 8, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(classes[64 + i], expected_start[i]) << i;
  for (int i = 6; i < 32; ++i) EXPECT_EQ(classes[64 + i], 0) << "missing piece " << i;
  EXPECT_EQ(classes[63], 9);  // neighbours untouched
  EXPECT_EQ(classes[96], 9);
}

TEST(EnvironmentList, StoredFormEscapesAndEndsEachEntry) {
  const std::vector<std::string> entries = {"A\t1", "B\tx,y"};
  EXPECT_EQ(encode_environment(entries), "A=1,B=x\\,y,");
  EXPECT_EQ(decode_environment("A=1,B=x\\,y,"), entries);
  EXPECT_EQ(encode_environment({}), "");
  EXPECT_EQ(encode_environment({"a=b\tc\\d"}), "a\\=b=c\\\\d,");
}

TEST(EnvironmentList, DecodeCases) {
  using List = std::vector<std::string>;
  const struct {
    const char* text;
    List entries;
  } cases[] = {
      {"", {}},
      {"A=1", {"A\t1"}},                  // the end of the text ends the entry
      {"A=1,B", {"A\t1", "B"}},           // an entry without a value
      {"X=a=b,", {"X\ta\tb"}},            // every "=" is a TAB
      {"X=a\\=b,", {"X\ta=b"}},           // unless escaped
      {"\\,\\\\\\q,", {",\\q"}},           // a backslash takes the next byte as it is
      {"A=1\\", {"A\t1"}},                // a lone backslash at the end
      {",,A=1,,", {"A\t1"}},              // empty entries carry nothing
  };
  for (const auto& c : cases) EXPECT_EQ(decode_environment(c.text), c.entries) << c.text;
}

TEST(EnvironmentList, RoundTripsAwkwardBytes) {
  const std::vector<std::string> entries = {"N\\\t=,", "\t", "x\ty\tz", "PATH\t/a:/b"};
  EXPECT_EQ(decode_environment(encode_environment(entries)), entries);
}

TEST(EnvironmentList, TooLongKeepsTheWholeEntriesThatFit) {
  // Each entry "Vnn=" + 96 bytes is 99 bytes with its NUL in the block; ten
  // of them and the final NUL make 991, an eleventh would pass 1024.
  std::string text;
  std::vector<std::string> first_ten;
  for (int i = 0; i < 12; ++i) {
    std::string name = "V" + std::to_string(10 + i);
    std::string value(95, static_cast<char>('a' + i));
    text += name + "=" + value + ",";
    if (i < 10) first_ten.push_back(name + "\t" + value);
  }
  std::vector<std::string> kept = decode_environment(text);
  EXPECT_EQ(kept, first_ten);
  EXPECT_LE(environment_block_size(kept), kEnvironmentSize);

  // A block of exactly 1024 bytes is kept; one byte more is not.
  EXPECT_EQ(environment_block_size(decode_environment("N=" + std::string(1020, 'z'))), 1024);
  EXPECT_TRUE(decode_environment("N=" + std::string(1021, 'z')).empty());
}

TEST(EnvironmentList, SplitsAtTheFirstTab) {
  EnvironmentPair pair = split_environment_entry("A\tb\tc");
  EXPECT_EQ(pair.name, "A");
  EXPECT_EQ(pair.value, "b\tc");
  pair = split_environment_entry("LONE");
  EXPECT_EQ(pair.name, "LONE");
  EXPECT_EQ(pair.value, "");
}

}  // namespace
}  // namespace zelbar
