// A whole editing round through the main window on the second demonstration school (two
// schedule profiles, A/B weeks): placing by drag, by click and by the suggestion key, a swap, a
// return to the shelf, and undoing all of it back to the very project that was opened.
#include "application/project/demo_catalog.h"
#include "application/timetable/timetable_view_state.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/timetable_model.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/ui/shell/editor/editor_window_fixture.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

namespace zorvek {
namespace {

using testing::built_demo_folder;
using testing::drop_at;

class DemoSchoolEditing : public testing::EditorWindowTest {
 protected:
  // The first empty cell where the card goes without any question.
  std::optional<GridCell> free_cell(const QString& lesson_id) {
    TimetableModel& model = *window->editor_page()->grid_model();
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex index = model.index(row, column);
        if (index.data(TimetableModel::BreakRole).toBool()) continue;
        if (!index.data(TimetableModel::LessonsRole).toList().isEmpty()) continue;
        const GridCell cell{.row = row, .column = column};
        const PlacementPreview preview = session().previews().validated_placement_preview_for_target(lesson_id, cell);
        if (preview.errors.empty() && approval_warnings(preview).empty()) return cell;
      }
    }
    return std::nullopt;
  }

  // The unplaced cards of the view that place without choosing a week.
  QStringList placeable_cards() {
    QStringList ids;
    for (const QString& id : session().grid().visible_unplaced()) {
      const LessonCard& card = session().commands().project().lesson_cards.at(id);
      if (card.week_mode != QLatin1String("pending") && !card.is_locked && card.planning_enabled) ids.append(id);
    }
    return ids;
  }
};

TEST_F(DemoSchoolEditing, PlaceByDragClickAndSuggestionSwapReturnAndUndoAllGiveBackTheProject) {
  const QString folder = built_demo_folder();
  ASSERT_FALSE(folder.isEmpty()) << "the build writes demo-projects beside the program";
  const DemoDescriptor& demo = DEMO_CATALOG.at(1);
  const ProjectAggregate project = SQLiteProjectRepository().load(QDir(folder).absoluteFilePath(demo.filename));
  ASSERT_EQ(project.schedule_profiles.size(), 2u);
  open_window_on(project);
  const QString start = semantic_project_fingerprint(session().commands().project());

  // The grid of the first class that has at least three cards to place.
  bool found = false;
  for (const auto& [class_id, school_class] : session().commands().project().classes) {
    const QString profile = class_profile_id(session().commands().project(), class_id);
    if (profile.isEmpty() || !window->host().change_view_profile(profile)) continue;
    session().grid().set_view_filters(class_id, QString(), QString(), QString(), QString());
    if (placeable_cards().size() >= 3) {
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found);
  TimetableEditorPage& page = *window->editor_page();
  TimetableView& view = *page.view();
  QCoreApplication::processEvents();

  // By drag: a card dropped on a free cell.
  const QString dragged = placeable_cards().at(0);
  const std::optional<GridCell> drop_cell = free_cell(dragged);
  ASSERT_TRUE(drop_cell);
  drop_at(view, dragged, view.visualRect(page.grid_model()->index(drop_cell->row, drop_cell->column)).center());
  EXPECT_EQ(session().grid().location_of(dragged), GridTarget(*drop_cell));

  // By click: the shelf's card, then a free cell.
  const QString clicked = placeable_cards().at(0);
  const std::optional<GridCell> click_cell = free_cell(clicked);
  ASSERT_TRUE(click_cell);
  ASSERT_TRUE(page.panel()->select_lesson(clicked));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                    view.visualRect(page.grid_model()->index(click_cell->row, click_cell->column)).center());
  EXPECT_EQ(session().grid().location_of(clicked), GridTarget(*click_cell));

  // By the suggestion key and Enter; a rule's advice on the target is accepted.
  const QString suggested = placeable_cards().at(0);
  ASSERT_TRUE(page.panel()->select_lesson(suggested));
  QTest::keyClick(&view, Qt::Key_J);
  const std::optional<GridCell> target = page.grid_model()->suggested_target();
  ASSERT_TRUE(target);
  decisions.answers = {"Elhelyezés megtartása"};
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(session().grid().location_of(suggested), GridTarget(*target));
  decisions.answers.clear();

  // A swap with a marked partner of one of the cards just placed.
  QString source;
  QString partner;
  for (const QString& id : {dragged, clicked, suggested}) {
    if (window->timetable_editor().panel_placement().show_individual_swap_candidates(id)) {
      source = id;
      partner = *page.grid_model()->swap_candidate_lesson_ids().begin();
      break;
    }
  }
  ASSERT_FALSE(source.isEmpty()) << "no swap partner in the view";
  const GridTarget source_cell = session().grid().location_of(source);
  const GridTarget partner_cell = session().grid().location_of(partner);
  decisions.answers = {"Órák cseréje"};
  EXPECT_TRUE(window->timetable_editor().panel_placement().confirm_individual_lesson_swap(source, partner));
  EXPECT_EQ(session().grid().location_of(source), partner_cell);
  EXPECT_EQ(session().grid().location_of(partner), source_cell);

  // A return to the shelf by a drop on it.
  {
    QMimeData mime;
    mime.setData(MIME_TYPE, lesson_drag_payload(clicked));
    EXPECT_TRUE(page.panel()->model().dropMimeData(&mime, Qt::MoveAction, -1, -1, {}));
  }
  EXPECT_EQ(session().grid().location_of(clicked), std::nullopt);
  EXPECT_GE(page.panel()->model().row_for_lesson(clicked), 0);

  EXPECT_EQ(session().commands().undo_stack().count(), 5);
  while (session().commands().undo_stack().canUndo()) session().commands().undo_stack().undo();
  EXPECT_EQ(semantic_project_fingerprint(session().commands().project()), start);
}

}  // namespace
}  // namespace zorvek
