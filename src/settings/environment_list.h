// The Telnet environment list. In the record each entry is one string
// "name\tvalue"; its block form (entries each ended by a NUL, then a final
// NUL) is limited to kEnvironmentSize bytes. Stored form: every entry with
// "=" for the TAB, a backslash before each ",", "=" and "\" of the name or
// value, and a "," after every entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

// The stored text read is at most this many bytes (with the NUL).
inline constexpr int kEnvironmentTextSize = 2048;

std::string encode_environment(const std::vector<std::string>& entries);

// Decodes the stored form. Entries are kept in order while the block form
// stays within kEnvironmentSize; the first entry that does not fit and all
// after it are dropped. Empty entries carry nothing and are skipped.
std::vector<std::string> decode_environment(std::string_view text);

// Bytes the block form of `entries` takes, final NUL included.
int environment_block_size(const std::vector<std::string>& entries);

struct EnvironmentPair {
  std::string_view name;
  std::string_view value;  // empty when the entry has no TAB
};

// Splits an entry at its first TAB.
EnvironmentPair split_environment_entry(std::string_view entry);

}  // namespace zelbar
