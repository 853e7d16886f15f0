// The data center and the relationships workspace in the real main window: the "Adatok" page
// with its sections, the import requests that are not served yet, the New command in a
// section, the travel times, the conflict group requests, and master data made in the data center that is
// taught, placed, saved and found again after reopening.
#include "application/editing/conflict_group_service.h"
#include "editing_session/editing_session.h"
#include "editing_session/timetable_model.h"
#include "tests/ui/data/submit_editor.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/classes_page.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/data/data_center_no_project_page.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/relationships_workspace.h"
#include "ui/data/room_editor_dialog.h"
#include "ui/data/rooms_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/subject_editor_dialog.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui/data/teachers_page.h"
#include "ui/import/import_center_page.h"
#include "ui/lesson_cards/create_lesson_dialog.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/rules/checks_page.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/unavailable_page.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QAction>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QStackedWidget>

namespace zorvek::testing {
namespace {

using DataCenterHookupTest = SchoolWindowFixture;
using DataCenterWithoutProjectHookupTest = WindowFixture;

// Walks the id and record pairs and returns the id of the first record with this name, or an empty
// string when there is none. Callers use isEmpty on the result as their check that the record
// exists. With two records of the same name the first in the container's order wins, so a name
// looked up here should be unique in the project.
template <typename Records>
QString id_named(const Records& records, const QString& name) {
  for (const auto& [id, record] : records) {
    if (record.name == name) return id;
  }
  return {};
}

// Selects by the id stored as the item's data, not by the visible text. findData gives -1 for an
// unknown id, and the assertion then leaves only this helper: the calling test or form runs on
// with the combo's earlier selection, so the failure printed here is the one to read first.
void choose(QComboBox* combo, const QString& id) {
  const int index = combo->findData(id);
  ASSERT_GE(index, 0) << id.toStdString();
  combo->setCurrentIndex(index);
}

TEST_F(DataCenterHookupTest, TheDataPageIsTheDataCenterWithItsSectionsInOrder) {
  MainWindow& window = *window_;
  window.page_navigator().set_primary_context(QStringLiteral("Adatok"));
  DataCenterPage* center = window.workspace_pages().data_center();
  ASSERT_EQ(window.page_navigator().page(MainWindow::DataCenterIndex), center);
  EXPECT_EQ(window.pages()->currentWidget(), center);
  EXPECT_EQ(center->current_section(), "teachers");
  EXPECT_EQ(status(), "Adatok · Tanárok");
  EXPECT_TRUE(center->findChildren<UnavailablePage*>().isEmpty()) << "no section says it is not available";
  // Rebuilds the section order from the stack itself: for each position, the key whose page stands
  // there is noted. A stacked widget that belongs to no key, as the page for no project may be,
  // adds nothing to the list.
  QStringList stacked;
  for (int index = 0; index < center->stack->count(); ++index) {
    for (const QString& key : center->section_keys()) {
      if (center->page(key) == center->stack->widget(index)) stacked << key;
    }
  }
  // The declared order may name a section that has no page, so those keys are dropped before
  // comparing. With an order of a, b, c and no page for b, the stack must hold a and then c.
  QStringList expected;
  for (const QString& key : DataCenterPage::section_order()) {
    if (center->page(key)) expected << key;
  }
  EXPECT_EQ(stacked, expected);
  EXPECT_EQ(center->stack->widget(center->stack->count() - 1), center->no_project_page);
  EXPECT_EQ(center->page("lesson_cards"), center->lesson_cards);

  center->navigation->buttons.value("classes")->click();
  EXPECT_EQ(status(), "Adatok · Osztályok");
  EXPECT_EQ(window.page_navigator().current_context(), "Adatok");
  // Leaving and coming back reopens the section last used.
  ASSERT_TRUE(window.host().show_editor());
  // The section was changed to classes before the editor was shown, so getting classes here, and
  // not the teachers section seen at first, proves that the choice was kept.
  ASSERT_TRUE(window.host().show_data_center());
  EXPECT_EQ(center->current_section(), "classes");
}

TEST_F(DataCenterWithoutProjectHookupTest, WithoutAProjectTheDataCenterShowsItsNoProjectPage) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.host().show_data_center());
  DataCenterPage* center = window.workspace_pages().data_center();
  EXPECT_EQ(window.pages()->currentWidget(), center);
  EXPECT_EQ(center->stack->currentWidget(), center->no_project_page);
  EXPECT_TRUE(center->navigation->isHidden());
  EXPECT_EQ(status(), "Adatok · Nincs megnyitott projekt");
  // The same window and the same page object go on from here. Opening a project must bring the
  // navigation back and replace the page for no project with a real section.
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  ASSERT_TRUE(window.host().show_data_center());
  EXPECT_EQ(center->current_section(), "teachers");
  EXPECT_FALSE(center->navigation->isHidden());
}

TEST_F(DataCenterHookupTest, ImportRequestsAskForTheWorkbook) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.host().show_data_center());
  DataCenterPage* center = window.workspace_pages().data_center();
  // No file is queued as an answer in this test, so it proves only that the question for the
  // workbook is put, not that anything is imported.
  center->import_buttons.value("subjects")->click();
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("KRÉTA importfájl kiválasztása")));
  ASSERT_TRUE(window.host().show_editor());
  ASSERT_TRUE(window.host().show_lesson_card_manager());
  ASSERT_NE(center->ttf_import_button, nullptr);
  // Both buttons lead to a question with the same title. Without this clearing, the record left by
  // the first button would satisfy the check for the second.
  answers_.asked.clear();
  center->ttf_import_button->click();
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("KRÉTA importfájl kiválasztása")));
  EXPECT_EQ(window.pages()->currentWidget(), center) << "the data center stays";
}

TEST_F(DataCenterHookupTest, WithAProjectOpenTheDataPageLeadsToTheImportCenter) {
  MainWindow& window = *window_;
  // The window has to be shown, because the search below counts buttons by isVisible, which is
  // true only when all the parents are visible too.
  window.show();
  QTest::mouseClick(window.header()->button(QStringLiteral("Adatok")), Qt::LeftButton);
  ASSERT_EQ(window.pages()->currentWidget(), window.workspace_pages().data_center());
  // Whatever section shows, one visible control leads on.
  for (const QString& section : {QStringLiteral("teachers"), QStringLiteral("lesson_cards")}) {
    QTest::mouseClick(window.workspace_pages().data_center()->navigation->buttons.value(section), Qt::LeftButton);
    QList<QAbstractButton*> routes;
    // findChildren also returns the buttons of sections that are stacked but not shown. The
    // visibility test leaves only what the person can see, and exactly one route must remain in
    // each section.
    for (QAbstractButton* button : window.workspace_pages().data_center()->findChildren<QAbstractButton*>()) {
      if (button->isVisible() && button->text() == u"Importközpont") routes << button;
    }
    ASSERT_EQ(routes.size(), 1) << section.toStdString();
    QTest::mouseClick(routes.front(), Qt::LeftButton);
    EXPECT_EQ(window.pages()->currentWidget(), window.import_flows().import_center());
    EXPECT_EQ(window.page_navigator().current_context(), QStringLiteral("Importközpont"));
    EXPECT_EQ(status(), QStringLiteral("Importközpont · KRÉTA törzsadatok és tantárgyfelosztás"));
    EXPECT_TRUE(window.header()->button(QStringLiteral("Adatok"))->isChecked());
    // Goes back to the data center, since the next pass clicks in its navigation, which is not on
    // screen while the import center is shown.
    QTest::mouseClick(window.header()->button(QStringLiteral("Adatok")), Qt::LeftButton);
  }
}

TEST_F(DataCenterHookupTest, TheNewCommandCreatesInTheSectionShown) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.host().show_data_center());
  DataCenterPage* center = window.workspace_pages().data_center();
  ASSERT_TRUE(center->show_section("subjects"));
  int editors = 0;
  // The runner takes the place of showing the dialog: it fills in the fields and calls validate
  // itself. It reports success only if that left the dialog accepted, so refused input counts as a
  // cancelled editor. The cast is unchecked and relies on the subjects page passing its own editor
  // type.
  center->subjects_page->dialog_runner = [&](QDialog& dialog) {
    ++editors;
    auto& editor = static_cast<SubjectEditorDialog&>(dialog);
    editor.name->setText(QStringLiteral("Csillagászat"));
    editor.code->setText(QStringLiteral("CSILL"));
    editor.validate();
    return editor.result() == QDialog::Accepted;
  };
  // The command is found by its shortcut, not by its text, so a renamed menu entry does not break
  // the test. If several actions carried the shortcut, the last one would be taken.
  QAction* create = nullptr;
  for (QAction* action : window.actions()) {
    if (action->shortcuts().contains(QKeySequence(QKeySequence::New))) create = action;
  }
  ASSERT_NE(create, nullptr);
  // The path is kept to tell the two meanings of New apart: the command must add a subject to the
  // open project and leave the project's file as it was.
  const std::optional<QString> path_before = service_->file_path();
  create->trigger();
  EXPECT_EQ(editors, 1);
  EXPECT_FALSE(id_named(window.session().commands().project().subjects, QStringLiteral("Csillagászat")).isEmpty());
  EXPECT_EQ(service_->file_path(), path_before) << "no new project";
  EXPECT_TRUE(window.host().has_active_project());
}

TEST_F(DataCenterHookupTest, TheTravelTimesOpenInTheSchoolSection) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.timetable_editor().show_site_travel_times());
  EXPECT_EQ(window.pages()->currentWidget(), window.workspace_pages().data_center());
  EXPECT_EQ(window.workspace_pages().data_center()->current_section(), "school");
  EXPECT_EQ(window.workspace_pages().data_center()->school_page->current_key(), "travel");
}

TEST_F(DataCenterHookupTest, AnEntityOfAFindingOpensSelectedInItsList) {
  MainWindow& window = *window_;
  ASSERT_TRUE(window.host().show_checks());
  DataCenterPage* center = window.workspace_pages().data_center();
  // The signal is emitted directly, as if a finding had been clicked. It carries only an id, so
  // the window has to work out the section from the record: t2 leads to the teachers, r2 to the
  // rooms and g1 to the groups.
  emit window.workspace_pages().checks_page()->entityRequested(QStringLiteral("t2"));
  EXPECT_EQ(window.pages()->currentWidget(), center);
  EXPECT_EQ(center->current_section(), "teachers");
  EXPECT_EQ(center->teachers_page->selected_teacher_id(), QStringLiteral("t2"));
  emit window.workspace_pages().checks_page()->entityRequested(QStringLiteral("r2"));
  EXPECT_EQ(center->current_section(), "rooms");
  emit window.workspace_pages().checks_page()->entityRequested(QStringLiteral("g1"));
  EXPECT_EQ(center->current_section(), "groups");
}

TEST_F(DataCenterHookupTest, ConflictGroupRequestsLeadToTheChecksAndTheEditor) {
  MainWindow& window = *window_;
  // The group is made through the session's service and not in the workspace, so its id is passed
  // to refresh below, which must show the conflict groups page with this rule selected.
  const TimetableRule group = window.session().commands().conflict_group_service().create(
      QStringLiteral("Angol és fizika"), {QStringLiteral("g1"), QStringLiteral("g2")});
  window.page_navigator().set_primary_context(QStringLiteral("Kapcsolatok"));
  RelationshipsWorkspace* workspace = window.workspace_pages().relationships_workspace();
  ASSERT_EQ(window.pages()->currentWidget(), workspace);
  workspace->refresh(group.id);
  EXPECT_EQ(workspace->stack->currentWidget(), workspace->conflict_groups_page);
  ASSERT_TRUE(workspace->selected_rule());
  EXPECT_EQ(workspace->selected_rule()->id, group.id);

  workspace->conflict_groups_page->run_action(QStringLiteral("checks"));
  EXPECT_EQ(window.pages()->currentWidget(), window.workspace_pages().checks_page());
  EXPECT_EQ(window.workspace_pages().checks_page()->search->text(), group.name);

  // The previous action left the checks page on screen, so the workspace is opened and the group
  // selected again before the second action runs.
  window.page_navigator().set_primary_context(QStringLiteral("Kapcsolatok"));
  workspace->refresh(group.id);
  workspace->conflict_groups_page->run_action(QStringLiteral("lessons"));
  // Which outcome is right depends on the school's data, so it is worked out here. A card counts
  // when it has a group, that group is among the rule's targets, and the card has a placement. One
  // such card for g1 or g2 is enough to expect the editor; with none, the page need not change and
  // the status line must say why.
  bool placed = false;
  for (const auto& [id, card] : window.session().commands().project().lesson_cards) {
    placed = placed || (card.group_id && group.targets.groups.contains(*card.group_id) &&
                        window.session().commands().project().placements.contains(id));
  }
  if (placed) {
    EXPECT_EQ(window.pages()->currentIndex(), MainWindow::EditorIndex);
  } else {
    EXPECT_EQ(status(), "A konfliktuscsoport érintett órakártyái közül egy sincs elhelyezve.");
  }
}

// The steps build on each other: the card's form can choose only records that exist, the card must
// exist before it is placed, and the placement must be made before saving, or the reopened project
// would lack it.
TEST_F(DataCenterHookupTest, MasterDataMadeInTheDataCenterIsTaughtPlacedSavedAndReopened) {
  // This path is opened again at the end, so it must name the file that the window's project is
  // saved to.
  const QString file = path(QStringLiteral("iskola.zorvek"));
  MainWindow& window = *window_;
  window.page_navigator().set_primary_context(QStringLiteral("Adatok"));
  DataCenterPage* center = window.workspace_pages().data_center();

  // This runner only sets the name and reports success without calling validate, unlike the
  // subject runner in the New command's test. The page must then take the teacher from the
  // dialog's fields.
  center->teachers_page->dialog_runner = [](QDialog& dialog) {
    static_cast<TeacherEditDialog&>(dialog).name->setText(QStringLiteral("Próba Petra"));
    return true;
  };
  center->navigation->buttons.value("teachers")->click();
  center->teachers_page->new_button->click();
  // The class is taught on the profile that the timetable shows.
  QString branch;
  // Looks for a branch on the schedule profile that the grid is showing. A class on another
  // profile would have a different grid from the one on screen. If several branches match, the
  // last one is used; if none does, the assertion below stops the test.
  for (const auto& [id, record] : window.session().commands().project().education_branches) {
    if (record.schedule_profile_id == window.session().grid().view().schedule_profile_id) branch = id;
  }
  ASSERT_FALSE(branch.isEmpty());
  // The branch id is captured by value because the page keeps the runner after this statement.
  // Inside, the branch is chosen before rebuild_sites, so that the rebuild works from the new
  // choice.
  center->classes_page->dialog_runner = submit_editor<ClassEditorDialog>([branch](ClassEditorDialog& editor) {
    choose(editor.branch, branch);
    editor.rebuild_sites();
    editor.name->setText(QStringLiteral("12.P"));
    editor.code->setText(QStringLiteral("12P"));
  });
  center->navigation->buttons.value("classes")->click();
  center->classes_page->new_button->click();
  center->subjects_page->dialog_runner = submit_editor<SubjectEditorDialog>([](SubjectEditorDialog& editor) {
    editor.name->setText(QStringLiteral("Próbatan"));
    editor.code->setText(QStringLiteral("PRB"));
  });
  center->navigation->buttons.value("subjects")->click();
  center->subjects_page->new_button->click();
  center->rooms_page->dialog_runner = submit_editor<RoomEditorDialog>([](RoomEditorDialog& editor) {
    editor.name->setText(QStringLiteral("Próbaterem"));
    editor.code->setText(QStringLiteral("P1"));
  });
  center->navigation->buttons.value("rooms")->click();
  center->rooms_page->new_button->click();

  const ProjectAggregate& made = window.session().commands().project();
  // The ids are taken now for two uses: the card's form selects by them, and after reopening the
  // loaded records must still have the same ones.
  const QString teacher = id_named(made.teachers, QStringLiteral("Próba Petra"));
  const QString school_class = id_named(made.classes, QStringLiteral("12.P"));
  const QString subject = id_named(made.subjects, QStringLiteral("Próbatan"));
  const QString room = id_named(made.rooms, QStringLiteral("Próbaterem"));
  ASSERT_FALSE(room.isEmpty());
  ASSERT_FALSE(teacher.isEmpty());
  ASSERT_FALSE(school_class.isEmpty());
  ASSERT_FALSE(subject.isEmpty());

  // The card, asked for from the lesson-card section.
  center->navigation->buttons.value("lesson_cards")->click();
  ASSERT_EQ(center->current_section(), "lesson_cards");
  // Creating a card through the signal returns no id, so the ids present beforehand are kept. The
  // new card is then the one whose id is not in this set.
  QSet<QString> cards_before;
  for (const auto& [id, card] : made.lesson_cards) cards_before.insert(id);
  // The answer has to be queued before the signal below is emitted, because the form opens while
  // that signal is handled. The cast to a reference throws if another dialog arrives, so a wrong
  // form cannot be filled in silently.
  answers_.forms.push_back([&](QDialog& dialog) {
    auto& form = dynamic_cast<CreateLessonDialog&>(dialog);
    choose(form.teacher, teacher);
    choose(form.subject, subject);
    choose(form.school_class, school_class);
    choose(form.room, room);
    return int(QDialog::Accepted);
  });
  emit center->lesson_cards->createRequested();
  QString card;
  // The search follows the emit at once, so it relies on the whole creation, form included, having
  // finished when the emit returns.
  for (const auto& [id, record] : window.session().commands().project().lesson_cards) {
    if (!cards_before.contains(id)) card = id;
  }
  ASSERT_FALSE(card.isEmpty()) << window.host().last_notice().toStdString();

  // Placed in the first free cell of the new class's grid.
  ASSERT_TRUE(window.host().show_editor());
  // The class view is set first because the rows and columns tried below are positions in the grid
  // being shown, and that must be the new class's own.
  ASSERT_TRUE(window.timetable_editor().view_state().show_timetable_view(QStringLiteral("class"), school_class));
  const QAbstractItemModel* grid = window.editor_page()->grid_model();
  bool placed = false;
  // Cells are tried row by row until move_lesson accepts one. If row 0, column 0 is refused and
  // column 1 accepted, placed becomes true and both loop conditions end the search there, so the
  // card is not moved again.
  for (int row = 0; row < grid->rowCount() && !placed; ++row) {
    for (int column = 0; column < grid->columnCount() && !placed; ++column) {
      placed = window.session().manual_placement().move_lesson(card, GridCell{.row = row, .column = column});
    }
  }
  ASSERT_TRUE(placed);
  ASSERT_TRUE(window.project_workflow().save_project());

  // From here on the values are read from a second window that loads the saved file, so they
  // cannot come from the first session's memory.
  MainWindow& reopened = make_window();
  ASSERT_TRUE(reopened.project_workflow().open_project(file));
  const ProjectAggregate& loaded = reopened.session().commands().project();
  EXPECT_EQ(id_named(loaded.teachers, QStringLiteral("Próba Petra")), teacher);
  EXPECT_EQ(id_named(loaded.classes, QStringLiteral("12.P")), school_class);
  EXPECT_EQ(id_named(loaded.subjects, QStringLiteral("Próbatan")), subject);
  // Asserted before the lookup with at, so that a lost card ends the test with a clear failure.
  ASSERT_TRUE(loaded.lesson_cards.contains(card));
  const LessonCard& stored = loaded.lesson_cards.at(card);
  EXPECT_EQ(stored.teacher_id, teacher);
  EXPECT_EQ(stored.class_id, school_class);
  EXPECT_EQ(stored.subject_id, subject);
  EXPECT_EQ(stored.room_id, room);
  EXPECT_EQ(id_named(loaded.rooms, QStringLiteral("Próbaterem")), room);
  EXPECT_TRUE(loaded.placements.contains(card));
  // The reopened data center lists them.
  ASSERT_TRUE(reopened.host().show_data_center());
  ASSERT_TRUE(reopened.workspace_pages().data_center()->show_section("teachers"));
  EXPECT_TRUE(reopened.workspace_pages().data_center()->teachers_page->select_teacher(teacher));
}

}  // namespace
}  // namespace zorvek::testing
