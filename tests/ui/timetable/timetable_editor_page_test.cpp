/*
 * Opens an editor page over a small school and checks that its parts are joined: the shelf's
 * choice to the session's preview card, the zoom control to the grid, and the shelf's width and
 * fold to the settings. Cards and stored values go in first; open() then opens the session, builds
 * the page on it and runs the event loop once. The page is the last member, so it is destroyed
 * before the settings and the session it was built on.
 */
#include "ui/timetable/timetable_editor_page.h"

#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/timetable/memory_settings.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/card_panel_container.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/timetable_zoom_control.h"

#include <QFrame>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using testing::MemorySettings;
using testing::SessionSchool;

class EditorPage : public ::testing::Test {
 protected:
  EditorPage() { fixture.colour_math_and_art(); }

  TimetableEditorPage& open() {
    fixture.open();
    page = std::make_unique<TimetableEditorPage>(*fixture.session, settings);
    page->resize(1400, 800);
    page->show();
    QCoreApplication::processEvents();
    return *page;
  }
  EditingSession& session() { return *fixture.session; }

  SessionSchool fixture;
  MemorySettings settings;
  std::unique_ptr<TimetableEditorPage> page;
};

TEST_F(EditorPage, ChoosingAShelfCardMakesItThePreviewCard) {
  fixture.school.add_card("a", {});
  open();
  ASSERT_TRUE(page->panel()->select_lesson(QString("a")));
  EXPECT_EQ(session().previews().preview_lesson_id(), QString("a"));
  page->panel()->clear_placement_selection();
  EXPECT_EQ(session().previews().preview_lesson_id(), std::nullopt);
}

TEST_F(EditorPage, TheBannerStartsHiddenAboveTheSingleEntityView) {
  open();
  EXPECT_FALSE(page->issue_banner()->isVisible());
  EXPECT_EQ(page->issue_banner()->objectName(), "EditorIssueBanner");
  EXPECT_FALSE(page->shows_full_view());
}

TEST_F(EditorPage, ZoomControlZoomsTheGrid) {
  open();
  page->zoom_control()->set_zoom(130);
  EXPECT_EQ(page->view()->zoom_percent(), 130);
}

TEST_F(EditorPage, ShelfWidthAndFoldAreRememberedInTheSettings) {
  settings.values.insert("cardPanel/lastOpenWidth", 500);
  open();
  // A stored width is not taken as it is: 500 is read back as 390 once the page is open.
  EXPECT_EQ(page->container()->last_open_width(), 390);
  page->container()->collapse();
  EXPECT_EQ(page->splitter()->sizes().value(1), CardPanelContainer::COLLAPSED_WIDTH);
  EXPECT_TRUE(settings.values.value("cardPanel/collapsed").toBool());
  page->container()->open();
  EXPECT_FALSE(settings.values.value("cardPanel/collapsed").toBool());
  EXPECT_EQ(settings.values.value("cardPanel/lastOpenWidth").toInt(), page->container()->last_open_width());
}

TEST_F(EditorPage, StoredFoldIsAppliedOnTheFirstTurnOfTheEventLoop) {
  // Kept as text, the form in which an INI-backed QSettings returns a bool, so the fold must be
  // recognised from a string too.
  settings.values.insert("cardPanel/collapsed", QString("true"));
  open();
  EXPECT_TRUE(page->container()->is_collapsed());
}

}  // namespace
}  // namespace zorvek
