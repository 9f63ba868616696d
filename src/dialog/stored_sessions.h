// The stored-session list of the start-up form and what its buttons do to
// the store. An entry is chosen by its place in the list; -1 is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/session_config.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

namespace zelbar {

class StoredSessions {
 public:
  // Builds the list at once.
  StoredSessions(SessionStore& store, SessionSettings& settings);

  // "Default Settings" first, then the stored sessions in order.
  const std::vector<std::string>& names() const { return names_; }

  // Loads the entry into `config`. Returns what the name field then shows
  // (the session's name, nothing for "Default Settings"), or nothing when no
  // entry is chosen.
  std::optional<std::string> load(int entry, SessionConfig& config);

  // Stores `config` under the name field's text or, when that is empty, the
  // chosen entry's name. Host, port and protocol are written for every
  // session but "Default Settings", whose values for them stay as stored.
  // False when there is no name (nothing happens) or the store refused;
  // after a save the list is built again.
  bool save(std::string_view name_field, int entry, const SessionConfig& config);

  // False when no entry or "Default Settings" is chosen, or the store
  // refused; the list is built again after a deletion.
  bool remove(int entry);

 private:
  bool is_entry(int entry) const;
  void rebuild();

  SessionStore& store_;
  SessionSettings& settings_;
  std::vector<std::string> names_;
};

}  // namespace zelbar
