/*
 * Implements the dialog's desktop requests with Qt's modal dialogs, each call blocking until the
 * user closes the box. For a font, the request is turned into a QFont to start from and the
 * accepted QFont back into a choice. Cancelling either chooser yields an empty optional, so the
 * caller can leave its settings alone.
 */
#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>

#include "dialog/dialog_services.h"
#include "dialog/dialog_text.h"

namespace zelbar {

namespace {

// A face this system lacks starts the chooser on its fixed-pitch font.
QFont initial_font(const FontRequest& request) {
  QString face = to_qt(request.face);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QFontDatabase::families().contains(face, Qt::CaseInsensitive)) font.setFamily(face);
  // A height of -16 asks for 16 pixels and 10 for 10 points; 0 matches neither test and keeps the
  // system font's own size.
  if (request.height < 0) font.setPixelSize(-request.height);
  if (request.height > 0) font.setPointSize(request.height);
  font.setWeight(request.weight == kBoldWeight ? QFont::Bold : QFont::Normal);
  return font;
}

// Qt keeps no character set with a font: the request's stays.
FontChoice chosen_font(const QFont& font, const FontRequest& request) {
  FontChoice choice;
  choice.face = from_qt(font.family());
  // pointSize is -1 for a font sized in pixels, so such a font falls to the second branch: 16
  // pixels are returned as -16.
  choice.height = font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
  choice.weight = font.weight();
  choice.char_set = request.char_set;
  return choice;
}

}  // namespace

// A default QColor is invalid, so the slots start as black.
QtDialogServices::QtDialogServices() { custom_colours_.fill(QColor(Qt::black)); }

void QtDialogServices::beep() { QApplication::beep(); }

void QtDialogServices::show_stop_box(QWidget* parent, std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::Critical, to_qt(title), to_qt(text), QMessageBox::Ok, parent);
  box.exec();
}

std::optional<FontChoice> QtDialogServices::choose_font(QWidget* parent, const FontRequest& request) {
  // The family list is made again only when the current font is set, so the
  // fixed-pitch limit goes first.
  QFontDialog chooser(parent);
  chooser.setOptions(QFontDialog::MonospacedFonts);
  chooser.setCurrentFont(initial_font(request));
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chosen_font(chooser.selectedFont(), request);
}

std::optional<Rgb> QtDialogServices::choose_colour(QWidget* parent, Rgb initial) {
  // Qt keeps custom colours in one static set shared by its colour dialogs, so this object's copy
  // is loaded into it before the chooser is built.
  for (int i = 0; i < kCustomColourCount; ++i) QColorDialog::setCustomColor(i, custom_colours_[i]);
  QColorDialog chooser(QColor(initial.red, initial.green, initial.blue), parent);
  bool accepted = chooser.exec() == QDialog::Accepted;
  // Copied back before the result is tested: custom colours the user defined are kept even when
  // the chooser is cancelled.
  for (int i = 0; i < kCustomColourCount; ++i) custom_colours_[i] = QColorDialog::customColor(i);
  if (!accepted) return std::nullopt;
  QColor colour = chooser.selectedColor();
  return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
             static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace zelbar
