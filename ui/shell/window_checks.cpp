// The checks page of the main window and where its jumps lead.
#include "editing_session/editing_session.h"
#include "ui/rules/checks_page.h"
#include "ui/shell/main_window.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui_system/components/event_guard.h"

#include <QStackedWidget>

namespace zorvek {

ChecksPage* MainWindow::build_checks_page() {
  checks_page_ = new ChecksPage(session_->check_service(), pages_);
  checks_page_->set_interactive_prompts(interactive_prompts_);
  checks_page_->apply_width_mode(width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(checks_page_, &ChecksPage::jumpRequested, this, [this, failure](const CheckIssue& issue) {
    guarded(failure, [this, issue] {
      if (!editor_->show_issue_in_editor(issue)) {
        show_status(QStringLiteral("Ehhez a problémához nincs megjeleníthető óra vagy szabály."), 5000);
      }
    });
  });
  connect(checks_page_, &ChecksPage::travelSettingsRequested, this,
          [this, failure] { guarded(failure, [this] { editor_->show_site_travel_times(); }); });
  connect(checks_page_, &ChecksPage::teacherTimetableRequested, this, [this, failure](const CheckIssue& issue) {
    guarded(failure, [this, issue] {
      if (!editor_->show_issue_teacher_timetable(issue)) {
        show_status(QStringLiteral("A problémához nem tartozik megnyitható tanári órarend."), 5000);
      }
    });
  });
  // An affected entity opens where it is maintained: a lesson card in the data center's
  // lesson-card section, other master data selected in its list.
  connect(checks_page_, &ChecksPage::entityRequested, this, [this, failure](const QString& entity_id) {
    guarded(failure, [this, entity_id] {
      if (session_->project().lesson_cards.contains(entity_id)) {
        show_lesson_card_manager();
      } else {
        show_data_center();
        show_master_data_entity(entity_id);
      }
    });
  });
  return checks_page_;
}

}  // namespace zorvek
