// Where the lesson card and teaching-task commands are asked for: the two card shelves, the
// week grid, the full view and the lesson-card manager page.
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/data/data_center_page.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"

#include <QStackedWidget>

namespace zorvek {

namespace {

// A slot that runs one lesson command of `commands` on the id (QString) or ids (QStringList)
// it is given, under `guard`, which reports a failure under `title`.
template <class Argument, class Guard, class Command>
auto command_slot(Guard guard, LessonCardCommands* commands, const QString& title, Command command) {
  // The slot outlives the function that connects it, so guard, title and the member pointer are
  // copied into it. commands is copied as a bare pointer, so the command object has to live as
  // long as the connection.
  return [guard, commands, title, command](const Argument& ids) {
    // The inner body borrows ids by reference, so guard has to run it before it returns and must
    // not store it. The cast to void drops whatever the command returns, which lets commands with
    // different result types share this slot.
    guard(title, [&] { (void)(commands->*command)(ids); });
  };
}

}  // namespace

// Run this once, after lesson_commands_ is set and the pages are in the stack. Qt does not
// recognise two lambda connections as duplicates, so a second run would carry out each request
// twice. A card id from any of the shelves or views takes one path: the signal, the shared slot,
// guarded with the Hungarian title, then the command.
void MainWindow::connect_lesson_commands() {
  // The slots below keep this raw pointer, not the member, so replacing lesson_commands_ later
  // would leave them calling the old object.
  LessonCardCommands* commands = lesson_commands_.get();
  // command_slot is a free function and cannot call a member of the window itself, so guarded is
  // handed to it as a callable.
  const auto guard = [this](const QString& title, const std::function<void()>& body) { guarded(title, body); };
  // Creating a card takes no id, so it does not fit command_slot and has its own lambda.
  const auto create = [this, commands] {
    guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
  };
  // One slot serves the shelves and both views, so a failed edit has the same title wherever it
  // was asked for.
  const auto edit = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem módosítható"),
                                 &LessonCardCommands::edit_lesson);
  const auto duplicate = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem másolható"),
                                      &LessonCardCommands::duplicate_lesson);
  const auto remove = command_slot<QString>(guard, commands, QStringLiteral("Az órakártya nem törölhető"),
                                   &LessonCardCommands::delete_lesson);

  // Holds zero to two shelves, depending on which of the two pages below are found.
  std::vector<LessonCardPanel*> panels;
  // The cast gives null when the index holds no page or a page of another type, and that page's
  // shelf and view are then left out without an error.
  if (auto* editor = qobject_cast<TimetableEditorPage*>(pages_->widget(EditorIndex))) {
    panels.push_back(editor->panel());
    connect(editor->view(), &TimetableView::editRequested, this, edit);
  }
  // The full view is looked up independently of the editor, so one of them missing does not stop
  // the other from being connected.
  if (auto* full_view = qobject_cast<FullViewPage*>(pages_->widget(OverviewIndex))) {
    panels.push_back(full_view->panel());
    connect(full_view->view(), &AggregateTimetableView::editRequested, this, edit);
  }
  // Both shelves get the same four slots and so behave alike. The views were connected above for
  // editing only.
  for (LessonCardPanel* panel : panels) {
    connect(panel, &LessonCardPanel::createRequested, this, create);
    connect(panel, &LessonCardPanel::editRequested, this, edit);
    connect(panel, &LessonCardPanel::duplicateRequested, this, duplicate);
    connect(panel, &LessonCardPanel::deleteRequested, this, remove);
  }
}

// The manager page arrives ready built from connect_lesson_card_manager, so unlike the shelves it
// is not looked up in the stack. Signals about a single card carry one id, while bulk and task
// signals carry a list, and the template argument of command_slot has to match that. As with the
// shelves, a second call for the same page would double each command.
void MainWindow::connect_manager_lesson_commands(LessonCardManagerPage* manager) {
  LessonCardCommands* commands = lesson_commands_.get();
  const auto guard = [this](const QString& title, const std::function<void()>& body) { guarded(title, body); };
  connect(manager, &LessonCardManagerPage::createRequested, this, [this, commands] {
    guarded(QStringLiteral("Az órakártya nem hozható létre"), [commands] { commands->create_lesson(); });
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
  // The argument type changes to QStringList here: one command call receives the whole selection,
  // so a failure is reported once and not card by card.
  connect(manager, &LessonCardManagerPage::bulkEditRequested, this,
          command_slot<QStringList>(guard, commands, QStringLiteral("Az órakártyák nem módosíthatók"),
                       &LessonCardCommands::bulk_edit_lessons));
  // A new task starts from a teacher's id, not from cards. The body borrows teacher_id by
  // reference, which holds only while the slot is running.
  connect(manager, &LessonCardManagerPage::createTaskRequested, this, [this, commands](const QString& teacher_id) {
    guarded(QStringLiteral("A tanítási feladat nem hozható létre"), [&] { commands->create_teaching_task(teacher_id); });
  });
  // Duplicating a task reports failure under the same title as creating one.
  connect(manager, &LessonCardManagerPage::duplicateTaskRequested, this,
          command_slot<QStringList>(guard, commands, QStringLiteral("A tanítási feladat nem hozható létre"),
                       &LessonCardCommands::duplicate_teaching_task));
  connect(manager, &LessonCardManagerPage::taskEditRequested, this,
          command_slot<QStringList>(guard, commands, QStringLiteral("A tanítási feladat nem módosítható"),
                       &LessonCardCommands::edit_teaching_task));
  connect(manager, &LessonCardManagerPage::deleteTaskRequested, this, [this, commands](const QStringList& ids) {
    guarded(QStringLiteral("A tanítási feladat nem törölhető"), [&] { commands->delete_teaching_task(ids); });
  });
  // The ids are those of the cards from which the structure is made.
  connect(manager, &LessonCardManagerPage::createStructureRequested, this,
          command_slot<QStringList>(guard, commands, QStringLiteral("Az órastruktúra nem hozható létre"),
                       &LessonCardCommands::create_structure_from_cards));
}

// A data center not built yet shows the cards as they are when it is.
void MainWindow::lesson_cards_changed() {
  if (data_center_) data_center_->lesson_cards->refresh();
}

// Placements and message go on unchanged, an empty list included; how they are shown is up to the
// editor controller.
void MainWindow::show_placed_lessons(const std::vector<Placement>& placements, const QString& message) {
  timetable_editor().show_placements_in_editor(placements, message);
}

}  // namespace zorvek
