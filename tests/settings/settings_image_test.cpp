/*
 * Checks that a SessionConfig survives being turned into a flat byte image and parsed back, both
 * in memory and through a descriptor. The image has a 16-byte header with the magic at offset 0,
 * the version at 8 and the body size at 12, followed by a body whose size doesn't depend on the
 * text in the record. The parser returns an optional, so a rejected image shows as an empty
 * result.
 */
#include "settings/settings_image.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "settings_fixtures.h"

namespace zelbar {
namespace {

using testing::every_field_changed;
using testing::test_defaults;

TEST(SettingsImage, RoundTripsEveryField) {
  SessionConfig no_echo_colour = test_defaults();
  // An absent echo colour must come back absent, not as some colour, so it gets a record of its
  // own.
  no_echo_colour.EchoColour.reset();
  for (const SessionConfig& config : {every_field_changed(), test_defaults(), SessionConfig{}, no_echo_colour}) {
    std::optional<SessionConfig> back = parse_settings_image(settings_image(config));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, config);
  }
}

TEST(SettingsImage, HasAFixedSizeAndAHeader) {
  std::vector<std::uint8_t> image = settings_image(test_defaults());
  EXPECT_EQ(image.size(), settings_image(every_field_changed()).size());
  EXPECT_EQ(std::memcmp(image.data(), "ZELBARSC", 8), 0);
  EXPECT_EQ(image[8], kSettingsImageVersion);
  // The size is stored lowest byte first: bytes 16, 2, 0, 0 would mean 16 + 2 * 256 = 528.
  const std::uint32_t body = image[12] | image[13] << 8 | image[14] << 16 | image[15] << 24;
  EXPECT_EQ(body + 16, image.size());
}

TEST(SettingsImage, FieldsAreCutAsTheRecordHoldsThem) {
  SessionConfig config = test_defaults();
  config.TerminalType = std::string(40, 't');
  // Names 0 to 9 give 66 bytes and the later ones 67, plus a NUL each. Fifteen entries take 10 *
  // 67 + 5 * 68 = 1010 bytes and a final NUL; a sixteenth would pass 1024.
  for (int i = 0; i < 20; ++i) config.Environment.push_back("NAME" + std::to_string(i) + "\t" + std::string(60, 'v'));
  std::optional<SessionConfig> back = parse_settings_image(settings_image(config));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->TerminalType, std::string(31, 't'));
  // Entries of 66 or 67 bytes: fifteen fit in the block.
  ASSERT_EQ(back->Environment.size(), 15u);
  EXPECT_EQ(back->Environment[14], config.Environment[14]);
}

TEST(SettingsImage, RejectsWhatIsNotAnImage) {
  const std::vector<std::uint8_t> good = settings_image(every_field_changed());
  // Each call starts from a fresh copy of the good image, so one damaged byte is the sole cause of
  // a rejection.
  auto damaged = [&](std::size_t offset, std::uint8_t byte) {
    std::vector<std::uint8_t> copy = good;
    copy[offset] = byte;
    return copy;
  };
  EXPECT_FALSE(parse_settings_image({}).has_value());
  EXPECT_FALSE(parse_settings_image(std::span(good).first(good.size() - 1)).has_value());
  EXPECT_FALSE(parse_settings_image(damaged(0, 'X')).has_value());   // magic
  EXPECT_FALSE(parse_settings_image(damaged(8, kSettingsImageVersion + 1)).has_value());  // version
  // This changes the image only while the low byte of the body size isn't already zero.
  EXPECT_FALSE(parse_settings_image(damaged(12, 0)).has_value());    // body size
  // HostName is the first slot: without a NUL in its 512 bytes it is no text.
  std::vector<std::uint8_t> no_nul = good;
  // Offset 16 skips the header, which stays valid, so the rejection comes from the text slot.
  std::memset(no_nul.data() + 16, 'h', 512);
  EXPECT_FALSE(parse_settings_image(no_nul).has_value());
}

TEST(SettingsImage, TravelsThroughADescriptor) {
  int fd = memfd_create("zelbar-settings", 0);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(write_settings_image(fd, every_field_changed()));
  ASSERT_EQ(lseek(fd, 0, SEEK_END) > 0, true);  // the position does not matter to the reader
  std::optional<SessionConfig> back = read_settings_image(fd);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, every_field_changed());
  // A hundred bytes keep the whole header but cut the body inside the first slot.
  ASSERT_EQ(ftruncate(fd, 100), 0);
  EXPECT_FALSE(read_settings_image(fd).has_value());
  close(fd);
}

}  // namespace
}  // namespace zelbar
