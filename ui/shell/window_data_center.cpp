// The data center of the main window: its build with the embedded lesson-card manager, its
// requests, the status line of its sections and the New command that creates in the section
// shown.
#include "editing_session/editing_session.h"
#include "ui/data/classes_page.h"
#include "ui/data/data_center_page.h"
#include "ui/data/data_navigation.h"
#include "ui/data/groups_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/data/rooms_page.h"
#include "ui/data/school_workspace_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/shell/import_flows.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"

#include <QStackedWidget>

namespace zorvek {

// The member is set before anything else, because the connections below and data_center_status()
// read the page through it. The page only announces what the user wants; the project and import
// flows are run from here.
DataCenterPage* MainWindow::build_data_center() {
  data_center_ = new DataCenterPage(*project_service_, session_->master_data_service(), session_.get(),
                                    interactive_prompts_, pages_);
  // The manager is handed over before its connections are made, since they take it from the data
  // center's `lesson_cards`.
  data_center_->set_lesson_cards_page(new LessonCardManagerPage(*session_));
  connect_lesson_card_manager(data_center_->lesson_cards);
  // The window may have had its width for long, so the page gets it now and does not wait for the
  // next resize.
  data_center_->apply_width_mode(width());
  const QString failure = QStringLiteral("A művelet nem sikerült");
  connect(data_center_, &DataCenterPage::newProjectRequested, this,
          [this, failure] { guarded(failure, [this] { project_workflow_->new_project(); }); });
  connect(data_center_, &DataCenterPage::openProjectRequested, this,
          [this, failure] { guarded(failure, [this] { project_workflow_->open_project(); }); });
  connect(data_center_, &DataCenterPage::sectionChanged, this, [this, failure] {
    guarded(failure, [this] {
      // The section can also change while another page is in front; that page's status text must
      // not be overwritten then.
      if (pages_->currentWidget() == data_center_) show_status(data_center_status(), 0);
    });
  });
  connect(data_center_, &DataCenterPage::masterImportRequested, this, [this](const MasterDataSourceContract& contract) {
    // The id is copied out of the contract, so the guarded body does not lean on the signal's
    // argument.
    guarded(QStringLiteral("Az import nem sikerült"),
            [this, id = contract.contract_id] { import_flows_->open_import_file(id, std::nullopt, false); });
  });
  connect(data_center_, &DataCenterPage::ttfImportRequested, this, [this] {
    guarded(QStringLiteral("Az import nem sikerült"), [this] { import_flows_->open_teaching_assignments_import(); });
  });
  connect(data_center_, &DataCenterPage::importCenterRequested, this,
          [this, failure] { guarded(failure, [this] { run_command(QStringLiteral("import")); }); });
  return data_center_;
}

bool MainWindow::show_master_data_entity(const QString& entity_id) {
  // Called for its effect: `data_center_` must be set before the branches below use it.
  data_center();
  const ProjectAggregate& project = session_->project();
  // The section opens first and the selection follows; if the section cannot be shown, the
  // selection is skipped and the result is false. A room's id, for instance, passes the four
  // checks before it, opens `rooms` and then calls select_room().
  const auto select = [this](const char* section, auto select_in_page) {
    return data_center_->show_section(QString::fromLatin1(section)) && select_in_page();
  };
  if (project.teachers.contains(entity_id)) {
    return select("teachers", [&] { return data_center_->teachers_page->select_teacher(entity_id); });
  }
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
  // An id found in none of the five collections, such as a lesson card's, selects nothing.
  return false;
}

QString MainWindow::data_center_status() const {
  // With the page not yet built the section is empty too, so both cases give the text for no open
  // project.
  const QString section = data_center_ ? data_center_->current_section() : QString();
  if (section.isEmpty()) return QStringLiteral("Adatok · Nincs megnyitott projekt");
  // Handled ahead of the loop because this section adds a hint about its keys to the label.
  if (section == u"lesson_cards") return QStringLiteral("Adatok · Órakártyák · Enter vagy dupla kattintás: szerkesztés");
  for (const DataNavItem& item : DataSecondaryNavigation::items()) {
    if (item.key == section) return QStringLiteral("Adatok · %1").arg(item.label);
  }
  // Reached when the section's key is missing from the navigation items.
  return QStringLiteral("Adatok · Törzsadatok");
}

void MainWindow::run_new_command() {
  if (has_active_project_ && pages_->currentWidget() == data_center_) {
    // False means that the section created nothing, and the command goes on to a new project
    // below; the relationships branch returns in any case.
    if (data_center_->create_in_current_section()) return;
  } else if (has_active_project_ && pages_->currentWidget() == relationships_workspace_) {
    relationships_workspace_->create_rule();
    return;
  }
  project_workflow_->new_project();
}

}  // namespace zorvek
