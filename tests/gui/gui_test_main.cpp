// The Qt tests run inside one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

#include "frontend/window_accessibility.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QAccessible::installFactory(zelbar::window_accessible_factory);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
