// A count of the import summary takes its tone only while it is above zero.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/import_wizard_metric_card.h"
#include "ui_system/tokens.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Reads the colour a label takes from its palette and follows one warning card through the counts
// 3, 0 and 2, from toned to muted and back.
QColor shown_colour(const QLabel& label) { return label.palette().color(label.foregroundRole()); }

TEST(ImportWizardMetricCard, AZeroCountLosesItsToneAndAPositiveOneRegainsIt) {
  install_application_theme();
  ImportWizardMetricCard card(QStringLiteral("warning"), QStringLiteral("warning"), QString(COLORS.warning));
  card.set_metric(QStringLiteral("Figyelmeztetések"), 3);
  card.show();
  const QColor toned = shown_colour(*card.value);
  // The literal pins the tone itself; without it, a card that was never toned could still match
  // its own first reading at the end.
  EXPECT_EQ(toned, QColor(QStringLiteral("#D97900")));
  card.set_metric(QStringLiteral("Figyelmeztetések"), 0);
  EXPECT_EQ(shown_colour(*card.value), QColor(QString(TEXT_MUTED)));
  card.set_metric(QStringLiteral("Figyelmeztetések"), 2);
  EXPECT_EQ(shown_colour(*card.value), toned);
}

}  // namespace
}  // namespace zorvek::testing
