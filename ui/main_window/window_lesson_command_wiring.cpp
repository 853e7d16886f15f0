// Where the lesson card and teaching-task commands are asked for: the two card shelves, the
// week grid, the full view and the lesson-card manager page.
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/data/data_center_page.h"
#include "ui/main_window/main_window.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"

#include <QStackedWidget>

namespace zorvek {

// Needs lesson_commands_, pages_ and data_center_ to be set. Run it once: a second run would
// connect the handlers again, and one click would then run its command twice.
void MainWindow::connect_lesson_commands() {
  // The handlers below keep this raw pointer, not the owner. The object must outlive the last
  // signal, and putting a new one into lesson_commands_ would not reach connections already made.
  LessonCardCommands* commands = lesson_commands_.get();
  // Turns a member function of the commands into a slot for signals that carry one card id. The
  // member type is a template parameter because the commands may differ in return type; the result
  // is dropped, as a signal has no use for it. The title goes to guarded along with the call.
  const auto card_command = [this, commands](const QString& title, auto command) {
    return [this, commands, title, command](const QString& id) {
      guarded(title, [&] { (void)(commands->*command)(id); });
    };
  };
  // The same for signals that carry a list of ids, such as a bulk edit or the cards of one
  // teaching task.
  const auto cards_command = [this, commands](const QString& title, auto command) {
    return [this, commands, title, command](const QStringList& ids) {
      guarded(title, [&] { (void)(commands->*command)(ids); });
    };
  };
  const auto create = [this, commands] {
    guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
  };
  const auto edit = card_command(QStringLiteral("Az órakártya nem módosítható"), &LessonCardCommands::edit_lesson);
  const auto duplicate =
      card_command(QStringLiteral("Az órakártya nem másolható"), &LessonCardCommands::duplicate_lesson);
  const auto remove = card_command(QStringLiteral("Az órakártya nem törölhető"), &LessonCardCommands::delete_lesson);

  // Gathers the shelves of the pages that exist, so that they get identical connections below. A
  // page whose cast fails is skipped, together with its grid's edit request.
  std::vector<LessonCardPanel*> panels;
  if (auto* editor = qobject_cast<TimetableEditorPage*>(pages_->widget(EditorIndex))) {
    panels.push_back(editor->panel());
    connect(editor->view(), &TimetableView::editRequested, this, edit);
  }
  if (auto* full_view = qobject_cast<FullViewPage*>(pages_->widget(OverviewIndex))) {
    panels.push_back(full_view->panel());
    connect(full_view->view(), &AggregateTimetableView::editRequested, this, edit);
  }
  for (LessonCardPanel* panel : panels) {
    connect(panel, &LessonCardPanel::createRequested, this, create);
    connect(panel, &LessonCardPanel::editRequested, this, edit);
    connect(panel, &LessonCardPanel::duplicateRequested, this, duplicate);
    connect(panel, &LessonCardPanel::deleteRequested, this, remove);
  }

  // The manager shares the create, edit, duplicate and delete handlers with the shelves, so a card
  // command runs the same way wherever it is asked for.
  LessonCardManagerPage* manager = data_center_->lesson_cards;
  connect(manager, &LessonCardManagerPage::createRequested, this, create);
  connect(manager, &LessonCardManagerPage::editRequested, this, edit);
  connect(manager, &LessonCardManagerPage::duplicateRequested, this, duplicate);
  connect(manager, &LessonCardManagerPage::deleteRequested, this, remove);
  connect(manager, &LessonCardManagerPage::bulkEditRequested, this,
          cards_command(QStringLiteral("Az órakártyák nem módosíthatók"), &LessonCardCommands::bulk_edit_lessons));
  // This signal carries a teacher id instead of card ids, so the call is written out here.
  connect(manager, &LessonCardManagerPage::createTaskRequested, this, [this, commands](const QString& teacher_id) {
    guarded(QStringLiteral("A tanítási feladat nem hozható létre"), [&] { commands->create_teaching_task(teacher_id); });
  });
  connect(manager, &LessonCardManagerPage::duplicateTaskRequested, this,
          cards_command(QStringLiteral("A tanítási feladat nem hozható létre"),
                        &LessonCardCommands::duplicate_teaching_task));
  connect(manager, &LessonCardManagerPage::taskEditRequested, this,
          cards_command(QStringLiteral("A tanítási feladat nem módosítható"), &LessonCardCommands::edit_teaching_task));
  connect(manager, &LessonCardManagerPage::deleteTaskRequested, this, [this, commands](const QStringList& ids) {
    guarded(QStringLiteral("A tanítási feladat nem törölhető"), [&] { commands->delete_teaching_task(ids); });
  });
  connect(manager, &LessonCardManagerPage::createStructureRequested, this,
          cards_command(QStringLiteral("Az órastruktúra nem hozható létre"),
                        &LessonCardCommands::create_structure_from_cards));
}

void MainWindow::lesson_cards_changed() { data_center_->lesson_cards->refresh(); }

// The placements and the message go to the timetable editor unchanged; the window adds nothing of
// its own.
void MainWindow::show_placed_lessons(const std::vector<Placement>& placements, const QString& message) {
  timetable_editor().show_placements_in_editor(placements, message);
}

}  // namespace zorvek
