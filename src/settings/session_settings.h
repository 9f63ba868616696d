// Loading and saving the SessionConfig as a named session of the store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/session_config.h"
#include "settings/session_store.h"
#include "settings/session_values.h"

namespace zelbar {

// Fills every field of `config` from `values`; a value that is missing, of
// the wrong kind or too long for its field gives the field's value in
// `defaults`. A colour whose text holds no three numbers keeps the value it
// had in `config`.
void read_session_config(const SessionValues& values, const SessionConfig& defaults,
                         SessionConfig& config);

// The values a save writes, in the order it writes them: "Present" = 1, then
// every field (HostName, PortNumber and Protocol only when include_host).
std::vector<StoredValue> stored_session_values(const SessionConfig& config, bool include_host);

class SessionSettings {
 public:
  // `defaults` are the built-in values of every field.
  SessionSettings(SessionStore& store, SessionConfig defaults);

  // True when the session is stored; its name then becomes the current
  // session name. A session that is not stored gives every field its default.
  bool load_session_settings(std::string_view name, SessionConfig& config);
  // Loads "Default Settings".
  bool load_startup_settings(SessionConfig& config);
  // Writes the values of stored_session_values as one transaction. An empty
  // name, or a store that cannot be written, writes nothing (false).
  bool save_session_settings(std::string_view name, bool include_host,
                             const SessionConfig& config);

  const std::string& current_session_name() const { return current_session_name_; }
  const SessionConfig& defaults() const { return defaults_; }

 private:
  SessionStore& store_;
  SessionConfig defaults_;
  std::string current_session_name_;
};

}  // namespace zelbar
