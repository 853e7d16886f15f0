// The pure layout, marker, week-label and text-fit functions of the full-view painter.
#include "ui/timetable/aggregate_card_layout.h"

#include "domain/records/lesson_card.h"
#include "ui/timetable/aggregate_card_painting.h"
#include "tests/ui_system/support/ui_test_support.h"

#include <QFont>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Feeds hand-computed inputs to the painter's free functions and compares the results exactly, so
// a changed pixel, threshold or label shows up here before it reaches a widget. The layout tests
// share this helper, which turns each character into a one-letter card id. The marker, week-label
// and badge tests share card() further down. No test keeps state for another, and apart from the
// text-fit test, which installs the theme and measures a font, they need no set-up.
QStringList ids(const char* letters) {
  QStringList result;
  for (const char* letter = letters; *letter; ++letter) result << QString(QChar(*letter));
  return result;
}

// The 41 px cell loses a 1 px border at the top and bottom, leaving 39. Four 1 px gaps leave 35,
// so five slots get 7 px each and slot n starts at 1 + 8n. The overflow bar takes the last slot,
// which leaves four for cards. The active "f" would be hidden by its position, so it displaces "d"
// from the fourth.
TEST(AggregateCellCardLayout, ASevenCardCellShowsThreeCardsTheActiveOneAndTheOverflowInFiveSevenPixelSlots) {
  const AggregateCellCardLayout layout = aggregate_cell_card_layout(QRect(0, 0, 60, 41), ids("abcdefg"), "f");
  QStringList visible;
  for (const auto& [id, bar] : layout.bars) visible << id;
  EXPECT_EQ(visible, ids("abcf"));
  EXPECT_EQ(layout.hidden_ids, ids("deg"));
  ASSERT_TRUE(layout.overflow);
  std::vector<QRect> slots_seen;
  for (const auto& [id, bar] : layout.bars) slots_seen.push_back(bar);
  slots_seen.push_back(*layout.overflow);
  for (std::size_t slot = 0; slot < slots_seen.size(); ++slot) {
    EXPECT_EQ(slots_seen[slot], QRect(1, 1 + 8 * static_cast<int>(slot), 58, 7)) << "slot " << slot;
  }
}

// Two inputs yield no bars: an empty card list and an invalid rectangle, even one that comes with
// cards. The overflow bar appears only when the cards outnumber the slots, and it then costs one
// card its bar.
TEST(AggregateCellCardLayout, EdgeCases) {
  const struct Case {
    const char* name;
    QRect rect;
    QStringList ids;
    std::optional<QString> active;
    int max_slots;
    int visible;
    int hidden;
    // Worked row: 38 px less the border is 36, less two gaps is 34. 34 / 3 is 11 with 1 left over,
    // so the first bar gets 12. In the 3 px cell the gaps exceed the content, and the minimum of 1
    // px per bar applies.
    std::vector<int> heights;  // of the bars, then of the overflow bar
  } cases[] = {
      {"no cards", QRect(0, 0, 40, 40), {}, std::nullopt, 5, 0, 0, {}},
      {"invalid cell", QRect(), ids("ab"), std::nullopt, 5, 0, 0, {}},
      {"one card fills the content", QRect(0, 0, 40, 36), ids("a"), std::nullopt, 5, 1, 0, {34}},
      {"a limit below two counts as two", QRect(0, 0, 40, 23), ids("abc"), std::nullopt, 1, 1, 2, {10, 10}},
      {"five cards fit five slots", QRect(0, 0, 40, 41), ids("abcde"), "e", 5, 5, 0, {7, 7, 7, 7, 7}},
      {"remainder to the first bars", QRect(0, 0, 40, 38), ids("abc"), std::nullopt, 5, 3, 0, {12, 11, 11}},
      {"a 1 px content still gives each bar 1 px", QRect(0, 0, 40, 3), ids("abc"), std::nullopt, 5, 3, 0, {1, 1, 1}},
      {"overview, 31 px, six cards: four slots", QRect(0, 0, 20, 31), ids("abcdef"), std::nullopt, 4, 3, 3,
       {7, 7, 6, 6}},
  };
  for (const Case& c : cases) {
    const AggregateCellCardLayout layout = aggregate_cell_card_layout(c.rect, c.ids, c.active, c.max_slots);
    EXPECT_EQ(static_cast<int>(layout.bars.size()), c.visible) << c.name;
    EXPECT_EQ(static_cast<int>(layout.hidden_ids.size()), c.hidden) << c.name;
    std::vector<int> heights;
    for (const auto& [id, bar] : layout.bars) heights.push_back(bar.height());
    if (layout.overflow) heights.push_back(layout.overflow->height());
    EXPECT_EQ(heights, c.heights) << c.name;
  }
}

// The layout has to depend on its arguments alone, because painting and hit testing must agree on
// where a bar is. The cell lies away from the origin and has an overflow.
TEST(AggregateCellCardLayout, TheSameInputGivesTheSameLayout) {
  const QRect cell(10, 20, 33, 29);
  EXPECT_EQ(aggregate_cell_card_layout(cell, ids("abcdefgh"), "h", 4),
            aggregate_cell_card_layout(cell, ids("abcdefgh"), "h", 4));
}

// The pairs bracket both steps: 17 px still gives two slots and 18 gives three, 23 gives three and
// 24 gives four. Above that the limit stays at four, however tall the cell is.
TEST(AggregateMicroSlotLimit, FollowsTheCellHeight) {
  const std::pair<int, int> cases[] = {{10, 2}, {16, 2}, {17, 2}, {18, 3}, {23, 3}, {24, 4}, {31, 4}, {200, 4}};
  for (const auto& [height, limit] : cases) EXPECT_EQ(aggregate_micro_slot_limit(height), limit) << height;
}

// The weight counts half lessons per week: a weekly single lesson weighs 2, one held every other
// week weighs 1, and a weekly triple lesson weighs 6. Callers must pass a weight that matches the
// mode and duration, as nothing here derives it.
LessonCard card(const QString& week_mode, int duration, int weight) {
  return LessonCard{.id = "c", .duration_units = duration, .week_mode = week_mode, .weekly_weight_half_units = weight};
}

// A weekly card of one lesson has no markers, since both values are the usual ones. The week
// marker comes before the duration, an order that aggregate_micro_label depends on because it uses
// the first marker alone.
TEST(AggregateCardMarkers, WeekThenDuration) {
  const struct Case {
    LessonCard card;
    QStringList markers;
  } cases[] = {
      {card("every", 1, 2), {}},
      {card("A", 1, 1), {"A"}},
      {card("B", 2, 2), {"B", "2ó"}},
      {card("pending", 1, 1), {"A/B"}},
      {card("every", 3, 6), {"3ó"}},
  };
  for (const Case& c : cases) EXPECT_EQ(aggregate_card_markers(c.card), c.markers) << c.card.week_mode.toStdString();
}

// The label needs three things at once: a duration of one, a weight of one half unit and a mode
// other than all_classes. The last three rows break the mode, the duration with its weight, and
// the weight in turn.
TEST(AggregatePlainHalfHourWeekLabel, OnlyOneSlotHalfWeightCardsOutsideTheClassesMode) {
  const struct Case {
    QString mode;
    LessonCard card;
    QString label;
  } cases[] = {
      {"all_teachers", card("A", 1, 1), "A"},
      {"all_rooms", card("B", 1, 1), "B"},
      {"all_subjects", card("pending", 1, 1), "A/B"},
      {"all_classes", card("A", 1, 1), ""},
      {"all_teachers", card("A", 2, 2), ""},
      {"all_teachers", card("every", 1, 2), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aggregate_plain_half_hour_week_label(c.mode, c.card), c.label) << c.mode.toStdString();
  }
}

// The function gets a pixel width but no font metrics, so fixed thresholds decide. Without a
// marker "Kémia" is whole at 22 px. With one, 21 px leaves "A·KÉ" and 19 px drops the marker too.
// At 30 px the name is whole, but the second marker "2ó" is still left out. The font size steps
// from 5.5 to 6.5 points between 19 and 20 px.
TEST(AggregateMicroLabel, ShortensNarrowBarsAndLeadsWithTheFirstMarker) {
  const struct Case {
    QString compact;
    QStringList markers;
    int width;
    QString label;
    double points;
  } cases[] = {
      {"Kémia", {"A"}, 21, "A·KÉ", 6.5},
      {"Kémia", {"A"}, 19, "KÉ", 5.5},
      {"Kémia", {"A", "2ó"}, 30, "A·Kémia", 6.5},
      {"MAT", {}, 15, "MAT", 5.5},
      {"Kémia", {}, 22, "Kémia", 6.5},
      {"9A+9B", {"B"}, 20, "B·9A", 6.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aggregate_micro_label(c.compact, c.markers, c.width), c.label) << c.width;
    EXPECT_DOUBLE_EQ(aggregate_micro_font_points(c.width), c.points) << c.width;
  }
}

// The steps lie at bar heights of 10 and 14 px, and 7.5 points is the largest size tested, even at
// 30 px.
TEST(AggregateStackFont, FollowsTheBarHeight) {
  const std::pair<int, double> cases[] = {{9, 5.5}, {10, 6.5}, {13, 6.5}, {14, 7.5}, {30, 7.5}};
  for (const auto& [height, points] : cases) EXPECT_DOUBLE_EQ(aggregate_stack_font_points(height), points) << height;
}

// The week letter wins over the weight, so a half-weight "B" card shows "B" and not "0,5". A
// pending card has no letter yet and falls through to the weight, written with a decimal comma. An
// unknown status has no look at all, so callers must test the result before reading its mark.
TEST(AggregateCardBadge, WeekLetterElseHalfWeightElseNothing) {
  EXPECT_EQ(card_badge_text(card("A", 2, 2)), "A");
  EXPECT_EQ(card_badge_text(card("B", 1, 1)), "B");
  EXPECT_EQ(card_badge_text(card("pending", 1, 1)), "0,5");
  EXPECT_EQ(card_badge_text(card("every", 1, 2)), "");
  EXPECT_EQ(aggregate_status_look("blocked")->mark, "!");
  EXPECT_EQ(aggregate_status_look("linked")->mark, "K");
  EXPECT_EQ(aggregate_status_look("swap")->mark, "⇄");
  EXPECT_FALSE(aggregate_status_look("other"));
}

TEST(AggregateLabelFits, WrapsToTheWidthAndMeasuresTheHeight) {
  testing::install_application_theme();
  // The theme is installed before this font is built and measured. The limits below come from the
  // metrics themselves and not from fixed pixels, so the test holds whatever font Qt resolves.
  const QFontMetricsF metrics(QFont(QStringLiteral("Inter"), 9));
  const double line = metrics.height();
  EXPECT_FALSE(aggregate_label_fits(metrics, "Matek", 0, 100));
  EXPECT_FALSE(aggregate_label_fits(metrics, "Matek", 100, 0));
  EXPECT_TRUE(aggregate_label_fits(metrics, "Matek", 200, line + 1));
  // Two words wrap onto two lines in a narrow cell: they need twice the height.
  const double word = metrics.horizontalAdvance("Matematika") + 2;
  EXPECT_FALSE(aggregate_label_fits(metrics, "Matematika Matematika", word, line + 1));
  EXPECT_TRUE(aggregate_label_fits(metrics, "Matematika Matematika", word, 2 * line + 2));
  // A word longer than the width does not fit at any height.
  EXPECT_FALSE(aggregate_label_fits(metrics, "Matematika", metrics.horizontalAdvance("Mat"), 1000));
}

}  // namespace
}  // namespace zorvek
