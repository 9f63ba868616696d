/*
 * Converts between pixels and terminal cells, and decides when clicks, beeps, timer ticks and
 * pings count. Only ClickCounter and BeepLimiter remember the previous event; the other functions
 * work from their arguments alone, and the time is passed in too, so no clock is read here. Window
 * sizes include the frame: snapping and planning take it off before dividing by the cell, and
 * window_size_for adds it back.
 */
#include "frontend/window_geometry.h"

#include <algorithm>
#include <cstdio>

namespace zelbar {

namespace {

bool drags_left_side(SizingEdge edge) {
  return edge == SizingEdge::Left || edge == SizingEdge::TopLeft || edge == SizingEdge::BottomLeft;
}

bool drags_top_side(SizingEdge edge) {
  return edge == SizingEdge::Top || edge == SizingEdge::TopLeft || edge == SizingEdge::TopRight;
}

// C++ division truncates towards zero, so -1 / 10 gives 0; the remainder and the differing signs
// lower it to -1. Otherwise positions just left of the client area would land in column 0.
int floor_divide(int value, int divisor) {
  int quotient = value / divisor;
  if (value % divisor != 0 && (value < 0) != (divisor < 0)) --quotient;
  return quotient;
}

}  // namespace

SnapResult snap_to_cells(const PixelRect& proposed, SizingEdge edge, const CellMetrics& metrics) {
  SnapResult result;
  result.rect = proposed;
  int client_width = proposed.width() - metrics.frame_width;
  int client_height = proposed.height() - metrics.frame_height;
  // Half a cell is added to round to the nearest count. With 10-pixel cells, a client width of 807
  // gives 81 columns and a surplus of -3, so the edge moves out by 3; 803 gives 80 and moves it in
  // by 3.
  result.columns = std::max(1, (client_width + metrics.cell_width / 2) / metrics.cell_width);
  result.rows = std::max(1, (client_height + metrics.cell_height / 2) / metrics.cell_height);
  int surplus_width = client_width - result.columns * metrics.cell_width;
  int surplus_height = client_height - result.rows * metrics.cell_height;
  if (drags_left_side(edge)) {
    result.rect.left += surplus_width;
  } else {
    result.rect.right -= surplus_width;
  }
  if (drags_top_side(edge)) {
    result.rect.top += surplus_height;
  } else {
    result.rect.bottom -= surplus_height;
  }
  result.changed = surplus_width != 0 || surplus_height != 0;
  return result;
}

std::string size_tip_text(int columns, int rows) {
  char text[32];
  std::snprintf(text, sizeof text, "%dx%d", columns, rows);
  return text;
}

TipPosition size_tip_position(int window_left, int window_top, int text_height) {
  return {std::max(16, window_left), std::max(16, window_top - text_height)};
}

GridSize grid_of_client(int client_width, int client_height, const CellMetrics& metrics) {
  // Rounds down, unlike snap_to_cells: 807 pixels hold 80 whole columns of 10.
  return {std::max(1, client_width / metrics.cell_width),
          std::max(1, client_height / metrics.cell_height)};
}

SizeRequestPlan plan_size_request(int columns, int rows, bool font_change, bool maximised,
                                  int current_columns, const CellMetrics& metrics,
                                  const DesktopArea& desktop) {
  SizeRequestPlan plan;
  if (maximised) {
    plan.ignored = true;
    return plan;
  }
  plan.columns = columns;
  plan.rows = rows;
  bool switch_width = font_change && columns != current_columns &&
                      (current_columns == 80 || current_columns == 132) &&
                      (columns == 80 || columns == 132);
  if (switch_width) {
    // The window keeps its width: the cell narrows or widens instead.
    plan.remake_fonts = true;
    // Adding 66, half of 132, rounds to the nearest width: 80 columns of 10 pixels give 866 / 132
    // = 6.
    plan.font_width = columns == 132 ? (metrics.cell_width * current_columns + 66) / 132 : 0;
    return plan;
  }
  int max_columns = (desktop.width - metrics.frame_width) / metrics.cell_width;
  int max_rows = (desktop.height - metrics.frame_height) / metrics.cell_height;
  // The lower bound is applied last, so it wins even when the desktop holds fewer than 15 columns.
  plan.columns = std::max(15, std::min(columns, max_columns));
  plan.rows = std::max(1, std::min(rows, max_rows));
  return plan;
}

WindowSize window_size_for(int columns, int rows, const CellMetrics& metrics) {
  return {columns * metrics.cell_width + metrics.frame_width,
          rows * metrics.cell_height + metrics.frame_height};
}

CellPosition cell_of_pixel(int x, int y, int cell_width, int cell_height) {
  return {floor_divide(x, cell_width), floor_divide(y, cell_height)};
}

int ClickCounter::press(int button, std::int64_t now_ms) {
  // The time runs from the previous press, not from the first of the series.
  if (button == last_button_ && count_ > 0 && now_ms - last_press_ms_ < double_click_ms_) {
    count_ = count_ == 3 ? 1 : count_ + 1;
  } else {
    count_ = 1;
    last_button_ = button;
  }
  last_press_ms_ = now_ms;
  return count_;
}

bool BeepLimiter::allow(std::int64_t now_ms) {
  std::int64_t since = now_ms - last_ms_;
  // A refused beep leaves last_ms_ alone, so a steady stream still sounds: of beeps at 0, 30 and
  // 60 ms, the first and third pass.
  if (sounded_ && since >= 0 && since < 50) return false;
  sounded_ = true;
  last_ms_ = now_ms;
  return true;
}

int tick_interval_ms(bool idle, bool has_focus) {
  if (!idle) return kBusyTickMs;
  return has_focus ? kIdleFocusedTickMs : kIdleUnfocusedTickMs;
}

bool keep_alive_due(int ping_interval_minutes, std::int64_t now_seconds,
                    std::int64_t last_ping_seconds) {
  if (ping_interval_minutes <= 0) return false;
  // For a 1-minute interval this is first true at 51 seconds.
  return now_seconds - last_ping_seconds > static_cast<std::int64_t>(ping_interval_minutes) * 60 - 10;
}

}  // namespace zelbar
