/*
 * Checks the decoding of "_x", four hex digits and "_" with a table of stored and decoded texts,
 * then checks that escaped text decodes to what it was.
 */
#include "domain/workbook_escapes.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(WorkbookEscapes, DecodesEveryFourDigitEscapeAndNothingElse) {
  // "_x005F_x0041_" gives "_x0041_": its first escape becomes an underscore, and that underscore
  // must not start a second escape with the rest.
  const struct {
    QString stored;
    QString text;
  } cases[] = {
      {"Na_x001B_gy", QStringLiteral("Na") + QChar(0x1B) + QStringLiteral("gy")},
      {"Sor_x000D__x000A_vége", QStringLiteral("Sor\r\nvége")},
      {"_x00e9_ _x00C9_", QStringLiteral("é É")},
      {"_x005F_x0041_", "_x0041_"},
      {"_x0041", "_x0041"},
      {"_x41_ _x00G1_ _X0041_ x0041_", "_x41_ _x00G1_ _X0041_ x0041_"},
      {"__x0041__", "_A_"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded_workbook_escapes(c.stored), c.text) << c.stored.toStdString();
}

// Whatever the text, escaping its literal escapes and decoding gives it back.
TEST(WorkbookEscapes, ALiteralEscapeSurvivesTheRoundTrip) {
  // In "a_x0041_x0042_b" two escape patterns share the middle underscore.
  const QString texts[] = {"_x0041_", "_x005F_", "a_x0041_x0042_b", "__x0041__", "_x00e9__x00E9_", "_x_", "Kiss Anna", ""};
  for (const QString& text : texts) {
    EXPECT_EQ(decoded_workbook_escapes(escaped_workbook_literals(text)), text) << text.toStdString();
  }
  EXPECT_EQ(escaped_workbook_literals("_x0041_"), "_x005F_x0041_");
  EXPECT_EQ(escaped_workbook_literals("Kiss Anna"), "Kiss Anna");
}

}  // namespace
}  // namespace zorvek
