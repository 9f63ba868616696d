// What the window front end calls: the two forms of the configuration
// dialog and the about box (about_box.h).
#pragma once

#include "dialog/dialog_services.h"
#include "settings/session_config.h"
#include "settings/session_settings.h"
#include "settings/session_store.h"

class QWidget;

namespace zelbar {

// The start-up form over `parent` (null before the window exists), editing
// `config`; its stored-session rows load from and save to `store` through
// `settings`. True for "&Open", false for "&Cancel" or the close box (the
// settings then hold whatever was edited).
bool run_startup_dialog(QWidget* parent, SessionConfig& config, SessionStore& store,
                        SessionSettings& settings, DialogServices& services);

// The reconfiguration form, modal over the running window, editing the live
// `config`. True for "&Apply": the window is then back in its normal
// placement, ready for the new settings. False for "&Cancel" or the close
// box: every setting is back as it was.
bool run_reconfiguration_dialog(QWidget* window, SessionConfig& config, DialogServices& services);

}  // namespace zelbar
