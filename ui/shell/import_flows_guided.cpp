// The guided manual entry of the import center: each of its five steps is filled from a
// workbook or a pasted table through the import flows, or one entity at a time through the
// data center's own editors. The saved-mappings dialog and its jumps live here too.
#include "ui/shell/import_flows.h"

#include "ui/shell/flow_collaborators.h"
#include "ui/shell/shell_frame.h"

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
#include "ui/shell/guided_entry_rows.h"
#include "ui/shell/import_contract_choice.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/components/buttons.h"
#include "ui_system/window_feedback.h"

#include <QListWidget>
#include <QStackedWidget>

#include <map>

namespace zorvek {

namespace {

// What the guided entry asks of the data center page of one section.
struct GuidedPageOperations {
  // A default-built value, with a null page and empty functions, stands for a section without a
  // page. Calling an empty std::function throws std::bad_function_call, so callers test the value
  // before they use it.
  QWidget* page = nullptr;
  std::function<void(const std::optional<QString>&)> refresh{};
  std::function<bool()> create{};
  std::function<bool(const QString&)> select{};
  std::function<bool()> edit_selected{};
  std::function<bool()> safe_delete_selected{};
};

// The pages name their create and select methods differently, so those two come in as member
// pointers. The other three operations are called by name, so a new page type must offer refresh,
// edit_selected and safe_delete_selected with matching signatures. The lambdas keep the bare page
// pointer, so the result must not outlive the page.
template <typename Page>
GuidedPageOperations operations_of(Page* page, bool (Page::*create)(), bool (Page::*select)(const QString&)) {
  // Either every operation is filled or none is; callers rely on this when they test only one or
  // two of them.
  if (page == nullptr) return {};
  return {.page = page,
          .refresh = [page](const std::optional<QString>& keep) { page->refresh(keep); },
          .create = [page, create] { return (page->*create)(); },
          .select = [page, select](const QString& id) { return (page->*select)(id); },
          .edit_selected = [page] { return page->edit_selected(); },
          .safe_delete_selected = [page] { return page->safe_delete_selected(); }};
}

// Picks the page by the plural section key, the same spelling that mapping_target_sections gives
// as its values. An unknown key yields the empty operations rather than an error.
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

// Saved mappings name their target in the singular while sections are keyed in the plural, so
// "class" leads to "classes". The map is built once, on the first call, and returned by reference;
// open_mapping_target depends on that, since it compares an iterator from one call with the end
// from another.
const std::map<QString, QString>& mapping_target_sections() {
  static const std::map<QString, QString> sections{{QStringLiteral("teacher"), QStringLiteral("teachers")},
                                                   {QStringLiteral("class"), QStringLiteral("classes")},
                                                   {QStringLiteral("group"), QStringLiteral("groups")},
                                                   {QStringLiteral("subject"), QStringLiteral("subjects")},
                                                   {QStringLiteral("room"), QStringLiteral("rooms")}};
  return sections;
}

}  // namespace

bool ImportFlows::open_guided_manual_file(const SourceContractId& contract) {
  // No path is given, so the user picks the file. The false refuses a teaching-assignment
  // workbook, and the true marks the import as part of the guided entry.
  const bool imported = open_import_file(contract, std::nullopt, false, true);
  if (imported) guided_step_imported(contract);
  return imported;
}

bool ImportFlows::open_guided_manual_clipboard(const SourceContractId& contract) {
  const bool imported = open_import_clipboard(contract, std::nullopt, true);
  if (imported) guided_step_imported(contract);
  return imported;
}

// Shared end of the file and clipboard roads, reached only after a committed import. The journey
// is brought into view first and the step completed next; its state is read last, so the message
// tells where the journey stands after this step and not before it.
void ImportFlows::guided_step_imported(const SourceContractId& contract) {
  parts_.navigation.show_import_center();
  import_center()->show_manual_journey();
  import_center()->complete_manual_step(contract);
  const ManualImportJourney& journey = *import_center()->manual_journey;
  feedback_.show_status(journey.showing_completion()
                            ? QStringLiteral("Kézi adatbevitel · Az öt lépés elkészült")
                            : QStringLiteral("Kézi adatbevitel · Következő: %1").arg(journey.current_title()),
                        6000);
}

void ImportFlows::show_manual_step_status(int step, const QString& title) {
  // Both values go into one arg call, which fills the two places in a single pass. A title that
  // itself contains "%1" is therefore left as it is. Step 2 reads as "2/5. lépés" before the
  // title.
  feedback_.show_status(QStringLiteral("Kézi adatbevitel · %1/5. lépés: %2").arg(QString::number(step), title), 0);
}

// Rebuilds the rows of one step from the open project. Returns false for a contract that has no
// master-data section, otherwise whatever the import center answers.
bool ImportFlows::refresh_guided_manual_entries(const SourceContractId& contract) {
  const QString section = master_data_section(contract);
  if (section.isEmpty()) return false;
  // Without an open project the step gets an empty list, so rows of an earlier project do not stay
  // on show.
  const std::vector<ManualEntry> rows =
      project_service_.project_open() ? guided_entry_rows(project_service_.project(), section) : std::vector<ManualEntry>{};
  return import_center()->set_manual_entries(contract, rows);
}

bool ImportFlows::create_guided_manual_entry(const SourceContractId& contract) {
  const QString section = master_data_section(contract);
  if (section.isEmpty()) return false;
  const GuidedPageOperations operations = section_operations(*parts_.navigation.data_center(), section);
  // A section without a page has an empty create function, and the test turns that into "nothing
  // created" instead of an exception.
  const bool created = operations.create && operations.create();
  // The rows are read again even when the editor was cancelled; only a real creation marks the
  // step as changed and reports it.
  refresh_guided_manual_entries(contract);
  if (created) {
    import_center()->mark_manual_change(contract);
    feedback_.show_status(QStringLiteral("Kézi adatbevitel · Új %1 elem rögzítve")
                              .arg(import_center()->manual_journey->current_title().toCaseFolded()),
                          5000);
  }
  return created;
}

// Common body of editing and deleting: the page's own selection carries the entity to the editor
// or to the delete, so nothing happens unless the selection succeeded.
bool ImportFlows::change_guided_manual_entry(const SourceContractId& contract, const QString& entity_id, bool remove) {
  const QString section = master_data_section(contract);
  if (section.isEmpty()) return false;
  const GuidedPageOperations operations = section_operations(*parts_.navigation.data_center(), section);
  // These two tests cover the other operations as well, because operations_of fills them together.
  if (!operations.page || !operations.select) return false;
  // The page is refreshed before the selection, with the wanted entity as the one to keep, so that
  // the selection works on current rows.
  operations.refresh(entity_id);
  // If the entity cannot be selected the call ends here; going on would edit or delete whatever
  // the page had selected before.
  if (!operations.select(entity_id)) return false;
  const bool changed = remove ? operations.safe_delete_selected() : operations.edit_selected();
  refresh_guided_manual_entries(contract);
  if (changed) import_center()->mark_manual_change(contract);
  return changed;
}

bool ImportFlows::edit_guided_manual_entry(const SourceContractId& contract, const QString& entity_id) {
  return change_guided_manual_entry(contract, entity_id, false);
}

bool ImportFlows::delete_guided_manual_entry(const SourceContractId& contract, const QString& entity_id) {
  return change_guided_manual_entry(contract, entity_id, true);
}

// Leads from the finished master data to the lesson cards. False means the manager was not opened,
// and then neither the focus nor the status message changes.
bool ImportFlows::show_teaching_task_manager() {
  if (!parts_.navigation.show_lesson_card_manager()) return false;
  LessonCardManagerPage* manager = parts_.navigation.data_center()->lesson_cards;
  if (manager) {
    // A hidden or disabled button cannot take the keyboard focus, so the teacher list gets it in
    // that case.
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

bool ImportFlows::show_saved_mappings() {
  if (!project_service_.project_open()) return false;
  const bool accepted =
      dialogs_.imports.saved_mappings(feedback_.dialog_parent(), project_service_, feedback_.interactive_prompts(),
                                      [this](const QString& target_type, const QString& target_id) {
                                        // The jump is called from within the dialog, so it runs
                                        // guarded under its own error title.
                                        feedback_.guarded(QStringLiteral("Az adat nem nyitható meg"),
                                                          [&] { open_mapping_target(target_type, target_id); });
                                      });
  // The header is brought up to date whether or not the dialog was accepted.
  parts_.frame.update_header();
  return accepted;
}

void ImportFlows::open_mapping_target(const QString& target_type, const QString& /*target_id*/) {
  // The section opens without a selection: a mapping names what an import once matched, which
  // may since have been renamed or removed.
  const auto section = mapping_target_sections().find(target_type);
  if (section == mapping_target_sections().end()) return;
  open_imported_data_section(section->second);
}

}  // namespace zorvek
