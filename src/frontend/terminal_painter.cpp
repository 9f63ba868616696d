#include "frontend/terminal_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cstring>

namespace zelbar {

namespace {

QColor to_qcolor(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// A font's size for comparing faces: height × 256 + average width.
int face_size(const QFont& font) {
  QFontMetrics metrics(font);
  return metrics.height() * 256 + metrics.averageCharWidth();
}

}  // namespace

TerminalPainter::TerminalPainter(const SessionConfig& config)
    : config_(config), colours_(palette_from_settings(config)) {}

QColor TerminalPainter::colour(int entry) const { return to_qcolor(colours_.entry(entry)); }

// The configured face when it exists as a fixed-pitch font, else the
// system's fixed-pitch font, at FontHeight points.
QFont TerminalPainter::base_face() const {
  int points = config_.FontHeight > 0 ? config_.FontHeight : 10;
  QString family = QString::fromLatin1(config_.Font.c_str());
  QFont font;
  if (!family.isEmpty() && QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family)) {
    font = QFont(family);
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  font.setPointSize(points);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  // Colour fringes would tint the cell colours on the backing image.
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  return font;
}

QFont TerminalPainter::make_face(bool bold, bool underline, int width) const {
  QFont font = base_face();
  int weight;
  if (config_.FontIsBold) weight = bold ? QFont::Black : QFont::Bold;
  else weight = bold ? QFont::Bold : QFont::Normal;
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setUnderline(underline);
  if (width > 0) {
    int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0) font.setStretch(std::clamp(width * 100 / natural, 1, 4000));
  }
  return font;
}

// A space drawn with the underlined face, white on black: when the column
// in the middle of the cell stays dark, the face draws no underline.
bool TerminalPainter::underline_draws_nothing(const QFont& underlined) const {
  QImage cell(std::max(1, cell_width_), std::max(1, cell_height_), QImage::Format_RGB32);
  cell.fill(Qt::black);
  {
    QPainter painter(&cell);
    painter.setFont(underlined);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(0, ascent_), QStringLiteral(" "));
  }
  int x = cell_width_ / 2;
  for (int y = 0; y < cell.height(); ++y) {
    if (qGray(cell.pixel(x, y)) > 0) return false;
  }
  return true;
}

void TerminalPainter::make_fonts(int requested_width) {
  fonts_ = {};
  state_ = FontState{};
  state_.line_drawing_mode = config_.FontVTMode;
  state_.bold_style = config_.BoldAsColour ? BoldStyle::BrightColour : BoldStyle::BoldFace;
  state_.underline_style = UnderlineStyle::UnderlineFace;

  QFont normal = make_face(false, false, requested_width);
  QFontMetrics metrics(normal);
  cell_height_ = std::max(1, metrics.height());
  cell_width_ = requested_width > 0 ? requested_width : std::max(1, metrics.averageCharWidth());
  ascent_ = metrics.ascent();

  auto place = [this](int slot, const QFont& font) {
    fonts_[slot] = font;
    state_.available[slot] = true;
  };
  if (state_.line_drawing_mode == 2) {
    // One face only: bold and underline are drawn by other means.
    place(kSlotOem, normal);
    state_.underline_style = UnderlineStyle::DrawnLine;
    if (state_.bold_style != BoldStyle::BrightColour) state_.bold_style = BoldStyle::Overprint;
  } else {
    place(0, normal);
    place(kSlotUnderline, make_face(false, true, requested_width));
    state_.underline_font_blank = underline_draws_nothing(fonts_[kSlotUnderline]);
    bool bold_face = state_.bold_style == BoldStyle::BoldFace;
    if (bold_face) {
      place(kSlotBold, make_face(true, false, requested_width));
      place(kSlotBold | kSlotUnderline, make_face(true, true, requested_width));
    }
    if (state_.line_drawing_mode == 1) {
      // Code page 437 bytes are drawn as their Unicode characters, so the
      // OEM faces are the same faces.
      for (int slot = 0; slot < kSlotOem; ++slot) {
        if (state_.available[slot]) place(slot | kSlotOem, fonts_[slot]);
      }
    }
  }
  underline_offset_ = std::min(ascent_ + 1, cell_height_ - 1);
  if (state_.line_drawing_mode != 2) drop_mismatched_fonts();
  // Underlined faces and stretched ones keep drawText, which draws the
  // face's underline and honours the stretch.
  for (int slot = 0; slot < kFontSlots; ++slot) {
    bool plain = state_.available[slot] && (slot & kSlotUnderline) == 0 &&
                 (fonts_[slot].stretch() == 0 || fonts_[slot].stretch() == 100);
    raw_fonts_[slot] = plain ? QRawFont::fromFont(fonts_[slot]) : QRawFont();
  }
}

bool TerminalPainter::draw_glyph_run(QPainter& painter, int slot, const std::vector<std::u16string>& text, int count,
                                     bool skip_spaces, int shift) {
  const QRawFont& raw = raw_fonts_[slot];
  if (!raw.isValid()) return false;
  // One UTF-16 unit a cell: wide tails, surrogates and marks take the slow path.
  QString characters;
  characters.reserve(count);
  for (int i = 0; i < count; ++i) {
    const std::u16string& cell = text[static_cast<std::size_t>(i)];
    if (cell.size() != 1) return false;
    characters += QChar(cell[0]);
  }
  glyphs_ = raw.glyphIndexesForString(characters);
  if (glyphs_.size() != count) return false;  // surrogates or combining forms
  positions_.clear();
  QList<quint32> shown;
  shown.reserve(count);
  for (int i = 0; i < count; ++i) {
    if (skip_spaces && characters[i] == QLatin1Char(' ')) continue;
    if (glyphs_[i] == 0) return false;
    shown.push_back(glyphs_[i]);
    positions_.push_back(QPointF(i * cell_width_ + shift, ascent_));
  }
  if (shown.isEmpty()) return true;
  run_.setRawFont(raw);
  run_.setGlyphIndexes(shown);
  run_.setPositions(positions_);
  painter.drawGlyphRun(QPointF(0, 0), run_);
  return true;
}

// Faces whose size differs from the normal face would break the grid.
void TerminalPainter::drop_mismatched_fonts() {
  auto drop = [this](int slot) {
    state_.available[slot] = state_.available[slot | kSlotOem] = false;
  };
  bool bold_face = state_.bold_style == BoldStyle::BoldFace;
  bool underline_differs = face_size(fonts_[kSlotUnderline]) != face_size(fonts_[0]) ||
                           (bold_face && face_size(fonts_[kSlotBold | kSlotUnderline]) !=
                                             face_size(fonts_[kSlotBold]));
  if (underline_differs) {
    drop(kSlotUnderline);
    drop(kSlotBold | kSlotUnderline);
    state_.underline_style = UnderlineStyle::DrawnLine;
  }
  if (bold_face && face_size(fonts_[kSlotBold]) != face_size(fonts_[0])) {
    drop(kSlotBold);
    if (state_.underline_style == UnderlineStyle::UnderlineFace) drop(kSlotBold | kSlotUnderline);
    state_.bold_style = BoldStyle::Overprint;
  }
}

void TerminalPainter::resize_image(int columns, int rows) {
  QSize size(std::max(1, columns) * cell_width_, std::max(1, rows) * cell_height_);
  if (image_.size() == size) return;
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(colour(18));
}

DrawContext* TerminalPainter::begin_draw() {
  if (image_.isNull() || context_) return nullptr;
  context_ = std::make_unique<DrawContext>();
  context_->painter.begin(&image_);
  return context_.get();
}

QRect TerminalPainter::end_draw(DrawContext* context) {
  if (!context || context != context_.get()) return {};
  context->painter.end();
  QRect changed = context->changed;
  context_.reset();
  return changed;
}

// A copy of the rows' scan lines, which lie one after another in the image.
// The painter lets go of the image meanwhile, so that its bits are the
// image's own while they move.
bool TerminalPainter::copy_rows(DrawContext* context, int from, int to, int count) {
  if (!context || context != context_.get() || count <= 0) return false;
  const int rows = image_.height() / cell_height_;
  if (from < 0 || to < 0 || from + count > rows || to + count > rows) return false;
  context->painter.end();
  const qsizetype line = image_.bytesPerLine();
  uchar* bits = image_.bits();
  std::memmove(bits + static_cast<qsizetype>(to) * cell_height_ * line,
               bits + static_cast<qsizetype>(from) * cell_height_ * line,
               static_cast<std::size_t>(count) * static_cast<std::size_t>(cell_height_) * static_cast<std::size_t>(line));
  context->painter.begin(&image_);
  context->changed |= QRect(0, to * cell_height_, image_.width(), count * cell_height_);
  return true;
}

QColor TerminalPainter::run_colour(int entry, const std::optional<Rgb>& rgb) const {
  return rgb ? to_qcolor(*rgb) : colour(entry);
}

void TerminalPainter::draw_text(DrawContext* context, int column, int row, const char32_t* cells,
                                int count, CellBits attributes, int line_size) {
  if (!context || count <= 0) return;
  RunStyle style = plan_run(attributes, line_size, state_);
  std::vector<std::u16string> text = run_characters(cells, count, attributes, state_, style);
  const QColor background = run_colour(style.background, style.background_rgb);
  QColor foreground = run_colour(style.foreground, style.foreground_rgb);
  if (style.faint) {
    foreground = QColor((foreground.red() + background.red()) / 2, (foreground.green() + background.green()) / 2,
                        (foreground.blue() + background.blue()) / 2);
  }
  int w = cell_width_ * style.width_factor;
  int x = column * w, y = row * cell_height_;
  QRect run(x, y, count * w, cell_height_);
  QPainter& painter = context->painter;
  painter.setClipRect(run);
  painter.fillRect(run, background);
  QFont font = fonts_[style.slot];
  if (style.italic) font.setItalic(true);
  painter.setFont(font);
  painter.setPen(foreground);
  // Spaces need drawing only for the underline the face puts under them.
  bool skip_spaces = (style.slot & kSlotUnderline) == 0;
  // Wide rows draw the glyphs twice as wide; double-height rows twice as
  // high too, the row showing the glyphs' top or bottom half.
  painter.save();
  if (line_size != 0) {
    bool double_height = line_size == LINE_DOUBLE_TOP || line_size == LINE_DOUBLE_BOTTOM;
    int top = line_size == LINE_DOUBLE_BOTTOM ? y - cell_height_ : y;
    painter.translate(x, double_height ? top : y);
    painter.scale(2, double_height ? 2 : 1);
  } else {
    painter.translate(x, y);
  }
  auto draw_characters = [&](int shift) {
    if (draw_glyph_run(painter, style.slot, text, count, skip_spaces, shift)) return;
    for (int i = 0; i < count; ++i) {
      const std::u16string& character = text[static_cast<std::size_t>(i)];
      if (character.empty() || (skip_spaces && character == u" ")) continue;
      // Qt falls back to another face for a glyph this one lacks.
      QString shown = QString::fromUtf16(character.data(), static_cast<qsizetype>(character.size()));
      const bool wide = i + 1 < count && text[static_cast<std::size_t>(i) + 1].empty();
      if (wide) draw_wide_character(painter, shown, i * cell_width_ + shift);
      else painter.drawText(QPoint(i * cell_width_ + shift, ascent_), shown);
    }
  };
  draw_characters(0);
  if (style.overprint) draw_characters(-1);
  painter.restore();
  if (style.underline_line && line_size != LINE_DOUBLE_TOP) {
    painter.drawLine(x, y + underline_offset_, x + count * w - 1, y + underline_offset_);
  }
  draw_lines(painter, style, run, line_size);
  if (style.unfocused_box) {
    painter.setPen(colour(2 * kCursorColour));
    painter.setBrush(Qt::NoBrush);
    // Around every cursor cell: both halves of a wide character.
    painter.drawRect(x, y, count * w - 1, cell_height_ - 1);
  }
  painter.setClipping(false);
  context->changed |= run;
}

void TerminalPainter::draw_wide_character(QPainter& painter, const QString& character, int x) {
  WideGlyphPlace place = wide_glyph_place(QFontMetricsF(painter.font()).horizontalAdvance(character), cell_width_);
  if (place.scale == 1) {
    painter.drawText(QPointF(x + place.offset, ascent_), character);
    return;
  }
  painter.save();
  painter.translate(x, 0);
  painter.scale(place.scale, 1);
  painter.drawText(QPointF(0, ascent_), character);
  painter.restore();
}

// Strikethrough across the middle, overline along the top.
void TerminalPainter::draw_lines(QPainter& painter, const RunStyle& style, QRect run, int line_size) {
  if (style.strike && line_size != LINE_DOUBLE_BOTTOM) {
    const int middle = run.top() + (line_size == LINE_DOUBLE_TOP ? cell_height_ - 1 : ascent_ * 2 / 3);
    painter.drawLine(run.left(), middle, run.right(), middle);
  }
  if (style.overline && line_size != LINE_DOUBLE_BOTTOM) painter.drawLine(run.left(), run.top(), run.right(), run.top());
}

}  // namespace zelbar
