/*
 * Keeps a copy of the session names and maps list positions onto load, save and delete operations
 * in the store. Position 0 is the default entry, which loads and saves differently and cannot be
 * removed. Saving and removing rebuild the names, so positions obtained before such a call may no
 * longer fit.
 */
#include "dialog/stored_sessions.h"

#include "settings/session_list.h"
#include "settings/session_name.h"

namespace zelbar {

StoredSessions::StoredSessions(SessionStore& store, SessionSettings& settings)
    : store_(store), settings_(settings), names_(build_session_list(store)) {}

bool StoredSessions::is_entry(int entry) const {
  return entry >= 0 && entry < static_cast<int>(names_.size());
}

void StoredSessions::rebuild() { names_ = build_session_list(store_); }

std::optional<std::string> StoredSessions::load(int entry, SessionConfig& config) {
  if (!is_entry(entry)) return std::nullopt;
  const std::string& name = names_[entry];
  settings_.load_session_settings(name, config);
  return name == kDefaultSessionName ? std::string() : name;
}

bool StoredSessions::save(std::string_view name_field, int entry, const SessionConfig& config) {
  std::string name(name_field);
  // A typed name wins over the selection: with "alpha" in the field and entry 2 chosen, the
  // settings go to "alpha".
  if (name.empty() && is_entry(entry)) name = names_[entry];
  if (name.empty()) return false;
  bool saved = settings_.save_session_settings(name, name != kDefaultSessionName, config);
  // Done even when the save was refused, so the names follow whatever the store now holds.
  rebuild();
  return saved;
}

bool StoredSessions::remove(int entry) {
  // "Default Settings" always heads the list and is never deleted.
  if (!is_entry(entry) || entry == 0) return false;
  bool deleted = store_.delete_session(names_[entry]);
  rebuild();
  return deleted;
}

}  // namespace zelbar
