// Help > Commands: the texts of "#help" in a window, with a search field
// that narrows the list of pages to those holding the text.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <vector>

#include "frontend/help_pages.h"

namespace zelbar {

class HelpViewer : public QDialog {
 public:
  explicit HelpViewer(QWidget* owner);

  QLineEdit& search_field() { return search_; }
  QListWidget& page_list() { return list_; }
  QPlainTextEdit& page_text() { return text_; }

 private:
  void search(const QString& query);
  void show_page(int index);

  std::vector<HelpPage> pages_;
  QLineEdit search_;
  QListWidget list_;
  QPlainTextEdit text_;
};

// Modeless, owned by `owner` and deleted when it closes. Keep the pointer in
// a QPointer: while one is open the window's command raises it instead.
HelpViewer* show_help_viewer(QWidget* owner);

}  // namespace zelbar
