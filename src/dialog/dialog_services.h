// What the dialog asks of the desktop: the beep and the boxes of its
// refusals, and the system font and colour choosers. Tests put a fake in.
#pragma once

#include <QColor>
#include <array>
#include <optional>
#include <string_view>

#include "dialog/font_choice.h"
#include "settings/session_config.h"

class QWidget;

namespace zelbar {

class DialogServices {
 public:
  virtual ~DialogServices() = default;
  virtual void beep() = 0;
  // A box with the stop icon and an OK button; returns once it is closed.
  virtual void show_stop_box(QWidget* parent, std::string_view text, std::string_view title) = 0;
  // Nothing when the user cancels.
  virtual std::optional<FontChoice> choose_font(QWidget* parent, const FontRequest& request) = 0;
  virtual std::optional<Rgb> choose_colour(QWidget* parent, Rgb initial) = 0;
};

inline constexpr int kCustomColourCount = 16;

// The desktop's own: QApplication::beep, QMessageBox, QFontDialog limited to
// fixed-pitch fonts, QColorDialog. Keep one for the life of the program: it
// holds the chooser's custom colours from one dialog to the next.
class QtDialogServices final : public DialogServices {
 public:
  QtDialogServices();
  void beep() override;
  void show_stop_box(QWidget* parent, std::string_view text, std::string_view title) override;
  std::optional<FontChoice> choose_font(QWidget* parent, const FontRequest& request) override;
  std::optional<Rgb> choose_colour(QWidget* parent, Rgb initial) override;

 private:
  std::array<QColor, kCustomColourCount> custom_colours_;
};

}  // namespace zelbar
