// The panels whose controls only bind settings: Terminal, Keyboard, Window,
// Translation, Connection and Zelbar.
#pragma once

#include "dialog/settings_panel.h"

namespace zelbar {

// These classes add only a constructor to SettingsPanel. It takes the shared context and the
// panel's table entry and builds and binds all the controls there. The classes declare no fields
// or further methods, so whatever happens to a control after construction is handled by the base
// class and its bindings.
class TerminalPanel : public SettingsPanel {
  Q_OBJECT
 public:
  TerminalPanel(const PanelContext& context, const PanelInfo& info);
};

class KeyboardPanel : public SettingsPanel {
  Q_OBJECT
 public:
  KeyboardPanel(const PanelContext& context, const PanelInfo& info);
};

class WindowPanel : public SettingsPanel {
  Q_OBJECT
 public:
  WindowPanel(const PanelContext& context, const PanelInfo& info);
};

class TranslationPanel : public SettingsPanel {
  Q_OBJECT
 public:
  TranslationPanel(const PanelContext& context, const PanelInfo& info);
};

class ConnectionPanel : public SettingsPanel {
  Q_OBJECT
 public:
  ConnectionPanel(const PanelContext& context, const PanelInfo& info);
};

class ZelbarPanel : public SettingsPanel {
  Q_OBJECT
 public:
  ZelbarPanel(const PanelContext& context, const PanelInfo& info);
};

}  // namespace zelbar
