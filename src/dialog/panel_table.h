// The two forms of the configuration dialog and the panels each offers.
#pragma once

#include <span>
#include <string_view>

namespace zelbar {

enum class DialogForm {
  kStartup,          // before the window exists: "&Open", "&Cancel", "&About"
  kReconfiguration,  // from the running window: "&Apply", "&Cancel"
};

struct PanelInfo {
  std::string_view name;    // the tree item
  std::string_view parent;  // empty for a top-level item
  std::string_view title;   // the first line of the panel
  bool startup_only;
};

// The panels in building order: a child follows its parent and the parent's
// earlier children, so the tree is built by appending. The order matters.
inline constexpr PanelInfo kPanels[] = {
    {"Session", "", "Basic options for your Tarno session", false},
    {"Terminal", "", "Options controlling the terminal emulation", false},
    {"Keyboard", "Terminal", "Options controlling the effects of keys", false},
    {"Window", "", "Options controlling Tarno's window", false},
    {"Appearance", "Window", "Options controlling Tarno's appearance", false},
    {"Translation", "Window", "Options controlling character set translation", false},
    {"Selection", "Window", "Options controlling copy and paste", false},
    {"Colours", "Window", "Options controlling use of colours", false},
    {"Connection", "", "Options controlling the connection", false},
    {"Telnet", "Connection", "Options controlling Telnet connections", true},
    {"Zelbar", "", "Settings for Zelbar", false},
};

// The parts of the start-up form that the reconfiguration form leaves out:
// what the running connection and window were already made from. (The
// Telnet panel is left out whole; see PanelInfo::startup_only.)
enum class StartupPart {
  kHostAndProtocol,
  kStoredSessions,
  kTerminalTypeAndUserName,
  kInitialWindowTitle,
  kOpeningTheConnection,  // TLS and the timeout matter only while opening
};

bool form_has(DialogForm form, StartupPart part);
bool form_has_panel(DialogForm form, const PanelInfo& panel);

// The panel of that tree item, or nullptr.
const PanelInfo* find_panel(std::string_view name);

inline constexpr std::span<const PanelInfo> all_panels() { return kPanels; }

}  // namespace zelbar
