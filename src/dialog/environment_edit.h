// Adding and removing Telnet environment entries from the dialog, within the
// block the entries are sent from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

enum class EnvironmentAdd {
  kAdded,
  kEmptyName,   // refused with a beep
  kEmptyValue,  // refused with a beep
  kTooBig,      // refused with the "Environment too big" box
};

// The longest text the variable field gives, and the longest entry.
inline constexpr int kEnvironmentEntryLength = 1023;

// Appends "name\tvalue" (cut to kEnvironmentEntryLength bytes) unless a field
// is empty or the block would come to kEnvironmentSize bytes or more: a full
// block leaves no room for the terminator it is sent with.
EnvironmentAdd add_environment_entry(std::vector<std::string>& entries, std::string_view name,
                                     std::string_view value);

// False (nothing removed) when `index` names no entry.
bool remove_environment_entry(std::vector<std::string>& entries, int index);

}  // namespace zelbar
