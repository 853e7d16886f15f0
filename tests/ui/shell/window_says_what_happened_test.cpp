// What the window says matches what happened: no check is called in order before one has
// run, a button leads to the page its text names, and a total counts each task once.
#include "application/checks/check_service.h"
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/ui/shell/scripted_wizard_run.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui/shell/wizard_driver.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/groups_page.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_teacher_list.h"
#include "ui/output/output_center_page.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/shell/import_dialogs.h"
#include "ui/shell/import_flows.h"
#include "ui/rules/checks_page.h"
#include "ui/shell/workspace_pages.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "ui_system/components/table_footer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace zorvek::testing {
namespace {

using WindowSaysWhatHappenedTest = WindowFixture;

// The school as a planner gets it before checking it for the first time.
ProjectAggregate never_checked_school() {
  ProjectAggregate project = rich_project();
  // Assigning an empty value resets the whole check state, including last_run_at, whatever
  // rich_project() put there. The state then goes through the project file, so the test also
  // relies on "never run" surviving a save and an open.
  project.check_state = {};
  return project;
}

TEST_F(WindowSaysWhatHappenedTest, BeforeAnyCheckHasRunNeitherPageCallsTheTimetableInOrder) {
  MainWindow& window = make_window();
  ASSERT_TRUE(
      window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"), never_checked_school())));
  window.show();
  // Guards the premise: if opening the project had run a check, or the file had brought a run time
  // along, the expectations below would prove nothing.
  ASSERT_FALSE(window.session().commands().check_service().check_state().last_run_at);

  QTest::mouseClick(window.header()->button(QStringLiteral("Ellenőrzések")), Qt::LeftButton);
  ChecksPage* checks = window.workspace_pages().checks_page();
  ASSERT_EQ(window.pages()->currentWidget(), checks);
  EXPECT_EQ(checks->footer->count_label()->text(), QStringLiteral("Még nem futott ellenőrzés"));

  QTest::mouseClick(window.header()->button(QStringLiteral("Export")), Qt::LeftButton);
  OutputCenterPage* output = window.workspace_pages().output_center();
  ASSERT_EQ(window.pages()->currentWidget(), output);
  // The dash stands for "not known yet". A 0 here would claim that a check had looked and found no
  // errors.
  EXPECT_EQ(output->tiles.value(QStringLiteral("errors"))->value(), QStringLiteral("—"));
  EXPECT_NE(output->state_title->text(), QStringLiteral("Minden kötelező ellenőrzés rendben"));
  // isHidden() asks whether the button itself was hidden, without regard to its parents.
  ASSERT_FALSE(output->problems_button->isHidden());

  QTest::mouseClick(window.header()->button(QStringLiteral("Ellenőrzések")), Qt::LeftButton);
  // The pointer taken on the first visit is still good here, since a workspace page is built once
  // and then kept.
  QTest::mouseClick(checks->run_button, Qt::LeftButton);
  ASSERT_TRUE(window.session().commands().check_service().check_state().last_run_at);
  // Either opening will do, as both introduce a count; what matters is that the text saying no
  // check has run is gone.
  EXPECT_TRUE(checks->footer->count_label()->text().startsWith(QStringLiteral("Összesen: ")) ||
              checks->footer->count_label()->text().startsWith(QStringLiteral("Találat: ")))
      << checks->footer->count_label()->text().toStdString();
  QTest::mouseClick(window.header()->button(QStringLiteral("Export")), Qt::LeftButton);
  // This is the same page object that showed the dash, so its tiles have to be refreshed after the
  // run and not just filled when the page is built.
  EXPECT_NE(output->tiles.value(QStringLiteral("errors"))->value(), QStringLiteral("—"));
}

TEST_F(WindowSaysWhatHappenedTest, TheGroupLinkOpensTheGroupsOfTheClassWhereTheyAreLinked) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // The window must be shown for the last check: isVisible() is false for any widget whose window
  // is not on screen.
  window.show();
  ASSERT_TRUE(window.host().show_groups_for_class(QStringLiteral("k1")));
  DataCenterPage* data_center = window.workspace_pages().data_center();
  ASSERT_EQ(window.pages()->currentWidget(), data_center);
  EXPECT_EQ(data_center->current_section(), QStringLiteral("groups"));
  // The section check alone would also pass with the groups of the whole school listed. The
  // filter's item data holds the class id, so this compares ids, not labels.
  EXPECT_EQ(data_center->groups_page->class_filter->currentData().toString(), QStringLiteral("k1"));
  EXPECT_TRUE(data_center->groups_page->parallel_button->isVisible()) << "\"Összekapcsolás\" is on the page shown";
}

// A task taught by two teachers is one task of the school: "Összes tanár" counts it, and its
// hours, once, as the tasks view lists it in one row.
TEST_F(WindowSaysWhatHappenedTest, AllTeachersCountACoTaughtTaskOnce) {
  ProjectAggregate project = rich_project();
  LessonCard shared = *project.lesson_cards.find(QStringLiteral("c2"));
  // The second teacher is picked to differ from the first: a card of t3 becomes {t3, t4}, and a
  // card of another teacher, say t1, becomes {t1, t3}. Naming the same teacher twice would not
  // make a co-taught task.
  shared.teacher_ids = {shared.teacher_id, shared.teacher_id == u"t3" ? QStringLiteral("t4") : QStringLiteral("t3")};
  // The id is unchanged, so the card replaces c2 and the number of tasks stays the same.
  project.lesson_cards.insert_or_assign(shared.id, make_lesson_card(shared));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"), project)));
  window.show();

  QTest::mouseClick(window.header()->button(QStringLiteral("Adatok")), Qt::LeftButton);
  DataCenterPage* data_center = window.workspace_pages().data_center();
  QTest::mouseClick(data_center->navigation->buttons.value(QStringLiteral("lesson_cards")), Qt::LeftButton);
  LessonCardManagerPage* manager = data_center->lesson_cards;
  ASSERT_EQ(data_center->current_section(), QStringLiteral("lesson_cards"));
  ComboField* view_mode = manager->filters->view_mode;
  // The mode is chosen by its item data, so neither its label nor its position in the box matters.
  // It has to be set before rowCount() is used below, because the expected number of tasks is the
  // number of rows in this view.
  view_mode->setCurrentIndex(view_mode->findData(QStringLiteral("tasks")));
  // An empty teacher id is how the list expresses that all teachers are selected.
  ASSERT_EQ(manager->teachers->selected_teacher_id(), QString()) << "\"Összes tanár\" is chosen first";

  // Weights are summed in half units, as integers, so no rounding can creep in before the text is
  // made.
  int half_units = 0;
  // The loop walks the cards, not the teachers, which is what makes a shared task count once: a
  // card of 4 half units with two teachers adds 4, where adding up the teachers' own totals would
  // give 8.
  for (const auto& [id, card] : window.session().commands().project().lesson_cards) {
    const QStringList teacher_ids = card.all_teacher_ids();
    // One active teacher is enough for a card to count. A teacher id that is not found in the
    // project is treated as inactive.
    const bool active = std::any_of(teacher_ids.begin(), teacher_ids.end(), [&](const QString& teacher_id) {
      const Teacher* teacher = window.session().commands().project().teachers.find(teacher_id);
      return teacher != nullptr && teacher->active;
    });
    // A card without a weekly weight adds nothing to the hours.
    if (active) half_units += card.weekly_weight_half_units.value_or(0);
  }
  // Whole hours are written without a fraction and odd sums with a decimal comma: 8 half units
  // give "4", and 9 give 9 / 2 = 4 and so "4,5".
  const QString hours = half_units % 2 == 0 ? QString::number(half_units / 2)
                                            : QStringLiteral("%1,5").arg(half_units / 2);
  // The row for all teachers is the first item of the list, above the single teachers.
  EXPECT_EQ(manager->teachers->list->item(0)->text(),
            QStringLiteral("Összes tanár\n%1 feladat · %2 óra/hét").arg(manager->model->rowCount()).arg(hours));
}

// The wizard makes the project in memory; its file is written at the first save, and the
// data page says so instead of promising a file at the next step.
TEST_F(WindowSaysWhatHappenedTest, TheNewProjectWizardSaysWhenTheFileIsMade) {
  // Interactive prompts are switched on so that new_project() goes through the wizard.
  MainWindow& window = make_window(true);
  window.show();
  QString notice;
  // The driver is set up before new_project() because that call does not return until the wizard
  // has ended. The notice is therefore copied out while the start page is still open, and the
  // captured string has to outlive the wizard.
  drive_new_project_wizard(
      window, QStringLiteral("Példa Általános Iskola"), {}, QStringLiteral("quick"), {},
      [&notice](NewProjectStartWorkspace& start) { notice = start.setup_notice()->text(); });
  ASSERT_TRUE(window.project_workflow().new_project());
  EXPECT_EQ(notice, QStringLiteral("Az alapbeállítások elkészültek. A projekt a következő lépés megerősítése után "
                                   "jön létre; fájlba az első mentéskor (Ctrl+S) kerül."));
  EXPECT_TRUE(window.host().has_active_project());
  // The project is active but has no file behind it, which is the state the notice announced.
  EXPECT_FALSE(service_->is_file_backed()) << "no file until the first save, as the notice said";
}

// A workbook of a classes sheet and a groups sheet is imported in one go: the question names
// the sheets it found, the first offer takes both in turn, classes first, as the groups draw
// on them, and the classes' result says that the groups come next.
TEST_F(WindowSaysWhatHappenedTest, AWorkbookOfClassesAndGroupsOffersBothSheetsInOnePass) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  const QString workbook = path(QStringLiteral("osztalyok_csoportok.xlsx"));
  // Each sheet has a heading row and one data row; the headings differ between the sheets, and
  // each sheet is offered below as its own kind of import.
  test::write_xlsx(workbook, {{.name = QStringLiteral("Osztályok"),
                               .rows = {{QStringLiteral("Osztály neve"), QStringLiteral("Osztály naplószáma"),
                                         QStringLiteral("Évfolyam")},
                                        {QStringLiteral("11.C"), QStringLiteral("N-11C"), QStringLiteral("11")}}},
                              {.name = QStringLiteral("Csoportok"),
                               .rows = {{QStringLiteral("Csoport neve"), QStringLiteral("Csoport naplószáma"),
                                         QStringLiteral("Csoport típusa")},
                                        {QStringLiteral("11.C angol 1"), QStringLiteral("N-11C-A1"),
                                         QStringLiteral("Bontott csoport")}}}});
  std::vector<std::optional<SourceContractId>> wizards;
  QStringList next_steps;
  // Must be set before the import starts, since the dialogs are read when they are opened. Instead
  // of showing a wizard it records what the flow asked for, and the scripted run ends as
  // committed, after which the flow goes on to the next sheet.
  answers_.imports.import_wizard = [&wizards, &next_steps](QWidget*, ImportWizardRequest request, ImportWizardRequests) {
    wizards.push_back(request.selected_contract);
    next_steps << request.next_step;
    return std::make_unique<ScriptedWizardRun>(ScriptedWizardRun::Ending::Committed, [](QWidget*) {});
  };
  // No contract is given, so the kinds on offer have to come from the workbook's own sheets.
  EXPECT_TRUE(window.import_flows().open_import_file(std::nullopt, workbook));
  ASSERT_FALSE(answers_.choices.isEmpty()) << "the workbook fits more than one kind of sheet";
  EXPECT_EQ(answers_.choices.front(), QStringLiteral("Mindegyik, egymás után: Osztályok, Csoportok"));
  ASSERT_FALSE(answers_.question_texts.isEmpty());
  EXPECT_EQ(answers_.question_texts.back(),
            QStringLiteral("A munkafüzetben ezeket a munkalapokat találtuk: „Osztályok”, „Csoportok”. Importáld mindet "
                           "egymás után, vagy válassz egyet:"));
  // Importing a single sheet stays possible beside the combined offer.
  EXPECT_TRUE(answers_.choices.contains(QStringLiteral("Osztályok / 1")));
  EXPECT_TRUE(answers_.choices.contains(QStringLiteral("Csoportok / 1")));
  // Comparing whole vectors checks the order as well as the contents: groups before classes, or a
  // third wizard, would fail.
  EXPECT_EQ(wizards, (std::vector<std::optional<SourceContractId>>{CLASSES_V1.contract_id, GROUPS_V1.contract_id}))
      << "one choice, both sheets";
  // The first wizard announces sheet 2 of 2, and the last one gets an empty text because nothing
  // follows it.
  EXPECT_EQ(next_steps, (QStringList{QStringLiteral("Következik ugyanebből a munkafüzetből: Csoportok (2/2). Az "
                                                    "eredmény bezárása után nyílik meg."),
                                     QString()}));
}

// The planning dialog opens on what is on screen, and says so with its count before the run:
// a class of the school, not the school.
TEST_F(WindowSaysWhatHappenedTest, ThePlanningDialogNamesTheClassOnScreenAndItsShareOfTheCards) {
  // The demonstration school as a new import leaves it: every card still without a place.
  ProjectAggregate school = demo::build_catalogue_demo(DEMO_CATALOG.front().key);
  school.placements.clear();
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("uj_import.zorvek"), school)));
  window.show();
  window.host().show_automatic_planning(QStringLiteral("placement"));
  auto* page = qobject_cast<AutomaticPlanningWorkspace*>(window.workspace_pages().automatic_planning_workspace());
  // The cast gives null when the accessor returns a widget of another type, so this has to hold
  // before the page's action bar is touched.
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(window.pages()->currentWidget(), page);

  QString said;
  // The click on the run button does not return while the modal dialog is open, so the answer has
  // to come from a timer that fires inside the dialog's own event loop. It must be started before
  // the click.
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&said, &answer] {
    auto* dialog = qobject_cast<PlanningModeDialog*>(QApplication::activeModalWidget());
    // Ticks that arrive before the dialog is up do nothing, and the timer tries again 5 ms later.
    if (dialog == nullptr) return;
    // Stopped before the dialog is closed, so that no later tick can answer a second time.
    answer.stop();
    // The text for a hidden count cannot match the pattern below, so the failure message tells a
    // hidden label from a wrongly worded one.
    said = dialog->scope_count->isVisible() ? dialog->scope_count->text() : QStringLiteral("(rejtve)");
    // Rejecting leaves the dialog without starting a run; the counts are compared with the project
    // afterwards.
    dialog->reject();
  });
  answer.start();
  QTest::mouseClick(page->action_bar->run_button, Qt::LeftButton);

  const ProjectAggregate& project = window.session().commands().project();
  // Captures the scope's name, its count and the total: "9.A · 30 óra a 620-ból" gives "9.A", 30
  // and 620. Both forms of the Hungarian article and of the suffix are accepted, as they change
  // with the number, and further lines may follow the first.
  static const QRegularExpression COUNT(QStringLiteral("^(.+) · (\\d+) óra az? (\\d+)-b[óő]l(\\n|$)"));
  const QRegularExpressionMatch match = COUNT.match(said);
  ASSERT_TRUE(match.hasMatch()) << said.toStdString();
  QStringList class_names;
  for (const auto& [id, school_class] : project.classes) class_names << school_class.name;
  // Any class of the school is accepted, so the test does not depend on which one the editor shows
  // first.
  EXPECT_TRUE(class_names.contains(match.captured(1))) << "the class on screen: " << said.toStdString();
  EXPECT_EQ(match.captured(3).toInt(), static_cast<int>(project.lesson_cards.size()));
  EXPECT_GT(match.captured(2).toInt(), 0) << said.toStdString();
  // The strict bound is what tells a class from the school: a dialog counting every card would
  // give the same number twice.
  EXPECT_LT(match.captured(2).toInt(), static_cast<int>(project.lesson_cards.size())) << "a class, not the school";
}

}  // namespace
}  // namespace zorvek::testing
