// The terminal's pixels: the font set made from the settings, the 24
// colours, and a backing image that window_draw_text draws runs into between
// begin and end; the window's paint event copies the image to the screen.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/colour_table.h"
#include "frontend/run_style.h"
#include "platform/platform.h"
#include "settings/session_config.h"

namespace zelbar {

// The context handed out by window_begin_draw: a painter on the image and
// the part of it that changed.
struct DrawContext {
  QPainter painter;
  QRect changed;
};

class TerminalPainter {
 public:
  explicit TerminalPainter(const SessionConfig& config);

  // Builds the font set for the current settings; width 0 means the face's
  // own width. Fixes the cell size and the underline offset.
  void make_fonts(int requested_width);
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }
  const FontState& font_state() const { return state_; }
  const QFont& font(int slot) const { return fonts_[slot]; }

  ColourTable& colours() { return colours_; }
  QColor colour(int entry) const;

  // The image holds columns × rows cells; it is made anew (black) when the
  // size changes.
  void resize_image(int columns, int rows);
  const QImage& image() const { return image_; }

  // Nothing when the image is empty.
  DrawContext* begin_draw();
  // The changed rectangle, in image pixels.
  QRect end_draw(DrawContext* context);
  void draw_text(DrawContext* context, int column, int row, const char32_t* text, int count,
                 CellBits attributes, int line_size);
  // Moves count rows of pixels from row `from` to row `to` within the image.
  bool copy_rows(DrawContext* context, int from, int to, int count);

 private:
  QColor run_colour(int entry, const std::optional<Rgb>& rgb) const;
  void draw_lines(QPainter& painter, const RunStyle& style, QRect run, int line_size);
  QFont make_face(bool bold, bool underline, int width) const;
  QFont base_face() const;
  bool underline_draws_nothing(const QFont& underlined) const;
  void drop_mismatched_fonts();
  void draw_wide_character(QPainter& painter, const QString& character, int x);
  // One glyph run for the whole text, each glyph on its cell; false when a
  // character has no glyph in the face, which then needs the per-character
  // path with its font fallback.
  bool draw_glyph_run(QPainter& painter, int slot, const std::vector<std::u16string>& text, int count, bool skip_spaces,
                      int shift);

  const SessionConfig& config_;
  std::array<QFont, kFontSlots> fonts_;
  // Made once per font set: building a raw font per draw call would cost
  // more than the drawing.
  std::array<QRawFont, kFontSlots> raw_fonts_;
  QGlyphRun run_;
  QList<quint32> glyphs_;
  QList<QPointF> positions_;
  FontState state_;
  int cell_width_ = 10, cell_height_ = 20;
  int ascent_ = 16;
  int underline_offset_ = 17;
  ColourTable colours_;
  QImage image_;
  std::unique_ptr<DrawContext> context_;
};

}  // namespace zelbar
