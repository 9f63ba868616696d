// The "Selection" panel: the mouse buttons and the character classes of
// word-at-a-time selection.
#pragma once

#include "dialog/settings_panel.h"

class QLineEdit;
class QListWidget;

namespace zelbar {

class SelectionPanel : public SettingsPanel {
  Q_OBJECT

 public:
  SelectionPanel(const PanelContext& context, const PanelInfo& info);

 protected:
  void refresh_own_controls() override;

 private:
  void add_character_classes(QVBoxLayout& rows);
  void set_class();

  QListWidget* classes_ = nullptr;
  QLineEdit* class_field_ = nullptr;
};

}  // namespace zelbar
