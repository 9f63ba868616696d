// The window's arithmetic: snapping a dragged frame to whole cells, the size
// tip's text and place, the size a program may ask for, mouse positions in
// cells, click counting, the beep limit and the timer cadence.
#pragma once

#include <cstdint>
#include <string>

namespace zelbar {

// The edge being dragged, numbered as the sizing notification numbers it.
enum class SizingEdge : int {
  Left = 1,
  Right = 2,
  Top = 3,
  TopLeft = 4,
  TopRight = 5,
  Bottom = 6,
  BottomLeft = 7,
  BottomRight = 8,
};

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

// The cell size and what the frame adds to the client area.
struct CellMetrics {
  int cell_width = 10, cell_height = 20;
  int frame_width = 25, frame_height = 28;
};

struct SnapResult {
  PixelRect rect;
  int columns = 1, rows = 1;
  bool changed = false;  // the rectangle had to move
};

// The proposed rectangle snapped to the nearest whole cells, the surplus
// taken off the edge being dragged.
SnapResult snap_to_cells(const PixelRect& proposed, SizingEdge edge, const CellMetrics& metrics);

// "80x24".
std::string size_tip_text(int columns, int rows);

struct TipPosition {
  int x, y;
};
// At the window's left edge, the text's height above its top; never closer
// than 16 pixels to the screen's top-left corner.
TipPosition size_tip_position(int window_left, int window_top, int text_height);

// The terminal size a client area holds: whole cells, at least 1 each way.
struct GridSize {
  int columns = 1, rows = 1;
  bool operator==(const GridSize&) const = default;
};
GridSize grid_of_client(int client_width, int client_height, const CellMetrics& metrics);

// What a program's request for a new terminal size does to the window.
struct SizeRequestPlan {
  bool ignored = false;
  // A new cell width for the fonts (0: the font's natural width); only
  // with remake_fonts.
  bool remake_fonts = false;
  int font_width = 0;
  int columns = 0, rows = 0;
};
struct DesktopArea {
  int width = 1920, height = 1080;
};
SizeRequestPlan plan_size_request(int columns, int rows, bool font_change, bool maximised,
                                  int current_columns, const CellMetrics& metrics,
                                  const DesktopArea& desktop);
// Window size for a grid: columns × cell + frame by rows × cell + frame.
struct WindowSize {
  int width, height;
};
WindowSize window_size_for(int columns, int rows, const CellMetrics& metrics);

// A client pixel position as a cell; negative positions round down.
struct CellPosition {
  int column, row;
  bool operator==(const CellPosition&) const = default;
};
CellPosition cell_of_pixel(int x, int y, int cell_width, int cell_height);

// Presses of the same button within the double-click time count 1, 2, 3, 1 ...
class ClickCounter {
 public:
  explicit ClickCounter(std::int64_t double_click_ms) : double_click_ms_(double_click_ms) {}
  int press(int button, std::int64_t now_ms);
  void clear() { last_button_ = 0, count_ = 0; }

 private:
  std::int64_t double_click_ms_;
  int last_button_ = 0;
  std::int64_t last_press_ms_ = 0;
  int count_ = 0;
};

// At most one sound per 50 ms; a clock that went backwards allows one.
class BeepLimiter {
 public:
  bool allow(std::int64_t now_ms);

 private:
  bool sounded_ = false;
  std::int64_t last_ms_ = 0;
};

// The timer: 20 ms while messages keep coming, 100 ms idle with the focus,
// 59.5 s idle without it.
inline constexpr int kBusyTickMs = 20;
inline constexpr int kIdleFocusedTickMs = 100;
inline constexpr int kIdleUnfocusedTickMs = 59500;
int tick_interval_ms(bool idle, bool has_focus);

// The keep-alive goes out after PingInterval minutes less 10 seconds
// without network activity.
bool keep_alive_due(int ping_interval_minutes, std::int64_t now_seconds,
                    std::int64_t last_ping_seconds);

}  // namespace zelbar
