/*
 * Presents the rooms list and carries out the operations on the selected room. Room records are
 * written through RoomSchoolService, blocked times through the session, so the availability editor
 * does not open without a session. The filter combos are filled from the project and their values
 * handed to the proxy, and the details panel is put together from the selected room and fresh
 * lookups in the project.
 */
#include "ui/data/rooms_page.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/room_school_service.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/data/data_navigation.h"
#include "ui/data/empty_dash.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/room_availability_dialog.h"
#include "ui/data/room_editor_dialog.h"
#include "ui/data/rooms_model.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QHeaderView>
#include <QSpinBox>

#include <algorithm>
#include <set>

namespace zorvek {

namespace {

// Takes the fields as they stand, with the texts untrimmed. The entry without a class carries an
// invalid value, which becomes no home class at all instead of an empty id.
RoomValues values_of(const RoomEditorDialog& editor) {
  const QVariant home = editor.home_class->currentData();
  return {.name = editor.name->text(),
          .code = editor.code->text(),
          .site_id = editor.site->currentData().toString(),
          .room_type = editor.room_type->currentData().toString(),
          .capacity = editor.capacity_value(),
          .notes = editor.notes->text(),
          .active = editor.status->currentData().toBool(),
          .home_class_id = home.isValid() ? std::optional<QString>(home.toString()) : std::nullopt};
}

// Two settings here depend on order elsewhere. The hidden columns are positions in
// RoomsModel::COLUMNS: 3 to 6 are home class, type, capacity and lesson cards, which leaves name,
// code, site, status and action in the compact layout. The filters are taken by position in the
// constructor, site first and type second, so swapping them here would swap their meaning.
MasterListDescription rooms_description() {
  return {
      .object_name = QStringLiteral("RoomsPage"),
      .title = QStringLiteral("Termek"),
      .subtitle = QStringLiteral("Termek és helyiségek kezelése"),
      .header_width = {.built = 220, .wide = 220, .compact = 220},
      .search_hint = QStringLiteral("Keresés név, rövidítés vagy feladatellátási hely szerint…"),
      .search_name = QStringLiteral("Keresés a termek között"),
      .search_width = {.built = 110, .wide = 160, .compact = 160},
      .filters = {{.accessible_name = QStringLiteral("Feladatellátási hely szerinti szűrő"),
                   .width = {.built = 210, .wide = 210, .compact = 210}},
                  {.accessible_name = QStringLiteral("Teremtípus szerinti szűrő"),
                   .width = {.built = 135, .wide = 135, .compact = 135}}},
      .new_text = QStringLiteral("Új terem"),
      .new_width = {.built = 116, .wide = 116, .compact = 116},
      .notice_name = QStringLiteral("A termekkel végzett művelet eredménye"),
      .table_name = QStringLiteral("Termek rendezhető listája"),
      .empty_title = QStringLiteral("Még nincs terem"),
      .empty_message = QStringLiteral("Az Új terem gombbal rögzítheted az első helyiséget."),
      .empty_icon = QStringLiteral("rooms"),
      .count_noun = QStringLiteral("terem"),
      .id_role = RoomsModel::IdRole,
      .columns_hidden_when_compact = {3, 4, 5, 6},
      .status = {.title = QStringLiteral("Terem állapotának módosítása"),
                 .question = QStringLiteral("Biztosan %1?\n\n%2"),
                 .failure_title = QStringLiteral("A terem állapota nem módosítható")},
      .reactivate_icon = QStringLiteral("warning"),
      .inactive_refusal = QStringLiteral("Osztályterem- vagy órakártya-kapcsolat miatt a terem nem törölhető."),
      .delete_refusal = QStringLiteral("Kapcsolt órakártya miatt használd az inaktiválást."),
      .refusals_on_notice = true,
      .delete_title = QStringLiteral("Terem végleges törlése"),
      .delete_failure_title = QStringLiteral("A terem nem törölhető"),
      .create_failure_title = QStringLiteral("A terem nem hozható létre"),
      .copy_failure_title = QStringLiteral("A terem másolata nem hozható létre"),
  };
}

}  // namespace

// The header declares this instantiation extern, so other files rely on the one made here. It
// needs the complete model, proxy and editor types, whose headers must therefore stay included
// above.
template class RecordListPage<Room, RoomsModel, RoomsProxy, RoomEditorDialog>;

RoomsPage::RoomsPage(MasterDataService* service_, MasterDataSession session_, bool prompts, QWidget* parent)
    : RoomsListPage(
          service_, session_, prompts, rooms_description(),
          list_operations(service_, &RoomSchoolService::is_room_referenced, &RoomSchoolService::set_room_active,
                          &RoomSchoolService::delete_room),
          &ProjectAggregate::rooms, parent) {
  build(model, proxy,
        new MasterDataDetailsPanel(QStringLiteral("terem"), QStringLiteral("Elérhetőség"), QString(),
                                   QStringLiteral("Kapcsolódó adatok")),
        {{.action = {.key = QStringLiteral("availability"), .text = QStringLiteral("Elérhetőség"),
                     .icon = QStringLiteral("calendar"), .handler = [this] { open_availability(); }}}});
  // Both pointers have to be set before the refresh at the end, since the filter methods below
  // work through them.
  site_filter = filter_combos.at(0);
  type_filter = filter_combos.at(1);
  QHeaderView* columns = present_table(RoomsModel::STATUS_COLUMN, RoomsModel::ACTION_COLUMN);
  // No column is narrower than its header: the table scrolls sideways rather than cutting a
  // header such as "Osztály terme" or "Feladatellátási hely" short. A stretched site column
  // would shrink below its header beside the details panel at 1366 px.
  fix_columns_to_headers(table, {{0, 290}, {1, 95}, {3, 112}, {4, 110}, {5, 90}, {6, 106}, {7, 92}, {8, 76}});
  // The site column is absent from the fixed widths above, so the user can drag it. It starts at
  // 180 pixels or at the width its header asks for, if that is larger: a hint of 150 gives 180, a
  // hint of 230 gives 230.
  columns->setSectionResizeMode(2, QHeaderView::Interactive);
  table->setColumnWidth(2, std::max(180, columns->sectionSizeHint(2)));
  refresh();
}

void RoomsPage::populate_filters() {
  std::vector<std::pair<QString, QString>> sites;
  for (const Site& site : BranchSiteService(*service).sites()) sites.push_back({site.name, site.id});
  refill_filter(site_filter, QStringLiteral("Minden feladatellátási hely"), sites);
  // The types are collected from the rooms, not from RoomEditorDialog::ROOM_TYPES, so the filter
  // offers a stored type outside that list and leaves out one that no room has. The set removes
  // duplicates and sorts by QString's plain comparison.
  std::set<QString> distinct;
  for (const auto& [id, room] : service->projects().project().rooms) {
    // A room without a type gets no entry of its own, because an empty type means no restriction
    // to the proxy.
    if (!room.room_type.isEmpty()) distinct.insert(room.room_type);
  }
  std::vector<std::pair<QString, QString>> types;
  for (const QString& type : distinct) types.push_back({type, type});
  refill_filter(type_filter, QStringLiteral("Minden típus"), types);
}

void RoomsPage::apply_filters() {
  // The item data are passed on, not the labels, so sites with equal names stay apart. The page
  // has no status filter, hence the constant last argument.
  proxy->set_filters(search->text(), site_filter->currentData().toString(), type_filter->currentData().toString(),
                     QStringLiteral("all"));
}

// Fills the panel for the selected room, or clears it when none is selected. The names are looked
// up in the project again, so this can run after a write without reloading the list, as
// open_availability does.
void RoomsPage::refresh_details() {
  const std::optional<Room> item = selected_item();
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const ProjectAggregate& project = service->projects().project();
  const RoomSchoolService rooms(*service);
  QString site_name;
  // A room without a site and a room whose site is gone end up alike, with an empty name that
  // or_dash handles.
  if (const Site* site = project.sites.find(project.room_site_id(item->id).value_or(QString()))) site_name = site->name;
  QString home_class_name;
  if (item->home_class_id) {
    if (const NamedEntity* home = project.classes.find(*item->home_class_id)) home_class_name = home->name;
  }
  // Counts the rules found for the room, not the lessons they cover. The planner works on the
  // session's rule service, so the count stays 0 without a session.
  const int blocked =
      session != nullptr
          ? static_cast<int>(EntityConstraintPlanner(session.commands->rule_service()).room_constraint_rules(item->id, true).size())
          : 0;
  // Asked once and used for both the hint and the actions, so that the two agree.
  const bool is_referenced = rooms.is_room_referenced(item->id);
  details_panel->show_entity(
      item->name, item->active,
      {{.label = QStringLiteral("Rövidítés"), .value = item->code, .tone = {}},
       {.label = QStringLiteral("Feladatellátási hely"), .value = or_dash(site_name), .tone = {}},
       {.label = QStringLiteral("Osztály terme"), .value = or_dash(home_class_name), .tone = {}},
       {.label = QStringLiteral("Típus"), .value = or_dash(item->room_type), .tone = {}},
       {.label = QStringLiteral("Kapacitás"),
        .value = item->capacity ? QString::number(*item->capacity) : QStringLiteral("—"), .tone = {}},
       {.label = QStringLiteral("Órakártyák"),
        .value = QStringLiteral("%1 · %2 elhelyezve")
                     .arg(QString::number(rooms.room_lesson_card_count(item->id)),
                          QString::number(rooms.room_placement_count(item->id))),
        .tone = {}},
       {.label = QStringLiteral("Tiltott idősávok"), .value = QString::number(blocked), .tone = {}},
       {.label = QStringLiteral("Megjegyzés"), .value = or_dash(item->notes), .tone = {}}},
      {},
      is_referenced ? QStringLiteral("Osztályterem- vagy órakártya-kapcsolat miatt csak inaktiválható.")
                    : QStringLiteral("Nincs védett hivatkozás; megerősítéssel törölhető."));
  details_panel->set_entity_actions(item->active, is_referenced, session != nullptr);
  table->viewport()->update();
}

// The fields are read when the lambda runs, not when the editor is passed in. It returns the id of
// the new room, which is known only after the service has added it.
bool RoomsPage::add_from_editor(RoomEditorDialog& editor, const QString& failure_title) {
  return write_from_editor(*this, editor, failure_title, [&] {
    return std::optional<QString>(RoomSchoolService(*service).add_room(values_of(editor)).id);
  });
}

// The item is a copy taken before the editor is built, so the write goes to the room the form was
// filled from, whatever happens to the list or the selection meanwhile.
bool RoomsPage::edit_selected() {
  const std::optional<Room> item = selected_item();
  if (!item) return false;
  RoomEditorDialog editor(*service, this, item);
  return write_from_editor(*this, editor, QStringLiteral("A terem nem módosítható"), [&] {
    RoomSchoolService(*service).edit_room(item->id, values_of(editor));
    return std::optional<QString>(item->id);
  });
}

// Edits the blocked times of the selected room. It returns false without a selection or a session,
// when the dialog is not accepted and when the write does not go through; in these cases neither
// the details are rebuilt nor changed is emitted.
bool RoomsPage::open_availability() {
  const std::optional<QString> id = selected_id();
  if (!id || session == nullptr) return false;
  RoomAvailabilityDialog dialog(*session.commands, *id, this);
  if (!run_dialog(dialog)) return false;
  // The payload is read when the lambda runs, after acceptance. It captures the dialog and the id
  // by reference, so it must not outlive this call.
  const auto write = [&] { return session.rules->set_room_constraints(*id, dialog.constraint_payload()); };
  if (!write_through_session(write, {.failure_title = QStringLiteral("A terem elérhetősége nem módosítható"),
                                     .changed = QStringLiteral("A terem elérhetősége frissült."),
                                     .unchanged = QStringLiteral("A terem elérhetősége nem változott.")})) {
    return false;
  }
  // The details are enough here: the blocked times appear in that panel, while no column of the
  // list shows them.
  refresh_details();
  emit changed();
  return true;
}

}  // namespace zorvek
