// The one-line label that shortens its text to its width and keeps the whole text at hand.
#include "ui/import/elided_label.h"

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Long enough to be cut at the narrow width used below. The accented letters and the "·"
// separators show that cutting also works on text outside ASCII.
const QString LONG_TEXT = QStringLiteral("Matematika · 9.A · Kovács Péter · heti 4 óra, A és B hét, 2 terem");

TEST(ElidedLabel, ShowsTheBeginningAndAnEllipsisWhenNarrowAndMoreWhenWidened) {
  ElidedLabel label(LONG_TEXT);
  label.show();
  label.resize(120, label.sizeHint().height());
  const QString narrow = label.text();
  EXPECT_TRUE(narrow.endsWith(QStringLiteral("…"))) << narrow.toStdString();
  // The ellipsis is a single character, so chopped(1) removes exactly that and the rest must be an
  // unbroken prefix of the full text.
  EXPECT_TRUE(LONG_TEXT.startsWith(narrow.chopped(1)));
  EXPECT_LE(label.fontMetrics().horizontalAdvance(narrow), label.contentsRect().width());

  label.resize(240, label.height());
  const QString wider = label.text();
  EXPECT_GT(wider.size(), narrow.size());
  EXPECT_TRUE(LONG_TEXT.startsWith(wider.chopped(1)));

  // The 20 extra pixels leave room for the label's own margins. With the whole text fitting, the
  // ellipsis must go.
  label.resize(label.fontMetrics().horizontalAdvance(LONG_TEXT) + 20, label.height());
  EXPECT_EQ(label.text(), LONG_TEXT);
  for (const QString& tip : {label.toolTip(), label.fullText()}) EXPECT_EQ(tip, LONG_TEXT);
}

TEST(ElidedLabel, NewTextReplacesTheFullTextAndTheToolTipAtTheCurrentWidth) {
  ElidedLabel label(LONG_TEXT);
  label.show();
  label.resize(120, label.sizeHint().height());
  // No resize follows this call, so setText itself has to fit the new text to the width of 120.
  label.setText(QStringLiteral("Rövid"));
  EXPECT_EQ(label.text(), "Rövid");
  EXPECT_EQ(label.fullText(), "Rövid");
  EXPECT_EQ(label.toolTip(), "Rövid");
}

TEST(ElidedLabel, LetsALayoutNarrowItAgainAfterItGrew) {
  ElidedLabel label(LONG_TEXT);
  label.show();
  label.resize(800, 30);
  EXPECT_EQ(label.text(), LONG_TEXT);
  // A minimum as wide as the shown text would keep a layout from ever shrinking the label again.
  EXPECT_LT(label.minimumSizeHint().width(), 40);
  EXPECT_FALSE(label.wordWrap());
  EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(label.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

}  // namespace
}  // namespace zorvek::testing
