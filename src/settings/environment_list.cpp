/*
 * Converts environment entries between their in-memory form, with a TAB after the name, and one
 * line of escaped text. Encoding and decoding mirror each other, so a change to the escapes must
 * be made in both.
 */
#include "settings/environment_list.h"

#include "settings/session_config.h"

namespace zelbar {
namespace {

bool needs_backslash(char c) { return c == ',' || c == '=' || c == '\\'; }

}  // namespace

// The entry "A\tb,c" becomes "A=b\,c,": the TAB turns into a bare "=", and the comma inside the
// value is escaped.
std::string encode_environment(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    for (char c : entry) {
      if (c == '\t') {
        text += '=';
        continue;
      }
      if (needs_backslash(c)) text += '\\';
      text += c;
    }
    text += ',';
  }
  return text;
}

std::vector<std::string> decode_environment(std::string_view text) {
  std::vector<std::string> entries;
  int block = 1;  // the final NUL
  std::string entry;
  std::size_t i = 0;
  auto finish_entry = [&]() {
    if (entry.empty()) return true;
    block += static_cast<int>(entry.size()) + 1;
    // Each entry costs its length plus a NUL: with 1024 bytes, a first entry of 1022 fits exactly
    // (1 + 1023) and one of 1023 does not.
    if (block > kEnvironmentSize) return false;
    entries.push_back(std::move(entry));
    entry.clear();
    return true;
  };
  while (i < text.size()) {
    char c = text[i++];
    if (c == ',') {
      if (!finish_entry()) return entries;
      continue;
    }
    if (c == '=') {
      c = '\t';
    } else if (c == '\\') {
      // A lone backslash at the end is dropped, but the entry gathered so far is still finished
      // below.
      if (i >= text.size()) break;
      c = text[i++];
    }
    if (c == '\0') break;  // a NUL would end the block early
    entry += c;
  }
  // The last entry may lack its comma.
  finish_entry();
  return entries;
}

int environment_block_size(const std::vector<std::string>& entries) {
  int size = 1;
  for (const std::string& entry : entries) size += static_cast<int>(entry.size()) + 1;
  return size;
}

// Both views point into the caller's text, which must outlive them.
EnvironmentPair split_environment_entry(std::string_view entry) {
  std::size_t tab = entry.find('\t');
  if (tab == std::string_view::npos) return {entry, {}};
  return {entry.substr(0, tab), entry.substr(tab + 1)};
}

}  // namespace zelbar
