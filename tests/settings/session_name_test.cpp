/*
 * Checks the conversion between session names and the escaped keys they are stored under. A table
 * fixes the exact key for chosen names in both directions, a second one covers malformed escapes,
 * and a loop over the 256 byte values confirms that escaping loses nothing.
 */
#include "settings/session_name.h"

#include <gtest/gtest.h>

#include <string>

namespace zelbar {
namespace {

TEST(SessionNameEscaping, Cases) {
  // These are std::string, not char pointers, because one name starts with a NUL byte and needs
  // its explicit length of 4.
  const struct {
    std::string name;
    std::string key;
  } cases[] = {
      {"my.mud 1", "my.mud%201"},
      {".hidden", "%2Ehidden"},
      {"a.b.", "a.b."},
      {"a%b", "a%25b"},
      {"caf\xE9", "caf%E9"},
      {"*?\\", "%2A%3F%5C"},
      {std::string("\x00\x1F\x7F\xFF", 4), "%00%1F%7F%FF"},
      {"Alpha_Zeta-9/~!", "Alpha_Zeta-9/~!"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escape_session_name(c.name), c.key) << c.name;
    EXPECT_EQ(unescape_session_name(c.key), c.name) << c.key;
  }
}

// A decoded percent sign is not scanned again: in %2541 the %25 becomes %, and the 41 after it
// stays plain text.
TEST(SessionNameEscaping, UnescapeLeavesShortOrForeignPercents) {
  const struct {
    const char* key;
    const char* name;
  } cases[] = {
      {"%41", "A"},     {"%4", "%4"}, {"%", "%"},       {"x%", "x%"},
      {"%4G1", "%4G1"}, {"%e9", "%e9"},  // only upper-case digits are hexadecimal
      {"%2541", "%41"},  // one level of unescaping only
  };
  for (const auto& c : cases) EXPECT_EQ(unescape_session_name(c.key), c.name) << c.key;
}

TEST(SessionNameEscaping, EveryByteRoundTripsAndStaysWithinThreeTimes) {
  for (int byte = 0; byte < 256; ++byte) {
    // Both positions are needed because a dot is escaped only at the start: "." becomes %2E, three
    // bytes for one, while "x." is unchanged.
    for (const std::string& name :
         {std::string(1, static_cast<char>(byte)), "x" + std::string(1, static_cast<char>(byte))}) {
      std::string key = escape_session_name(name);
      EXPECT_LE(key.size(), 3 * name.size());
      EXPECT_EQ(unescape_session_name(key), name) << byte;
    }
  }
}

}  // namespace
}  // namespace zelbar
