// The engine's fifteen on/off options.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zelbar {

// Index of each option in the table; the order is the order of listing,
// of name matching and of saving.
enum OptionIndex : int {
  kOptionExit,
  kOptionHistory,
  kOptionWords,
  kOptionCompact,
  kOptionDebug,
  kOptionEcho,
  kOptionInfo,
  kOptionKeyecho,
  kOptionSpeedwalk,
  kOptionWrap,
  kOptionAutoprint,
  kOptionReprint,
  kOptionSendsize,
  kOptionAutoclear,
  kOptionStripmatch,
  kOptionCount,
};

struct OptionFlag {
  std::string_view name;
  bool on_by_default;
};

// The order matters: see OptionIndex.
inline constexpr std::array<OptionFlag, kOptionCount> kOptionTable = {{
    {"exit", false},
    {"history", false},
    {"words", false},
    {"compact", false},
    {"debug", false},
    {"echo", true},
    {"info", true},
    {"keyecho", true},
    {"speedwalk", false},
    {"wrap", true},
    {"autoprint", false},
    {"reprint", false},
    {"sendsize", false},
    {"autoclear", true},
    // Actions and prompts match the line without its escape sequences.
    {"stripmatch", false},
}};

class Options {
 public:
  Options() {
    for (int i = 0; i < kOptionCount; ++i) flags_[i] = kOptionTable[i].on_by_default;
  }
  bool on(OptionIndex i) const { return flags_[i]; }
  void set(OptionIndex i, bool value) { flags_[i] = value; }
  // The first option in table order whose name begins with the prefix, or -1.
  static int find_by_prefix(std::string_view prefix);

 private:
  std::array<bool, kOptionCount> flags_{};
};

}  // namespace zelbar
