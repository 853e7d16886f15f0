#include "ui/shell/page_navigator.h"

#include "ui/import/import_center_page.h"

#include "tests/ui/shell/recording_feedback.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace zorvek::testing {
namespace {

using Index = PageNavigator::PageIndex;

// The navigator over a page stack of plain pages, with the data center, the checks, the import
// center and the planning page lazy. What the window does for it is recorded among the
// feedback's events as "window: …", so that the order of both shows.
class PageNavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    navigator_ = std::make_unique<PageNavigator>(
        feedback_,
        PageNavigatorWindow{
            .pages = &pages_,
            .has_project = [this] { return has_project_; },
            .build_page = [this](Index index) -> QWidget* {
              record(QStringLiteral("build %1").arg(index));
              if (index == PageNavigator::ImportCenterIndex) return new ImportCenterPage(&pages_);
              return new QWidget(&pages_);
            },
            .hide_toolbar = [this] { record(QStringLiteral("hide toolbar")); },
            .select_navigation = [this](const QString& item) { record(QStringLiteral("navigation ") + item); },
            .wizard_workspace = [this] { return wizard_workspace_; },
            .refresh_start_center = [this] { record(QStringLiteral("start center")); },
            .data_center = [] { return nullptr; },
            .import_center =
                [this] {
                  return static_cast<ImportCenterPage*>(navigator_->lazy_page(PageNavigator::ImportCenterIndex));
                },
            .relationships_workspace = [] { return nullptr; },
            .checks_page = [] { return nullptr; },
            .data_center_status = [] { return QString(); },
            .editor_shown = [this] { record(QStringLiteral("editor shown")); },
            .forget_automatic_planning = [this] { record(QStringLiteral("forget planning")); },
            .open_full_view = [] { return false; },
            .refresh_output_page = [this](bool) { record(QStringLiteral("output page")); }});
    const std::set<Index> lazy{PageNavigator::ImportCenterIndex, PageNavigator::DataCenterIndex,
                               PageNavigator::ChecksIndex, PageNavigator::AutomaticPlanningIndex};
    for (int index = 0; index < PageNavigator::PAGE_COUNT; ++index) {
      if (lazy.contains(static_cast<Index>(index))) {
        navigator_->insert_placeholder(static_cast<Index>(index), QStringLiteral("Lazy%1").arg(index));
      } else {
        pages_.insertWidget(index, new QWidget(&pages_));
      }
    }
  }

  void record(const QString& text) { feedback_.events << QStringLiteral("window: ") + text; }

  RecordingFeedback feedback_{false};
  QStackedWidget pages_;
  bool has_project_ = true;
  QWidget* wizard_workspace_ = nullptr;
  std::unique_ptr<PageNavigator> navigator_;
};

TEST_F(PageNavigatorTest, ALazyPageIsBuiltOnceInItsPlaceholdersPlaceAndACurrentPlaceholderStaysCurrent) {
  QWidget* placeholder = navigator_->page(PageNavigator::ChecksIndex);
  ASSERT_EQ(placeholder->objectName(), QStringLiteral("Lazy%1").arg(PageNavigator::ChecksIndex));
  pages_.setCurrentWidget(placeholder);
  EXPECT_FALSE(navigator_->page_built(PageNavigator::ChecksIndex));

  QWidget* built = navigator_->lazy_page(PageNavigator::ChecksIndex);
  EXPECT_NE(built, placeholder);
  EXPECT_TRUE(navigator_->page_built(PageNavigator::ChecksIndex));
  EXPECT_EQ(navigator_->page(PageNavigator::ChecksIndex), built) << "the page takes its placeholder's index";
  EXPECT_EQ(pages_.currentWidget(), built);
  EXPECT_EQ(pages_.count(), PageNavigator::PAGE_COUNT);
  EXPECT_EQ(navigator_->lazy_page(PageNavigator::ChecksIndex), built);
  EXPECT_EQ(navigator_->lazy_page(PageNavigator::EditorIndex), navigator_->page(PageNavigator::EditorIndex));
  EXPECT_EQ(feedback_.events, QStringList{QStringLiteral("window: build %1").arg(PageNavigator::ChecksIndex)})
      << "only the read placeholder was built, once";
  EXPECT_FALSE(navigator_->page_built(PageNavigator::DataCenterIndex));
}

TEST_F(PageNavigatorTest, WithoutAProjectTheProjectWorkspacesLeadToTheStartCenterAndBuildNothing) {
  has_project_ = false;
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
    pages_.setCurrentIndex(PageNavigator::EditorIndex);
    EXPECT_FALSE(c.show());
    EXPECT_EQ(pages_.currentIndex(), PageNavigator::StartCenterIndex);
    EXPECT_EQ(navigator_->current_context(), QStringLiteral("Kezdőlap"));
    EXPECT_EQ(feedback_.events,
              QStringList({QStringLiteral("window: start center"), QStringLiteral("window: hide toolbar"),
                           QStringLiteral("window: navigation Főmenü"),
                           QStringLiteral("status: Kezdőlap · Projektközpont")}) +
                  c.extra_events);
  }
  feedback_.events.clear();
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
  EXPECT_EQ(navigator_->current_context(), QStringLiteral("Órarend"));
  struct Case {
    const char* from;
    bool forgets;
  };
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
  for (const Case& c :
       {Case{"a new project runs", &wizard, PageNavigator::AutomaticPlanningIndex,
             QStringLiteral("Új projekt · Adatbetöltés")},
        Case{"the planning page", nullptr, PageNavigator::AutomaticPlanningIndex, QStringLiteral("Tervezés")},
        Case{"any other page", nullptr, PageNavigator::EditorIndex, QStringLiteral("Adatok")}}) {
    SCOPED_TRACE(c.name);
    wizard_workspace_ = c.wizard;
    pages_.setCurrentIndex(c.page);
    EXPECT_EQ(navigator_->help_topic(), c.topic);
  }
}

}  // namespace
}  // namespace zorvek::testing
