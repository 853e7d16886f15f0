/*
 * Checks which of several competing texts the interaction bar shows and how it words them for
 * assistive technology. A test builds its own bar, feeds it selected, hovered and target values
 * through setters, and reads the result from the value label, the resolved context, the accessible
 * description and the details button. The setters act at once, so the checks follow directly
 * without running an event loop.
 */
#include "ui/timetable/timetable_interaction_bar.h"

#include "tests/ui_system/support/ui_test_support.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The accessible description repeats this text after a heading for the context kind, so a change
// of wording must reach both.
const QString IDLE_TEXT =
    "Mutass egy órára vagy jelölj ki egyet: itt látod a tantárgyat, az osztályt, a tanárt és a termet.";

TEST(TimetableInteractionBar, ShelfFormStartsIdle) {
  TimetableInteractionBar bar;
  bar.set_shelf_mode();
  EXPECT_EQ(bar.objectName(), "TimetableShelfContext");
  EXPECT_EQ(bar.width(), 238);
  EXPECT_EQ(bar.value_label()->text(), IDLE_TEXT);
  EXPECT_EQ(bar.property("contextKind").toString(), "idle");
  EXPECT_TRUE(bar.details_button()->isHidden());
  EXPECT_EQ(bar.accessibleDescription(), "Kártyainformáció. " + IDLE_TEXT);
}

TEST(TimetableInteractionBar, TargetWinsOverHoverWhichWinsOverSelection) {
  TimetableInteractionBar bar;
  bar.set_shelf_mode();
  bar.set_selected(QString("Matematika · 9.A"));
  EXPECT_EQ(bar.resolved_context().kind, "selected");
  bar.set_hovered(QString("Rajz · 9.B"));
  EXPECT_EQ(bar.value_label()->text(), "Rajz · 9.B");
  // The hover and the selection stay stored beneath the target, so withdrawing it below brings
  // "Rajz · 9.B" back without setting it again.
  bar.set_target(QString("allowed"), QString("Szabad"));
  EXPECT_EQ(bar.resolved_context().kind, "target");
  EXPECT_EQ(bar.accessibleDescription(), "Szabad célhely. Szabad");
  EXPECT_TRUE(bar.details_button()->isHidden());
  bar.set_target(std::nullopt, std::nullopt);
  EXPECT_EQ(bar.value_label()->text(), "Rajz · 9.B");
  // An empty string ends the hover just as std::nullopt ends the selection.
  bar.set_hovered(QString());
  EXPECT_EQ(bar.value_label()->text(), "Matematika · 9.A");
  // With nothing current left, the bar falls back to the last hovered card, although the selected
  // one was the text shown last.
  bar.set_selected(std::nullopt);
  EXPECT_EQ(bar.resolved_context().kind, "recent");
  EXPECT_EQ(bar.accessibleDescription(), "Legutóbbi kártya. Rajz · 9.B");
  bar.clear_pin(true);
  EXPECT_EQ(bar.resolved_context().kind, "idle");
}

TEST(TimetableInteractionBar, DetailsOfferedForDoubtfulTargetsOnly) {
  TimetableInteractionBar bar;
  bar.set_shelf_mode();
  QSignalSpy details(&bar, &TimetableInteractionBar::detailsRequested);
  // A status without a message still counts as a target, and the bar supplies its own text.
  bar.set_target(QString("neutral"), std::nullopt);
  EXPECT_EQ(bar.value_label()->text(), "A célhely ellenőrzése folyamatban van.");
  EXPECT_FALSE(bar.details_button()->isHidden());
  bar.details_button()->click();
  EXPECT_EQ(details.count(), 1);
  for (const char* status : {"blocked", "warning"}) {
    bar.set_target(QString(status), QString("x"));
    EXPECT_FALSE(bar.details_button()->isHidden()) << status;
  }
  for (const char* status : {"allowed", "swap", "linked"}) {
    bar.set_target(QString(status), QString("x"));
    EXPECT_TRUE(bar.details_button()->isHidden()) << status;
  }
}

TEST(TimetableInteractionBar, MarkupInCardTextsShowsAsText) {
  TimetableInteractionBar bar;
  bar.set_hovered(QString("<b>Matek</b>"));
  // With Qt's automatic format detection the tags would turn into bold type, while text() would
  // return the same string either way.
  EXPECT_EQ(bar.value_label()->textFormat(), Qt::PlainText);
  EXPECT_EQ(bar.value_label()->text(), "<b>Matek</b>");
}

TEST(TimetableInteractionBar, CompactModeNarrowsTheShelfForm) {
  TimetableInteractionBar bar;
  bar.set_shelf_mode();
  bar.set_compact_mode(true);
  // Compact mode takes 30 px off the width and 2 px off the margin, and leaving it restores both
  // exactly.
  EXPECT_EQ(bar.width(), 208);
  EXPECT_EQ(bar.layout()->contentsMargins().left(), 12);
  bar.set_compact_mode(false);
  EXPECT_EQ(bar.width(), 238);
  EXPECT_EQ(bar.layout()->contentsMargins().left(), 14);
}

}  // namespace
}  // namespace zorvek
