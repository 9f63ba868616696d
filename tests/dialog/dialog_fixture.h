// Pieces of the dialog tests: desktop services that record what the dialog
// asks of them, and ways to find controls by the labels the user sees.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/configuration_dialog.h"
#include "dialog/dialog_services.h"
#include "settings/session_config.h"

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QWidget;

namespace zelbar::testing {

class FakeDialogServices : public DialogServices {
 public:
  struct Box {
    std::string text;
    std::string title;
  };

  void beep() override { ++beeps; }
  void show_stop_box(QWidget*, std::string_view text, std::string_view title) override {
    boxes.push_back({std::string(text), std::string(title)});
  }
  std::optional<FontChoice> choose_font(QWidget*, const FontRequest& request) override {
    font_requests.push_back(request);
    return next_font;
  }
  std::optional<Rgb> choose_colour(QWidget*, Rgb initial) override {
    colour_requests.push_back(initial);
    return next_colour;
  }

  int beeps = 0;
  std::vector<Box> boxes;
  std::vector<FontRequest> font_requests;
  std::vector<Rgb> colour_requests;
  std::optional<FontChoice> next_font;  // nothing: the user cancels
  std::optional<Rgb> next_colour;
};

// The button, check box or radio button with exactly this label.
QAbstractButton* find_button(const QWidget& root, const QString& label);
// The field that this label's mnemonic moves to.
QLineEdit* find_field(const QWidget& root, const QString& label);
QListWidget* find_list(const QWidget& root, const QString& label);
// The texts of every line of a list.
std::vector<std::string> list_lines(const QListWidget& list);
void select_line(QListWidget& list, int row);

class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  ~DialogTest() override;

  void open(DialogForm form, StoredSessions* sessions = nullptr);
  // Shows the panel of that tree item, as a click in the tree does.
  QWidget& show_panel(const char* name);
  void click(const char* panel, const char* label);
  // One of the dialog's own buttons below the panels.
  void press(const char* label);
  // Replaces the field's text, as typing does.
  void type(const char* panel, const char* label, const QString& text);
  bool finished() const { return dialog_->isHidden(); }

  FakeDialogServices services_;
  SessionConfig config_;
  std::unique_ptr<ConfigurationDialog> dialog_;
};

}  // namespace zelbar::testing
