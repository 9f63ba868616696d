// The strip under the terminal that shows the character's vitals from GMCP
// (hits, mana, moves) as short bars with their numbers. It stays hidden until
// vitals arrive, and the player can switch it off.
#pragma once

#include <QAction>
#include <QWidget>
#include <functional>
#include <optional>

#include "client/gmcp_session.h"

namespace zelbar {

class VitalsBar : public QWidget {
 public:
  explicit VitalsBar(QWidget* parent);

  // New vitals, or none: shown when there are some and the player wants it.
  void set_vitals(std::optional<GmcpVitals> vitals);
  std::optional<GmcpVitals> vitals() const { return vitals_; }
  // The height it takes under the terminal: 0 while hidden.
  int reserved_height() const;
  // The menu entry that switches it on and off.
  QAction& toggle_action() { return toggle_; }
  // Called when its reserved height changes, so the window can lay out again.
  void set_on_height_change(std::function<void()> on_change) { on_height_change_ = std::move(on_change); }
  // The text of one bar, as painted: "HP 85/100".
  static QString gauge_text(const char* name, int value, int maximum);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void update_visibility();

  std::optional<GmcpVitals> vitals_;
  QAction toggle_;
  std::function<void()> on_height_change_;
};

}  // namespace zelbar
