/*
 * Builds the about box and the licence box as Qt dialogs whose rows sit in a vertical layout. The
 * about box shows the fixed lines and, on request, disables itself and runs the licence box in a
 * nested event loop until that is closed. Callers get the about box either modeless on the heap,
 * where closing it deletes it, or modal on the stack.
 */
#include "dialog/about_box.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/about_text.h"
#include "dialog/dialog_text.h"

namespace zelbar {

namespace {

constexpr int kLicenceColumns = 80;
constexpr int kLicenceRows = 24;

QLabel* plain_label(std::string_view text) {
  auto* label = new QLabel(to_qt(text));
  // Left to itself, QLabel guesses the format and would render a text that looks like HTML as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("About Zelbar"));
  auto* rows = new QVBoxLayout(this);
  for (std::string_view line : kAboutLines) rows->addWidget(plain_label(line));
  rows->addWidget(plain_label(kVersionLine));

  auto* close = new QPushButton(QStringLiteral("&Close"));
  auto* licence = new QPushButton(QStringLiteral("View &Licence"));
  close->setDefault(true);
  // An auto-default button takes over the Enter key while it has the focus; with this off, Enter
  // stays with Close.
  licence->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(licence);
  buttons->addStretch();
  buttons->addWidget(close);
  rows->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &AboutBox::accept);
  connect(licence, &QPushButton::clicked, this, &AboutBox::view_licence);
}

void AboutBox::view_licence() {
  setEnabled(false);
  LicenceBox licence(this);
  licence.exec();
  setEnabled(true);
  activateWindow();
}

LicenceBox::LicenceBox(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Zelbar & Tarno Licences"));
  auto* text = new QPlainTextEdit(QString::fromUtf8(licence_text().data(),
                                                    static_cast<qsizetype>(licence_text().size())));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QFontMetrics metrics(text->font());
  // The font is fixed-width, so one M measures a column: 80 + 2 = 82 M widths by 24 line heights.
  // Longer lines scroll, as wrapping is off.
  text->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * (kLicenceColumns + 2),
                       metrics.lineSpacing() * kLicenceRows);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* rows = new QVBoxLayout(this);
  rows->addWidget(text);
  rows->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &LicenceBox::accept);
}

AboutBox* show_about_box(QWidget* owner) {
  auto* box = new AboutBox(owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
  return box;
}

void run_about_box(QWidget* owner) {
  AboutBox box(owner);
  box.exec();
}

}  // namespace zelbar
