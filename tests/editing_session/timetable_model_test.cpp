/*
 * Tests the payload that carries a lesson card through drag and drop, then the table model that
 * reads it and shows a session's timetable. The fixture prepares a small school, each model test
 * adds its own changes, and open() then builds the session, the model and a checker around that
 * model. From there the tests read cells through data() and flags(), drop payloads, or start
 * previews, and compare what the model, the undo stack and the signals report. School data has to
 * be complete before open(), since the tests change it only through the session afterwards.
 */
#include "editing_session/lesson_drag_data.h"
#include "editing_session/timetable_model.h"
#include "tests/editing_session/model_tester.h"
#include "tests/editing_session/session_school_test.h"

#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// Wraps the bytes unchanged under the card format, so a test can also present bytes that
// lesson_drag_payload() would not write.
std::unique_ptr<QMimeData> drag_data(const QByteArray& payload) {
  auto data = std::make_unique<QMimeData>();
  data->setData(MIME_TYPE, payload);
  return data;
}

TEST(LessonDragDataTest, WritesExactlyOneMemberWithABlankAfterTheColonAndAsciiEscapes) {
  EXPECT_EQ(lesson_drag_payload("c-1"), QByteArray(R"({"lesson_id": "c-1"})"));
  EXPECT_EQ(lesson_drag_payload(QStringLiteral("ó\"\\\n")), QByteArray(R"({"lesson_id": "\u00f3\"\\\n"})"));
  // A character outside the basic plane is written as its two UTF-16 escapes.
  EXPECT_EQ(lesson_drag_payload(QString::fromUcs4(U"\U0001F600")), QByteArray(R"({"lesson_id": "\ud83d\ude00"})"));
  // Reading back must undo the escapes: the accented letters leave as ASCII and have to return as
  // the same id.
  const auto data = drag_data(lesson_drag_payload(QStringLiteral("történelem-ő")));
  EXPECT_EQ(lesson_id_from_drag_data(data.get()), QStringLiteral("történelem-ő"));
}

TEST(LessonDragDataTest, ForeignPayloadsNameNoCard) {
  const std::vector<QByteArray> payloads{
      QByteArray(R"(["c"])"),                       // a JSON array
      QByteArray(R"({"id": "c"})"),                 // an object without the member
      QByteArray(R"({"lesson_id": 7})"),            // the member is not a text
      QByteArray("{\"lesson_id\": \"\xff\xfe\"}"),  // not UTF-8
      QByteArray("lesson c"),                       // not JSON
      QByteArray(),
  };
  for (const QByteArray& payload : payloads) {
    const auto data = drag_data(payload);
    EXPECT_EQ(lesson_id_from_drag_data(data.get()), std::nullopt) << payload.toStdString();
  }
  // The JSON here is well formed and names a card, but setText() stores it as plain text. Only the
  // format decides, so dragged text that happens to look like a payload names no card.
  QMimeData text;
  text.setText(R"({"lesson_id": "c"})");
  EXPECT_EQ(lesson_id_from_drag_data(&text), std::nullopt);
  EXPECT_EQ(lesson_id_from_drag_data(nullptr), std::nullopt);
}

class TimetableModelTest : public testing::SessionSchoolTest {
 protected:
  // Two cards are placed in every test: "other" at row 3, column 1 and "locked" at row 3, column
  // 2. Card "c" stays unplaced, so a test can drop it, plan it or place it itself.
  void SetUp() override {
    school.add_card("c", {});
    school.add_card("other", {.teacher = "t2"});
    school.place("other", "d2", "l3");
    school.add_card("locked", {.teacher = "t2", .subject = "art"}).is_locked = true;
    school.place("locked", "d3", "l3");
  }

  // Call this after the last direct change to the school. The checker is attached before the test
  // touches the model, so it is present for every later change.
  TimetableModel& open() {
    fixture.open();
    model = std::make_unique<TimetableModel>(session());
    tester = std::make_unique<testing::CheckedModel>(model.get());
    return *model;
  }
  QModelIndex at(int row, int column) { return model->index(row, column); }

  // The checker is given a bare pointer to the model. Members are destroyed in reverse order, so
  // declaring the model first keeps it alive until the checker is gone.
  std::unique_ptr<TimetableModel> model;
  std::unique_ptr<testing::CheckedModel> tester;
};

TEST_F(TimetableModelTest, ShowsTheViewedProfilesRowsAndDays) {
  open();
  EXPECT_EQ(model->rowCount(), 7);
  EXPECT_EQ(model->columnCount(), 5);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "d1");
  EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("l1\n08:00–08:45"));
  // Seven rows are numbered 0 to 6, so 7 is the first section past the end and has no header.
  EXPECT_FALSE(model->headerData(7, Qt::Vertical).isValid());
  EXPECT_TRUE(model->data(at(1, 0), TimetableModel::BreakRole).toBool());
  EXPECT_EQ(model->data(at(1, 0), TimetableModel::SlotTypeRole).toString(), "break");
  EXPECT_FALSE(model->data(at(0, 0), Qt::DisplayRole).isValid());
  // Row 3 is "l3"; the placed card sits on Tuesday.
  const auto lessons = model->data(at(3, 1), TimetableModel::LessonsRole).value<LessonDisplayList>();
  ASSERT_EQ(lessons.size(), 1);
  EXPECT_EQ(lessons.front().id, "other");
  EXPECT_EQ(model->data(at(3, 1), Qt::ToolTipRole).toString(), QStringLiteral("1 órakártya ebben a cellában. Matematika · K1"));
  EXPECT_EQ(model->data(at(3, 1), Qt::AccessibleTextRole).toString(),
            QStringLiteral("Matematika, K1, —, T2, Minden hét, heti súly 1 óra"));
  EXPECT_EQ(model->data(at(0, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Üres órarendi cella"));
  EXPECT_FALSE(model->data(at(0, 0), Qt::ToolTipRole).isValid());
}

TEST_F(TimetableModelTest, ABreakRowShowsItsLabelInCapitals) {
  school.project.bell_periods.mutable_at("br").label = "Szünet";
  open();
  // Only the displayed text is in capitals, accented letters included; the accessible text keeps
  // the label as it was entered and adds the times of the break.
  EXPECT_EQ(model->data(at(1, 2), Qt::DisplayRole).toString(), "SZÜNET");
  EXPECT_EQ(model->data(at(1, 2), Qt::AccessibleTextRole).toString(), QStringLiteral("Szünet, 08:45 és 08:55 között"));
  // The comparison is exact: a break cell can be selected, but has neither the drag nor the drop
  // flag.
  EXPECT_EQ(model->flags(at(1, 2)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

TEST_F(TimetableModelTest, DragDataNamesTheCellsCardUnlessItIsLocked) {
  open();
  // The caller owns the object that mimeData() returns, hence the unique_ptr.
  const std::unique_ptr<QMimeData> placed(model->mimeData({at(3, 1)}));
  EXPECT_EQ(placed->data(MIME_TYPE), QByteArray(R"({"lesson_id": "other"})"));
  // A locked card yields an object without formats, not a null pointer, so callers can ask it for
  // its formats without a check.
  const std::unique_ptr<QMimeData> locked(model->mimeData({at(3, 2)}));
  EXPECT_TRUE(locked->formats().isEmpty());
  EXPECT_FALSE(model->flags(at(3, 2)).testFlag(Qt::ItemIsDragEnabled));
  EXPECT_TRUE(model->flags(at(3, 1)).testFlag(Qt::ItemIsDragEnabled));
  EXPECT_EQ(model->flags(QModelIndex()), Qt::ItemIsDropEnabled);
}

TEST_F(TimetableModelTest, ACellWithALockedRepresentativeIsDraggableButGivesNoData) {
  school.place("c", "d3", "l3");
  // The lower stack order represents the cell: "locked" with 0 comes before "c" with 1. The drag
  // flag looks further than the representative, because the unlocked "c" is enough to set it,
  // while mimeData() follows the representative and stays empty.
  school.project.placements.mutable_at("locked").stack_order = 0;
  school.project.placements.mutable_at("c").stack_order = 1;
  open();
  EXPECT_TRUE(model->flags(at(3, 2)).testFlag(Qt::ItemIsDragEnabled));
  EXPECT_EQ(model->lesson_id_for_index(at(3, 2)), "locked");
  EXPECT_TRUE(std::unique_ptr<QMimeData>(model->mimeData({at(3, 2)}))->formats().isEmpty());
  // The active card stands for its cell.
  ASSERT_TRUE(model->set_active_lesson(QStringLiteral("c")));
  EXPECT_EQ(std::unique_ptr<QMimeData>(model->mimeData({at(3, 2)}))->data(MIME_TYPE),
            QByteArray(R"({"lesson_id": "c"})"));
}

TEST_F(TimetableModelTest, UntrustedDropsAreRefusedWithoutCallingTheSession) {
  // What the broken payload below would name if its bytes were read with replacement.
  school.add_card(QStringLiteral("c") + QChar(QChar::ReplacementCharacter), {});
  open();
  struct Case {
    const char* what;
    QByteArray payload;
    QModelIndex parent;
  };
  // Each case fails for one reason. The parent is an ordinary lesson cell wherever the payload is
  // at fault, and the payload names the movable card "c" wherever the target is at fault.
  const std::vector<Case> cases{
      {"array", R"(["c"])", at(0, 0)},
      {"object without the member", R"({"card": "c"})", at(0, 0)},
      {"invalid UTF-8", "{\"lesson_id\": \"c\xc3\"}", at(0, 0)},
      {"unknown card", R"({"lesson_id": "nope"})", at(0, 0)},
      {"locked card", R"({"lesson_id": "locked"})", at(0, 0)},
      {"break row", R"({"lesson_id": "c"})", at(1, 0)},
      {"outside every cell", R"({"lesson_id": "c"})", QModelIndex()},
  };
  // A placement refused by the session could announce itself here, so a count of zero shows that
  // the model turned the drop away before that point.
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  for (const Case& item : cases) {
    const auto data = drag_data(item.payload);
    // Qt passes -1 for row and column when something is dropped onto an item, and the parent is
    // then the target. Both methods are asked, because dropMimeData() must refuse even when called
    // without the first check.
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, item.parent)) << item.what;
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, item.parent)) << item.what;
  }
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  EXPECT_EQ(blocked.count(), 0);
  EXPECT_FALSE(session().commands().project().placements.contains("c"));
}

TEST_F(TimetableModelTest, ADropMovesThroughTheSessionAndPatchesCellsWithoutAReset) {
  open();
  // Both spies are created after open(), so they count only what the drop and the later steps
  // cause.
  QSignalSpy reset(model.get(), &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  const auto data = drag_data(lesson_drag_payload("c"));
  // The row and column arguments are ignored in favour of the parent cell.
  ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, 5, 4, at(2, 0)));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(model->lesson_id_for_index(at(2, 0)), "c");
  EXPECT_EQ(reset.count(), 0);
  // A fatal check, since front() needs at least one recorded signal. Argument 0 of dataChanged is
  // the top left index, here the cell that received the card.
  ASSERT_GE(changed.count(), 1);
  EXPECT_EQ(changed.front().at(0).value<QModelIndex>(), at(2, 0));

  // The undo bypasses the model's own methods, so the emptied cell shows that the model follows
  // changes made in the session, again without a reset.
  session().commands().undo_stack().undo();
  EXPECT_EQ(model->lesson_id_for_index(at(2, 0)), std::nullopt);
  EXPECT_EQ(reset.count(), 0);
  // A view change resets the model and drops the suggested target.
  ASSERT_TRUE(model->set_suggested_target(GridCell{.row = 0, .column = 0}));
  ASSERT_TRUE(session().grid().set_view_week_scope("A"));
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(model->suggested_target(), std::nullopt);
}

TEST_F(TimetableModelTest, ASwapTargetSaysThatAnotherLessonIsThere) {
  // The card stands at row 0, column 0, the cell whose status is read below.
  school.place("c", "d1", "l1");
  school.add_card("dragged", {});  // the same teacher as "c"
  // One lesson a day for "t1": on Monday the dragged card breaks the rule as well as
  // meeting "c", which makes the occupied cell a swap target.
  school.add_rule("max", "teacher_daily_max", RuleTargets{.teachers = {"t1"}}, "mandatory",
                  QJsonObject{{"max_lessons_per_day", 1}});
  open();
  // Availability is worked out for the previewed card, so the preview has to be set before any
  // status or tooltip is read.
  ASSERT_TRUE(session().previews().set_preview_lesson(QStringLiteral("dragged")));
  const auto status = model->data(at(0, 0), TimetableModel::CachedAvailabilityRole).value<PreviewCellStatus>();
  ASSERT_EQ(status.status, "swap");
  const QString tooltip = model->data(at(0, 0), Qt::ToolTipRole).toString();
  // Only the opening is compared, as further text may follow it. The next check makes sure that an
  // occupied cell does not carry the message of a free one.
  EXPECT_TRUE(tooltip.startsWith(QStringLiteral("Másik óra van ebben a cellában. "))) << tooltip.toStdString();
  EXPECT_NE(tooltip, QStringLiteral("Az órakártya ide elhelyezhető."));
  EXPECT_TRUE(model->data(at(0, 0), Qt::AccessibleTextRole).toString().contains(QStringLiteral("; swap: ")));
  // A free cell on another day fits.
  EXPECT_EQ(model->data(at(2, 1), Qt::ToolTipRole).toString(), QStringLiteral("Az órakártya ide elhelyezhető."));
  EXPECT_TRUE(model->data(at(2, 1), Qt::AccessibleTextRole).toString().endsWith(QStringLiteral("; elhelyezhető ide")));
}

TEST_F(TimetableModelTest, MarksAreKeptOnlyForKnownCardsAndCellsAndPreviewChangesClearThem) {
  school.place("c", "d1", "l1");
  open();
  // Row 9 lies outside the seven rows. The call still returns true although no target is kept, so
  // the return value does not tell whether the mark was stored; suggested_target() does.
  EXPECT_TRUE(model->set_suggested_target(GridCell{.row = 9, .column = 0}));
  EXPECT_EQ(model->suggested_target(), std::nullopt);
  EXPECT_TRUE(model->set_suggested_target(GridCell{.row = 2, .column = 1}));
  EXPECT_TRUE(model->data(at(2, 1), TimetableModel::SuggestedTargetRole).toBool());
  // An unknown card behaves the same way: the call succeeds and no card becomes active.
  EXPECT_TRUE(model->set_active_lesson(QStringLiteral("nope")));
  EXPECT_EQ(model->active_lesson_id(), std::nullopt);
  model->set_swap_candidates({"c", "nope"});
  EXPECT_EQ(model->swap_candidate_lesson_ids(), QSet<QString>{"c"});
  EXPECT_EQ(model->data(at(0, 0), TimetableModel::SwapCandidateLessonIdsRole).toStringList(), QStringList{"c"});
  EXPECT_TRUE(model->data(at(0, 0), Qt::ToolTipRole)
                  .toString()
                  .startsWith(QStringLiteral("Ütközésmentes cserepartner. Kattints a kártyára a csere előnézetéhez. ")));
  model->set_issue_highlights({"c"});
  EXPECT_EQ(model->data(at(0, 0), TimetableModel::HighlightedLessonIdsRole).toStringList(), QStringList{"c"});

  // Starting a preview clears the suggested target and the swap candidates, while the issue
  // highlights stay.
  ASSERT_TRUE(session().previews().set_preview_lesson(QStringLiteral("other")));
  EXPECT_EQ(model->suggested_target(), std::nullopt);
  EXPECT_TRUE(model->swap_candidate_lesson_ids().isEmpty());
  EXPECT_EQ(model->highlighted_lesson_ids(), QSet<QString>{"c"});
}

TEST_F(TimetableModelTest, TheBatchOverlayNamesThePlannedCardsOfEachCell) {
  open();
  // "gone" is not a card of the school, so cell (2, 0) lists one card although the plan sends two
  // there. "other" is already placed at (3, 1) and is planned for (4, 1).
  const std::vector<BatchPlacementItem> plan{{.lesson_id = "c", .target = {2, 0}},
                                             {.lesson_id = "gone", .target = {2, 0}},
                                             {.lesson_id = "other", .target = {4, 1}}};
  model->set_batch_preview(plan, QStringLiteral("other"));
  const auto overlay = model->data(at(2, 0), TimetableModel::BatchPreviewLessonsRole).value<LessonDisplayList>();
  ASSERT_EQ(overlay.size(), 1);
  EXPECT_EQ(overlay.front().id, "c");
  EXPECT_EQ(model->data(at(2, 0), Qt::ToolTipRole).toString(), QStringLiteral("Automatikus terv. Matematika · K1"));
  EXPECT_EQ(model->data(at(4, 1), Qt::ToolTipRole).toString(),
            QStringLiteral("A tervben kijelölt célcella. Matematika · K1"));
  EXPECT_EQ(model->data(at(4, 1), TimetableModel::BatchPreviewSelectedLessonIdRole).toString(), "other");
  // The plan is only an overlay: the cell still reads as empty, and the planned card is appended
  // to that text.
  EXPECT_EQ(model->data(at(4, 1), Qt::AccessibleTextRole).toString(),
            QStringLiteral("Üres órarendi cella; automatikus terv: Matematika, K1; a tervben kijelölt célcella"));
  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  // Clearing is repeatable. The two calls together emit one dataChanged, although the plan had
  // marked two cells.
  model->clear_batch_preview();
  model->clear_batch_preview();
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace zorvek
