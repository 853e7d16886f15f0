// Where the lesson card and teaching-task commands are asked for: the two card shelves, the
// week grid, the full view and the lesson-card manager page.
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/main_window/data_center_page.h"
#include "ui/main_window/main_window.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"

#include <QStackedWidget>

namespace zorvek {

void MainWindow::connect_lesson_commands() {
  const auto card_command = [this](const QString& title, auto command) {
    return [this, title, command](const QString& id) { guarded(title, [&] { (void)(this->*command)(id); }); };
  };
  const auto cards_command = [this](const QString& title, auto command) {
    return [this, title, command](const QStringList& ids) { guarded(title, [&] { (void)(this->*command)(ids); }); };
  };
  const auto create = [this] { guarded(QStringLiteral("Az órakártya nem hozható létre"), [this] { create_lesson(); }); };
  const auto edit = card_command(QStringLiteral("Az órakártya nem módosítható"), &MainWindow::edit_lesson);
  const auto duplicate =
      card_command(QStringLiteral("Az órakártya nem másolható"), &MainWindow::duplicate_lesson);
  const auto remove = card_command(QStringLiteral("Az órakártya nem törölhető"), &MainWindow::delete_lesson);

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

  LessonCardManagerPage* manager = data_center_->lesson_cards;
  connect(manager, &LessonCardManagerPage::createRequested, this, create);
  connect(manager, &LessonCardManagerPage::editRequested, this, edit);
  connect(manager, &LessonCardManagerPage::duplicateRequested, this, duplicate);
  connect(manager, &LessonCardManagerPage::deleteRequested, this, remove);
  connect(manager, &LessonCardManagerPage::bulkEditRequested, this,
          cards_command(QStringLiteral("Az órakártyák nem módosíthatók"), &MainWindow::bulk_edit_lessons));
  connect(manager, &LessonCardManagerPage::createTaskRequested, this, [this](const QString& teacher_id) {
    guarded(QStringLiteral("A tanítási feladat nem hozható létre"), [&] { create_teaching_task(teacher_id); });
  });
  connect(manager, &LessonCardManagerPage::duplicateTaskRequested, this,
          cards_command(QStringLiteral("A tanítási feladat nem hozható létre"),
                        &MainWindow::duplicate_teaching_task));
  connect(manager, &LessonCardManagerPage::taskEditRequested, this,
          cards_command(QStringLiteral("A tanítási feladat nem módosítható"), &MainWindow::edit_teaching_task));
  connect(manager, &LessonCardManagerPage::deleteTaskRequested, this, [this](const QStringList& ids) {
    guarded(QStringLiteral("A tanítási feladat nem törölhető"), [&] { delete_teaching_task(ids); });
  });
  connect(manager, &LessonCardManagerPage::createStructureRequested, this,
          cards_command(QStringLiteral("Az órastruktúra nem hozható létre"),
                        &MainWindow::create_structure_from_cards));
}

}  // namespace zorvek
