/*
 * Shows the help pages in a dialog with a search field, a list of titles and the text of the
 * selected page. Typing hides the list rows that do not match, and a change of the current row
 * redraws the text. Rows and pages_ share one index, so the list must keep the order of pages_.
 */
#include "frontend/help_viewer.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelbar {

namespace {

constexpr int kTextColumns = 82;
constexpr int kTextRows = 24;
constexpr int kListColumns = 18;

}  // namespace

HelpViewer::HelpViewer(QWidget* owner) : QDialog(owner), pages_(help_pages()) {
  setWindowTitle(QStringLiteral("Zelbar Commands"));
  search_.setPlaceholderText(QStringLiteral("Search"));
  search_.setClearButtonEnabled(true);
  search_.setAccessibleName(QStringLiteral("Search"));
  list_.setAccessibleName(QStringLiteral("Commands and topics"));
  text_.setAccessibleName(QStringLiteral("Help text"));
  text_.setReadOnly(true);
  text_.setLineWrapMode(QPlainTextEdit::NoWrap);
  text_.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The texts are laid out with tabs to column 32, as on the terminal.
  QFontMetrics metrics(text_.font());
  int cell = metrics.horizontalAdvance(QLatin1Char('M'));
  text_.setTabStopDistance(cell * 8);
  text_.setMinimumSize(cell * kTextColumns, metrics.lineSpacing() * kTextRows);
  list_.setMinimumWidth(cell * kListColumns);
  for (const HelpPage& page : pages_) list_.addItem(QString::fromLatin1(page.title.c_str()));

  auto* panes = new QHBoxLayout;
  panes->addWidget(&list_);
  panes->addWidget(&text_, 1);
  auto* rows = new QVBoxLayout(this);
  rows->addWidget(&search_);
  rows->addLayout(panes);
  connect(&search_, &QLineEdit::textChanged, this, &HelpViewer::search);
  connect(&list_, &QListWidget::currentRowChanged, this, &HelpViewer::show_page);
  // Done after the connections, so that the signal already draws the first page.
  list_.setCurrentRow(0);
  search_.setFocus();
}

// Hides the pages without the text and shows the first that has it, with
// the text found selected.
void HelpViewer::search(const QString& query) {
  std::string wanted = query.toLatin1().toStdString();
  int first = -1;
  for (int i = 0; i < list_.count(); ++i) {
    bool found = page_matches(pages_[static_cast<std::size_t>(i)], wanted);
    list_.item(i)->setHidden(!found);
    if (found && first < 0) first = i;
  }
  // The current page stays if it still matches; with no hit at all, the hidden current row makes
  // show_page clear the text.
  if (first >= 0 && (list_.currentRow() < 0 || list_.currentItem()->isHidden())) list_.setCurrentRow(first);
  // Called even when the row stayed the same, since the text to select has changed.
  show_page(list_.currentRow());
}

void HelpViewer::show_page(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size()) || list_.item(index)->isHidden()) {
    text_.clear();
    return;
  }
  text_.setPlainText(QString::fromLatin1(pages_[static_cast<std::size_t>(index)].text.c_str()));
  // setPlainText puts the cursor at the start, so this selects the first hit; a hit in the title
  // alone selects nothing.
  if (!search_.text().isEmpty()) text_.find(search_.text());
}

HelpViewer* show_help_viewer(QWidget* owner) {
  auto* viewer = new HelpViewer(owner);
  // The dialog frees itself when closed, so the returned pointer must not be used after that.
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->setModal(false);
  viewer->show();
  return viewer;
}

}  // namespace zelbar
