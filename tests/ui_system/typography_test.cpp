/*
 * Checks that font_for turns a role name into a font with the right size, weight and fallback
 * families, and that it refuses names that are not roles. A last test pins token values that other
 * code may rely on being equal yet separately named.
 */
#include "ui_system/tokens.h"
#include "ui_system/typography.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

TEST(Typography, FontForEveryRole) {
  const struct {
    const char* role;
    int pixels;
    QFont::Weight weight;
  } cases[] = {
      {"display", 26, QFont::DemiBold},      {"page_title", 22, QFont::DemiBold},
      {"section_title", 16, QFont::DemiBold}, {"card_title", 15, QFont::DemiBold},
      {"body", 13, QFont::Normal},            {"body_strong", 13, QFont::Medium},
      {"caption", 12, QFont::Normal},         {"helper_text", 12, QFont::Normal},
      {"table_header", 13, QFont::Medium},    {"table_body", 13, QFont::Normal},
      {"table_text", 13, QFont::Normal},      {"button", 13, QFont::Medium},
      {"navigation", 13, QFont::Medium},      {"primary_navigation", 13, QFont::Medium},
      {"secondary_navigation", 14, QFont::DemiBold}, {"status", 12, QFont::Medium},
  };
  // A role added to TYPOGRAPHY_ROLES without a row here stops the test before the loop.
  ASSERT_EQ(std::size(cases), TYPOGRAPHY_ROLES.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    const QFont font = font_for(QString::fromLatin1(c.role));
    EXPECT_EQ(font.pixelSize(), c.pixels);
    EXPECT_EQ(font.weight(), c.weight);
    // The token holds the families as one quoted, comma-separated string; the font must carry
    // three bare names in fallback order.
    EXPECT_EQ(font.families(), (QStringList{"Inter", "Segoe UI Variable", "Segoe UI"}));
  }
}

TEST(Typography, EveryCallBuildsAFreshFont) {
  // Altering a returned font must not leak into the next call, which still gives 13 and not 40.
  QFont first = font_for(u"body");
  first.setPixelSize(40);
  EXPECT_EQ(font_for(u"body").pixelSize(), 13);
}

TEST(Typography, UnknownRoleIsRefused) {
  // "Body" differs from a real role only in case, so the lookup has to be case-sensitive.
  for (const char* role : {"Body", "family", ""}) {
    SCOPED_TRACE(role);
    try {
      font_for(QString::fromLatin1(role));
      // Reached only when font_for returns; it also ends the test, leaving later names untried.
      FAIL() << "no error";
    } catch (const std::logic_error& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()),
                QStringLiteral("Unknown typography role: ") + QString::fromLatin1(role));
    }
  }
}

TEST(Tokens, SharedValuesStaySeparateTokens) {
  EXPECT_EQ(COLORS.info_surface, COLORS.selected_blue);
  EXPECT_EQ(COLORS.page, COLORS.panel);
  EXPECT_EQ(COLORS.page, COLORS.text_inverse);
  // The count catches two tokens of equal colour being merged into one.
  EXPECT_EQ(COLOR_TOKEN_ENTRIES.size(), 41u);
  EXPECT_EQ(TYPOGRAPHY.family, QLatin1String(R"("Inter", "Segoe UI Variable", "Segoe UI")"));
  EXPECT_EQ(TITLEBAR_BACKGROUND_TOKEN, QLatin1String("#061A33"));
}

}  // namespace
}  // namespace zorvek
