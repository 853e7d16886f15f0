// main() of the two-screen suite: an offscreen display with a 1366 × 768 and a 1920 × 1080
// screen side by side, whatever platform the environment names.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray(ZORVEK_TWO_SCREENS));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
