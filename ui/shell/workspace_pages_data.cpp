// The data side of the workspace pages: the data center with the lesson-card manager embedded,
// the status line of its sections and the New command in the section shown, the "Kapcsolatok"
// page of rules and conflict groups, and the lesson commands of the card shelves, the week
// grid, the full view and the manager.
#include "editing_session/editing_session.h"
#include "ui/data/classes_page.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/group_parallel_dialog.h"
#include "ui/data/groups_page.h"
#include "ui/data/relationships_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/data/rooms_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/lesson_cards/teaching_task_commands.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/rules/checks_page.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

namespace zorvek {

namespace {

// A slot that runs one lesson command of `commands` on the id (QString) or ids (QStringList)
// it is given, under `guard`, which reports a failure under `title`.
template <class Argument, class Guard, class Commands, class Command>
auto command_slot(Guard guard, Commands* commands, const QString& title, Command command) {
  // The slot outlives this call, so it holds copies of the guard, the title and the bare
  // `commands` pointer; the object behind that pointer has to live as long as the connection.
  // `Argument` cannot be deduced from the parameters and is therefore named at the call, as in
  // `command_slot<QString>`, while the other types are deduced.
  return [guard, commands, title, command](const Argument& ids) {
    // `ids` is captured by reference, which holds only because the guard is expected to run the
    // body before it returns. The cast drops the command's result, so one helper serves commands
    // with any return type.
    guard(title, [&] { (void)(commands->*command)(ids); });
  };
}

}  // namespace

// Fills `data_center_` itself as well as returning the page, since the slots wired below and the
// other methods of this class read the field.
DataCenterPage* WorkspacePages::build_data_center() {
  data_center_ = new DataCenterPage(parts_.project_service, parts_.session.commands().master_data_service(),
                                    &parts_.session, feedback_.interactive_prompts(), parts_.pages);
  // The manager has to be embedded first: the next line takes it back out of
  // `data_center_->lesson_cards` to wire its requests.
  data_center_->set_lesson_cards_page(new LessonCardManagerPage(parts_.session));
  connect_lesson_card_manager(data_center_->lesson_cards);
  // The page starts in the mode for the width the window has now, because a width change from
  // before it was built could not reach it.
  data_center_->apply_width_mode(parts_.window_width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(data_center_, &DataCenterPage::newProjectRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.project_workflow.new_project(); }); });
  connect(data_center_, &DataCenterPage::openProjectRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.project_workflow.open_project(); }); });
  // A section can change while another page is in front; the status line then belongs to that page
  // and is left alone.
  connect(data_center_, &DataCenterPage::sectionChanged, this, [this, failure] {
    feedback_.guarded(failure, [this] {
      if (parts_.pages->currentWidget() == data_center_) feedback_.show_status(data_center_status(), 0);
    });
  });
  connect(data_center_, &DataCenterPage::masterImportRequested, this, [this](const MasterDataSourceContract& contract) {
    // The contract arrives as a reference, so its id is copied into the inner lambda, which then
    // needs nothing from the signal's argument.
    feedback_.guarded(QStringLiteral("Az import nem sikerült"), [this, id = contract.contract_id] {
      parts_.import_flows.open_import_file(id, std::nullopt, false);
    });
  });
  connect(data_center_, &DataCenterPage::ttfImportRequested, this, [this] {
    feedback_.guarded(QStringLiteral("Az import nem sikerült"),
                      [this] { parts_.import_flows.open_teaching_assignments_import(); });
  });
  connect(data_center_, &DataCenterPage::importCenterRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_import_center(); }); });
  return data_center_;
}

// Tries the project's tables in the order teachers, classes, groups, subjects, rooms and stops at
// the first that holds the id. An id found in `groups`, for example, passes the first two tests,
// opens the "groups" section and selects the group there. True means both steps worked, so a known
// id still gives false when its section cannot be shown or its list does not select it.
bool WorkspacePages::show_master_data_entity(const QString& entity_id) {
  // Called for its effect: the accessor builds the page on first use, and the lines below read
  // `data_center_` directly.
  data_center();
  const ProjectAggregate& project = parts_.session.commands().project();
  // The section is opened before the selection is tried; when `show_section` refuses, the short
  // circuit leaves the list's selection untouched.
  const auto select = [this](const char* section, auto select_in_page) {
    return data_center_->show_section(QString::fromLatin1(section)) && select_in_page();
  };
  if (project.teachers.contains(entity_id)) {
    return select("teachers", [&] { return data_center_->teachers_page->select_teacher(entity_id); });
  }
  // Classes go through the data center's own `show_class` instead of `select`, and its answer is
  // passed on as it is.
  if (project.classes.contains(entity_id)) return data_center_->show_class(entity_id);
  if (project.groups.contains(entity_id)) {
    return select("groups", [&] { return data_center_->groups_page->select_group(entity_id); });
  }
  if (project.subjects.contains(entity_id)) {
    return select("subjects", [&] { return data_center_->subjects_page->select_subject(entity_id); });
  }
  if (project.rooms.contains(entity_id)) {
    return select("rooms", [&] { return data_center_->rooms_page->select_room(entity_id); });
  }
  // No section was switched on this path, though the data center has been built by now if it was
  // missing.
  return false;
}

// Reads the field, not `data_center()`, so asking for the text never builds the page. A page not
// built yet and a page without a current section both give an empty key and share the text for no
// open project.
QString WorkspacePages::data_center_status() const {
  const QString section = data_center_ ? data_center_->current_section() : QString();
  if (section.isEmpty()) return QStringLiteral("Adatok · Nincs megnyitott projekt");
  // Tested before the navigation items, so the cards section gets its editing hint whether or not
  // the navigation lists that key too.
  if (section == u"lesson_cards") {
    return QStringLiteral("Adatok · Órakártyák · Enter vagy dupla kattintás: szerkesztés");
  }
  // The text follows the navigation's label: an item labelled "X" gives "Adatok · X". A key that
  // matches no item falls through to the general text below.
  for (const DataNavItem& item : DataSecondaryNavigation::items()) {
    if (item.key == section) return QStringLiteral("Adatok · %1").arg(item.label);
  }
  return QStringLiteral("Adatok · Törzsadatok");
}

bool WorkspacePages::create_in_shown_section() {
  QWidget* shown = parts_.pages->currentWidget();
  // The null test matters beyond the dereference: an empty stack has a null current widget, which
  // would equal a page not built yet. The optional's content is not needed here; an empty one
  // means nothing could be created and becomes false.
  if (data_center_ && shown == data_center_) return data_center_->create_in_current_section().has_value();
  if (relationships_workspace_ && shown == relationships_workspace_) {
    // Nothing comes back from `create_rule()`, so true here says the command was taken by this
    // page, not that a rule was made.
    relationships_workspace_->create_rule();
    return true;
  }
  return false;
}

void WorkspacePages::refresh_lesson_cards() {
  // Goes by the field because `data_center()` would build the whole page just to refresh it.
  if (data_center_) data_center_->lesson_cards->refresh();
}

QWidget* WorkspacePages::build_relationships_page() {
  EditingSession& session = parts_.session;
  SessionCommands& commands = session.commands();
  // The page is made first because the workspace takes it in its constructor. Both are handed the
  // same rule edits of the session and the same check service, so they work on one state.
  relationships_page_ = new RelationshipsPage(commands.rule_service(), parts_.project_service,
                                              &commands.check_service(), &session.rule_edits(),
                                              feedback_.interactive_prompts());
  relationships_workspace_ = new RelationshipsWorkspace(relationships_page_, commands.conflict_group_service(),
                                                        parts_.project_service, &commands.check_service(),
                                                        &session.rule_edits(), feedback_.interactive_prompts(),
                                                        parts_.pages);
  relationships_workspace_->apply_width_mode(parts_.window_width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // Passes the change on to the window's edit handling, as the page does not know what else has to
  // follow an edit.
  connect(relationships_workspace_, &RelationshipsWorkspace::changed, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.domain_edited(); }); });
  connect(relationships_workspace_, &RelationshipsWorkspace::lessonsRequested, this,
          [this, failure](const QStringList& card_ids) {
            // `card_ids` is held by reference, so the body must finish inside `guarded`, before
            // the signal's argument goes away.
            feedback_.guarded(failure, [this, &card_ids] {
              // False means there was no placed card to show; the user is then told so in the
              // status line instead of seeing nothing happen.
              if (!parts_.editor.show_lesson_cards_in_editor(
                      card_ids, QStringLiteral("A konfliktuscsoport érintett órakártyái."))) {
                feedback_.show_status(
                    QStringLiteral("A konfliktuscsoport érintett órakártyái közül egy sincs elhelyezve."), 5000);
              }
            });
          });
  connect(relationships_workspace_, &RelationshipsWorkspace::checksRequested, this,
          [this, failure](const QString& rule_id) {
            feedback_.guarded(failure, [this, &rule_id] {
              // Null when the project has no rule with this id, which the next line tests before
              // the name is read.
              const TimetableRule* group = parts_.session.commands().project().timetable_rules.find(rule_id);
              // `show_checks()` stands first in the condition, so the checks page opens even for
              // an unknown rule id, with its search text left as it was. When the navigator
              // refuses the switch, the search is not touched either.
              if (!parts_.navigator.show_checks() || group == nullptr) return;
              // The search is filled with the group's name, not its id, which narrows the page by
              // the text the user knows.
              checks_page()->search->setText(group->name);
            });
          });
  return relationships_workspace_;
}

void WorkspacePages::show_rule(const QString& rule_id) {
  // A refused switch ends here, so the relationships page is not moved to another rule behind the
  // page that stays in front.
  if (!parts_.navigator.show_relationships()) return;
  relationships_workspace()->refresh(rule_id);
}

void WorkspacePages::connect_lesson_card_requests() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // The cast gives null when the stack has no widget at this index or one of another type; the
  // shelf's request is then simply not connected.
  if (auto* editor = qobject_cast<TimetableEditorPage*>(parts_.pages->widget(PageNavigator::EditorIndex))) {
    connect(editor->panel(), &LessonCardPanel::manageRequested, this,
            [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_lesson_card_manager(); }); });
  }
}

// Meant to run once for a manager: Qt keeps repeated connections, so a second call would make one
// click open its dialog or run its command twice.
void WorkspacePages::connect_lesson_card_manager(LessonCardManagerPage* manager) {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(manager, &LessonCardManagerPage::backRequested, this,
          [this, failure] { feedback_.guarded(failure, [this] { parts_.navigator.show_editor(); }); });
  // The manager has already caught the exception and hands it over, so it is shown directly
  // instead of being run under `guarded`.
  connect(manager, &LessonCardManagerPage::actionFailed, this,
          [this](const QString& title, std::exception_ptr error) { feedback_.show_error(title, error); });
  // The group settings of a task selection that is no A/B bundle: the dialog saves itself.
  manager->open_group_parallel_settings = [this](const QString& group_id, const QStringList& partner_ids,
                                                 QWidget* parent) {
    // The dialog lives on the stack and `exec()` waits until it is closed, so the references it is
    // given stay valid throughout. The manager learns from the result whether the settings were
    // accepted.
    GroupParallelDialog dialog(parts_.session, group_id, parent, partner_ids);
    return dialog.exec() == QDialog::Accepted;
  };
  connect_manager_lesson_commands(manager);
}

// Builds the four slots once and connects copies of them, so the shelves and the two timetable
// views run the same commands with the same failure titles. The editor and the full view must
// already be in the page stack, as they are looked up there and not built.
void WorkspacePages::connect_lesson_commands() {
  LessonCardCommands* commands = &parts_.lesson_commands;
  // Turns the member call into a plain callable that `command_slot` can copy into its slots.
  const auto guard = [this](const QString& title, const std::function<void()>& body) {
    feedback_.guarded(title, body);
  };
  // Creating takes no id, so it does not fit `command_slot` and is written out.
  const auto create = [this, commands] {
    feedback_.guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
  };
  const auto edit = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem módosítható"),
                                          &LessonCardCommands::edit_lesson);
  const auto duplicate = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem másolható"),
                                               &LessonCardCommands::duplicate_lesson);
  const auto remove = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem törölhető"),
                                            &LessonCardCommands::delete_lesson);

  // Holds at most two shelves, the editor's and the full view's; a page missing from its index
  // adds none.
  std::vector<LessonCardPanel*> panels;
  if (auto* editor = qobject_cast<TimetableEditorPage*>(parts_.pages->widget(PageNavigator::EditorIndex))) {
    panels.push_back(editor->panel());
    // The grid offers editing alone; the shelf beside it gets all four commands in the loop below.
    connect(editor->view(), &TimetableView::editRequested, this, edit);
  }
  if (auto* full_view = qobject_cast<FullViewPage*>(parts_.pages->widget(PageNavigator::OverviewIndex))) {
    panels.push_back(full_view->panel());
    connect(full_view->view(), &AggregateTimetableView::editRequested, this, edit);
  }
  for (LessonCardPanel* panel : panels) {
    connect(panel, &LessonCardPanel::createRequested, this, create);
    connect(panel, &LessonCardPanel::editRequested, this, edit);
    connect(panel, &LessonCardPanel::duplicateRequested, this, duplicate);
    connect(panel, &LessonCardPanel::deleteRequested, this, remove);
  }
}

// The manager's counterpart of `connect_lesson_commands()`, with bulk editing and the teaching
// tasks added. It is separate because the manager comes into being with the data center, later
// than the shelves may be wired.
void WorkspacePages::connect_manager_lesson_commands(LessonCardManagerPage* manager) {
  LessonCardCommands* commands = &parts_.lesson_commands;
  const auto guard = [this](const QString& title, const std::function<void()>& body) {
    feedback_.guarded(title, body);
  };
  connect(manager, &LessonCardManagerPage::createRequested, this, [this, commands] {
    feedback_.guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
  });
  connect(manager, &LessonCardManagerPage::editRequested, this,
          command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem módosítható"),
                                &LessonCardCommands::edit_lesson));
  connect(manager, &LessonCardManagerPage::duplicateRequested, this,
          command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem másolható"),
                                &LessonCardCommands::duplicate_lesson));
  connect(manager, &LessonCardManagerPage::deleteRequested, this,
          command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem törölhető"),
                                &LessonCardCommands::delete_lesson));
  // Bulk editing receives the whole selection, hence `QStringList` as the slot's argument.
  connect(manager, &LessonCardManagerPage::bulkEditRequested, this,
          command_slot<QStringList>(guard, commands, QStringLiteral("Az órakártyák nem módosíthatók"),
                                    &LessonCardCommands::bulk_edit_lessons));
  // The slots below keep this address, so the task commands must last as long as the lesson
  // commands they are reached through.
  TeachingTaskCommands* tasks = &commands->teaching_tasks();
  connect(manager, &LessonCardManagerPage::createTaskRequested, this, [this, tasks](const QString& teacher_id) {
    feedback_.guarded(QStringLiteral("A tanítási feladat nem hozható létre"),
                      [&] { tasks->create_teaching_task(teacher_id); });
  });
  // A copy counts as a new task for the user, so a failure carries the same title as a failed
  // creation.
  connect(manager, &LessonCardManagerPage::duplicateTaskRequested, this,
          command_slot<QStringList>(guard, tasks, QStringLiteral("A tanítási feladat nem hozható létre"),
                                    &TeachingTaskCommands::duplicate_teaching_task));
  connect(manager, &LessonCardManagerPage::taskEditRequested, this,
          command_slot<QStringList>(guard, tasks, QStringLiteral("A tanítási feladat nem módosítható"),
                                    &TeachingTaskCommands::edit_teaching_task));
  connect(manager, &LessonCardManagerPage::deleteTaskRequested, this, [this, tasks](const QStringList& ids) {
    feedback_.guarded(QStringLiteral("A tanítási feladat nem törölhető"), [&] { tasks->delete_teaching_task(ids); });
  });
  // Builds a lesson structure out of the cards whose ids are sent, through the task commands and
  // not the lesson commands.
  connect(manager, &LessonCardManagerPage::createStructureRequested, this,
          command_slot<QStringList>(guard, tasks, QStringLiteral("Az órastruktúra nem hozható létre"),
                                    &TeachingTaskCommands::create_structure_from_cards));
}

}  // namespace zorvek
