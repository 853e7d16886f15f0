/*
 * Drives the guided entry of project data, by import or by hand. A successful import completes its
 * step in the import center's journey and announces the next one. Creating, editing and deleting
 * map the contract to a data-center section, run that page's own operation through
 * GuidedPageOperations, refill the import center's entry list and mark a change if the operation
 * succeeded. A separate method leads on to the teaching tasks.
 */
#include "ui/shell/guided_manual_entry.h"

#include "application/project/project_service.h"
#include "ui/data/classes_page.h"
#include "ui/data/data_center_page.h"
#include "ui/data/groups_page.h"
#include "ui/data/rooms_page.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_teacher_list.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/guided_entry_rows.h"
#include "ui/shell/import_contract_choice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/window_feedback.h"

#include <QListWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

// What the guided entry asks of the data center page of one section.
struct GuidedPageOperations {
  // A null page stands for a section without operations; the functions are then empty too, and
  // calling an empty std::function throws, so callers test before they call.
  QWidget* page = nullptr;
  std::function<void(const std::optional<QString>&)> refresh{};
  std::function<bool()> create{};
  std::function<bool(const QString&)> select{};
  std::function<bool()> edit_selected{};
  std::function<bool()> safe_delete_selected{};
};

// Create and select have a different name on each page and come in as member pointers; refresh,
// edit_selected and safe_delete_selected share their names and are called directly. The closures
// keep the raw page pointer, so the result must not be used after the page is gone.
template <typename Page>
GuidedPageOperations operations_of(Page* page, bool (Page::*create)(), bool (Page::*select)(const QString&)) {
  if (page == nullptr) return {};
  return {.page = page,
          .refresh = [page](const std::optional<QString>& keep) { page->refresh(keep); },
          .create = [page, create] { return (page->*create)(); },
          .select = [page, select](const QString& id) { return (page->*select)(id); },
          .edit_selected = [page] { return page->edit_selected(); },
          .safe_delete_selected = [page] { return page->safe_delete_selected(); }};
}

GuidedPageOperations section_operations(DataCenterPage& data_center, const QString& section) {
  if (section == u"teachers") {
    return operations_of(data_center.teachers_page, &TeachersPage::create_teacher, &TeachersPage::select_teacher);
  }
  if (section == u"classes") {
    return operations_of(data_center.classes_page, &ClassesPage::create_class, &ClassesPage::select_class);
  }
  if (section == u"groups") {
    return operations_of(data_center.groups_page, &GroupsPage::create_group, &GroupsPage::select_group);
  }
  if (section == u"rooms") {
    return operations_of(data_center.rooms_page, &RoomsPage::create_room, &RoomsPage::select_room);
  }
  if (section == u"subjects") {
    return operations_of(data_center.subjects_page, &SubjectsPage::create_subject, &SubjectsPage::select_subject);
  }
  return {};
}

}  // namespace

GuidedManualEntry::GuidedManualEntry(GuidedEntryImports imports, ImportPages& navigation, WindowFeedback& feedback,
                                     const ProjectService& project_service)
    : imports_(std::move(imports)), navigation_(navigation), feedback_(feedback), project_service_(project_service) {}

bool GuidedManualEntry::open_file(const SourceContractId& contract) {
  const bool imported = imports_.import_file(contract);
  if (imported) step_imported(contract);
  return imported;
}

bool GuidedManualEntry::open_clipboard(const SourceContractId& contract) {
  const bool imported = imports_.import_clipboard(contract);
  if (imported) step_imported(contract);
  return imported;
}

// The center is shown before import_center() is dereferenced, and the step is completed before the
// journey is read, so the status names the step that is current after the import or announces the
// end.
void GuidedManualEntry::step_imported(const SourceContractId& contract) {
  navigation_.show_import_center();
  imports_.import_center()->show_manual_journey();
  imports_.import_center()->complete_manual_step(contract);
  const ManualImportJourney& journey = *imports_.import_center()->manual_journey;
  feedback_.show_status(journey.showing_completion()
                            ? QStringLiteral("Kézi adatbevitel · Az öt lépés elkészült")
                            : QStringLiteral("Kézi adatbevitel · Következő: %1").arg(journey.current_title()),
                        6000);
}

void GuidedManualEntry::show_step_status(int step, const QString& title) {
  // For step 2 the text starts "Kézi adatbevitel · 2/5. lépés:". Number and title are filled in by
  // one arg() call, so a percent sign in the title is left alone.
  feedback_.show_status(QStringLiteral("Kézi adatbevitel · %1/5. lépés: %2").arg(QString::number(step), title), 0);
}

// A contract without a section has no list to fill and gives false. Without an open project the
// list is set to empty, so rows of an earlier project do not linger.
bool GuidedManualEntry::refresh_entries(const SourceContractId& contract) {
  const QString section = master_data_section(contract);
  if (section.isEmpty()) return false;
  const std::vector<ManualEntry> rows =
      project_service_.project_open() ? guided_entry_rows(project_service_.project(), section) : std::vector<ManualEntry>{};
  return imports_.import_center()->set_manual_entries(contract, rows);
}

bool GuidedManualEntry::create_entry(const SourceContractId& contract) {
  const QString section = master_data_section(contract);
  if (section.isEmpty()) return false;
  const GuidedPageOperations operations = section_operations(*navigation_.data_center(), section);
  const bool created = operations.create && operations.create();
  // The list is refilled even when nothing was created; marking the change and the status message
  // wait for success.
  refresh_entries(contract);
  if (created) {
    imports_.import_center()->mark_manual_change(contract);
    feedback_.show_status(QStringLiteral("Kézi adatbevitel · Új %1 elem rögzítve")
                              .arg(imports_.import_center()->manual_journey->current_title().toCaseFolded()),
                          5000);
  }
  return created;
}

bool GuidedManualEntry::change_entry(const SourceContractId& contract, const QString& entity_id, bool remove) {
  const QString section = master_data_section(contract);
  if (section.isEmpty()) return false;
  const GuidedPageOperations operations = section_operations(*navigation_.data_center(), section);
  if (!operations.page || !operations.select) return false;
  // The page is refreshed with this entity as the one to keep and then asked to select it, because
  // edit_selected() and safe_delete_selected() take no id and work on the page's selection. If the
  // selection fails, neither of them is called.
  operations.refresh(entity_id);
  if (!operations.select(entity_id)) return false;
  const bool changed = remove ? operations.safe_delete_selected() : operations.edit_selected();
  refresh_entries(contract);
  if (changed) imports_.import_center()->mark_manual_change(contract);
  return changed;
}

bool GuidedManualEntry::edit_entry(const SourceContractId& contract, const QString& entity_id) {
  return change_entry(contract, entity_id, false);
}

bool GuidedManualEntry::delete_entry(const SourceContractId& contract, const QString& entity_id) {
  return change_entry(contract, entity_id, true);
}

bool GuidedManualEntry::show_teaching_task_manager() {
  if (!navigation_.show_lesson_card_manager()) return false;
  LessonCardManagerPage* manager = navigation_.data_center()->lesson_cards;
  if (manager) {
    // The focus goes to the create button if it can be used now, otherwise to the teacher list if
    // that exists. Without a manager page the focus is left alone, but the status message is still
    // shown and the method returns true.
    if (manager->create_button && manager->create_button->isVisible() && manager->create_button->isEnabled()) {
      manager->create_button->setFocus();
    } else if (manager->teachers->list) {
      manager->teachers->list->setFocus();
    }
  }
  feedback_.show_status(
      QStringLiteral("A törzsadatok készen állnak · Hozd létre a tanítási feladatokat a heti óraszámokkal"), 7000);
  return true;
}

}  // namespace zorvek
