// The "Colours" panel: bold as colour, logical palettes, and the colour list
// with its red, green and blue and the system colour chooser, and the
// colour of the text the player types.
#pragma once

#include <array>

#include "dialog/settings_panel.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace zelbar {

class ColoursPanel : public SettingsPanel {
  Q_OBJECT

 public:
  ColoursPanel(const PanelContext& context, const PanelInfo& info);

 protected:
  void refresh_own_controls() override;

 private:
  void add_colour_rows(QVBoxLayout& rows);
  void add_echo_colour_rows(QVBoxLayout& rows);
  void echo_colour_clicked(bool checked);
  void choose_echo_colour();
  void show_echo_colour();
  void bold_as_colour_clicked(bool checked);
  void fill_list(int selected_setting);
  void show_selected_colour();
  void modify_colour();
  // The setting of the selected entry, or -1.
  int selected_setting() const;

  QCheckBox* bold_as_colour_ = nullptr;
  QListWidget* colours_ = nullptr;
  std::array<QLabel*, 3> values_{};  // red, green, blue
  QCheckBox* echo_coloured_ = nullptr;
  QLabel* echo_value_ = nullptr;
  // The colour the check box gives back after it was turned off.
  Rgb last_echo_colour_ = kDefaultEchoColour;
};

}  // namespace zelbar
