// The command line of `zelbar`:
//   zelbar [--host NAME [--port N] [--raw]] [LINE...]
// The words of LINE, joined by spaces and trimmed, are the start-up line:
// empty (show the configuration dialog), "@" and a session name, "&" and the
// hexadecimal number of an inherited descriptor holding a settings image, or
// a session name. The options connect to a host directly, on top of the
// settings the line chose (`make run` uses them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

enum class StartupKind { Empty, SessionName, SettingsImage };

struct StartupLine {
  StartupKind kind = StartupKind::Empty;
  std::string session;  // SessionName
  int descriptor = -1;  // SettingsImage; -1 when the number is not valid
};

StartupLine parse_startup_line(std::string_view line);

struct FrontendOptions {
  StartupLine startup;
  std::optional<std::string> host;
  int port = 23;
  bool raw = false;
};

// Nothing, with error set, for an option that is unknown or lacks its value.
std::optional<FrontendOptions> parse_frontend_options(const std::vector<std::string>& args,
                                                      std::string& error);

// The line a duplicate is started with: "&" and the descriptor in hexadecimal.
std::string duplicate_session_line(int descriptor);

}  // namespace zelbar
