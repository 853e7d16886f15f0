// The main window's connections to the lesson-card manager page: the card shelf's way into it,
// and, once the data center that holds it is built, its way back, its failures, its group
// settings and its lesson commands.
#include "ui/data/group_parallel_dialog.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"

#include <QStackedWidget>

namespace zorvek {

void MainWindow::connect_lesson_card_requests() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  if (auto* editor = qobject_cast<TimetableEditorPage*>(pages_->widget(EditorIndex))) {
    connect(editor->panel(), &LessonCardPanel::manageRequested, this,
            [this, failure] { guarded(failure, [this] { show_lesson_card_manager(); }); });
  }
}

void MainWindow::connect_lesson_card_manager(LessonCardManagerPage* manager) {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(manager, &LessonCardManagerPage::backRequested, this,
          [this, failure] { guarded(failure, [this] { show_editor(); }); });
  connect(manager, &LessonCardManagerPage::actionFailed, this,
          [this](const QString& title, std::exception_ptr error) { show_error(title, error); });
  // The group settings of a task selection that is no A/B bundle: the dialog saves itself.
  manager->open_group_parallel_settings = [this](const QString& group_id, const QStringList& partner_ids,
                                                 QWidget* parent) {
    GroupParallelDialog dialog(session(), group_id, parent, partner_ids);
    return dialog.exec() == QDialog::Accepted;
  };
  connect_manager_lesson_commands(manager);
}

}  // namespace zorvek
