// The data center over a demonstration school: its sections in order, the no-project page,
// switching, the import buttons, the embedded lesson-card manager and its bar buttons, and a
// picture of every section at two widths.
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/classes_page.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/groups_page.h"
#include "ui/data/rooms_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teacher_table_model.h"
#include "ui/data/teachers_page.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/page_headers.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zorvek::testing {
namespace {

struct DataCenter {
  explicit DataCenter(const QString& filename = DEMO_CATALOG.front().filename) : demo(filename) {
    if (!demo.session) return;
    page = std::make_unique<DataCenterPage>(*demo.service, demo.session->commands().master_data_service(),
                                            demo.session.get(), false);
    cards = new LessonCardManagerPage(*demo.session);
  }
  // A lesson-card page never embedded has no parent to delete it: it goes here, while its
  // session still stands.
  ~DataCenter() {
    if (cards != nullptr && cards->parent() == nullptr) delete cards.data();
  }
  DataCenter(const DataCenter&) = delete;
  DataCenter& operator=(const DataCenter&) = delete;
  void embed() { page->set_lesson_cards_page(cards); }
  // Embeds the lesson cards, shows the page and fills it with the project's data.
  bool show_with_data() {
    embed();
    page->show();
    const bool exposed = QTest::qWaitForWindowExposed(page.get());
    page->refresh(true);
    return exposed;
  }

  BuiltDemoSchool demo;
  std::unique_ptr<DataCenterPage> page;
  // Watched, as a test may delete it or hand the data center another page.
  QPointer<LessonCardManagerPage> cards;
};

// Lays the page out as the window gives it a screen: the page lays itself out for the width
// mode first, then gets the screen less the window's header and status bar.
void lay_out_for_screen(DataCenterPage& page, QSize screen) {
  page.apply_width_mode(screen.width());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  page.resize(screen.width(), screen.height() - 120);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

#define REQUIRE_DEMO(center) ASSERT_TRUE((center).page) << "the build writes demo-projects beside the program"

// The data center over the first demonstration school, in the program's look.
class DataCenterPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before the pages are built: they take their sizes from the look.
    install_application_theme();
    center.emplace();
    REQUIRE_DEMO(*center);
  }

  std::optional<DataCenter> center;
};

QList<QWidget*> stack_pages(const DataCenterPage& page) {
  QList<QWidget*> widgets;
  for (int index = 0; index < page.stack->count(); ++index) widgets << page.stack->widget(index);
  return widgets;
}

TEST_F(DataCenterPageTest, ANewDataCenterShowsTheNoProjectPage) {
  DataCenterPage& page = *center->page;
  EXPECT_EQ(page.stack->currentWidget(), page.no_project_page);
  EXPECT_TRUE(page.navigation->isHidden());
  EXPECT_EQ(page.current_section(), "");
  EXPECT_EQ(page.last_section, "teachers");
  EXPECT_EQ(page.stack->objectName(), "DataCenterContentStack");
  QSignalSpy asked_new(&page, &DataCenterPage::newProjectRequested);
  QSignalSpy asked_open(&page, &DataCenterPage::openProjectRequested);
  page.no_project_page->new_button()->click();
  page.no_project_page->open_button()->click();
  EXPECT_EQ(asked_new.count(), 1);
  EXPECT_EQ(asked_open.count(), 1);
}

TEST_F(DataCenterPageTest, TheSectionsStandInOrderWithTheLessonCardsBeforeTheSchool) {
  DataCenterPage& page = *center->page;
  EXPECT_EQ(DataCenterPage::section_order(),
            QStringList({"teachers", "classes", "groups", "subjects", "rooms", "lesson_cards", "school"}));
  EXPECT_FALSE(page.show_section("lesson_cards")) << "not there before it is embedded";
  EXPECT_EQ(stack_pages(page), (QList<QWidget*>{page.teachers_page, page.classes_page, page.groups_page,
                                                page.subjects_page, page.rooms_page, page.school_page,
                                                page.no_project_page}));
  center->embed();
  EXPECT_EQ(stack_pages(page), (QList<QWidget*>{page.teachers_page, page.classes_page, page.groups_page,
                                                page.subjects_page, page.rooms_page, center->cards, page.school_page,
                                                page.no_project_page}));
  EXPECT_EQ(page.section_keys(),
            QStringList({"teachers", "classes", "groups", "subjects", "rooms", "school", "lesson_cards"}));
  EXPECT_TRUE(center->cards->heading->isHidden());
  EXPECT_TRUE(center->cards->back_button->isHidden());

  // The same page again changes nothing; another one takes its place.
  page.set_lesson_cards_page(center->cards);
  EXPECT_EQ(stack_pages(page).count(center->cards), 1);
  auto* other = new LessonCardManagerPage(*center->demo.session);
  page.set_lesson_cards_page(other);
  EXPECT_EQ(stack_pages(page), (QList<QWidget*>{page.teachers_page, page.classes_page, page.groups_page,
                                                page.subjects_page, page.rooms_page, other, page.school_page,
                                                page.no_project_page}));
  EXPECT_EQ(page.page("lesson_cards"), other);
  EXPECT_EQ(page.navigation->action_widgets, (QList<QWidget*>{page.ttf_import_button, other->create_button}));
  delete center->cards;
}

TEST_F(DataCenterPageTest, SwitchingRefreshesTheSectionAndSaysSo) {
  DataCenterPage& page = *center->page;
  center->embed();
  QStringList shown;
  QObject::connect(&page, &DataCenterPage::sectionChanged, [&](const QString& key) { shown << key; });
  page.refresh(true);
  EXPECT_EQ(shown, QStringList({"teachers"}));
  EXPECT_FALSE(page.navigation->isHidden());
  EXPECT_TRUE(page.navigation->buttons.value("teachers")->isChecked());
  EXPECT_EQ(page.current_section(), "teachers");

  EXPECT_FALSE(page.show_section("nothing"));
  EXPECT_EQ(shown.size(), 1) << "an unknown key emits nothing";
  EXPECT_EQ(page.current_section(), "teachers");
  EXPECT_EQ(page.last_section, "teachers");

  // A section shows what the project holds now, without any notice between the pages.
  const int teachers = page.teachers_page->model->rowCount();
  center->demo.session->commands().master_data_service().add_teacher(TeacherValues{.name = "Frissen Felvett"});
  EXPECT_EQ(page.teachers_page->model->rowCount(), teachers);
  EXPECT_TRUE(page.show_section("teachers"));
  EXPECT_EQ(page.teachers_page->model->rowCount(), teachers + 1);
  EXPECT_EQ(shown, QStringList({"teachers", "teachers"})) << "the current section again is announced again";

  EXPECT_TRUE(page.show_section("lesson_cards"));
  EXPECT_EQ(page.current_section(), "lesson_cards");
  page.refresh(false);
  EXPECT_EQ(page.current_section(), "");
  EXPECT_TRUE(page.navigation->isHidden());
  page.refresh(true);
  EXPECT_EQ(page.current_section(), "lesson_cards") << "the section last used opens again";

  const QString class_id = center->demo.service->project().classes.begin()->first;
  EXPECT_TRUE(page.show_class(class_id));
  EXPECT_EQ(page.current_section(), "classes");
  EXPECT_EQ(page.classes_page->selected_id(), class_id);
  // The classes and groups lists lead to each other through the data center.
  emit page.classes_page->manageGroupsRequested(class_id);
  EXPECT_EQ(page.current_section(), "groups");
  EXPECT_EQ(page.groups_page->class_filter->currentData().toString(), class_id);
  emit page.groups_page->openClassRequested(class_id);
  EXPECT_EQ(page.current_section(), "classes");
}

TEST_F(DataCenterPageTest, ImportStandsJustLeftOfEachListsNewButton) {
  DataCenterPage& page = *center->page;
  center->embed();
  page.resize(1600, 900);
  page.apply_width_mode(1600);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.refresh(true);
  QList<QString> contracts;
  QObject::connect(&page, &DataCenterPage::masterImportRequested,
                   [&](const MasterDataSourceContract& contract) { contracts << contract.display_name_hu; });
  const struct {
    const char* key;
    MasterPageBase* list;
    QWidget* new_button;
    const char* name;
  } lists[] = {{"teachers", page.teachers_page, page.teachers_page->new_button, "Tanárok"},
               {"classes", page.classes_page, page.classes_page->new_button, "Osztályok"},
               {"groups", page.groups_page, page.groups_page->new_button, "Csoportok"},
               {"subjects", page.subjects_page, page.subjects_page->new_button, "Tantárgyak"},
               {"rooms", page.rooms_page, page.rooms_page->new_button, "Termek"}};
  for (const auto& list : lists) {
    ASSERT_TRUE(page.show_section(list.key));
    SecondaryButton* import = page.import_buttons.value(list.key);
    ASSERT_NE(import, nullptr) << list.key;
    EXPECT_EQ(import->text(), "Import");
    EXPECT_EQ(import->accessibleName(), QStringLiteral("Import: %1").arg(QString::fromUtf8(list.name)));
    QHBoxLayout* row = list.list->filters->body_layout;
    EXPECT_EQ(row->indexOf(import) + 1, row->indexOf(list.new_button)) << list.key;
    EXPECT_LT(import->geometry().right(), list.new_button->geometry().left()) << list.key;
    import->click();
    EXPECT_EQ(contracts.back(), QString::fromUtf8(list.name));
  }
  EXPECT_EQ(contracts.size(), 5);
  EXPECT_FALSE(page.import_buttons.contains("school"));
  EXPECT_FALSE(page.import_buttons.contains("lesson_cards"));
}

TEST_F(DataCenterPageTest, TheUploadAndCreateButtonsShowOnlyWithTheLessonCards) {
  DataCenterPage& page = *center->page;
  center->embed();
  page.resize(1600, 900);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.refresh(true);
  ASSERT_NE(page.ttf_import_button, nullptr);
  EXPECT_EQ(page.ttf_import_button->text(), "TTF feltöltése");
  EXPECT_EQ(page.ttf_import_button->accessibleName(), "KRÉTA tantárgyfelosztás feltöltése vagy cseréje");
  EXPECT_EQ(center->cards->create_button->parentWidget(), page.navigation) << "the create button moves into the bar";
  const auto shown = [&] { return page.ttf_import_button->isVisible() && center->cards->create_button->isVisible(); };
  const auto hidden = [&] { return page.ttf_import_button->isHidden() && center->cards->create_button->isHidden(); };
  EXPECT_TRUE(hidden());
  ASSERT_TRUE(page.show_section("lesson_cards"));
  EXPECT_TRUE(shown());
  ASSERT_TRUE(page.show_section("classes"));
  EXPECT_TRUE(hidden());
  // The manager makes its create button visible whenever it adapts to a width.
  for (int width : {1300, 1600}) {
    page.apply_width_mode(width);
    EXPECT_TRUE(hidden()) << width;
  }
  QSignalSpy uploads(&page, &DataCenterPage::ttfImportRequested);
  ASSERT_TRUE(page.show_section("lesson_cards"));
  page.ttf_import_button->click();
  EXPECT_EQ(uploads.count(), 1);
}

TEST_F(DataCenterPageTest, EverySectionPicturedAtTwoWidths) {
  DataCenterPage& page = *center->page;
  ASSERT_TRUE(center->show_with_data());
  for (int width : {1600, 1300}) {
    // The width mode first: it may change what the page needs, and the picture must be of
    // the width it is named after.
    page.apply_width_mode(width);
    page.resize(width, 900);
    for (const QString& key : page.section_keys()) {
      ASSERT_TRUE(page.show_section(key));
      save_screenshot(page, QStringLiteral("data_center_%1_%2").arg(key).arg(width));
      EXPECT_EQ(page.width(), width) << key.toStdString();
    }
  }
  page.refresh(false);
  page.resize(1300, 900);
  save_screenshot(page, "data_center_no_project");
}

// Every section as the window shows it on a laptop and on a full HD screen: nothing is cut,
// also inside the scrolling pages, the tables and the tab rows.
TEST_F(DataCenterPageTest, EverySectionIsWholeOnBothScreens) {
  DataCenterPage& page = *center->page;
  ASSERT_TRUE(center->show_with_data());
  const QStringList keys = page.section_keys();
  EXPECT_EQ(keys.size(), 7);
  for (const QString& key : keys) {
    ASSERT_TRUE(page.show_section(key));
    check_page_at_screen_sizes(page, QStringLiteral("data_center_screen_%1").arg(key), [&page, &key](QSize screen) {
      lay_out_for_screen(page, screen);
      EXPECT_EQ(page.width(), screen.width()) << key.toStdString() << ": the data center needs more than the screen";
    });
  }
}

// Every shown column of every list is at least as wide as its header on every
// demonstration school at 1366 px: a column that cannot fit makes the table scroll instead.
TEST(DataCenterPage, NoListCutsAHeaderAt1366OnAnyDemonstrationSchool) {
  install_application_theme();
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    DataCenter center(descriptor.filename);
    REQUIRE_DEMO(center);
    DataCenterPage& page = *center.page;
    ASSERT_TRUE(center.show_with_data());
    for (const QString& key : page.section_keys()) {
      ASSERT_TRUE(page.show_section(key));
      lay_out_for_screen(page, QSize(1366, 768));
      QCoreApplication::processEvents();
      for (const QTableView* table : page.findChildren<QTableView*>()) {
        if (!table->isVisible()) continue;
        const QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
          if (table->isColumnHidden(column)) continue;
          EXPECT_GE(table->columnWidth(column), header->sectionSizeHint(column))
              << descriptor.filename.toStdString() << ", " << key.toStdString() << ": column \""
              << table->model()->headerData(column, Qt::Horizontal).toString().toStdString() << "\" is cut";
        }
      }
    }
  }
}

}  // namespace
}  // namespace zorvek::testing
