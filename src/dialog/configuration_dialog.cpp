/*
 * Runs the settings dialog in its two forms, startup and reconfiguration, with a category tree on
 * the left that picks which panel of a stack is visible. The panels share one context and work on
 * the caller's SessionConfig itself, not on a draft. Confirming therefore only closes the dialog,
 * while cancelling a reconfiguration has to put back the settings saved at opening. A tree item
 * and its panel are tied together by the panel's name alone. While the controls are being filled
 * from the config, controls_ready_ is false, so that their signals are not taken for the user's
 * input.
 */
#include "dialog/configuration_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <QVBoxLayout>

#include "dialog/about_box.h"
#include "dialog/appearance_panel.h"
#include "dialog/colours_panel.h"
#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "dialog/panel_rows.h"
#include "dialog/plain_panels.h"
#include "dialog/selection_panel.h"
#include "dialog/session_panel.h"
#include "dialog/telnet_panel.h"

namespace zelbar {

namespace {

constexpr int kTreeWidth = 75;  // dialog units
constexpr int kTreeSlack = 6;

SettingsPanel* make_plain_panel(const PanelContext& context, const PanelInfo& info) {
  std::string_view name = info.name;
  if (name == "Terminal") return new TerminalPanel(context, info);
  if (name == "Keyboard") return new KeyboardPanel(context, info);
  if (name == "Window") return new WindowPanel(context, info);
  if (name == "Appearance") return new AppearancePanel(context, info);
  if (name == "Translation") return new TranslationPanel(context, info);
  if (name == "Selection") return new SelectionPanel(context, info);
  if (name == "Colours") return new ColoursPanel(context, info);
  if (name == "Connection") return new ConnectionPanel(context, info);
  if (name == "Telnet") return new TelnetPanel(context, info);
  // Any name not matched above ends here, so a panel added to the table without its own line would
  // appear as a second ZelbarPanel. "Session" does not come this way; build_panels makes it
  // itself.
  return new ZelbarPanel(context, info);
}

}  // namespace

QString dialog_caption(DialogForm form) {
  return form == DialogForm::kStartup ? QStringLiteral("Zelbar Configuration")
                                      : QStringLiteral("Zelbar Reconfiguration");
}

ConfigurationDialog::ConfigurationDialog(DialogForm form, SessionConfig& config,
                                         DialogServices& services, StoredSessions* sessions,
                                         QWidget* parent)
    : QDialog(parent), form_(form), config_(config), opened_with_(config), services_(services) {
  setWindowTitle(dialog_caption(form));
  auto* columns = new QHBoxLayout;
  columns->addWidget(make_tree_column());
  stack_ = new QStackedWidget;
  columns->addWidget(stack_, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(columns, 1);
  outer->addLayout(make_buttons());

  // The panels must exist before the tree is measured and the controls are filled. The form must
  // also have a "Session" panel, since session_panel_ is used below without a check.
  build_panels(sessions);
  fit_tree_to_items();
  refresh_controls();
  tree_->setCurrentItem(tree_->topLevelItem(0));  // "Session"
  show_selected_panel();
  // This has to follow show_selected_panel, which gives the focus to the tree.
  session_panel_->first_control()->setFocus();
  controls_ready_ = true;
}

QWidget* ConfigurationDialog::make_tree_column() {
  tree_ = new QTreeWidget;
  tree_->setAccessibleName(QStringLiteral("Category"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setDragEnabled(false);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* column = new QWidget;
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->addWidget(make_label("Cate&gory:", tree_));
  rows->addWidget(tree_, 1);
  connect(tree_, &QTreeWidget::currentItemChanged, this, &ConfigurationDialog::show_selected_panel);
  return column;
}

QLayout* ConfigurationDialog::make_buttons() {
  bool startup = form_ == DialogForm::kStartup;
  auto* confirm = new QPushButton(startup ? QStringLiteral("&Open") : QStringLiteral("&Apply"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
  confirm->setDefault(true);
  auto* line = new QHBoxLayout;
  if (startup) {
    auto* about = new QPushButton(QStringLiteral("&About"));
    about->setAutoDefault(false);
    line->addWidget(about);
    connect(about, &QPushButton::clicked, this, &ConfigurationDialog::about_pressed);
  }
  line->addStretch();
  line->addWidget(confirm);
  line->addWidget(cancel);
  // With auto-default off here and on About, Enter goes to the confirm button even while one of
  // these has the focus.
  cancel->setAutoDefault(false);
  connect(confirm, &QPushButton::clicked, this, &ConfigurationDialog::open_pressed);
  connect(cancel, &QPushButton::clicked, this, &ConfigurationDialog::reject);
  return line;
}

void ConfigurationDialog::build_panels(StoredSessions* sessions) {
  PanelContext context{config_, services_, form_, controls_ready_};
  for (const PanelInfo& info : all_panels()) {
    if (!form_has_panel(form_, info)) continue;
    if (info.name == "Session") {
      // Only the startup form hands on the stored sessions; a reconfiguration passes null.
      session_panel_ = new SessionPanel(context, info, form_ == DialogForm::kStartup ? sessions : nullptr);
      // A loaded session can change settings on all panels, so the whole dialog is refreshed and
      // not just this panel.
      connect(session_panel_, &SessionPanel::settings_loaded, this, &ConfigurationDialog::refresh_controls);
      connect(session_panel_, &SessionPanel::open_requested, this, &ConfigurationDialog::open_pressed);
      add_panel(session_panel_);
    } else {
      add_panel(make_plain_panel(context, info));
    }
  }
}

// At least its usual width, and as wide as its longest item.
void ConfigurationDialog::fit_tree_to_items() {
  int items = 0;
  for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
    // With an indentation of 20 and a text 60 wide, a top-level item needs 20 + 60 = 80 and a
    // child 40 + 60 = 100.
    int depth = (*it)->parent() != nullptr ? 2 : 1;  // the root is decorated
    items = std::max(items, depth * tree_->indentation() +
                                tree_->fontMetrics().horizontalAdvance((*it)->text(0)));
  }
  items += 2 * tree_->frameWidth() + dialog_units_x(*tree_, kTreeSlack);
  tree_->setFixedWidth(std::max(dialog_units_x(*tree_, kTreeWidth), items));
}

// A child goes under the last top-level item, which is then expanded.
void ConfigurationDialog::add_panel(SettingsPanel* panel) {
  panels_.push_back(panel);
  stack_->addWidget(panel);
  QTreeWidgetItem* item = nullptr;
  // Only whether the parent name is empty counts; the name itself is not looked up. The table must
  // therefore list children straight after their parent, and a child listed first would find no
  // item to go under.
  if (panel->info().parent.empty()) {
    item = new QTreeWidgetItem(tree_);
  } else {
    QTreeWidgetItem* parent = tree_->topLevelItem(tree_->topLevelItemCount() - 1);
    item = new QTreeWidgetItem(parent);
    parent->setExpanded(true);
  }
  // show_selected_panel finds the panel by this text, so it must stay equal to the panel's name,
  // and names must be unique.
  item->setText(0, to_qt(panel->info().name));
}

SettingsPanel* ConfigurationDialog::panel(std::string_view name) const {
  for (SettingsPanel* panel : panels_)
    if (panel->info().name == name) return panel;
  return nullptr;
}

SettingsPanel* ConfigurationDialog::current_panel() const {
  // The cast holds because add_panel is what fills the stack, and it adds nothing but
  // SettingsPanel objects.
  return static_cast<SettingsPanel*>(stack_->currentWidget());
}

// The controls report the values they are given; none of that is the user's.
void ConfigurationDialog::refresh_controls() {
  bool was_ready = controls_ready_;
  controls_ready_ = false;
  for (SettingsPanel* panel : panels_) panel->refresh_controls();
  // Putting back the earlier value, not true, lets the constructor call this before it declares
  // the controls ready.
  controls_ready_ = was_ready;
}

void ConfigurationDialog::show_selected_panel() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (item == nullptr) return;
  if (SettingsPanel* chosen = panel(from_qt(item->text(0)))) stack_->setCurrentWidget(chosen);
  tree_->setFocus();
}

void ConfigurationDialog::open_pressed() {
  // Without a host name the dialog beeps and stays open, under "Apply" as well as "Open".
  if (config_.HostName.empty()) {
    services_.beep();
    return;
  }
  accept();
}

void ConfigurationDialog::about_pressed() {
  setEnabled(false);
  run_about_box(parentWidget());
  setEnabled(true);
  activateWindow();
}

void ConfigurationDialog::done(int result) {
  // Cancel, Escape and closing the window all arrive here as a rejection. The settings go back
  // before QDialog::done, which ends exec() and emits finished, so whoever acts on those sees the
  // restored values. A cancelled startup form keeps its edits in config_.
  if (result != QDialog::Accepted && form_ == DialogForm::kReconfiguration) config_ = opened_with_;
  QDialog::done(result);
}

void ConfigurationDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show places the dialog; later ones leave it where the user moved it.
  if (centred_) return;
  centred_ = true;
  // Over the window it changes, else in the middle of the screen.
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  QScreen* screen = this->screen();
  if (window == nullptr && screen == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(window ? window->frameGeometry().center() : screen->availableGeometry().center());
  if (screen) {
    QRect area = screen->availableGeometry();
    // Keeps the frame on the screen: with an area from 0 to 1919 and a frame 600 wide, left is at
    // most 1319. The inner max matters when the frame is wider than the area, as std::clamp is
    // undefined if its upper bound is below the lower; the frame then starts at the area's left
    // edge.
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
  }
  move(frame.topLeft());
}

}  // namespace zelbar
