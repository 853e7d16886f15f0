/*
 * Checks how the lesson card manager is connected to the window around it, on a fixture whose
 * window_ is ready for use when a test starts. The manager is a section of the data center page,
 * reached from the card shelf of the editor or through the host. The tests follow requests in both
 * directions: the window opens the section, sets its compact mode and lets it refresh, and the
 * manager's failures come back as the window's notice and status text.
 */
#include "domain/errors.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/data_center_page.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_summary.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/page_headers.h"

#include <QLabel>

namespace zorvek::testing {
namespace {

using LessonCardHookupTest = SchoolWindowFixture;

// The workspace pages and the navigator have to hand out the same data center, or the later checks
// would look at a page the window does not show.
TEST_F(LessonCardHookupTest, TheDataCenterHoldsTheManagerAsItsLessonCardsSection) {
  MainWindow& window = *window_;
  DataCenterPage* data_center = window.workspace_pages().data_center();
  ASSERT_EQ(window.page_navigator().page(MainWindow::DataCenterIndex), data_center);
  // The card shelf's manage button is the way into the section.
  auto* editor = qobject_cast<TimetableEditorPage*>(window.page_navigator().page(MainWindow::EditorIndex));
  ASSERT_NE(editor, nullptr);
  // The signal is emitted directly, so this covers the connection from the panel to the window and
  // not the button itself.
  emit editor->panel()->manageRequested();
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::DataCenterIndex);
  EXPECT_EQ(data_center->current_section(), "lesson_cards");
  EXPECT_EQ(status(), "Adatok · Órakártyák · Enter vagy dupla kattintás: szerkesztés");
  LessonCardManagerPage* manager = data_center->lesson_cards;
  const int cards = static_cast<int>(window.session().commands().project().lesson_cards.size());
  EXPECT_EQ(manager->summary->metric_total->text(), QStringLiteral("%1 összesen").arg(cards));
  // isHidden asks whether the widget itself was hidden, whatever the state of its parents.
  EXPECT_TRUE(manager->heading->isHidden());
  EXPECT_TRUE(manager->back_button->isHidden());
  EXPECT_FALSE(manager->create_button->isHidden());
}

TEST_F(LessonCardHookupTest, TheWindowWidthDecidesTheManagersMode) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.host().show_lesson_card_manager());
  LessonCardManagerPage* manager = window.workspace_pages().data_center()->lesson_cards;
  // The limit lies between 1365, still compact, and 1366, which is not. The order crosses it in
  // both directions, so a mode that switched once and stayed would fail.
  for (const auto& [width, compact] : {std::pair{1365, true}, {1366, false}, {1200, true}, {1500, false}}) {
    window.resize(width, 800);
    // Called directly, so the result does not depend on when a resize event is delivered.
    window.apply_responsive_mode();
    EXPECT_EQ(manager->is_compact(), compact) << width;
  }
}

// The refresh count is read after the editor has taken over, so that the refreshes caused by
// opening the manager are not counted. Locking a card then changes the project while the manager
// is hidden.
TEST_F(LessonCardHookupTest, AHiddenManagerWaitsAndAFailureOfItsOwnIsShown) {
  MainWindow& window = *window_;
  window.show();
  ASSERT_TRUE(window.host().show_lesson_card_manager());
  LessonCardManagerPage* manager = window.workspace_pages().data_center()->lesson_cards;
  ASSERT_TRUE(window.host().show_editor());
  const int refreshes = manager->model->refresh_count();
  const QString card = window.session().commands().project().lesson_cards.begin()->first;
  ASSERT_TRUE(window.session().card_edits().set_lesson_card_locked(card, true));
  EXPECT_EQ(manager->model->refresh_count(), refreshes) << "no work while the editor is shown";
  ASSERT_TRUE(window.host().show_lesson_card_manager());
  EXPECT_EQ(manager->model->refresh_count(), refreshes + 1) << "one refresh on the way in";

  // The signal carries a title and the exception itself. The notice holds the exception's message
  // alone, and the status text joins the two as title, colon, message.
  emit manager->actionFailed(QStringLiteral("Az A/B párok nem kapcsolhatók össze"),
                             std::make_exception_ptr(ValidationError(QStringLiteral("Ütköző szabály."))));
  EXPECT_EQ(window.host().last_notice(), "Ütköző szabály.");
  EXPECT_EQ(status(), "Az A/B párok nem kapcsolhatók össze: Ütköző szabály.");
}

}  // namespace
}  // namespace zorvek::testing
