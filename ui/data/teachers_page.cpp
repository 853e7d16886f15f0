/*
 * Drives the teachers page on top of the shared list page: it supplies the texts and operations,
 * loads teachers with their weekly loads into the model, and leads creating, copying and editing
 * through one editor dialog. A write has two steps, first the teacher record through the master
 * data service, then the room pool through a rule service, because the pool is stored under the
 * teacher's id. With a session its own rule service is used, otherwise one built on the same
 * projects. Availability can be edited only with a session.
 */
#include "ui/data/teachers_page.h"

#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/data/data_navigation.h"
#include "ui/data/list_header_buttons.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/room_pool_reading.h"
#include "ui/data/teacher_availability_dialog.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui/data/teacher_table_model.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QHeaderView>

namespace zorvek {

namespace {

// The id_role given here has to be the role under which TeacherTableModel::data() returns the
// teacher's id, since the shared page knows the rows only through this description.
MasterListDescription teachers_description() {
  return {
      .object_name = QStringLiteral("TeachersPage"),
      .title = QStringLiteral("Tanárok"),
      .subtitle = QStringLiteral("Pedagógusok és egyéb oktatók kezelése"),
      .header_width = {.built = 390, .wide = 390, .compact = 230},
      .search_hint = QStringLiteral("Keresés név vagy szak szerint…"),
      .search_name = QStringLiteral("Keresés a tanárok között"),
      .search_width = {.built = 280, .wide = 280, .compact = 220},
      .details_icon = QStringLiteral("settings"),
      .details_name = QStringLiteral("A kijelölt tanár részleteinek megnyitása"),
      .new_text = QStringLiteral("Új tanár"),
      .new_name = QStringLiteral("Új tanár létrehozása"),
      .count_noun = QStringLiteral("fő"),
      .id_role = TeacherTableModel::TeacherIdRole,
      .filter_change_selects_first = true,
      .status = {.title = QStringLiteral("Tanár állapotának módosítása"),
                 .question = QStringLiteral("Biztosan %1 ezt a tanárt?\n%2"),
                 .failure_title = QStringLiteral("A tanár állapota nem módosítható")},
      .inactive_refusal = QStringLiteral("A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, és már "
                                         "inaktív. A kapcsolatok megőrzése miatt véglegesen nem törölhető."),
      .delete_refusal = QStringLiteral("A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, ezért nem "
                                       "törölhető véglegesen. Használd az Inaktiválás műveletet."),
      .refusal_title = QStringLiteral("A tanár nem törölhető"),
      .delete_title = QStringLiteral("Tanár végleges törlése"),
      .delete_question = QStringLiteral("Biztosan véglegesen törlöd a tanárt?\nEz a művelet nem vonható vissza."),
      .delete_failure_title = QStringLiteral("A tanár nem törölhető"),
  };
}

}  // namespace

// The base receives member pointers for the reference check, the status change and the delete, so
// those operations need no code here. The model and the proxy are made in this body, and the
// overrides such as reload_rows() dereference them; refresh() therefore comes last.
TeachersPage::TeachersPage(MasterDataService* service_, MasterDataSession session_, bool prompts, QWidget* parent)
    : MasterListPage(service_, session_, prompts, teachers_description(),
                     list_operations(service_, &MasterDataService::is_teacher_referenced,
                                     &MasterDataService::set_teacher_active, &MasterDataService::delete_teacher),
                     parent) {
  model = new TeacherTableModel(this);
  proxy = new TeacherFilterProxyModel(this);
  build(model, proxy,
        new MasterDataDetailsPanel(QStringLiteral("tanár"), QStringLiteral("Elérhetőség és terhelés")),
        {{.action = {.key = QStringLiteral("availability"), .text = QStringLiteral("Elérhetőség és terhelés"),
                     .icon = QStringLiteral("calendar"), .handler = [this] { open_availability(); }}}});
  QHeaderView* columns = present_table(TeacherTableModel::STATUS_COLUMN, TeacherTableModel::ACTION_COLUMN);
  columns->setMinimumSectionSize(92);
  columns->setSectionResizeMode(0, QHeaderView::Interactive);
  table->setColumnWidth(0, 340);
  // The second column takes whatever width the others leave, while the name column stays
  // adjustable by the user.
  columns->setSectionResizeMode(1, QHeaderView::Stretch);
  const int fixed_widths[] = {150, 125, 120};
  // The widths are indexed from column 2: load gets 150, status 125 and actions 120. Another
  // column needs both a new width and a new upper bound, or the index runs past the array.
  for (int column = 2; column <= 4; ++column) {
    columns->setSectionResizeMode(column, QHeaderView::Fixed);
    table->setColumnWidth(column, fixed_widths[column - 2]);
  }
  refresh();
}

// The loads are computed from the whole project at each reload, so they are as fresh as the last
// reload and do not follow the project by themselves.
void TeachersPage::reload_rows() {
  model->set_teachers(service->teachers(), teacher_weekly_loads(service->projects().project()));
}

// This page filters by text only; the status criterion is pinned to "all", so inactive teachers
// stay listed.
void TeachersPage::apply_filters() {
  proxy->set_query(search->text());
  proxy->set_status(QStringLiteral("all"));
}

std::optional<ListedRecord> TeachersPage::selected_record() const {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return std::nullopt;
  return ListedRecord{.id = teacher->id, .name = teacher->name, .active = teacher->active};
}

// Returns a copy, so callers may go on using it after a write has changed the project. An id that
// is selected but no longer in the project gives nullopt, just like no selection.
std::optional<Teacher> TeachersPage::selected_teacher() const {
  const std::optional<QString> id = selected_teacher_id();
  if (!id) return std::nullopt;
  const Teacher* teacher = service->projects().project().teachers.find(*id);
  if (teacher == nullptr) return std::nullopt;
  return *teacher;
}

// Reading and storing choose the rule service in the same way; keep this in step with
// store_room_pool(), or a pool could be written through one path and read through another.
std::optional<TimetableRule> TeachersPage::room_pool_rule(const QString& teacher_id) const {
  if (session != nullptr) return session.commands->rule_service().room_preference_rule(QStringLiteral("teacher"), teacher_id);
  return RuleService(service->projects()).room_preference_rule(QStringLiteral("teacher"), teacher_id);
}

void TeachersPage::refresh_details() {
  const std::optional<Teacher> teacher = selected_teacher();
  // Without a teacher the panel and the toggle's mark are cleared together, so neither keeps
  // showing the previous selection.
  if (!teacher) {
    details_panel->clear_selection();
    mark_details_selection(details_toggle, false);
    return;
  }
  details_panel->show_teacher(teacher->name, teacher->specialty, teacher->active,
                              service->is_teacher_referenced(teacher->id), session != nullptr,
                              room_pool_text(room_pool_rule(teacher->id), service->projects().project()));
  mark_details_selection(details_toggle, true);
  table->viewport()->update();
}

void TeachersPage::store_room_pool(const QString& teacher_id, const TeacherEditDialog& editor) {
  // An editor without a room pool part has no choice to store, and the existing rule must not be
  // taken for an empty one and removed.
  if (editor.room_preference == nullptr) return;
  const QStringList rooms = editor.room_preference->selected_room_ids();
  const bool mandatory = editor.room_preference->is_mandatory();
  if (session != nullptr) {
    session.commands->rule_service().set_room_preference(QStringLiteral("teacher"), teacher_id, rooms, mandatory);
  } else {
    RuleService(service->projects()).set_room_preference(QStringLiteral("teacher"), teacher_id, rooms, mandatory);
  }
}

// Shared by creating and copying. The options are taken by value because the project and the
// service are filled in here. The lambda borrows the local editor, so it is valid only during this
// call.
bool TeachersPage::add_from_editor(TeacherEditOptions options, const QString& failure_title) {
  options.project = &service->projects().project();
  options.service = service;
  TeacherEditDialog editor(this, options);
  if (!run_dialog(editor)) return false;
  return write_and_reload(*this, failure_title, [&] {
    // The record has to be added first: the service's answer supplies the id under which the room
    // pool is stored.
    const Teacher created = service->add_teacher(editor.teacher_values());
    try {
      store_room_pool(created.id, editor);
    } catch (...) {
      // A teacher added before its room pool failed stays: show it, then say what failed.
      refresh(created.id);
      throw;
    }
    return created.id;
  });
}

bool TeachersPage::create_record() {
  return add_from_editor({.title = QStringLiteral("Új tanár"),
                          .subtitle = QStringLiteral("Add meg a tanár adatait. A csillaggal jelölt mezők kötelezők.")},
                         QStringLiteral("A tanár nem hozható létre"));
}

// Only the name and the specialty are carried over, so a teacher named "A" is offered as "A
// másolata". The copy starts active even when the source is inactive, and its room pool and colour
// begin at the option defaults.
bool TeachersPage::copy_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  return add_from_editor({.name = teacher->name + QStringLiteral(" másolata"),
                          .specialty = teacher->specialty,
                          .active = true,
                          .title = QStringLiteral("Tanár másolatának létrehozása"),
                          .subtitle = QStringLiteral("Ez egy új tanár lesz. Ellenőrizd a nevet a létrehozás előtt.")},
                         QStringLiteral("A tanár másolata nem hozható létre"));
}

bool TeachersPage::edit_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  const RoomPoolChoice pool = room_pool_choice(room_pool_rule(teacher->id));
  TeacherEditOptions options = teacher_edit_options(*teacher);
  options.subtitle = QStringLiteral("A változások csak megerősítés után kerülnek a projektbe.");
  options.project = &service->projects().project();
  // The stored pool is loaded into the editor because saving writes back whatever the editor
  // holds; starting from an empty choice would remove the pool on any edit, even one that only
  // changes the name.
  options.room_ids = pool.room_ids;
  options.room_mandatory = pool.mandatory;
  options.service = service;
  TeacherEditDialog editor(this, options);
  if (!run_dialog(editor)) return false;
  return write_and_reload(
      *this, QStringLiteral("A tanár nem módosítható"),
      [&] {
        // The order matters on failure: when the service refuses the record, the exception skips
        // the next line and the room pool stays untouched.
        service->edit_teacher(teacher->id, editor.teacher_edit(*teacher));
        store_room_pool(teacher->id, editor);
        return teacher->id;
      });
}

// Returns false without opening anything when no teacher is selected or there is no session. A
// cancelled dialog and a failed write also give false, and the details are refreshed only after
// the write went through.
bool TeachersPage::open_availability() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher || session == nullptr) return false;
  TeacherAvailabilityDialog dialog(*session.commands, teacher->id, this);
  if (!run_dialog(dialog)) return false;
  const TeacherAvailabilityPayload payload = dialog.constraint_payload();
  // The write is wrapped in a function so that write_through_session() can run it itself and pair
  // its outcome with the failure, changed or unchanged text.
  const auto write = [&] { return session.rules->set_teacher_constraints(payload.teacher_ids, payload.settings()); };
  if (!write_through_session(write,
                             {.failure_title = QStringLiteral("A tanári beállítások nem alkalmazhatók"),
                              .changed = QStringLiteral("A tanári elérhetőség és terhelési korlátok frissültek."),
                              .unchanged = QStringLiteral("A tanári beállítások nem változtak.")})) {
    return false;
  }
  refresh_details();
  return true;
}

// The width plays no part: the footer's note is hidden at every size.
void TeachersPage::fit_page_to_width(int) { footer->note_label()->hide(); }

}  // namespace zorvek
