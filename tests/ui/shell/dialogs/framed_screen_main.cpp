// main() of the framed suite: the X display that framed_under_xvfb.sh starts, one screen of
// 1366 × 768 under a real window manager, so that every window gets the frame a planner sees.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
