/*
 * Checks how the page navigator moves between the pages of a stack: when a lazy page is built, in
 * what order the window follows, where a missing project leads and which help topic applies. The
 * fixture is also the NavigatorPages that the navigator calls back, so a request runs from a test
 * into navigator_, from there into build_page() or refresh_start_center(), and through frame_ to
 * the toolbar and header callbacks. These and the status messages meet in one list,
 * feedback_.events, which the tests compare to pin the order.
 */
#include "ui/shell/page_navigator.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "exporting/snapshots.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/shell_frame.h"

#include "tests/ui/shell/recording_feedback.h"

#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace zorvek::testing {
namespace {

using Index = PageNavigator::PageIndex;

// The navigator over a page stack of plain pages, with the data center, the checks, the import
// center and the planning page lazy, and the pages served by a fake. What the window does for
// it is recorded among the feedback's events as "window: …", so that the order of both shows.
class PageNavigatorTest : public ::testing::Test, public NavigatorPages {
 protected:
  void SetUp() override { make_navigator(true); }

  // Rebuilds service, pages and navigator, so a test can call it again to change whether a project
  // is open. An empty ProjectAggregate counts as an open project, std::nullopt as none. Page
  // pointers taken before the call dangle after it.
  void make_navigator(bool has_project) {
    // The navigator goes first, because it was given references to the service and the page stack
    // that the next lines replace and empty.
    navigator_.reset();
    service_ = std::make_unique<ProjectService>(
        repository_, std::make_shared<RecoveryStore>(repository_, folder_.path()),
        has_project ? std::optional(ProjectAggregate{}) : std::nullopt);
    while (pages_.count() > 0) delete pages_.widget(0);
    navigator_ = std::make_unique<PageNavigator>(feedback_, *service_, pages_, frame_);
    navigator_->serve_pages_from(*this);
    const std::set<Index> lazy{PageNavigator::ImportCenterIndex, PageNavigator::DataCenterIndex,
                               PageNavigator::ChecksIndex, PageNavigator::AutomaticPlanningIndex};
    // Ascending order puts each page at the stack position equal to its PageIndex; a later insert
    // at a lower position would shift the pages already there.
    for (int index = 0; index < PageNavigator::PAGE_COUNT; ++index) {
      if (lazy.contains(static_cast<Index>(index))) {
        navigator_->insert_placeholder(static_cast<Index>(index), QStringLiteral("Lazy%1").arg(index));
      } else {
        pages_.insertWidget(index, new QWidget(&pages_));
      }
    }
  }

  void record(const QString& text) { feedback_.events << QStringLiteral("window: ") + text; }

  // Runs when the navigator replaces a placeholder. The record shows a test how many builds ran
  // and when, and pages_ is the parent that owns the new page.
  QWidget* build_page(Index index) override {
    record(QStringLiteral("build %1").arg(index));
    // This one has to be a real ImportCenterPage, because import_center() casts the page to that
    // type without a check.
    if (index == PageNavigator::ImportCenterIndex) return new ImportCenterPage(&pages_);
    return new QWidget(&pages_);
  }
  void refresh_start_center() override { record(QStringLiteral("start center")); }
  // The data center and the checks are plain QWidgets here, so their typed getters answer nullptr
  // instead of casting a page to a type it does not have.
  DataCenterPage* data_center() override { return nullptr; }
  DataCenterPage* built_data_center() const override { return nullptr; }
  // Asks the navigator rather than keeping a pointer: the first call builds the page through
  // build_page(), later ones find the same page.
  ImportCenterPage* import_center() override {
    return static_cast<ImportCenterPage*>(navigator_->lazy_page(PageNavigator::ImportCenterIndex));
  }
  RelationshipsWorkspace* relationships_workspace() override { return nullptr; }
  ChecksPage* checks_page() override { return nullptr; }
  QString data_center_status() const override { return QString(); }
  void editor_shown() override { record(QStringLiteral("editor shown")); }
  bool open_full_view() override { return false; }
  bool planning_runs() const override { return false; }
  void forget_planning() override { record(QStringLiteral("forget planning")); }
  ExportSnapshot export_snapshot() const override { return {}; }
  OutputCenterPage* built_output_center() const override { return nullptr; }
  OutputCenterPage* output_center() override { return nullptr; }
  void focus_printing_center() override {}
  void refresh_output_page(bool) override { record(QStringLiteral("output page")); }

  QTemporaryDir folder_;
  std::shared_ptr<SQLiteProjectRepository> repository_ = std::make_shared<SQLiteProjectRepository>();
  std::unique_ptr<ProjectService> service_;
  RecordingFeedback feedback_{false};
  QWidget window_;
  ShellFrame frame_{.window = window_,
                    .update_header = {},
                    .hide_toolbar = [this] { record(QStringLiteral("hide toolbar")); },
                    .select_navigation = [this](const QString& item) { record(QStringLiteral("navigation ") + item); },
                    .show_other_page = {},
                    .hide_bars_for_embedded_wizard = {},
                    .restore_bars_after_embedded_wizard = {},
                    .sync_status_bar = {}};
  QStackedWidget pages_;
  // Declared last so that it is destroyed first, while the service, feedback, frame and stack it
  // was given still exist.
  std::unique_ptr<PageNavigator> navigator_;
};

TEST_F(PageNavigatorTest, ALazyPageIsBuiltOnceInItsPlaceholdersPlaceAndACurrentPlaceholderStaysCurrent) {
  QWidget* placeholder = navigator_->page(PageNavigator::ChecksIndex);
  ASSERT_EQ(placeholder->objectName(), QStringLiteral("Lazy%1").arg(PageNavigator::ChecksIndex));
  // Showing the placeholder directly on the stack does not build the page. It is made current so
  // that the swap has a current page to carry over.
  pages_.setCurrentWidget(placeholder);
  EXPECT_FALSE(navigator_->page_built(PageNavigator::ChecksIndex));

  QWidget* built = navigator_->lazy_page(PageNavigator::ChecksIndex);
  EXPECT_NE(built, placeholder);
  EXPECT_TRUE(navigator_->page_built(PageNavigator::ChecksIndex));
  EXPECT_EQ(navigator_->page(PageNavigator::ChecksIndex), built) << "the page takes its placeholder's index";
  EXPECT_EQ(pages_.currentWidget(), built);
  // An unchanged count shows that the placeholder was taken out and not just pushed along by the
  // new page.
  EXPECT_EQ(pages_.count(), PageNavigator::PAGE_COUNT);
  EXPECT_EQ(navigator_->lazy_page(PageNavigator::ChecksIndex), built);
  // A page that was never lazy is returned as it is, with no build.
  EXPECT_EQ(navigator_->lazy_page(PageNavigator::EditorIndex), navigator_->page(PageNavigator::EditorIndex));
  EXPECT_EQ(feedback_.events, QStringList{QStringLiteral("window: build %1").arg(PageNavigator::ChecksIndex)})
      << "only the read placeholder was built, once";
  EXPECT_FALSE(navigator_->page_built(PageNavigator::DataCenterIndex));
}

TEST_F(PageNavigatorTest, WithoutAProjectTheProjectWorkspacesLeadToTheStartCenterAndBuildNothing) {
  make_navigator(false);
  struct Case {
    const char* name;
    std::function<bool()> show;
    QStringList extra_events;
  };
  const std::vector<Case> cases{
      {"editor", [this] { return navigator_->show_editor(); }, {}},
      {"lesson cards", [this] { return navigator_->show_lesson_card_manager(); }, {}},
      {"relationships", [this] { return navigator_->show_relationships(); }, {}},
      {"checks and run", [this] { return navigator_->show_checks_and_run(); }, {}},
      {"printing",
       [this] { return navigator_->show_output_center(QStringLiteral("print")); },
       {QStringLiteral("status: A művelethez előbb nyiss meg vagy hozz létre projektet")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    feedback_.events.clear();
    // Each round starts away from the start center, so that arriving there is a real move. Setting
    // the stack directly bypasses the navigator and records nothing.
    pages_.setCurrentIndex(PageNavigator::EditorIndex);
    EXPECT_FALSE(c.show());
    EXPECT_EQ(pages_.currentIndex(), PageNavigator::StartCenterIndex);
    EXPECT_EQ(navigator_->current_context(), QStringLiteral("Kezdőlap"));
    // The whole list is compared, so a build or an "editor shown" would fail the case. Printing
    // adds its own message after the start center's status, which therefore stays the last word.
    EXPECT_EQ(feedback_.events,
              QStringList({QStringLiteral("window: start center"), QStringLiteral("window: hide toolbar"),
                           QStringLiteral("window: navigation Főmenü"),
                           QStringLiteral("status: Kezdőlap · Projektközpont")}) +
                  c.extra_events);
  }
  feedback_.events.clear();
  // Unlike the show functions above, a header item does not fall back to the start center: it
  // keeps the requested context and shows the page that asks for a project.
  navigator_->set_primary_context(QStringLiteral("Kapcsolatok"));
  EXPECT_EQ(pages_.currentIndex(), PageNavigator::ProjectRequiredIndex) << "a header item asks for a project";
  EXPECT_EQ(navigator_->current_context(), QStringLiteral("Kapcsolatok"));
  EXPECT_EQ(feedback_.events.last(),
            QStringLiteral("status: Kapcsolatok · Nincs megnyitott projekt · Hozz létre újat, vagy nyiss meg egy "
                           "meglévőt"));
  for (Index lazy : {PageNavigator::ImportCenterIndex, PageNavigator::DataCenterIndex, PageNavigator::ChecksIndex,
                     PageNavigator::AutomaticPlanningIndex}) {
    EXPECT_FALSE(navigator_->page_built(lazy));
  }
}

TEST_F(PageNavigatorTest, APageShownBuildsItselfFirstThenHidesTheToolbarAndSelectsItsHeaderItem) {
  EXPECT_TRUE(navigator_->show_import_center());
  EXPECT_EQ(feedback_.events,
            (QStringList{QStringLiteral("window: build %1").arg(PageNavigator::ImportCenterIndex),
                         QStringLiteral("window: hide toolbar"), QStringLiteral("window: navigation Adatok"),
                         QStringLiteral("status: Importközpont · KRÉTA törzsadatok és "
                                        "tantárgyfelosztás")}));
  EXPECT_EQ(pages_.currentWidget(), navigator_->page(PageNavigator::ImportCenterIndex));
  EXPECT_EQ(navigator_->current_context(), QStringLiteral("Importközpont"));
}

TEST_F(PageNavigatorTest, OnlyLeavingThePlanningPageForTheEditorEndsWhatItPlanned) {
  navigator_->show_automatic_planning(QStringLiteral("full"));
  EXPECT_EQ(pages_.currentWidget(), navigator_->page(PageNavigator::AutomaticPlanningIndex));
  // The planning page has no context of its own name; it counts as part of the timetable context.
  EXPECT_EQ(navigator_->current_context(), QStringLiteral("Órarend"));
  struct Case {
    const char* from;
    bool forgets;
  };
  // The order of the cases matters: the first round leaves the planning page and ends on the
  // editor, which is where the second round starts.
  for (const Case& c : {Case{"the planning page", true}, Case{"the editor itself", false}}) {
    SCOPED_TRACE(c.from);
    feedback_.events.clear();
    EXPECT_TRUE(navigator_->show_editor());
    EXPECT_EQ(feedback_.events.contains(QStringLiteral("window: forget planning")), c.forgets);
    EXPECT_EQ(feedback_.events.last(), QStringLiteral("window: editor shown"));
    EXPECT_EQ(pages_.currentIndex(), PageNavigator::EditorIndex);
  }
}

TEST_F(PageNavigatorTest, TheHelpFollowsTheNewProjectPagesThenThePlanningPageThenTheContext) {
  QWidget wizard;
  struct Case {
    const char* name;
    QWidget* wizard;
    Index page;
    QString topic;
  };
  navigator_->set_current_context(QStringLiteral("Adatok"));
  // The first case has a wizard, the planning page and a context all at once, so it shows that the
  // wizard wins. Each later case takes away the strongest remaining source.
  for (const Case& c :
       {Case{"a new project runs", &wizard, PageNavigator::AutomaticPlanningIndex,
             QStringLiteral("Új projekt · Adatbetöltés")},
        Case{"the planning page", nullptr, PageNavigator::AutomaticPlanningIndex, QStringLiteral("Tervezés")},
        Case{"any other page", nullptr, PageNavigator::EditorIndex, QStringLiteral("Adatok")}}) {
    SCOPED_TRACE(c.name);
    // The nullptr of the later rounds clears the wizard again, so the navigator is not left with a
    // pointer to the local widget when the test ends.
    navigator_->set_wizard_workspace(c.wizard);
    pages_.setCurrentIndex(c.page);
    EXPECT_EQ(navigator_->help_topic(), c.topic);
  }
}

}  // namespace
}  // namespace zorvek::testing
