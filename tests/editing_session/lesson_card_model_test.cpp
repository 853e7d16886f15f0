/*
 * Exercises the shelf model that lists lesson cards still waiting for a place in the timetable.
 * Tests first fill the school project with cards, then call open(), which builds the session, the
 * model on top of it and a Qt model checker. From there they change filters, stacking or
 * placements and read the result back through roles and counters. Placements and undo go through
 * the session, so these tests also show that the model follows session changes by itself.
 */
#include "editing_session/lesson_card_model.h"
#include "editing_session/lesson_drag_data.h"
#include "tests/editing_session/model_tester.h"
#include "tests/editing_session/session_fixture.h"

#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace zorvek {
namespace {

using testing::cell;
using testing::SessionSchool;

TEST(LessonCardTextsTest, DurationLabelsAndStackSummaries) {
  struct Case {
    int duration;
    std::optional<int> weight;
    const char* label;
  };
  // Weights are counted in half units, so weight 1 is half an hour and weight 4 is two hours.
  // Without a weight the duration decides: duration 1 and no weight also gives "1 óra".
  const std::vector<Case> cases{{1, 1, "0,5 óra"},       {1, 2, "1 óra"},          {1, std::nullopt, "1 óra"},
                                {2, 4, "Dupla · 2 óra"}, {3, 6, "Tripla · 3 óra"}, {5, 10, "5 periódusos · 5 óra"}};
  for (const Case& item : cases) {
    EXPECT_EQ(LessonCardModel::duration_label(item.duration, item.weight), QString::fromUtf8(item.label));
  }
  EXPECT_EQ(LessonCardModel::stack_summary(3, 2), QStringLiteral("3 elhelyezetlen alkalom · mindegyik 2 periódus hosszú"));
  EXPECT_EQ(LessonCardModel::stack_summary(1, 1), QStringLiteral("1 elhelyezetlen alkalom · 1 periódus hosszú"));
}

// Members are destroyed in reverse order of declaration: the tester goes first, then the model it
// watches, then the fixture whose session the model uses. Reordering the fields would leave one of
// them pointing at a destroyed object.
class LessonCardModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::put(school.project.subjects, NamedEntity{.id = "hist", .name = "Történelem", .code = "TOR"});
    school.add_group("g1", "Csoport 1");
  }

  // Must run before at(), row_ids() or session() are used, because the model pointer is null until
  // then. Cards are added to the project before this call, so the model sees them from its first
  // load.
  LessonCardModel& open() {
    fixture.open();
    model = std::make_unique<LessonCardModel>(session());
    tester = std::make_unique<testing::CheckedModel>(model.get());
    return *model;
  }
  EditingSession& session() { return *fixture.session; }
  QVariant at(int row, int role) { return model->data(model->index(row), role); }
  QStringList row_ids(int row) { return at(row, LessonCardModel::StackLessonIdsRole).toStringList(); }

  SessionSchool fixture;
  testing::CheckProject& school = fixture.school;
  std::unique_ptr<LessonCardModel> model;
  std::unique_ptr<testing::CheckedModel> tester;
};

TEST_F(LessonCardModelTest, StackingJoinsInterchangeableCardsOnly) {
  for (const char* id : {"d1", "d2", "d3"}) school.add_card(id, {.duration = 2});
  // Separate units of one imported assignment stack together.
  school.project.lesson_cards.mutable_at("d2").import_unit_index = 4;
  school.add_card("single", {.duration = 1});
  // Same duration as the d cards but a weight of 2 half units, one hour, where they carry two. The
  // difference in weight alone keeps this card out of their stack.
  school.add_card("heavier", {.duration = 2}).weekly_weight_half_units = 2;
  open();
  EXPECT_EQ(model->rowCount(), 5);
  model->set_stacked(true);
  // Five cards become three rows: the stack of d1, d2 and d3, then "single", then "heavier".
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(row_ids(0), (QStringList{"d1", "d2", "d3"}));
  EXPECT_EQ(at(0, LessonCardModel::StackCountRole).toInt(), 3);
  EXPECT_EQ(at(0, Qt::AccessibleDescriptionRole).toString(),
            QStringLiteral("3 elhelyezetlen alkalom · mindegyik 2 periódus hosszú. Egy elhelyezés egy kártyát használ fel."));
  EXPECT_EQ(at(0, LessonCardModel::DurationLabelRole).toString(), QStringLiteral("Dupla · 2 óra"));
  // Counts cards and not rows, so stacking leaves it unchanged: 3 + 1 + 1 = 5.
  EXPECT_EQ(model->visible_card_count(), 5);
  EXPECT_EQ(row_ids(2), QStringList{"heavier"});
  EXPECT_EQ(at(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("1 elhelyezetlen alkalom · 1 periódus hosszú."));
}

TEST_F(LessonCardModelTest, TextsOfARow) {
  school.add_card("c", {.room = "r1"}).planning_enabled = false;
  school.project.lesson_cards.mutable_at("c").is_locked = true;
  open();
  // The card is excluded from planning and would stay hidden with the switch off, leaving no row
  // to read the texts from.
  model->set_show_planning_excluded(true);
  ASSERT_EQ(model->rowCount(), 1);
  EXPECT_EQ(at(0, Qt::DisplayRole).toString(), QStringLiteral("Matematika, K1, R1, T1"));
  EXPECT_EQ(at(0, Qt::ToolTipRole).toString(),
            QStringLiteral("1 elhelyezetlen alkalom · 1 periódus hosszú\nMatematika\nK1 · T1\n"
                           "R1 · Minden hét · 1 óra/hét · Zárolt · Órarendi elhelyezésből kizárva"));
  EXPECT_EQ(at(0, Qt::AccessibleTextRole).toString(),
            QStringLiteral("Matematika, K1, R1, T1; 1 óra; 1 elhelyezetlen alkalom · 1 periódus hosszú; Minden hét; "
                           "heti súly 1 óra; zárolt; órarendi elhelyezésből kizárva"));
  EXPECT_EQ(at(0, LessonCardModel::LessonRole).value<LessonDisplay>().id, "c");
  EXPECT_FALSE(at(0, Qt::DecorationRole).isValid());
  // A row of locked cards gives no drag.
  EXPECT_FALSE(model->flags(model->index(0)).testFlag(Qt::ItemIsDragEnabled));
  // mimeData() returns a new object that the caller owns, so the unique_ptr frees it. Even when
  // called directly, past the missing drag flag, it offers no format for a locked card.
  EXPECT_TRUE(std::unique_ptr<QMimeData>(model->mimeData({model->index(0)}))->formats().isEmpty());
}

TEST_F(LessonCardModelTest, SearchIgnoresAccentsAndCaseAndFindsPendingCards) {
  school.add_card("h", {.subject = "hist"});
  school.add_card("m", {});
  school.add_card("p", {.week_mode = "pending"});
  open();
  // Typed without accents, yet it finds "Történelem". The next query does the same with capitals
  // and only part of the word.
  model->set_query("tortenelem");
  EXPECT_EQ(model->visible_card_count(), 1);
  EXPECT_EQ(row_ids(0), QStringList{"h"});
  model->set_query(QStringLiteral("TÖRTÉN"));
  EXPECT_EQ(model->visible_card_count(), 1);
  // The word stands in no subject, class or teacher name of these cards; it matches "p" through
  // its pending week mode.
  model->set_query(QStringLiteral("függő"));
  EXPECT_EQ(row_ids(0), QStringList{"p"});
  EXPECT_EQ(model->visible_card_count(), 1);
  // The counts ignore the search text.
  const QMap<QString, int> counts = model->category_counts();
  // The query "függő" is still active and shows one card, but all three are counted: one pending
  // and two direct.
  EXPECT_EQ(counts.value("all"), 3);
  EXPECT_EQ(counts.value("pending"), 1);
  EXPECT_EQ(counts.value("direct"), 2);
  model->set_query({});
  EXPECT_EQ(model->visible_card_count(), 3);
}

TEST_F(LessonCardModelTest, CategoriesAndThePlanningSwitch) {
  school.add_card("direct", {});
  school.add_card("grouped", {.group = QStringLiteral("g1")});
  school.add_card("excluded", {}).planning_enabled = false;
  open();
  // The excluded card is left out of the visible cards and reported by its own counter instead, 2
  // + 1 for the three cards.
  EXPECT_EQ(model->visible_card_count(), 2);
  EXPECT_EQ(model->planning_excluded_count(), 1);
  model->set_category("group");
  EXPECT_EQ(row_ids(0), QStringList{"grouped"});
  // An unknown category is a caller's error and throws. The check below shows that the category
  // chosen before stays in force.
  EXPECT_THROW(model->set_category("tanár"), std::logic_error);
  EXPECT_EQ(model->category(), "group");
  model->set_category("all");
  model->set_show_planning_excluded(true);
  EXPECT_EQ(model->visible_card_count(), 3);
  // With the switch on, the category counts include the excluded card too, so they follow this
  // switch although they disregard the search text.
  EXPECT_EQ(model->category_counts().value("all"), 3);
}

TEST_F(LessonCardModelTest, RelationFilters) {
  school.add_card("grouped", {.class_id = "k1", .group = QStringLiteral("g1")});
  school.project.lesson_cards.mutable_at("grouped").set_classes({"k1"});
  school.add_class("k9");
  school.add_group("g9", "Vegyes", {"k9", "k1"});
  school.add_card("mixed", {.teacher = "t2", .class_id = "k9", .group = QStringLiteral("g9")});
  school.add_card("plain", {.teacher = "t2", .class_id = "k9"});
  open();
  model->set_relation_filter("class", QStringLiteral("k1"));
  // The mixed group draws from k1 although the card names only k9.
  EXPECT_EQ(model->visible_card_count(), 2);
  // Attached after the first filter is set, so the counts below cover just the later changes.
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelAboutToBeReset);
  // Sets the teacher and lifts the class filter in one step, with a single reset. Entry 0 of
  // relation_filters() is the class and entry 1 the teacher. The cards of t2 are "mixed" and
  // "plain".
  model->set_exclusive_relation_filter("teacher", "t2");
  EXPECT_EQ(model->relation_filters()[0].second, std::nullopt);
  EXPECT_EQ(model->active_relation_filter_count(), 1);
  EXPECT_EQ(model->visible_card_count(), 2);
  // Asking for the filter that is already set changes nothing, so the views are spared a second
  // reset.
  model->set_exclusive_relation_filter("teacher", "t2");
  EXPECT_EQ(resets.count(), 1);
  EXPECT_THROW(model->set_relation_filter("tanterem", QStringLiteral("r1")), std::logic_error);
  EXPECT_THROW(model->set_exclusive_relation_filter("tanterem", "r1"), std::logic_error);
  // A null string lifts the filter just as std::nullopt would, and causes the second reset.
  // Clearing the filters afterwards finds none active and adds no third one.
  model->set_relation_filter("teacher", QString());
  EXPECT_EQ(model->active_relation_filter_count(), 0);
  model->clear_relation_filters();
  EXPECT_EQ(resets.count(), 2);
}

TEST_F(LessonCardModelTest, AFilterOutsideTheViewedProfileIsDroppedAtTheNextRefresh) {
  fixture.add_second_profile();
  school.add_card("c", {});
  open();
  // "t1" teaches nothing in the evening profile.
  model->set_relation_filter("teacher", QStringLiteral("t1"));
  ASSERT_EQ(model->relation_filters()[1].second, QStringLiteral("t1"));
  // Switching the viewed profile is enough to refresh the model. A teacher filter kept from the
  // old profile would have nothing to match in the new one.
  ASSERT_TRUE(session().grid().set_view_profile("q"));
  EXPECT_EQ(model->relation_filters()[1].second, std::nullopt);
}

TEST_F(LessonCardModelTest, PlacementsPatchStacksWithoutAReset) {
  for (const char* id : {"a", "b", "c"}) school.add_card(id, {});
  school.add_card("art", {.subject = "art"});
  open();
  model->set_stacked(true);
  ASSERT_EQ(model->rowCount(), 2);
  // The spies are attached after stacking is switched on, so they record just the changes made by
  // placements and undo.
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

  // The stack loses one of its three cards but its row remains, so no row removal may be
  // announced. "art" below is alone in its row, and placing it removes the row.
  ASSERT_TRUE(session().manual_placement().move_lesson("a", cell(0, 0)));
  EXPECT_EQ(row_ids(0), (QStringList{"b", "c"}));
  EXPECT_EQ(removed.count(), 0);
  ASSERT_TRUE(session().manual_placement().move_lesson("art", cell(0, 1)));
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(model->rowCount(), 1);
  // Coming back, "a" joins the end of its stack and "art" gets a row of its own.
  session().commands().undo_stack().undo();
  // Undo runs backwards: the first call brought back "art" as a new row, this one returns "a" to
  // the existing stack. That is why a single insertion is counted for two returning cards.
  session().commands().undo_stack().undo();
  EXPECT_EQ(row_ids(0), (QStringList{"b", "c", "a"}));
  EXPECT_EQ(row_ids(1), QStringList{"art"});
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(model->visible_card_count(), 4);
}

TEST_F(LessonCardModelTest, RecommendedNextCard) {
  school.add_class("k2");
  // The cards differ from "source" step by step: this one shares the subject, the next the class,
  // the third everything, and "far" nothing at all. Their order on the shelf runs against that
  // ranking, so a plain first match would fail.
  school.add_card("same-subject", {.teacher = "t2", .class_id = "k2"});
  school.add_card("same-target", {.teacher = "t2", .subject = "art"});
  school.add_card("same-assignment", {});
  school.add_card("source", {});
  school.add_card("far", {.teacher = "t2", .class_id = "k2", .subject = "art"});
  open();
  // Without a source card there is nothing to compare, and the first card on the shelf is
  // returned.
  EXPECT_EQ(model->recommended_next_lesson(std::nullopt), "same-subject");
  EXPECT_EQ(model->recommended_next_lesson(QStringLiteral("source")), "same-assignment");
  ASSERT_TRUE(session().manual_placement().move_lesson("same-assignment", cell(0, 0)));
  // With the best match placed, the shared class k1 wins over the shared subject. "source" is
  // itself still on the shelf but is not recommended as its own successor.
  EXPECT_EQ(model->recommended_next_lesson(QStringLiteral("source")), "same-target");
  // For "far" the class k2 outranks the subject.
  EXPECT_EQ(model->recommended_next_lesson(QStringLiteral("far")), "same-subject");
  ASSERT_TRUE(session().manual_placement().move_lesson("same-target", cell(2, 0)));
  EXPECT_EQ(model->recommended_next_lesson(QStringLiteral("source")), "same-subject");
  // Recommendations come from the cards that pass the filters, so an empty list gives no card even
  // though several are still unplaced.
  model->set_query("nothing matches this");
  EXPECT_EQ(model->recommended_next_lesson(QStringLiteral("source")), std::nullopt);
}

TEST_F(LessonCardModelTest, DropsBackOnTheShelfGoThroughTheSession) {
  school.add_card("c", {});
  school.place("c", "d1", "l1");
  school.add_card("u", {});
  open();
  QMimeData foreign;
  // The payload text is right but it travels as plain text, not under the model's own MIME type,
  // so the drop is refused.
  foreign.setText(R"({"lesson_id": "c"})");
  EXPECT_FALSE(model->dropMimeData(&foreign, Qt::MoveAction, 0, 0, {}));
  QMimeData array;
  // Here the MIME type is right, but the JSON is an array where an object with a lesson_id is
  // expected. The placement must survive both refusals.
  array.setData(MIME_TYPE, R"(["c"])");
  EXPECT_FALSE(model->dropMimeData(&array, Qt::MoveAction, 0, 0, {}));
  EXPECT_TRUE(session().commands().project().placements.contains("c"));

  // "c" is placed, so "u" is the one card on the shelf and row 0 belongs to it.
  const std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(0)}));
  EXPECT_EQ(dragged->data(MIME_TYPE), QByteArray(R"({"lesson_id": "u"})"));
  QMimeData back;
  back.setData(MIME_TYPE, lesson_drag_payload("c"));
  // Qt passes -1, -1 when the drop lands on no particular row, and the model accepts that. The
  // drop removes the placement in the project, and the card then shows up on the shelf.
  EXPECT_TRUE(model->dropMimeData(&back, Qt::MoveAction, -1, -1, {}));
  EXPECT_FALSE(session().commands().project().placements.contains("c"));
  EXPECT_EQ(model->row_for_lesson("c"), 0);
  // A card already on the shelf stays there.
  EXPECT_FALSE(model->dropMimeData(&back, Qt::MoveAction, -1, -1, {}));
}

}  // namespace
}  // namespace zorvek
