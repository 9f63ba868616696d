// The "Appearance" panel: the cursor, the terminal font with its chooser,
// and the window title.
#pragma once

#include "dialog/settings_panel.h"

class QLabel;

namespace zelbar {

class AppearancePanel : public SettingsPanel {
  Q_OBJECT

 public:
  AppearancePanel(const PanelContext& context, const PanelInfo& info);

 protected:
  void refresh_own_controls() override;

 private:
  void change_font();

  QLabel* font_text_ = nullptr;
};

}  // namespace zelbar
