// The settings image: the whole SessionConfig in a versioned, fixed layout,
// handed to a duplicated window. Layout, all numbers little-endian:
//   8 bytes "ZELBARSC", uint32 version, uint32 size of the body that follows;
//   body: the fields in record order, ints as int32, each text in a slot of
//   its field size (NUL-padded), the Environment as its 1024-byte block,
//   22 colours as red, green, blue bytes, 256 classes as uint16.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "settings/session_config.h"

namespace zelbar {

// 2: the connection settings and MenuBar; 3: EchoColour.
inline constexpr std::uint32_t kSettingsImageVersion = 3;

// Texts longer than their field are cut to it, and environment entries that
// do not fit the block are left out, as the fields themselves would hold them.
std::vector<std::uint8_t> settings_image(const SessionConfig& config);

// Nothing when the bytes are not an image of this version and layout.
std::optional<SessionConfig> parse_settings_image(std::span<const std::uint8_t> image);

// Writes the image at the start of the descriptor (a memfd, say). False
// when it could not be written whole.
bool write_settings_image(int fd, const SessionConfig& config);
// Reads an image from the start of the descriptor.
std::optional<SessionConfig> read_settings_image(int fd);

}  // namespace zelbar
