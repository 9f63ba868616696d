// The stored-session rows of the start-up form: the name field, the list and
// "&Load", "&Save", "&Delete".
#pragma once

#include <QWidget>
#include <string>

#include "dialog/stored_sessions.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zelbar {

class DialogServices;

class StoredSessionsBox : public QWidget {
  Q_OBJECT

 public:
  StoredSessionsBox(StoredSessions& sessions, SessionConfig& config, DialogServices& services,
                    const bool& controls_ready);

  // The name field from the text last typed into it.
  void refresh_controls();

  QLineEdit* name_field() const { return name_field_; }
  QListWidget* list() const { return list_; }

 signals:
  // A stored session was loaded into the settings: every control is due to be set again.
  void settings_loaded();
  // A double-clicked session with a host is due to be opened.
  void open_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void name_field_changed(const QString& text);
  void load_pressed();
  void save_pressed();
  void delete_pressed();
  void entry_double_clicked(QListWidgetItem* item);
  bool load_selected();
  void show_name(const std::string& name);
  void fill_list();
  int selected_entry() const;
  void clear_selection();

  StoredSessions& sessions_;
  SessionConfig& config_;
  DialogServices& services_;
  const bool& controls_ready_;
  // The text of the name field, set again on every refresh.
  std::string session_name_text_;
  bool open_on_release_ = false;
  QLineEdit* name_field_;
  QListWidget* list_;
};

}  // namespace zelbar
