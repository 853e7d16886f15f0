/*
 * Checks the application palette and the native title bar helper. The palette tests compare colour
 * roles with the design tokens, per colour group, and the title bar tests cover the conversion to
 * a Windows colour number and the call on other platforms.
 */
#include "ui_system/theme.h"
#include "ui_system/tokens.h"
#include "ui_system/windows_chrome.h"

#include <QColor>
#include <QWidget>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

QColor token(QLatin1String value) { return QColor::fromString(value); }

TEST(LightPalette, ActiveAndDisabledColours) {
  const QPalette palette = light_application_palette();
  // Some roles keep one colour in both groups, such as links and tooltips, while text and base
  // surfaces change when disabled.
  const struct {
    QPalette::ColorRole role;
    QLatin1String active;
    QLatin1String disabled;
  } cases[] = {
      {QPalette::Window, COLORS.app, COLORS.app},
      {QPalette::WindowText, COLORS.text_primary, COLORS.disabled},
      {QPalette::Base, COLORS.page, COLORS.disabled_surface},
      {QPalette::ToolTipBase, COLORS.navy_950, COLORS.navy_950},
      {QPalette::Highlight, COLORS.selected, COLORS.border_soft},
      {QPalette::HighlightedText, COLORS.text_primary, COLORS.disabled},
      {QPalette::Link, COLORS.blue_600, COLORS.blue_600},
      {QPalette::LinkVisited, COLORS.purple_500, COLORS.purple_500},
      {QPalette::PlaceholderText, COLORS.text_faint, COLORS.disabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    EXPECT_EQ(palette.color(QPalette::Active, c.role), token(c.active));
    EXPECT_EQ(palette.color(QPalette::Disabled, c.role), token(c.disabled));
  }
}

TEST(LightPalette, InactiveGroupEqualsActiveGroup) {
  const QPalette palette = light_application_palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    // NoRole lies inside the counted range but stands for no colour, so it is passed over.
    if (role == QPalette::NoRole) {
      continue;
    }
    const auto color_role = static_cast<QPalette::ColorRole>(role);
    EXPECT_EQ(palette.color(QPalette::Inactive, color_role), palette.color(QPalette::Active, color_role)) << role;
  }
}

TEST(TitleBar, ColorrefByteOrder) {
  // Red goes into the lowest byte: 06, 1A, 33 becomes 0x00331A06. An unreadable colour text gives
  // 0, as the last case shows.
  EXPECT_EQ(colorref(QStringLiteral("#061A33")), 0x00331A06u);
  EXPECT_EQ(colorref(QStringLiteral("#FFFFFF")), 0x00FFFFFFu);
  EXPECT_EQ(colorref(QStringLiteral("#80FF0000")), 0x000000FFu);  // alpha ignored
  EXPECT_EQ(colorref(QStringLiteral("no colour")), 0u);
}

TEST(TitleBar, DoesNothingOffWindows) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "the native title bar is coloured on Windows";
#else
  QWidget window;
  window.setWindowTitle(QStringLiteral("ZORVEK Ridevuz"));
  // Off Windows the call reports false and must not force a native handle into being, which the
  // created flag below would reveal.
  EXPECT_FALSE(apply_native_title_bar(&window));
  EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));  // no native window was made
#endif
}

}  // namespace
}  // namespace zorvek
