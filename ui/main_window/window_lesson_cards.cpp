// The main window's connections to the lesson-card manager page. The page's lesson commands
// (create, edit, copy, delete, bulk edit, teaching tasks, structures, the jump) reach the
// window's lesson commands once those exist; until then those requests go nowhere.
#include "ui/data/group_parallel_dialog.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/data/data_center_page.h"
#include "ui/main_window/main_window.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_page.h"

#include <QStackedWidget>

namespace zorvek {

void MainWindow::connect_lesson_card_requests() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  LessonCardManagerPage* manager = data_center_->lesson_cards;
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
  if (auto* editor = qobject_cast<TimetableEditorPage*>(pages_->widget(EditorIndex))) {
    connect(editor->panel(), &LessonCardPanel::manageRequested, this,
            [this, failure] { guarded(failure, [this] { show_lesson_card_manager(); }); });
  }
}

}  // namespace zorvek
