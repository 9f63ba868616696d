/*
 * Lays out three groups of controls, for the cursor, the terminal font and the window title. The
 * check boxes and the title edit are bound to fields of the session config, while the font label
 * is filled by hand: refresh_own_controls rewrites it from the config, and change_font calls that
 * after storing a new choice.
 */
#include "dialog/appearance_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "dialog/font_choice.h"

namespace zelbar {

AppearancePanel::AppearancePanel(const PanelContext& context, const PanelInfo& info)
    : SettingsPanel(context, info) {
  QVBoxLayout& cursor = add_group(column(), "Adjust the use of the cursor");
  add_bound_check_box(cursor, "Cursor &blinks", &SessionConfig::BlinkCur);

  QVBoxLayout& font = add_group(column(), "Set the font used in the terminal window");
  TextAndButton change = add_text_and_button(font, "C&hange...");
  font_text_ = change.text;
  connect(change.button, &QPushButton::clicked, this, &AppearancePanel::change_font);

  QVBoxLayout& title = add_group(column(), "Adjust the use of the window title");
  // Forms without this part get no title edit. One label is passed, so front() is its edit.
  if (form_has(form(), StartupPart::kInitialWindowTitle))
    bind_text(add_labels_over_edits(title, {{"Initial window &title:", 100}}).front(),
              &SessionConfig::WinTitle, kWinTitleSize);
  add_bound_check_box(title, "Avoid ever using &icon title", &SessionConfig::WinNameAlways);
  column().addStretch();
}

void AppearancePanel::refresh_own_controls() { font_text_->setText(to_qt(font_description(config()))); }

void AppearancePanel::change_font() {
  if (!ready()) return;
  std::optional<FontChoice> choice = services().choose_font(window(), font_request(config()));
  // Without a choice the config and the label stay as they are.
  if (!choice) return;
  apply_font_choice(*choice, config());
  refresh_own_controls();
}

}  // namespace zelbar
