// The start-up of `zelbar`: settings from the command line, the window, the
// connection, then the loop until the window is destroyed.
#pragma once

#include <QApplication>

#include "frontend/command_line.h"
#include "platform/termination_signals.h"
#include "settings/session_config.h"
#include "settings/session_settings.h"

namespace zelbar {

// The settings the command line chooses, on top of "Default Settings", and
// the text the terminal shows about the session once it exists.
struct ChosenSettings {
  SessionConfig config;
  std::string screen_text;
  // Without a command line or a host the configuration dialog is due.
  bool needs_dialog = false;
};
ChosenSettings choose_settings(const FrontendOptions& options, SessionSettings& settings);

// Returns the process's exit status. Once the engine has started, a
// termination signal ends the run as "#quit" does.
int run_zelbar(QApplication& app, const FrontendOptions& options, TerminationSignals& termination);

}  // namespace zelbar
