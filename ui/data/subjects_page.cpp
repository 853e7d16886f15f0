/*
 * Runs the subjects list page: it configures the shared record list, fills the details panel for
 * the selected subject and carries editor input to the services. Adding and editing both go
 * through write_from_editor(), whose callback stores the subject first and its room pool second,
 * because the pool rule needs the subject's id. The session may be null; room pools are then
 * written through a rule service made on the spot, and the constraint count shows zero. The
 * compact_ flag selects shorter wording and merged rows in the details panel.
 */
#include "ui/data/subjects_page.h"

#include "application/editing/entity_constraint_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "editing_session/session_commands.h"
#include "ui/data/data_navigation.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/room_pool_reading.h"
#include "ui/data/subject_editor_dialog.h"
#include "ui/data/subject_scheduling_dialog.h"
#include "ui/data/subjects_model.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QHeaderView>

#include <algorithm>
#include <exception>

namespace zorvek {

namespace {

// What the editor holds, as the values of a new subject or as an edit of every field.
template <class Values>
Values subject_values_of(const SubjectEditorDialog& editor) {
  // Works for SubjectValues and SubjectEdit alike because both accept these field names in this
  // order. Designated initialisers must follow the declaration order, so reordering the fields of
  // either type breaks the build.
  return {.name = editor.name->text(),
          .code = editor.code->text(),
          .active = editor.status->currentData().toBool(),
          .color_mode = editor.color_editor->color_mode(),
          .color_value = editor.color_editor->color_value()};
}

// Holds the texts, widths and roles that the shared page needs to present subjects. The status
// question carries two placeholders, %1 and %2, which a reworded text has to keep. Column 3, the
// linked classes and groups, is the one dropped in compact mode.
MasterListDescription subjects_description() {
  return {
      .object_name = QStringLiteral("SubjectsPage"),
      .title = QStringLiteral("Tantárgyak"),
      .subtitle = QStringLiteral("Tantárgyak és tantárgyi törzsadatok kezelése"),
      .header_width = {.built = 330, .wide = 330, .compact = 210},
      .search_hint = QStringLiteral("Keresés név, rövid név vagy kapcsolat szerint…"),
      .search_name = QStringLiteral("Keresés a tantárgyak között"),
      .search_width = {.built = 260, .wide = 260, .compact = 160},
      .new_text = QStringLiteral("Új tantárgy"),
      .new_width = {.built = 124},
      .notice_name = QStringLiteral("Tantárgyi művelet eredménye"),
      .table_name = QStringLiteral("Tantárgyak rendezhető listája"),
      .empty_title = QStringLiteral("Még nincs tantárgy"),
      .empty_message = QStringLiteral("Az Új tantárgy gombbal rögzítheted az első tantárgyat."),
      .empty_icon = QStringLiteral("subjects"),
      .count_noun = QStringLiteral("tantárgy"),
      .id_role = SubjectsModel::IdRole,
      .columns_hidden_when_compact = {3},
      .status = {.title = QStringLiteral("Tantárgy állapotának módosítása"),
                 .question = QStringLiteral("Biztosan %1 ezt a tantárgyat?\n\n%2"),
                 .failure_title = QStringLiteral("A tantárgy állapota nem módosítható")},
      .inactive_refusal =
          QStringLiteral("A tantárgyhoz csoport vagy órakártya kapcsolódik, ezért véglegesen nem törölhető."),
      .delete_refusal = QStringLiteral("A tantárgyhoz csoport vagy órakártya kapcsolódik; használd az inaktiválást."),
      .delete_title = QStringLiteral("Tantárgy végleges törlése"),
      .delete_failure_title = QStringLiteral("A tantárgy nem törölhető"),
      .create_failure_title = QStringLiteral("A tantárgy nem hozható létre"),
      .copy_failure_title = QStringLiteral("A tantárgy másolata nem hozható létre"),
  };
}

}  // namespace

// Makes this translation unit emit the page template's members for these four types. It has to
// come after the includes above, since the template needs the complete model, proxy and editor
// types.
template class RecordListPage<NamedEntity, SubjectsModel, SubjectsProxy, SubjectEditorDialog>;

// The base receives its behaviour as data: member function pointers for the reference check, the
// status change and the deletion, and a pointer to the project's subjects collection.
SubjectsPage::SubjectsPage(MasterDataService* service_, MasterDataSession session_, bool prompts, QWidget* parent)
    : SubjectsListPage(
          service_, session_, prompts, subjects_description(),
          list_operations(service_, &MasterDataService::is_subject_referenced, &MasterDataService::set_subject_active,
                          &MasterDataService::delete_subject),
          &ProjectAggregate::subjects, parent) {
  build(model, proxy,
        new MasterDataDetailsPanel(QStringLiteral("tantárgy"), QStringLiteral("Órarendi korlátok"), QString(),
                                   QStringLiteral("Kapcsolt csoportok")),
        {{.action = {.key = QStringLiteral("constraints"), .text = QStringLiteral("Órarendi korlátok"),
                     .icon = QStringLiteral("settings"), .handler = [this] { open_scheduling_constraints(); }}}});
  QHeaderView* columns = present_table(SubjectsModel::STATUS_COLUMN, SubjectsModel::ACTION_COLUMN);
  // The fixed columns take 320 + 104 + 104 + 88 = 616 pixels; the two relationship columns share
  // whatever is left.
  const std::pair<int, int> fixed[] = {{0, 320}, {1, 104}, {4, 104}, {5, 88}};
  for (const auto& [column, width] : fixed) {
    columns->setSectionResizeMode(column, QHeaderView::Fixed);
    table->setColumnWidth(column, width);
  }
  for (int column : {2, 3}) columns->setSectionResizeMode(column, QHeaderView::Stretch);
  refresh();
}

// The status criterion is constantly "all", so only the search text narrows this list. Sorting
// again with the header's current section and order keeps the user's chosen order after filtering.
void SubjectsPage::apply_filters() {
  proxy->set_filters(search->text(), QStringLiteral("all"));
  proxy->sort(table->horizontalHeader()->sortIndicatorSection(), table->horizontalHeader()->sortIndicatorOrder());
}

// Rebuilds the whole panel from the current selection. The usage numbers come from the model's
// cache, while references, constraints and the room pool are read anew, so the model should be
// refreshed before this runs after a change.
void SubjectsPage::refresh_details() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const SubjectUsage usage = model->summary(item->id);
  // Rules that target the subject protect it as well as cards and groups: the delete button
  // is offered only when the permanent delete can really go through.
  const bool referenced = service->is_subject_referenced(item->id);
  // Without a session there are no session commands to ask for rules, so the count falls back to
  // 0; the test must come before the dereference.
  const int constraints =
      session != nullptr ? static_cast<int>(EntityConstraintPlanner(session.commands->rule_service()).subject_constraint_rules(item->id).size())
                         : 0;
  const QString classes = SubjectsModel::name_list(usage.classes);
  // Shows the card count, then how many placements those cards have: 5 cards with 3 placements
  // read "5 · 3 elhelyezve".
  const QString cards = QStringLiteral("%1 · %2 elhelyezve").arg(QString::number(usage.cards),
                                                                 QString::number(usage.placements));
  QList<DetailRow> rows{{.label = QStringLiteral("Rövid név"), .value = item->code, .tone = {}},
                        {.label = QStringLiteral("Tanárok"), .value = SubjectsModel::name_list(usage.teachers), .tone = {}}};
  // Compact mode folds classes and group count into one row, for example "9.A, 9.B; 2 csoport", so
  // the panel has one row fewer.
  if (compact_) {
    rows.push_back({.label = QStringLiteral("Osztály / csop."),
                    .value = classes + QStringLiteral("; %1 csoport").arg(usage.groups.size()), .tone = {}});
  } else {
    rows.push_back({.label = QStringLiteral("Osztályok"), .value = classes, .tone = {}});
    rows.push_back({.label = QStringLiteral("Csoportok"), .value = QString::number(usage.groups.size()), .tone = {}});
  }
  rows.push_back({.label = QStringLiteral("Órakártyák"), .value = cards, .tone = {}});
  rows.push_back({.label = QStringLiteral("Órarendi korlátok"), .value = QString::number(constraints), .tone = {}});
  // Reads through a rule service built on the page's own project store, so the room pool is shown
  // with or without a session.
  const QString pool =
      room_pool_text(RuleService(service->projects()).room_preference_rule(QStringLiteral("subject"), item->id),
                     service->projects().project());
  rows.push_back({.label = QStringLiteral("Teremigény"), .value = pool, .tone = {}});
  rows.push_back({.label = QStringLiteral("Szín"), .value = item->color_value, .tone = {}});
  QString note;
  if (referenced) {
    note = compact_ ? QStringLiteral("Kapcsolt adat miatt csak inaktiválható.")
                    : QStringLiteral("Kapcsolt csoport vagy órakártya miatt véglegesen nem törölhető; az inaktiválás biztonságos.");
  } else {
    note = compact_ ? QStringLiteral("Nincs védett hivatkozás; megerősítéssel törölhető.")
                    : QStringLiteral("Nincs védett hivatkozás; megerősítés után véglegesen törölhető.");
  }
  details_panel->show_entity(item->name, item->active, rows, {}, note);
  // Has to follow show_entity(), which puts the colour row in place that this call then styles.
  style_details_color_row(details_panel, item->color_value, item->color_mode, true);
  details_panel->set_entity_actions(item->active, referenced, session != nullptr);
  table->viewport()->update();
}

// Writes the room choice for an existing subject id. It may throw, and the two callers deal with
// that differently: adding catches the failure and reports it later, editing lets it reach
// write_from_editor().
void SubjectsPage::store_room_pool(const QString& subject_id, const SubjectEditorDialog& editor) {
  const QStringList rooms = editor.room_preference->selected_room_ids();
  const bool mandatory = editor.room_preference->is_mandatory();
  // With a session the rule is written through the session's own rule service, the same one the
  // constraint count is read from; the temporary service is for pages that have none.
  if (session != nullptr) {
    session.commands->rule_service().set_room_preference(QStringLiteral("subject"), subject_id, rooms, mandatory);
  } else {
    RuleService(service->projects()).set_room_preference(QStringLiteral("subject"), subject_id, rooms, mandatory);
  }
}

// Returns true only if both the subject and its room pool were stored. False does not prove that
// nothing was written: after a pool failure the new subject exists, so a caller must not simply
// add it again.
bool SubjectsPage::add_from_editor(SubjectEditorDialog& editor, const QString& failure_title) {
  // Lives outside the callback so the exception can be carried past write_from_editor(), which
  // sees a successful write.
  std::exception_ptr pool_failure;
  const bool written = write_from_editor(*this, editor, failure_title, [&] {
    const NamedEntity created = service->add_subject(subject_values_of<SubjectValues>(editor));
    // The subject is stored once add_subject returns, so the editor closes whatever its room
    // pool does: kept open, its button would add the subject a second time.
    try {
      store_room_pool(created.id, editor);
    } catch (...) {
      pool_failure = std::current_exception();
    }
    // The new subject's id is returned even when the pool failed, since the subject itself is
    // there.
    return std::optional<QString>(created.id);
  });
  if (!written) return false;
  if (pool_failure) {
    // Reported only after write_from_editor() is done, under a title saying that the subject was
    // created but its room needs were not saved.
    report_error(QStringLiteral("A tantárgy létrejött, de a teremigénye nem menthető"), pool_failure);
    return false;
  }
  return true;
}

bool SubjectsPage::edit_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  // The editor is filled from the copy held in item, and the callback writes to that copy's id, so
  // neither depends on the selection staying the same while the dialog is open.
  SubjectEditorDialog editor(*service, this, item);
  return write_from_editor(*this, editor, QStringLiteral("A tantárgy nem módosítható"), [&] {
    service->edit_subject(item->id, subject_values_of<SubjectEdit>(editor));
    // A failure here is not caught as it is when adding: repeating the edit writes to the same id
    // again and cannot create a second subject.
    store_room_pool(item->id, editor);
    return std::optional<QString>(item->id);
  });
}

bool SubjectsPage::open_scheduling_constraints() {
  return open_record_setting<SubjectSchedulingDialog>(QStringLiteral("A tantárgy órarendi korlátai frissültek."));
}

// Relies on compact_ already matching the new width. The button's minimum is the larger of the
// layout's figure and its size hint: a hint of 140 beats both 120 and 124, while a hint of 100
// gives 120 in compact mode and 124 otherwise.
void SubjectsPage::fit_page_to_width(int width) {
  // Never narrower than its label and icon need.
  new_button->setMinimumWidth(std::max(compact_ ? 120 : 124, new_button->sizeHint().width()));
  // Below the wide width the name gives up room so that the relationships column keeps its
  // whole header beside the details panel.
  table->setColumnWidth(0, responsive_policy.is_wide(width) ? 320 : 220);
  // The panel's rows and note depend on compact_, so they are rebuilt after a width change;
  // without a selection there is nothing to reword.
  if (selected_item()) refresh_details();
}

}  // namespace zorvek
