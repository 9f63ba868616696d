/*
 * Edits the caller's list of Telnet environment entries in place. An addition is checked in full
 * before the list is touched, so a refused one leaves it unchanged.
 */
#include "dialog/environment_edit.h"

#include "settings/environment_list.h"
#include "settings/session_config.h"

namespace zelbar {

EnvironmentAdd add_environment_entry(std::vector<std::string>& entries, std::string_view name,
                                     std::string_view value) {
  std::string entry(name.substr(0, kEnvironmentEntryLength));
  if (entry.empty()) return EnvironmentAdd::kEmptyName;
  if (value.empty()) return EnvironmentAdd::kEmptyValue;
  entry += '\t';
  entry += value;
  // The cut takes the tail of the value: a 1000-byte name and its tab leave 22 bytes for it. It
  // comes before the size check, which must count what is really stored.
  if (entry.size() > static_cast<std::size_t>(kEnvironmentEntryLength))
    entry.resize(kEnvironmentEntryLength);
  // In use before the final terminator, the entry, its terminator and the new final one.
  int in_use = environment_block_size(entries) - 1;
  if (in_use + static_cast<int>(entry.size()) + 2 >= kEnvironmentSize) return EnvironmentAdd::kTooBig;
  entries.push_back(std::move(entry));
  return EnvironmentAdd::kAdded;
}

bool remove_environment_entry(std::vector<std::string>& entries, int index) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return false;
  entries.erase(entries.begin() + index);
  return true;
}

}  // namespace zelbar
