/*
 * Builds a small school in memory, asks for the preview matrix of one lesson card, and compares
 * the cells by grid position, where the row comes first and the column is the day. The first tests
 * run through a shared fixture whose project each test alters before taking a snapshot, so
 * alterations made after a snapshot need a new one. Two further groups call the pieces directly:
 * the decision whether a card's errors still leave its linked unit movable, and the bounded cache
 * with its eviction order and its refusal of a capacity below one.
 */
#include "application/checks/bounded_lru_cache.h"
#include "application/checks/preview_matrix.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/application/checks/preview_cell_status_printing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {

namespace {

using testing::CheckProject;

// Class k1 with groups g1 and g2 declared parallel; a lunch break after the third lesson.
class PreviewMatrixTest : public ::testing::Test {
 protected:
  // Lessons four to six move down one row so that lunch can take timetable row 4. Cell rows count
  // from zero, so lunch is row 3 and the sixth lesson, on timetable row 7, is row 6; the
  // expectations below depend on this shift.
  PreviewMatrixTest() {
    school.project.bell_periods.mutable_at("l4").timetable_row = 5;
    school.project.bell_periods.mutable_at("l5").timetable_row = 6;
    school.project.bell_periods.mutable_at("l6").timetable_row = 7;
    put(school.project.bell_periods, BellPeriod{.id = "lunch", .schedule_profile_id = "p", .slot_type = "lunch",
                                                .lesson_number = std::nullopt, .period_index = std::nullopt,
                                                .timetable_row = 4, .label = "Ebéd", .start_time = "10:40",
                                                .end_time = "10:45"});
    school.add_group("g1", "Első csoport");
    school.add_group("g2", "Második csoport");
    // The two unit cards differ in teacher, room and group, so placing them together causes no
    // clash. The outsider shares t1 with unit-1 and r2 with unit-2, but belongs to another class.
    school.add_card("unit-1", {.teacher = "t1", .room = QString("r1"), .group = QString("g1")});
    school.add_card("unit-2", {.teacher = "t2", .room = QString("r2"), .group = QString("g2")});
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g1", "g2"}});
    school.add_card("outsider", {.teacher = "t1", .class_id = "k2", .room = QString("r2")});
    school.add_class("k2");
  }

  // Builds a new snapshot from the project as it stands at the call. Revision 3 and the week start
  // are arbitrary inputs that the first test expects to find again in the result.
  PreviewMatrixSnapshot matrix_of(const QString& card_id) const {
    return build_preview_matrix_snapshot(school.project, 3, card_id, "p", std::nullopt, "week", "2026-01-05");
  }

  template <class Record>
  static void put(OrderedMap<QString, Record>& map, Record record) {
    // The id is copied out first because the record is moved in the same call that needs the key.
    const QString id = record.id;
    map.insert_or_assign(id, std::move(record));
  }

  // GoogleTest creates a new fixture object per test, so changes to this project do not leak into
  // the next one.
  CheckProject school;
};

TEST_F(PreviewMatrixTest, EveryLessonCellOfEveryActiveDayGetsACellAndBreakRowsNone) {
  school.project.teaching_days.mutable_at("d5").active = false;
  const PreviewMatrixSnapshot snapshot = matrix_of("outsider");
  // Six lesson rows times four active days give 24 cells; counting lunch or the inactive day would
  // give 28 or 30.
  EXPECT_EQ(snapshot.matrix.cells.size(), 6U * 4U);
  EXPECT_FALSE(snapshot.matrix.status_for({3, 0})) << "the lunch row";
  EXPECT_FALSE(snapshot.matrix.status_for({0, 4})) << "the inactive Friday";
  EXPECT_EQ(snapshot.matrix.status_for({0, 0}), (PreviewCellStatus{"allowed", ""}));
  // For a card with a settled week, the statuses and the full previews cover the same cells as the
  // matrix.
  EXPECT_EQ(snapshot.statuses.size(), snapshot.matrix.cells.size());
  EXPECT_EQ(snapshot.previews.size(), snapshot.matrix.cells.size());
  EXPECT_EQ(snapshot.matrix.domain_revision, 3);
  EXPECT_EQ(snapshot.matrix.week_start, "2026-01-05");
}

TEST_F(PreviewMatrixTest, APendingCardIsNeutralWhereItFitsAndBlockedWhereItDoesNot) {
  // The card has no week yet, so a fitting cell can be neither allowed nor refused for clashes.
  // Its length is still checked: two lessons starting at row 6 would run past the last row.
  school.add_card("pending", {.teacher = "t2", .week_mode = "pending", .duration = 2});
  const PreviewMatrixSnapshot snapshot = matrix_of("pending");
  EXPECT_EQ(snapshot.matrix.status_for({0, 1}),
            (PreviewCellStatus{"neutral", "Elhelyezéskor előbb válaszd ki az A vagy B hetet."}));
  EXPECT_EQ(snapshot.matrix.status_for({6, 1}), (PreviewCellStatus{"blocked", "Ez a sor nem foglalható."}))
      << "a double lesson cannot start in the last lesson";
  // No placement is evaluated for such a card, hence no previews and no issue fingerprints even in
  // a neutral cell.
  EXPECT_TRUE(snapshot.previews.empty());
  EXPECT_TRUE(snapshot.matrix.cells.at({0, 1}).issue_fingerprints.isEmpty());
}

TEST_F(PreviewMatrixTest, BesideItsPartnerAUnitCardIsLinkedAndBesideAnOutsiderItIsBlocked) {
  // The partner stands in column 0 and the outsider in column 1, both in the first lesson, so one
  // snapshot shows both outcomes.
  school.place("unit-2", "d1", "l1");
  school.place("outsider", "d2", "l1");
  const PreviewMatrixSnapshot snapshot = matrix_of("unit-1");
  EXPECT_EQ(snapshot.matrix.status_for({0, 0}),
            (PreviewCellStatus{"linked",
                               "Az órakártya kötelezően kapcsolt egység része; elhelyezéskor a kapcsolt órák együtt mozognak."}));
  // Beside the outsider: its teacher clash, and the unit torn apart.
  const PreviewCell& torn = snapshot.matrix.cells.at({0, 1});
  // The key repeats the card, row, column and profile of the cell; the blocked cell takes its
  // message from this preview and carries one fingerprint for each of its two errors.
  const PlacementPreview& preview = snapshot.previews.at({"unit-1", 0, 1, "p", std::nullopt});
  EXPECT_EQ(torn.status, "blocked");
  EXPECT_EQ(torn.message, preview.message());
  EXPECT_EQ(preview.errors.size(), 2U);
  EXPECT_EQ(torn.issue_fingerprints.size(), 2);
}

TEST_F(PreviewMatrixTest, WithoutALinkedUnitAnOutsideOverlapIsASwapAndAFreeCellFollowsThePreview) {
  school.place("outsider", "d2", "l1");
  // This card has no group, so the parallel rule does not tie it to a unit. The overlap with the
  // outsider, which shares its teacher, then offers a swap instead of blocking the cell.
  school.add_card("plain", {.teacher = "t1", .class_id = "k1", .room = QString("r1")});
  const PreviewMatrixSnapshot snapshot = matrix_of("plain");
  EXPECT_EQ(snapshot.matrix.status_for({0, 1}),
            (PreviewCellStatus{"swap", "Itt másik óra van; biztonságos csere vagy visszahelyezés választható."}));
  EXPECT_EQ(snapshot.matrix.status_for({1, 1})->status, "allowed");
}

TEST_F(PreviewMatrixTest, AFreeCellOfAReadyUnitIsLinkedAndALockedMemberEndsIt) {
  const PreviewCellStatus linked{"linked",
                                 "Az órakártya kötelezően kapcsolt egység része; elhelyezéskor a kapcsolt órák együtt mozognak."};
  // Neither unit card is placed here: the linked status comes from the unit being ready to move,
  // not from a partner in the cell.
  EXPECT_EQ(matrix_of("unit-1").matrix.status_for({2, 2}), linked);
  // Locking the partner is enough, although the previewed card itself stays unlocked; the same
  // cell then falls back to the ordinary preview result.
  school.project.lesson_cards.mutable_at("unit-2").is_locked = true;
  EXPECT_EQ(matrix_of("unit-1").matrix.status_for({2, 2}), (PreviewCellStatus{"allowed", ""}));
}

TEST_F(PreviewMatrixTest, ACardTheProjectLacksIsAProgrammingFault) {
  EXPECT_THROW(matrix_of("no-such-card"), std::logic_error);
}

TEST(LinkedUnitStatusTest, OnlyErrorsThatTheJointMoveResolvesKeepTheUnitLinked) {
  OrderedMap<QString, LessonCard> cards;
  cards.insert_or_assign("a", LessonCard{.id = "a"});
  cards.insert_or_assign("b", LessonCard{.id = "b"});
  const CompoundPlanningComponent unit{.card_ids = {"a", "b"}, .rule_ids = {"par"}};
  // Makes an error that differs only in what the decision looks at: the type, the cards named and
  // the rule behind it.
  const auto error = [](const QString& type, const QStringList& cards_named, std::optional<QString> rule = std::nullopt) {
    return CheckIssue{.check_type = type, .severity = "error", .lesson_card_ids = cards_named, .rule_id = rule};
  };
  struct Case {
    const char* name;
    CheckIssue issue;
    bool linked;
  };
  // An overlap is forgiven when the cards it names are all unit members, and an empty list does
  // not count as such. A relation error is forgiven when its rule belongs to the unit: "par" is in
  // the unit's rule ids, "other" is not.
  const std::vector<Case> cases{
      {"an overlap inside the unit", error("teacher_time_overlap", {"a", "b"}), true},
      {"an overlap with an outside card", error("room_time_overlap", {"a", "x"}), false},
      {"an overlap naming no card", error("room_time_overlap", {}), false},
      {"the unit's own relation", error("parallel_groups_same_time", {"a"}, "par"), true},
      {"another rule's relation", error("parallel_groups_same_time", {"a"}, "other"), false},
      {"any other error", error("teacher_daily_max", {"a"}), false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::optional<PreviewCellStatus> status = linked_unit_preview_status(&unit, cards, {.errors = {test.issue}});
    EXPECT_EQ(status.has_value(), test.linked);
    if (status) {
      // The leading 2 is the number of cards in the unit, a and b.
      EXPECT_EQ(status->message,
                "2 összekapcsolt órakártya együtt mozog. A teljes egységet az elhelyezéskor ellenőrizzük.");
    }
  }
  // A unit with a problem of its own yields no linked status even without errors, and neither does
  // a missing unit.
  CompoundPlanningComponent broken = unit;
  broken.issues = {CompoundGraphIssue{.code = "x"}};
  EXPECT_FALSE(linked_unit_preview_status(&broken, cards, {}));
  EXPECT_FALSE(linked_unit_preview_status(nullptr, cards, {}));
}

TEST(BoundedLruCacheTest, TheLeastRecentlyUsedEntryGoesFirst) {
  // No capacity is given, so the default applies; the size of 8 after nine puts pins it down.
  BoundedLruCache<std::pair<int, QString>, int> cache;
  for (int key = 1; key <= 8; ++key) cache.put({key, "k"}, key);
  // A read refreshes the entry, so key 2 becomes the oldest and is the one that putting key 9
  // pushes out.
  EXPECT_EQ(cache.get({1, "k"}), 1) << "reading the first keeps it";
  cache.put({9, "k"}, 9);
  EXPECT_EQ(cache.size(), 8U);
  EXPECT_EQ(cache.get({1, "k"}), 1);
  EXPECT_FALSE(cache.get({2, "k"})) << "the second was the least recently used";
  // At this point key 3 is the oldest. Overwriting it must refresh it as well, so that key 10
  // pushes out key 4 instead.
  cache.put({3, "k"}, 30);
  cache.put({10, "k"}, 10);
  EXPECT_EQ(cache.get({3, "k"}), 30) << "an overwritten key is the most recent";
  EXPECT_FALSE(cache.get({4, "k"}));
  cache.clear();
  EXPECT_EQ(cache.size(), 0U);

  BoundedLruCache<int, int> fresh(8);
  for (int key = 1; key <= 9; ++key) fresh.put(key, key);
  EXPECT_FALSE(fresh.get(1)) << "nine distinct puts forget the first";
}

TEST(BoundedLruCacheTest, ACapacityBelowOneIsRefused) {
  for (const int capacity : {0, -1}) {
    // The exception is caught by hand because its text is checked too, which EXPECT_THROW alone
    // would not do.
    try {
      BoundedLruCache<int, int> refused(capacity);
      ADD_FAILURE() << "a capacity of " << capacity << " was taken";
    } catch (const std::logic_error& failure) {
      EXPECT_STREQ(failure.what(), "maximum_entries must be positive");
    }
  }
}

}  // namespace
}  // namespace zorvek
