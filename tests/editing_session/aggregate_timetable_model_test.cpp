/*
 * Drives the aggregate timetable model through an opened editing session: its two layouts, row
 * filters, card moves, previews, hover and attention marks, labels and drag and drop. A test first
 * adds cards and placements to the fixture's school, then calls open(), which completes the
 * school, opens the session and builds the model on it. After that, changes go through the model's
 * setters, its drops or the session's commands, and the test reads the cells back. Rows are mostly
 * looked up by entity id, because their order depends on the mode and the filter.
 */
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/full_view_colors.h"
#include "editing_session/lesson_drag_data.h"
#include "tests/editing_session/model_tester.h"
#include "tests/editing_session/session_school_test.h"
#include "ui_system/tokens.h"

#include <QColor>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::cell;

TEST(FullViewColorsTest, AreTheThemesTokens) {
  EXPECT_EQ(FULL_VIEW_COLORS.success_surface, COLORS.success_surface);
  EXPECT_EQ(FULL_VIEW_COLORS.warning_surface, COLORS.warning_surface);
  EXPECT_EQ(FULL_VIEW_COLORS.info_surface, COLORS.info_surface);
  EXPECT_EQ(FULL_VIEW_COLORS.danger_surface, COLORS.danger_surface);
  EXPECT_EQ(FULL_VIEW_COLORS.hover, COLORS.hover);
  EXPECT_EQ(FULL_VIEW_COLORS.selected, COLORS.selected);
}

// Classes 9.A, 9.B and 10.A besides K1 (no grade); the group "g9" draws from 9.A and 9.B.
// Weekly columns: six lessons a day, so (day d, lesson l) is column 6 * (d - 1) + (l - 1).
class AggregateModelTest : public testing::SessionSchoolTest {
 protected:
  void SetUp() override {
    school.project.teaching_days.mutable_at("d1").name = QStringLiteral("Hétfő");
    school.project.teaching_days.mutable_at("d2").name = QStringLiteral("Kedd");
    for (const auto& [id, name] : {std::pair{"k9a", "9.A"}, {"k9b", "9.B"}, {"k10a", "10.A"}}) {
      school.add_class(id);
      school.project.classes.mutable_at(id).name = name;
      school.project.classes.mutable_at(id).code = QString(name) + ".";
    }
    school.add_group("g9", "9 vegyes", {"k9a", "k9b"});
    // The code ends in a dot so that the two short forms can be told apart: cell_short_labels
    // keeps it ("MAT.  [A]"), compact_lesson_label drops it ("MAT").
    school.project.subjects.mutable_at("math").code = "MAT.";
    school.add_card("m", {.class_id = "k9a", .room = "r1"});
    school.place("m", "d1", "l1");
  }

  // Cards and placements must be in the school before this call, since the session is opened from
  // the completed school. The checker is attached right after the model is built, so it is there
  // for what the test does next.
  AggregateTimetableModel& open(const QString& mode = "all_classes") {
    fixture.complete();
    fixture.open();
    model = std::make_unique<AggregateTimetableModel>(session(), mode);
    tester = std::make_unique<testing::CheckedModel>(model.get());
    return *model;
  }
  QModelIndex at(int row, int column) { return model->index(row, column); }
  // Gives -1 when the entity has no row in the current mode and filter.
  int row_of(const QString& entity) {
    for (int row = 0; row < model->rowCount(); ++row) {
      if (model->entity_id(row) == entity) return row;
    }
    return -1;
  }

  // The checker holds a raw pointer to the model. Members are destroyed in reverse order, so
  // declaring it second makes it go first, while the model still exists.
  std::unique_ptr<AggregateTimetableModel> model;
  std::unique_ptr<testing::CheckedModel> tester;
};

TEST_F(AggregateModelTest, WeeklyLayoutHeadersRowsAndCells) {
  open();
  // Five days of six lessons.
  EXPECT_EQ(model->columnCount(), 30);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Hé\n1."));
  EXPECT_EQ(model->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Ke\n2."));
  // Classes by grade, plain names without a grade last.
  QStringList names;
  // The grade is compared as a number: as plain text "10.A" would come before "9.A".
  for (int row = 0; row < model->rowCount(); ++row) names << model->headerData(row, Qt::Vertical).toString();
  EXPECT_EQ(names, (QStringList{"9.A", "9.B", "10.A", "K1"}));
  const int row = row_of("k9a");
  EXPECT_EQ(model->lesson_ids(at(row, 0)), QStringList{"m"});
  EXPECT_EQ(model->data(at(row, 0), Qt::DisplayRole).toString(), "Matematika");
  // cell() takes the lesson counted from one and the day counted from zero. Column 1 is the first
  // day's second lesson, hence cell(2, 0); cell(2, 1) is the same lesson a day later, column 7.
  EXPECT_EQ(model->target_cell(at(row, 1)), cell(2, 0));
  EXPECT_EQ(model->cell_entity_label(at(row, 0)), "9.A");
  EXPECT_EQ(model->data(at(row, 0), Qt::ToolTipRole).toString(), QStringLiteral("Matematika · 9.A · T1 · R1 · minden héten"));
  EXPECT_EQ(model->data(at(row, 3), Qt::ToolTipRole).toString(), QString());
  EXPECT_EQ(model->data(at(row, 3), Qt::AccessibleTextRole).toString(), QStringLiteral("Üres órarendi cella"));
  // Column 0 does not count as a day start although the first day begins there; column 6, where
  // the second day begins, does.
  EXPECT_FALSE(model->is_day_start_column(0));
  EXPECT_TRUE(model->is_day_start_column(6));
  // Both bounds are inclusive: column 8 lies in the second day, which covers columns 6 to 11.
  EXPECT_EQ(model->day_group_bounds(8), (std::pair{6, 11}));
  EXPECT_EQ(model->column_header_parts(7), (std::pair{QStringLiteral("Kedd"), QStringLiteral("2.")}));
  EXPECT_EQ(model->row_line_count(row), 1);
  // A row out of range still reports one line, and the data of an invalid index is an invalid
  // variant.
  EXPECT_EQ(model->row_line_count(99), 1);
  EXPECT_FALSE(model->data(model->index(99, 0), Qt::DisplayRole).isValid());
}

TEST_F(AggregateModelTest, GroupsWeeksAndSpansInTheWeeklyLayout) {
  // The card names class 9.A, but its group draws from 9.A and 9.B, so the same card has to appear
  // in both rows. Day 2, lesson 2 is column 6 * 1 + 1 = 7.
  school.add_card("g", {.teacher = "t2", .class_id = "k9a", .subject = "art", .group = QStringLiteral("g9")});
  school.place("g", "d2", "l2");
  school.add_card("wa", {.teacher = "t2", .class_id = "k10a", .week_mode = "A"});
  school.place("wa", "d1", "l2");
  // This card has a placement at column 2, yet its cell must stay empty because its week is still
  // pending.
  school.add_card("pending", {.teacher = "t2", .class_id = "k10a", .week_mode = "pending"});
  school.place("pending", "d1", "l3");
  // A double lesson on the day's last slot does not fit: it shows where it starts only.
  school.add_card("late", {.teacher = "t2", .class_id = "k10a", .duration = 2});
  school.place("late", "d3", "l6");
  open();
  EXPECT_EQ(model->lesson_ids(at(row_of("k9a"), 7)), QStringList{"g"});
  EXPECT_EQ(model->lesson_ids(at(row_of("k9b"), 7)), QStringList{"g"});
  const int tenth = row_of("k10a");
  EXPECT_EQ(model->cell_labels(at(tenth, 1)), QStringList{"Matematika  [A]"});
  EXPECT_TRUE(model->cell_summary(at(tenth, 1)).endsWith(QStringLiteral(" · A hét")));
  EXPECT_TRUE(model->lesson_ids(at(tenth, 2)).isEmpty());
  // Day 3, lesson 6 is column 6 * 2 + 5 = 17, the last one of that day.
  EXPECT_EQ(model->lesson_ids(at(tenth, 17)), QStringList{"late"});
  EXPECT_EQ(model->cell_short_labels(at(tenth, 1)), QStringList{"MAT.  [A]"});
}

TEST_F(AggregateModelTest, CellsOfSeveralCardsTakeTheFirstCardsColoursAndJoinTheirSummaries) {
  school.add_card("second", {.teacher = "t2", .class_id = "k9a", .subject = "art"});
  school.place("second", "d1", "l1");
  // The stack order decides which card comes first in the cell. "m" was added earlier, but its 1
  // puts it after the 0 of "second".
  school.project.placements.mutable_at("second").stack_order = 0;
  school.project.placements.mutable_at("m").stack_order = 1;
  open();
  const QModelIndex both = at(row_of("k9a"), 0);
  EXPECT_EQ(model->lesson_ids(both), (QStringList{"second", "m"}));
  // "second" has no room, so its summary leaves that part out instead of showing an empty one.
  EXPECT_EQ(model->cell_summary(both), QStringLiteral("Rajz · 9.A · T2 · minden héten | Matematika · 9.A · T1 · R1 · minden héten"));
  EXPECT_EQ(model->data(both, Qt::DisplayRole).toString(), QStringLiteral("Rajz\nMatematika"));
  EXPECT_EQ(model->row_line_count(both.row()), 2);
  ASSERT_FALSE(model->data(both, AggregateTimetableModel::AccentRole).toString().isEmpty());
}

TEST_F(AggregateModelTest, AMoveRefreshesOnlyTheCellsOfBothSpansWithoutAReset) {
  open();
  // The spies are attached after open() and before the move, so they record what the move itself
  // emits.
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(session().manual_placement().move_lesson("m", cell(2, 1)));
  EXPECT_EQ(resets.count(), 0);
  const int row = row_of("k9a");
  std::vector<QModelIndex> changed;
  // The first argument of dataChanged is the top left index. The move from column 0 to column 7
  // must give two signals, the old cell first and then the new one, and not one range across the
  // columns between them.
  for (const QList<QVariant>& change : changes) changed.push_back(change.at(0).value<QModelIndex>());
  EXPECT_EQ(changed, (std::vector<QModelIndex>{at(row, 0), at(row, 7)}));
  EXPECT_TRUE(model->lesson_ids(at(row, 0)).isEmpty());
  EXPECT_EQ(model->lesson_ids(at(row, 7)), QStringList{"m"});
  // Undo goes through the session, not the model, and the model has to follow it without a reset
  // as well.
  session().commands().undo_stack().undo();
  EXPECT_EQ(model->lesson_ids(at(row, 0)), QStringList{"m"});
  EXPECT_EQ(resets.count(), 0);
}

TEST_F(AggregateModelTest, RowFiltersPerModeAndTheirReadBack) {
  school.add_card("t2card", {.teacher = "t2", .class_id = "k9b"});
  open("all_teachers");
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->cell_labels(at(0, 0)), QStringList{"9.A"});
  // Ids without a row in this mode are dropped: "nobody" is missing when the filter is read back
  // below.
  model->set_visible_entity_ids({"t2", "nobody"});
  EXPECT_EQ(model->rowCount(), 1);
  EXPECT_FALSE(model->shows_all_entities());
  // The filter belongs to the mode. The classes are all shown while the teachers are filtered, and
  // the teachers' filter is there again on return.
  model->set_mode("all_classes");
  EXPECT_EQ(model->rowCount(), 4);
  model->set_mode("all_teachers");
  EXPECT_EQ(model->visible_entity_ids(), QSet<QString>{"t2"});
  // Naming both teachers counts as showing all.
  model->set_visible_entity_ids({"t1", "t2"});
  EXPECT_TRUE(model->shows_all_entities());
  // An empty set hides all rows; it does not mean "no filter". show_all_entities() is the way
  // back.
  model->set_visible_entity_ids({});
  EXPECT_EQ(model->rowCount(), 0);
  model->show_all_entities();
  EXPECT_EQ(model->rowCount(), 2);
  // An unknown mode falls back to the classes.
  model->set_mode("nonsense");
  EXPECT_EQ(model->mode(), "all_classes");
}

TEST_F(AggregateModelTest, TheDayClassLayoutShowsTheChosenGradesClassesPerDay) {
  school.add_card("g", {.teacher = "t2", .class_id = "k9a", .subject = "art", .group = QStringLiteral("g9")});
  school.place("g", "d2", "l2");
  open();
  EXPECT_EQ(model->day_class_grade(), QString());
  model->set_day_class_grades({"12"});
  model->set_layout_mode("day_class");
  // No class has grade 12: the first available grade is shown ("K1" reads as grade 1).
  EXPECT_EQ(model->day_class_grades(), QSet<QString>{"1"});
  EXPECT_EQ(model->available_day_class_grades(), (QStringList{"1", "9", "10"}));
  // One column per day and class: five days with K1 alone give 5, and the two classes of grade 9
  // give 10.
  EXPECT_EQ(model->columnCount(), 5);
  EXPECT_EQ(model->entity_kind(), "class");
  model->set_day_class_grade("9");
  ASSERT_EQ(model->columnCount(), 10);
  // With two classes a day, column 2 is the second day's first class. Rows are lessons here, so
  // at(1, 3) is lesson 2 of Tuesday for 9.B, which is cell(2, 1).
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Kedd\n9.A"));
  EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1. óra\n08:00–08:45"));
  // The group card is in both class columns of Tuesday, on the row of its lesson.
  EXPECT_EQ(model->lesson_ids(at(1, 2)), QStringList{"g"});
  EXPECT_EQ(model->lesson_ids(at(1, 3)), QStringList{"g"});
  EXPECT_EQ(model->target_cell(at(1, 3)), cell(2, 1));
  // Row and column -1 with a parent index mean a drop onto that very cell. The target is a 9.B
  // column, accepted because the group draws from that class too. The caller owns what mimeData()
  // returns, so it is wrapped at once.
  EXPECT_TRUE(model->canDropMimeData(std::unique_ptr<QMimeData>(model->mimeData({at(1, 2)})).get(), Qt::MoveAction,
                                     -1, -1, at(0, 3)));
  model->set_day_class_grade("10");
  EXPECT_EQ(model->columnCount(), 5);
  EXPECT_EQ(model->day_class_grade(), "10");
  // The payload is built by hand, since the card has no cell to drag from while grade 10 is shown.
  // 10.A is not in its group, so the drop is refused.
  const auto data = std::make_unique<QMimeData>();
  data->setData(MIME_TYPE, lesson_drag_payload("g"));
  EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, at(0, 0)));
}

TEST_F(AggregateModelTest, APreviewCardColoursCellsAndRefusesRowsItDoesNotBelongTo) {
  school.add_card("x", {.teacher = "t2", .class_id = "k9b"});
  open("all_teachers");
  model->set_active_lesson(QStringLiteral("m"));
  EXPECT_EQ(session().previews().preview_lesson_id(), "m");
  EXPECT_EQ(model->data(at(row_of("t1"), 0), AggregateTimetableModel::ActiveLessonIdRole).toString(), "m");
  // The previewed card belongs to "t1", so an empty cell in the row of "t2" is blocked whatever
  // the time slot.
  const QModelIndex other = at(row_of("t2"), 3);
  const auto status = model->data(other, AggregateTimetableModel::AvailabilityRole).value<PreviewCellStatus>();
  EXPECT_EQ(status.status, "blocked");
  EXPECT_EQ(model->data(other, Qt::BackgroundRole).value<QColor>().name(QColor::HexRgb).toUpper(), "#FDE9E7");
  EXPECT_EQ(model->data(other, Qt::ToolTipRole).toString(),
            QStringLiteral("⛔ Tiltott célhely: A kártya nem ehhez a sorhoz tartozik; a kapcsolat nem módosul "
                           "automatikusan."));
  // Its own row shows the matrix: a free lesson cell fits.
  const QModelIndex free = at(row_of("t1"), 1);
  EXPECT_EQ(model->data(free, AggregateTimetableModel::AvailabilityRole).value<PreviewCellStatus>().status, "allowed");
  EXPECT_EQ(model->data(free, Qt::BackgroundRole).value<QColor>().name().toUpper(), "#E2F5E7");
  // A teacher's card is not dropped on another teacher's row.
  const std::unique_ptr<QMimeData> dragged(model->mimeData({at(row_of("t2"), 0)}));
  // The pressed cell is empty; the payload names "m" because it is the active card.
  EXPECT_EQ(dragged->data(MIME_TYPE), QByteArray(R"({"lesson_id": "m"})"));
  EXPECT_FALSE(model->canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, other));
  EXPECT_FALSE(model->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, other));
  EXPECT_TRUE(model->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, free));
  // The accepted drop has really changed the project: column 1 is the first day's second lesson.
  EXPECT_EQ(session().commands().project().placements.at("m").bell_period_id, "l2");
}

TEST_F(AggregateModelTest, HoverAttentionAndLockedCells) {
  // add_card returns the stored card by reference, so the lock is set on the school's own card.
  school.add_card("locked", {.teacher = "t2", .class_id = "k9b"}).is_locked = true;
  school.place("locked", "d1", "l1");
  open();
  const int row = row_of("k9a");
  // Read before hovering, as the base to compare with: a coloured cell is lightened under the
  // pointer, while an empty one gets the plain hover colour.
  const QColor card_colour(model->data(at(row, 0), Qt::BackgroundRole).value<QColor>());
  EXPECT_TRUE(model->set_hover_index(row, 0));
  EXPECT_EQ(model->data(at(row, 0), Qt::BackgroundRole).value<QColor>(), card_colour.lighter(112));
  // A negative row is stored as -1. The result tells whether the hovered cell changed, so
  // repeating the same call gives false.
  EXPECT_TRUE(model->set_hover_index(-5, 3));
  EXPECT_EQ(model->hovered_cell(), (std::pair{-1, 3}));
  EXPECT_FALSE(model->set_hover_index(-5, 3));
  EXPECT_TRUE(model->set_hover_index(row, 3));
  EXPECT_EQ(model->data(at(row, 3), Qt::BackgroundRole).value<QColor>().name(), "#fff8d6");
  EXPECT_FALSE(model->data(at(row, 4), Qt::BackgroundRole).isValid());

  // Ids that match no lesson are dropped, so nothing is left to mark.
  model->set_attention_lessons({"nope"});
  EXPECT_TRUE(model->attention_lesson_ids().isEmpty());
  EXPECT_FALSE(model->attention_visible());
  model->set_attention_lessons({"m"});
  EXPECT_EQ(model->data(at(row, 0), AggregateTimetableModel::AttentionLessonIdsRole).toStringList(), QStringList{"m"});
  model->set_attention_visible(false);
  EXPECT_TRUE(model->data(at(row, 0), AggregateTimetableModel::AttentionLessonIdsRole).toStringList().isEmpty());

  const QModelIndex locked = at(row_of("k9b"), 0);
  // A locked card is stopped twice: its cell has no drag flag, and asking for its data anyway
  // gives an object without formats.
  EXPECT_FALSE(model->flags(locked).testFlag(Qt::ItemIsDragEnabled));
  EXPECT_TRUE(std::unique_ptr<QMimeData>(model->mimeData({locked}))->formats().isEmpty());
  // With an active unlocked card, that card is dragged whatever cell was pressed.
  model->set_active_lesson(QStringLiteral("m"));
  EXPECT_EQ(std::unique_ptr<QMimeData>(model->mimeData({locked}))->data(MIME_TYPE),
            QByteArray(R"({"lesson_id": "m"})"));
}

TEST_F(AggregateModelTest, CompactLabels) {
  school.add_card("two", {.teacher = "t2", .class_id = "k9a"}).set_classes({"k9a", "k9b"});
  open();
  // The label depends on the mode: the subject's code for classes, the joined class names without
  // dots for teachers. An unknown lesson gets a fixed letter.
  EXPECT_EQ(model->compact_lesson_label("m"), "MAT");
  EXPECT_EQ(model->compact_lesson_label("nope"), QStringLiteral("Ó"));
  model->set_mode("all_teachers");
  EXPECT_EQ(model->compact_lesson_label("two"), "9A+9B");
  EXPECT_EQ(model->cell_short_labels(at(0, 0)), model->cell_labels(at(0, 0)));
}

TEST_F(AggregateModelTest, UntrustedDropsAreRefused) {
  // What the broken payload below would name if its bytes were read with replacement.
  school.add_card(QStringLiteral("m") + QChar(QChar::ReplacementCharacter), {.class_id = "k9a", .room = "r1"});
  open();
  const QModelIndex target = at(row_of("k9a"), 1);
  // In order: an array instead of an object, a wrong key, a byte sequence that is not valid UTF-8,
  // and a lesson that does not exist. Read leniently, the third would become "m" with a
  // replacement character, which is the card added above, so it has to be refused for its bytes
  // and not for an unknown id.
  for (const QByteArray& payload : {QByteArray(R"(["m"])"), QByteArray(R"({"id": "m"})"),
                                    QByteArray("{\"lesson_id\": \"m\xc3\"}"), QByteArray(R"({"lesson_id": "nope"})")}) {
    QMimeData data;
    data.setData(MIME_TYPE, payload);
    EXPECT_FALSE(model->canDropMimeData(&data, Qt::MoveAction, -1, -1, target)) << payload.toStdString();
    EXPECT_FALSE(model->dropMimeData(&data, Qt::MoveAction, -1, -1, target)) << payload.toStdString();
  }
  // No refused drop may leave a command behind, not even one without effect.
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);
}

}  // namespace
}  // namespace zorvek
