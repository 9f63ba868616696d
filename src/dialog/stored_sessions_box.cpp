/*
 * Offers a name field, a list and three buttons that load, save and delete sessions through
 * StoredSessions, with a beep when an action fails. A name comes either from the field or from the
 * selected row, and changing the field drops the selection. A load writes the settings, announces
 * it so that controls can be refreshed, and then shows the session's name. A double-click does the
 * same and asks for the session to be opened when the button is released.
 */
#include "dialog/stored_sessions_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"
#include "dialog/panel_rows.h"
#include "dialog/setting_text.h"

namespace zelbar {

namespace {

constexpr int kNameTextSize = 2048;  // 2047 characters and the NUL
constexpr int kMinimumListHeight = 66;  // dialog units

}  // namespace

StoredSessionsBox::StoredSessionsBox(StoredSessions& sessions, SessionConfig& config,
                                     DialogServices& services, const bool& controls_ready)
    : sessions_(sessions),
      config_(config),
      services_(services),
      controls_ready_(controls_ready),
      name_field_(new QLineEdit),
      list_(new QListWidget) {
  name_field_->setMaxLength(kNameTextSize - 1);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumHeight(dialog_units_y(*this, kMinimumListHeight));
  // Mouse events in an item view arrive at its viewport, so a filter on the list itself would miss
  // the release.
  list_->viewport()->installEventFilter(this);
  auto* load = new QPushButton(QStringLiteral("&Load"));
  auto* save = new QPushButton(QStringLiteral("&Save"));
  auto* remove = new QPushButton(QStringLiteral("&Delete"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(make_label("Sav&ed Sessions", name_field_), 0, 0);
  grid->addWidget(name_field_, 1, 0);
  grid->addWidget(list_, 2, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(load);
  buttons->addWidget(save);
  buttons->addWidget(remove);
  buttons->addStretch();
  grid->addLayout(buttons, 2, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);

  connect(name_field_, &QLineEdit::textChanged, this, &StoredSessionsBox::name_field_changed);
  connect(load, &QPushButton::clicked, this, &StoredSessionsBox::load_pressed);
  connect(save, &QPushButton::clicked, this, &StoredSessionsBox::save_pressed);
  connect(remove, &QPushButton::clicked, this, &StoredSessionsBox::delete_pressed);
  connect(list_, &QListWidget::itemDoubleClicked, this, &StoredSessionsBox::entry_double_clicked);
  fill_list();
}

void StoredSessionsBox::refresh_controls() { name_field_->setText(to_qt(session_name_text_)); }

void StoredSessionsBox::name_field_changed(const QString& text) {
  if (!controls_ready_) return;
  // Dropping the selection keeps a row chosen earlier from lending its name to a save after the
  // user has emptied the field.
  clear_selection();
  session_name_text_ = cut_to_setting(from_qt(text), kNameTextSize);
}

void StoredSessionsBox::load_pressed() {
  if (controls_ready_) load_selected();
}

bool StoredSessionsBox::load_selected() {
  std::optional<std::string> name = sessions_.load(selected_entry(), config_);
  if (!name) {
    services_.beep();
    return false;
  }
  // The signal comes before show_name because a receiver that calls refresh_controls puts the old
  // session_name_text_ back in the field. In the other order the loaded name would be overwritten.
  emit settings_loaded();
  show_name(*name);
  return true;
}

// Shown as if typed, whether or not the field already held it.
void StoredSessionsBox::show_name(const std::string& name) {
  {
    // setText emits textChanged only when the text differs. Blocking it and calling the handler
    // directly makes the handler run exactly once in either case.
    QSignalBlocker quiet(name_field_);
    name_field_->setText(to_qt(name));
  }
  name_field_changed(name_field_->text());
}

void StoredSessionsBox::save_pressed() {
  if (!controls_ready_) return;
  if (!sessions_.save(session_name_text_, selected_entry(), config_)) services_.beep();
  // The list is refilled after a failure too, so the rows keep matching the positions in
  // StoredSessions, and the selection is cleared.
  fill_list();
}

void StoredSessionsBox::delete_pressed() {
  if (!controls_ready_) return;
  if (!sessions_.remove(selected_entry())) services_.beep();
  fill_list();
}

// The session opens when the button of the double-click comes up, so the
// release does not reach whatever the dialog leaves behind.
void StoredSessionsBox::entry_double_clicked(QListWidgetItem*) {
  if (!controls_ready_ || !load_selected()) return;
  // Loaded settings without a host name, as the default entry may have, stay in the dialog for
  // editing and nothing is opened.
  open_on_release_ = !config_.HostName.empty();
}

bool StoredSessionsBox::eventFilter(QObject* watched, QEvent* event) {
  // The release of the first click passes through because the flag is set only by the double-click
  // that follows it.
  if (event->type() == QEvent::MouseButtonRelease && open_on_release_ &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Cleared before the signal, so a receiver that handles further events cannot set off a second
    // request.
    open_on_release_ = false;
    emit open_requested();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void StoredSessionsBox::fill_list() {
  list_->clear();
  for (const std::string& name : sessions_.names()) list_->addItem(to_qt(name));
  clear_selection();
}

// Returns a row that StoredSessions takes as its entry number, which holds because fill_list adds
// the names in their order there.
int StoredSessionsBox::selected_entry() const {
  QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void StoredSessionsBox::clear_selection() {
  list_->clearSelection();
  // clearSelection leaves the current item in place, so it is reset separately.
  list_->setCurrentItem(nullptr);
}

}  // namespace zelbar
