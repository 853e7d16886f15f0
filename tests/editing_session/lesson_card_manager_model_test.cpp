/*
 * Checks a Qt table model that lists a session's lesson cards, either grouped into task rows or
 * one card per row. ManagerSchool fills a project and builds the model over its opened session on
 * the first call of model(), so a test edits the school before that call and goes through the
 * session's commands after it. Filters, view mode and sorting decide which rows exist, and data()
 * gives their content by column and role. Some refreshes wait for the next turn of the event loop,
 * which is why certain tests call processEvents() before they look.
 */
#include "editing_session/lesson_card_manager_model.h"

#include "tests/editing_session/model_tester.h"
#include "tests/editing_session/session_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The session school with a lesson structure "s" of five math cards "m1".."m5" (two of them
// placed), a lone art card "a1" taught in week A, and a group card "g1" of group "ga" whose
// source classes are "k1" and "k2".
struct ManagerSchool : SessionSchool {
  ManagerSchool() {
    school.add_class("k2");
    school.add_group("ga", "Angol A", {"k1", "k2"});
    // The required weight of 10 half units matches the five cards below at 2 half units each.
    put(school.project.lesson_structures,
        LessonStructure{.id = "s", .display_name = "Matek", .mode = "custom", .required_weekly_weight_half_units = 10});
    for (int i = 1; i <= 5; ++i) {
      const QString id = QStringLiteral("m%1").arg(i);
      school.add_card(id, {});
      // sort_order runs against the ids: m1 gets 5 and m5 gets 1. A row that listed its cards by
      // id would therefore be told apart from one that follows the occurrences.
      put(school.project.lesson_structure_occurrences,
          LessonStructureOccurrence{.id = "o" + id, .structure_id = "s", .lesson_card_id = id, .sort_order = 6 - i,
                                    .duration_units = 1, .weekly_weight_half_units = 2});
    }
    school.place("m1", "d1", "l1");
    school.place("m2", "d2", "l2");
    school.add_card("a1", {.teacher = "t2", .subject = "art", .week_mode = "A"});
    school.add_card("g1", {.teacher = "t2", .class_id = "k2", .group = QString("ga")});
  }

  LessonCardManagerModel& model() {
    // Opens the session and builds the model once; later calls return the same object, so spies
    // and references to it stay valid through the test.
    if (!manager) manager = std::make_unique<LessonCardManagerModel>(open());
    return *manager;
  }

  QString display(int row, int column) {
    return model().data(model().index(row, column)).toString();
  }

  // A member of the derived struct, so it is destroyed before the session held by the base: the
  // model does not outlive its session unless a test closes the session itself.
  std::unique_ptr<LessonCardManagerModel> manager;
};

TEST(LessonCardManagerModel, EmptyProjectGivesEmptyLookups) {
  SessionSchool empty;
  EditingSession& session = empty.open();
  LessonCardManagerModel model(session);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 8);
  EXPECT_TRUE(model.card_ids_at(0).isEmpty());
  EXPECT_FALSE(model.card_id_at(0));
  EXPECT_EQ(model.row_for_card("x"), -1);
  EXPECT_TRUE(model.visible_card_ids().isEmpty());
  // An empty model has no valid index at 0, 0, so this asks for data with an invalid index, and
  // the answer must be an invalid QVariant.
  EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
}

// A page, and the table over this model, may be kept after the project closes; a deferred
// layout pass of the table then weighs the rows. The rows read the session's project, so they
// go with the session, in one reset the table hears, and no later refresh reads it again.
TEST(LessonCardManagerModel, EmptiesItselfWhenTheSessionCloses) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  ASSERT_EQ(model.rowCount(), 3);
  // Attached after the rows were built, so the only reset it can count is the one from closing the
  // session.
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  fixture.session.reset();
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
  EXPECT_EQ(model.row_for_card("m3"), -1);
  EXPECT_TRUE(model.visible_card_ids().isEmpty());
  // Each of these calls would normally rebuild the rows. With the session gone they have to end
  // without reading its project and leave the model empty.
  model.set_query("Matek");
  model.reset_filters();
  model.set_live(false);
  model.set_live(true);
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(LessonCardManagerModel, TaskRowsShowHoursAndPlacementCounts) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  ASSERT_EQ(model.rowCount(), 3);
  // Rows are found through a card they contain, because the sorting decides their numbers.
  const int structure = model.row_for_card("m3");
  // The structure's cards in occurrence order, whatever their ids.
  EXPECT_EQ(model.card_ids_at(structure), QStringList({"m5", "m4", "m3", "m2", "m1"}));
  // The multiplier is the weekly weight, not the number of cards: the five math cards give 5, the
  // art card taught only in week A gives 0,5, and a weight of one, as for the group card, is not
  // written out.
  EXPECT_EQ(fixture.display(structure, 0), "Matematika  ×5");
  EXPECT_EQ(fixture.display(structure, 3), "2 elhelyezve · 3 vár");
  EXPECT_EQ(model.data(model.index(structure, 0), LessonCardManagerModel::GroupSizeRole).toInt(), 5);
  const int art = model.row_for_card("a1");
  EXPECT_EQ(fixture.display(art, 0), "Rajz  ×0,5");
  EXPECT_EQ(fixture.display(art, 5), "A hét");
  const int group = model.row_for_card("g1");
  EXPECT_EQ(fixture.display(group, 0), "Matematika");
  EXPECT_EQ(fixture.display(group, 1), "Angol A · K2");
  EXPECT_EQ(fixture.display(group, 3), "Elhelyezetlen");

  // The filter works on the cards before they are grouped, so the structure's row stays but
  // shrinks to its two placed cards: the weight drops to 2 and the "waiting" part of the text goes
  // away. The art and group cards are unplaced and lose their rows.
  model.set_location_filter("placed");
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.card_ids_at(0), QStringList({"m2", "m1"}));
  EXPECT_EQ(fixture.display(0, 3), "2 elhelyezve");
  EXPECT_EQ(fixture.display(0, 0), "Matematika  ×2");
}

TEST(LessonCardManagerModel, ThreeEverySlotsShowTimesThreeAndCardsViewListsEachCard) {
  ManagerSchool fixture;
  // Leaves m1 and m2 in the structure. m4 and m5 lose their occurrences and m3 has an inactive
  // one, which must count the same as having none.
  fixture.school.project.lesson_structure_occurrences.erase("om4");
  fixture.school.project.lesson_structure_occurrences.erase("om5");
  fixture.school.project.lesson_structure_occurrences.mutable_at("om3").active = false;
  LessonCardManagerModel& model = fixture.model();
  EXPECT_EQ(model.card_ids_at(model.row_for_card("m1")), QStringList({"m2", "m1"}));
  // Cards outside the structure (or with an inactive occurrence) group by their content.
  EXPECT_EQ(model.card_ids_at(model.row_for_card("m3")), QStringList({"m3", "m4", "m5"}));
  EXPECT_EQ(fixture.display(model.row_for_card("m3"), 0), "Matematika  ×3");
  model.set_view_mode("cards");
  // Five math cards, the art card and the group card, each on a row of its own.
  EXPECT_EQ(model.rowCount(), 7);
  EXPECT_EQ(fixture.display(model.row_for_card("m3"), 0), "Matematika");
  // An unknown mode falls back to "tasks" and does not keep the current "cards".
  model.set_view_mode("anything");
  EXPECT_EQ(model.view_mode(), "tasks");
}

TEST(LessonCardManagerModel, ContentKeysKeepTeacherOrderAndImportAssignmentsApart) {
  SessionSchool fixture;
  // Apart from the order of their teachers x1 and x2 are alike, and i1 and i2 differ only in the
  // assignment value set below. Four rows for four cards mean that neither pair was merged.
  fixture.school.add_card("x1", {}).set_teachers({"t1", "t2"});
  fixture.school.add_card("x2", {}).set_teachers({"t2", "t1"});
  LessonCard& i1 = fixture.school.add_card("i1", {.subject = "art"});
  LessonCard& i2 = fixture.school.add_card("i2", {.subject = "art"});
  for (auto [card, hmac] : {std::pair{&i1, QString(64, u'a')}, std::pair{&i2, QString(64, u'b')}}) {
    card->import_contract_kind = "kreta_teaching_assignment";
    card->import_contract_version = 1;
    card->import_assignment_hmac = hmac;
    card->import_unit_index = 0;
  }
  LessonCardManagerModel model(fixture.open());
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_TRUE(model.data(model.index(model.row_for_card("i1"), 0), LessonCardManagerModel::ImportedRole).toBool());
  model.set_view_mode("cards");
  // Removes the two imported cards and leaves x1 and x2.
  model.set_source_filter("manual");
  EXPECT_EQ(model.rowCount(), 2);
}

TEST(LessonCardManagerModel, FiltersAndScope) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  model.set_target_filter("class:k1");
  // The group card names k2 only, but its group draws on k1 as well.
  EXPECT_NE(model.row_for_card("g1"), -1);
  model.set_target_filter("group:ga");
  EXPECT_EQ(model.visible_card_ids(), QStringList({"g1"}));
  model.reset_filters();
  // An empty scope and no scope are opposites: an empty list lets no card through, while nullopt
  // lifts the limit.
  model.set_card_scope(QStringList{});
  EXPECT_EQ(model.rowCount(), 0);
  model.set_card_scope(std::nullopt);
  EXPECT_EQ(model.rowCount(), 3);
  // The query also searches the shown location text. m1 is placed and drops out; m3 is not placed
  // and stays.
  model.set_query("elhelyezetlen");
  EXPECT_EQ(model.row_for_card("m1"), -1);
  EXPECT_NE(model.row_for_card("m3"), -1);
  // "kézi" is the source text of cards entered by hand, which all seven are. The filters set after
  // it add to the query and do not replace it: teacher t2 leaves a1 and g1, then week A leaves a1.
  model.set_query("kézi");
  EXPECT_EQ(model.visible_card_ids().size(), 7);
  model.set_teacher_filter("t2");
  EXPECT_EQ(model.rowCount(), 2);
  model.set_week_filter("A");
  EXPECT_EQ(model.visible_card_ids(), QStringList({"a1"}));
}

TEST(LessonCardManagerModel, SameQueryRefreshesOnce) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  model.set_query("  MATEMATIKA ");
  // Once trimmed and compared without case this is the query already in force, so it must not
  // rebuild the rows; a needless reset would cost a view its selection and scroll position.
  model.set_query("matematika");
  EXPECT_EQ(resets.count(), 1);
}

TEST(LessonCardManagerModel, NotesAreSearchable) {
  ManagerSchool fixture;
  fixture.school.project.lesson_cards.mutable_at("a1").notes = "Műterem kell";
  LessonCardManagerModel& model = fixture.model();
  // The note is stored as "Műterem", so the match has to ignore case for the accented letter too.
  model.set_query("MŰTEREM");
  EXPECT_EQ(model.visible_card_ids(), QStringList({"a1"}));
}

TEST(LessonCardManagerModel, SortUsesHungarianNaturalOrderThenId) {
  SessionSchool fixture;
  // The names are picked to tell the orders apart. Plain text order would put "10.A" before "9.A",
  // and treating Á as A would put "Ábécé" before "Alma" because b comes before l.
  const std::pair<const char*, const char*> classes[] = {{"c10a", "10.A"}, {"c9a", "9.A"}, {"cz", "Zongora"},
                                                         {"ca1", "Ábécé"}, {"ca", "Alma"}};
  for (const auto& [id, name] : classes) {
    fixture.school.add_class(id);
    fixture.school.project.classes.mutable_at(id).name = name;
    fixture.school.add_card(QStringLiteral("card-") + id, {.class_id = id});
  }
  // Only the card goes and the class "Zongora" stays, so a class without cards must not produce a
  // row.
  fixture.school.project.lesson_cards.erase("card-cz");
  LessonCardManagerModel model(fixture.open());
  QStringList targets;
  for (int row = 0; row < model.rowCount(); ++row) targets << model.data(model.index(row, 1)).toString();
  EXPECT_EQ(targets, QStringList({"9.A", "10.A", "Alma", "Ábécé"}));

  QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
  // The action column has nothing to sort by, so the request is ignored without a layout change.
  model.sort(LessonCardManagerModel::ACTION_COLUMN);
  EXPECT_EQ(layouts.count(), 0);
  model.sort(1, Qt::DescendingOrder);
  EXPECT_EQ(layouts.count(), 1);
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Ábécé");
  model.sort(1, Qt::AscendingOrder);
  // Equal display values fall back to the target, the title and at last the card id.
  model.sort(0, Qt::AscendingOrder);
  // All four cards have the same title, so the class decides, and 9.A comes first.
  EXPECT_EQ(model.card_id_at(0), "card-c9a");
}

TEST(LessonCardManagerModel, PlanningToggleIsOneUndoStep) {
  ManagerSchool fixture;
  fixture.school.project.lesson_cards.mutable_at("m2").planning_enabled = false;
  LessonCardManagerModel& model = fixture.model();
  EditingSession& session = *fixture.session;
  const int row = model.row_for_card("m1");
  const QModelIndex planning = model.index(row, LessonCardManagerModel::PLANNING_COLUMN);
  // One of the row's five cards is out of planning and the others are in, so the box is partially
  // checked and the tooltip ends with the word for mixed.
  EXPECT_EQ(model.data(planning, Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
  EXPECT_TRUE(model.data(planning, Qt::ToolTipRole).toString().endsWith("Vegyes"));
  EXPECT_TRUE(model.flags(planning) & Qt::ItemIsUserCheckable);
  // The box is toggled directly; no text editor may open on the cell.
  EXPECT_FALSE(model.flags(planning) & Qt::ItemIsEditable);

  // Four refusals: a column without a check box, a role other than the check state, a number that
  // is no check state, and a text. Each returns false, and the count below shows that none of them
  // pushed an undo step.
  EXPECT_FALSE(model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(model.setData(planning, Qt::Checked, Qt::DisplayRole));
  EXPECT_FALSE(model.setData(planning, 7, Qt::CheckStateRole));
  EXPECT_FALSE(model.setData(planning, QStringLiteral("igen"), Qt::CheckStateRole));
  EXPECT_EQ(session.commands().undo_stack().count(), 0);

  ASSERT_TRUE(model.setData(planning, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(session.commands().undo_stack().count(), 1);
  // Looked up again because the change may have rebuilt or moved the rows, so the earlier row
  // number and index are not reused.
  const int after = model.row_for_card("m1");
  EXPECT_EQ(model.data(model.index(after, LessonCardManagerModel::PLANNING_COLUMN), Qt::CheckStateRole).toInt(),
            Qt::Checked);
  // Asking for the state that every card already has changes nothing and pushes nothing.
  EXPECT_TRUE(model.setData(model.index(after, LessonCardManagerModel::PLANNING_COLUMN), Qt::Checked,
                            Qt::CheckStateRole));
  EXPECT_EQ(session.commands().undo_stack().count(), 1);
  session.commands().undo_stack().undo();
  // m2 is the one card the toggle changed, so it is the one that shows whether the undo worked.
  EXPECT_FALSE(session.commands().project().lesson_cards.at("m2").planning_enabled);
}

TEST(LessonCardManagerModel, LocationFollowsPlacementChanges) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  model.set_view_mode("cards");
  EditingSession& session = *fixture.session;
  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  // Row 0 and column 2 are period l1 on day d3, which is the text expected next. In the card view
  // without a location filter the set of rows does not depend on placements, so the cell is
  // updated at once and no event turn is needed.
  session.commands().apply_move("a1", cell(0, 2), std::nullopt, "p");
  EXPECT_EQ(fixture.display(model.row_for_card("a1"), 3), "d3 · l1");
  EXPECT_GE(changes.count(), 1);
  EXPECT_EQ(model.location_text("a1"), "d3 · l1");

  // With the rows depending on placements, one refresh follows on the next turn.
  model.set_location_filter("unplaced");
  ASSERT_NE(model.row_for_card("g1"), -1);
  session.commands().apply_move("g1", cell(0, 3), std::nullopt, "p");
  // Placing g1 takes it out of the unplaced rows. That rebuild is queued, so the events must be
  // processed before the row can be seen to be gone.
  QCoreApplication::processEvents();
  EXPECT_EQ(model.row_for_card("g1"), -1);
}

TEST(LessonCardManagerModel, HiddenModelDefersRefreshes) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  model.set_view_mode("cards");
  model.set_live(false);
  const int before = model.refresh_count();
  // A placement and a view filter change while the model is not live. Neither may cause a refresh,
  // even after the event loop has run.
  fixture.session->commands().apply_move("a1", cell(0, 2), std::nullopt, "p");
  fixture.session->grid().set_view_filters(std::nullopt, QStringLiteral("t1"));
  QCoreApplication::processEvents();
  EXPECT_EQ(model.refresh_count(), before);
  model.set_live(true);
  // Both changes are caught up with in a single refresh, and the row then shows the new place.
  EXPECT_EQ(model.refresh_count(), before + 1);
  EXPECT_EQ(fixture.display(model.row_for_card("a1"), 3), "d3 · l1");
  // Already live and nothing pending, so a second call must not refresh again.
  model.set_live(true);
  EXPECT_EQ(model.refresh_count(), before + 1);
}

TEST(LessonCardManagerModel, ModelTesterStaysCleanThroughFiltersSortsAndMoves) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  // There are no expectations on values here. The steps only drive the model through resets, sorts
  // and data changes while the checker is attached to it.
  CheckedModel checked(&model);
  model.set_query("mat");
  model.sort(2, Qt::DescendingOrder);
  model.set_view_mode("cards");
  model.sort(3);
  model.set_target_filter("class:k2");
  model.reset_filters();
  fixture.session->commands().apply_move("m3", cell(0, 4), std::nullopt, "p");
  // Lets a refresh queued by the move run while the checker is still watching, and before the
  // toggle below picks its row.
  QCoreApplication::processEvents();
  model.setData(model.index(0, LessonCardManagerModel::PLANNING_COLUMN), Qt::Unchecked, Qt::CheckStateRole);
  model.sort(6);
}

TEST(LessonCardManagerModel, AccessibleTextAndHeaders) {
  ManagerSchool fixture;
  LessonCardManagerModel& model = fixture.model();
  EXPECT_EQ(model.headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(),
            "Bekapcsolva az órakártyát el kell helyezni az órarendben.");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Órakártya");
  EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
  const int row = model.row_for_card("m1");
  // Asked at column 2, yet the text covers the whole row, so the same summary is to be had from a
  // cell in the middle. It ends with the number of physical cards behind the row.
  EXPECT_EQ(model.data(model.index(row, 2), Qt::AccessibleTextRole).toString(),
            "Matematika  ×5, K1, T1, 2 elhelyezve · 3 vár, Kézi, Minden hét, Bekapcsolva, 5 fizikai órakártya");
  // The planning cell shows only its check box and no text; its state reaches the accessible text
  // above as "Bekapcsolva".
  EXPECT_EQ(model.data(model.index(row, 6)).toString(), "");
}

}  // namespace
}  // namespace zorvek::testing
