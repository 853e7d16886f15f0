/*
 * Presents the list of groups and turns each operation on it into a service or session call. The
 * constructor builds the widgets, hands the row actions to the base page and refreshes last.
 * Filters flow from the combos into the proxy, the selected row into the details panel, and the
 * model's checked set into the link button. Creating and editing a group go through
 * ClassGroupService and work without a session, while linking groups and reading the placement
 * rule need one. Checked groups and the selected group are separate states: linking uses the
 * former, while details and editing use the latter.
 */
#include "ui/data/groups_page.h"

#include "sorting/hungarian_natural_key.h"

#include "application/editing/class_group_service.h"
#include "application/editing/group_link_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_descriptions.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/data/data_navigation.h"
#include "ui/data/empty_dash.h"
#include "ui/data/group_editor_dialog.h"
#include "ui/data/group_parallel_dialog.h"
#include "ui/data/groups_model.h"
#include "ui/data/named_rows.h"
#include "ui/data/master_data_table.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// How many checked groups the link confirmation names before it counts the rest.
constexpr int NAMED_IN_PREVIEW = 8;

// What the editor holds, as the values of a new group or as an edit of every field.
template <class Values>
Values group_values_of(const GroupEditorDialog& editor) {
  // One body serves both GroupValues and GroupEdit, so both types need all these fields, declared
  // in this order, because designated initializers must follow declaration order. A field added to
  // only one of them cannot be filled here.
  return {.name = editor.name->text(),
          .code = editor.code->text(),
          .group_type = editor.group_type->currentText(),
          .source_class_ids = editor.source_class_ids(),
          .subject_id = chosen_id(editor.subject),
          .teacher_id = chosen_id(editor.teacher),
          .student_count = MasterPageBase::optional_count(editor.student_count),
          .notes = editor.notes->toPlainText(),
          .active = editor.status->currentData().toBool()};
}

// Parts of this description are tied to code elsewhere by position. The three filters are fetched
// later as filter_combos 0, 1 and 2, so reordering them here without changing the constructor
// would swap their meaning. The hidden columns 5, 6 and 7 are column numbers of GroupsModel and
// must follow any change in its column order.
MasterListDescription groups_description() {
  return {
      .object_name = QStringLiteral("GroupsPage"),
      .title = QStringLiteral("Csoportok"),
      .subtitle = QStringLiteral("Tanulócsoportok, bontások és összevonások kezelése"),
      .header_width = {.built = 330, .wide = 330, .compact = 230},
      .search_hint = QStringLiteral("Keresés csoport vagy forrásosztály szerint…"),
      .search_name = QStringLiteral("Keresés a csoportok között"),
      .search_width = {.built = 240, .wide = 240, .compact = 150},
      .filters = {{.accessible_name = QStringLiteral("Forrásosztály szerinti szűrő"),
                   .width = {.built = 140, .wide = 155, .compact = 155}},
                  {.accessible_name = QStringLiteral("Intézményegység szerinti szűrő"),
                   .width = {.built = 140, .wide = 180, .compact = 180}},
                  {.accessible_name = QStringLiteral("Csoporttípus szerinti szűrő"),
                   .width = {.built = 135, .wide = 135, .compact = 135}}},
      .new_text = QStringLiteral("Új csoport"),
      .new_width = {.built = 116, .wide = 132, .compact = 132},
      .table_name = QStringLiteral("Csoportok rendezhető listája"),
      .table_description = QStringLiteral("Az első oszlop jelölőnégyzeteivel több csoport választható ki; az "
                                          "Összekapcsolás gombbal együtt futó órák kapcsolhatók össze."),
      .empty_title = QStringLiteral("Még nincs csoport"),
      .empty_message = QStringLiteral("Az Új csoport gombbal rögzítheted az első csoportot."),
      .empty_icon = QStringLiteral("groups"),
      .count_noun = QStringLiteral("csoport"),
      .id_role = GroupsModel::IdRole,
      .name_column = GroupsModel::NAME_COLUMN,
      .columns_hidden_below_wide = {5, 6, 7},
      .status = {.title = QStringLiteral("Csoport állapotának módosítása"),
                 .question = QStringLiteral("Biztosan %1?\n%2"),
                 .failure_title = QStringLiteral("A csoport állapota nem módosítható")},
      .inactive_refusal = QStringLiteral("A csoporthoz órakártyák kapcsolódnak, ezért véglegesen nem törölhető."),
      .delete_refusal = QStringLiteral("A csoporthoz órakártyák kapcsolódnak; használd az inaktiválást."),
      .delete_title = QStringLiteral("Csoport végleges törlése"),
      .delete_failure_title = QStringLiteral("A csoport nem törölhető"),
      .create_failure_title = QStringLiteral("A csoport nem hozható létre"),
      .copy_failure_title = QStringLiteral("A csoport másolata nem hozható létre"),
  };
}

}  // namespace

// Pairs with the extern template declaration in the header: files that include it do not
// instantiate the page template themselves and rely on this one. Without this line their
// references to its members could stay unresolved at link time.
template class RecordListPage<Group, GroupsModel, GroupsProxy, GroupEditorDialog>;

// The service and session are passed to the base page, together with the three ClassGroupService
// members for the reference check, the activation and the deletion. The session may be null; the
// page then still lists and edits groups, but offers no linking or scheduling settings.
GroupsPage::GroupsPage(MasterDataService* service_, MasterDataSession session_, bool prompts, QWidget* parent)
    : GroupsListPage(
          service_, session_, prompts, groups_description(),
          list_operations(service_, &ClassGroupService::is_group_referenced, &ClassGroupService::set_group_active,
                          &ClassGroupService::delete_group),
          &ProjectAggregate::groups, parent) {
  // Created before build() because it is passed to it as an extra button.
  parallel_button = new SecondaryButton(QStringLiteral("Összekapcsolás"));
  parallel_button->set_icon_kind(QStringLiteral("relationships"));
  parallel_button->setAccessibleName(QStringLiteral("A kijelölt csoportok párhuzamos órarendi kapcsolata"));
  parallel_button->setAccessibleDescription(QStringLiteral(
      "A táblázat első oszlopában bepipált legalább két csoportot egyetlen visszavonható művelettel összekapcsol."));
  // Starts disabled, as nothing is checked yet; parallel_selection_changed() decides from then on.
  parallel_button->setEnabled(false);
  build(model, proxy,
        new EntityActionPanel(QStringLiteral("csoport"), QStringLiteral("Kapcsolódó órakártyák"),
                              QStringLiteral("Órarendi beállítások")),
        {{.action = {.key = QStringLiteral("manage"), .text = QStringLiteral("Kapcsolódó órakártyák"),
                     .icon = QStringLiteral("relations"), .handler = [this] { show_linked_cards(); }},
          .offered =
              [this] {
                // Asked again on each call, so the action follows the current selection and its
                // current number of cards. A group with 0 cards does not get it, which matches the
                // usage > 0 flag that refresh_details() gives the panel.
                const std::optional<QString> id = selected_id();
                return id && ClassGroupService(*service).group_usage_count(*id) > 0;
              }},
         {.action = {.key = QStringLiteral("parallel"), .text = QStringLiteral("Órarendi beállítások"),
                     .icon = QStringLiteral("settings"), .handler = [this] { open_parallel_groups(); }},
          .offered = [this] { return session != nullptr; }}},
        {parallel_button});
  // The indexes follow the order of .filters in groups_description(): source class, education
  // branch, group type.
  class_filter = filter_combos.at(0);
  branch_filter = filter_combos.at(1);
  type_filter = filter_combos.at(2);
  QHeaderView* columns = present_table(GroupsModel::STATUS_COLUMN, GroupsModel::ACTION_COLUMN, GroupsModel::CHECK_COLUMN);
  // No column is narrower than its header, so a narrow window scrolls the table sideways
  // rather than cutting a header short.
  fix_columns_to_headers(table, {{0, 82}, {2, 92}, {7, 80}, {8, 104}, {9, 104}});
  // Together with the fixed widths above this covers columns 0 to 9, each exactly once: 0, 2, 7, 8
  // and 9 keep a width, while 1, 3, 4, 5 and 6 share the remaining space. A new column needs a
  // place in one of the two lists.
  for (int column : {1, 3, 4, 5, 6}) columns->setSectionResizeMode(column, QHeaderView::Stretch);
  connect(model, &GroupsModel::checkedChanged, this,
          guarded("GroupsPage::checked", [this] { parallel_selection_changed(); }));
  connect(parallel_button, &QPushButton::clicked, this,
          guarded("GroupsPage::link", [this] { link_selected_parallel_groups(); }));
  // Must stay last: the overrides of this class dereference the three filter pointers and the link
  // button, which are null until they are assigned above.
  refresh();
}

// Each entry is a pair of shown text and stored value. Classes store their id, which
// set_source_class_filter() looks up and apply_filters() passes on. Group types have no id, so the
// type's text serves as both.
void GroupsPage::populate_filters() {
  const ProjectAggregate& project = service->projects().project();
  std::vector<std::pair<QString, QString>> classes;
  for (const NamedEntity& record : ClassGroupService(*service).classes()) classes.push_back({record.name, record.id});
  std::vector<std::pair<QString, QString>> types;
  for (const QString& type : GroupEditorDialog::TYPES) types.push_back({type, type});
  refill_filter(class_filter, QStringLiteral("Minden forrásosztály"), classes);
  refill_filter(branch_filter, QStringLiteral("Minden intézményegység"), rows_by_name(project.education_branches));
  refill_filter(type_filter, QStringLiteral("Minden típus"), types);
}

void GroupsPage::reload_rows() {
  model->refresh();
  // Runs after the refresh so that the button's count and state reflect what the model holds as
  // checked at that point.
  parallel_selection_changed();
}

void GroupsPage::set_source_class_filter(const QString& class_id) {
  const int index = class_filter->findData(class_id);
  // findData gives -1 for a class the combo does not list. The current choice then stays, and the
  // filters are still applied below.
  if (index >= 0) {
    // Keeps the combo from announcing the change, so the filters are applied once, by the explicit
    // call below, and not a second time through the combo's signal.
    const QSignalBlocker blocker(class_filter);
    class_filter->setCurrentIndex(index);
  }
  filters_changed();
}

// Passes the stored values of the combos, not their shown texts. The last argument is constant
// because none of the page's three filters supplies it.
void GroupsPage::apply_filters() {
  proxy->set_filters(search->text(), class_filter->currentData().toString(), branch_filter->currentData().toString(),
                     type_filter->currentData().toString(), QStringLiteral("all"));
}

// Brings the link button in line with the number of checked groups. With 0 checked the tooltip
// asks for at least two, with 1 it asks for one more, and with 3 the text becomes "Összekapcsolás
// (3)". Every path sets the enabled state, text and tooltip, so nothing is left over from an
// earlier count.
void GroupsPage::parallel_selection_changed() {
  const int checked = static_cast<int>(model->checked_ids.size());
  if (checked < 2) {
    parallel_button->setEnabled(false);
    parallel_button->setText(QStringLiteral("Összekapcsolás"));
    parallel_button->setToolTip(checked == 0 ? QStringLiteral("Jelölj ki legalább két csoportot az első oszlopban.")
                                             : QStringLiteral("Jelölj ki még egy csoportot az első oszlopban."));
    return;
  }
  // Enough checked groups are not sufficient: without a session there is nothing to write the link
  // through, so the button shows the count but stays disabled.
  parallel_button->setEnabled(session != nullptr);
  parallel_button->setText(QStringLiteral("Összekapcsolás (%1)").arg(checked));
  parallel_button->setToolTip(QStringLiteral("A bepipált csoportok párhuzamos összekapcsolása"));
}

QStringList GroupsPage::selected_ids() const {
  QStringList ids(model->checked_ids.begin(), model->checked_ids.end());
  // Makes the result independent of the iteration order of the checked set, so the same checks
  // give the same list.
  ids.sort();
  return ids;
}

// Fills the panel from a copy of the selected group, looking up its related records by id. A
// missing id or a record that is not found leaves its text empty or as a dash, so an incomplete
// group can still be shown.
void GroupsPage::refresh_details() {
  const std::optional<Group> item = selected_item();
  // Set before the early return, so that the button is also switched off when no group is
  // selected.
  details_panel->secondary_manage_button->setEnabled(session != nullptr && item.has_value());
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const ProjectAggregate& project = service->projects().project();
  // A set, because several source classes may share a branch. Classes in branches A, A and B give
  // two entries and the text for several branches; A and A give one entry and that branch's name.
  // Classes without a branch add nothing.
  QSet<QString> branch_ids;
  for (const QString& class_id : item->class_ids()) {
    if (const std::optional<QString> branch_id = project.class_branch_id(class_id)) branch_ids.insert(*branch_id);
  }
  QString branch = QStringLiteral("—");
  if (branch_ids.size() > 1) {
    branch = QStringLiteral("Több intézményegység");
  } else if (branch_ids.size() == 1) {
    const EducationBranch* record = project.education_branches.find(*branch_ids.begin());
    branch = record != nullptr ? or_dash(record->name) : QStringLiteral("—");
  }
  QString subject;
  if (item->subject_id) {
    if (const NamedEntity* record = project.subjects.find(*item->subject_id)) subject = record->name;
  }
  QString teacher;
  if (item->teacher_id) {
    if (const Teacher* record = project.teachers.find(*item->teacher_id)) teacher = record->name;
  }
  // This text stays both when there is no session and when the session has no placement rule for
  // the group.
  QString placement = QStringLiteral("Kézi elhelyezés");
  if (session != nullptr) {
    if (const std::optional<TimetableRule> rule = GroupLinkPlanner(session.commands->rule_service()).group_placement_rule(item->id)) {
      placement = human_description(project, *rule);
      if (rule->requirement_level == u"recommended") placement += QStringLiteral(" · ajánlott");
    }
  }
  const ClassGroupService groups(*service);
  // The two answers drive different things: the usage count fills the card row and enables the
  // manage action, while the reference check selects the note and blocks deletion.
  const int usage = groups.group_usage_count(item->id);
  const bool is_referenced = groups.is_group_referenced(item->id);
  details_panel->show_entity(
      item->name, item->active,
      {{.label = QStringLiteral("Típus"), .value = item->group_type, .tone = {}},
       {.label = QStringLiteral("Intézményegység"), .value = branch, .tone = {}},
       {.label = QStringLiteral("Tantárgy"), .value = or_dash(subject), .tone = {}},
       {.label = QStringLiteral("Tanár"), .value = or_dash(teacher), .tone = {}},
       {.label = QStringLiteral("Létszám"),
        .value = item->student_count ? QString::number(*item->student_count) : QStringLiteral("—"), .tone = {}},
       {.label = QStringLiteral("Órakártyák"), .value = QString::number(usage), .tone = {}},
       {.label = QStringLiteral("Automatikus elhelyezés"), .value = placement, .tone = {}}},
      {},
      is_referenced ? QStringLiteral("Kapcsolt adatok miatt véglegesen nem törölhető; az inaktiválás biztonságos.")
                    : QStringLiteral("Nincs védett hivatkozás; megerősítés után véglegesen törölhető."));
  details_panel->set_entity_actions(item->active, is_referenced, usage > 0, session != nullptr);
  table->viewport()->update();
}

bool GroupsPage::add_from_editor(GroupEditorDialog& editor, const QString& failure_title) {
  // The callback returns the id of the new group, which write_from_editor() needs because the id
  // does not exist before the write.
  return write_from_editor(*this, editor, failure_title, [&] {
    return std::optional<QString>(ClassGroupService(*service).add_group(group_values_of<GroupValues>(editor)).id);
  });
}

// The item is a copy, so its id can still be returned after the service has changed the stored
// group. The editor is prefilled from that copy, and all its fields are written back, including
// those left untouched. Returns false with no selection.
bool GroupsPage::edit_selected() {
  const std::optional<Group> item = selected_item();
  if (!item) return false;
  GroupEditorDialog editor(*service, this, item);
  return write_from_editor(*this, editor, QStringLiteral("A csoport nem módosítható"), [&] {
    ClassGroupService(*service).edit_group(item->id, group_values_of<GroupEdit>(editor));
    return std::optional<QString>(item->id);
  });
}

// Only informs and changes nothing. It returns true whenever a group is selected, even if the
// count in the message is 0.
bool GroupsPage::show_linked_cards() {
  const std::optional<QString> id = selected_id();
  if (!id) return false;
  info(QStringLiteral("A csoporthoz %1 órakártya kapcsolódik. Az órakártyák szerkesztése az Órarend munkatérben érhető el.")
           .arg(ClassGroupService(*service).group_usage_count(*id)));
  return true;
}

bool GroupsPage::open_parallel_groups() {
  return open_record_setting<GroupParallelDialog>(QStringLiteral("A csoport órarendi beállításai frissültek."));
}

// Links the checked groups in one session edit after a confirmation. The conditions of the button
// are checked again, since this method is public and can be called without it. Returns true only
// if the link changed something.
bool GroupsPage::link_selected_parallel_groups() {
  const QStringList ids = selected_ids();
  if (session == nullptr || ids.size() < 2) return false;
  const ProjectAggregate& project = service->projects().project();
  // The box names the groups in Hungarian order of their names, not in the order of their ids.
  QStringList names;
  for (const QString& id : ids) {
    const Group* group = project.groups.find(id);
    // An id without a record is shown as the id itself, so the box still accounts for every
    // checked group.
    names.push_back(group != nullptr ? group->name : id);
  }
  std::ranges::stable_sort(names, [](const QString& a, const QString& b) {
    return hungarian_natural_key(a) < hungarian_natural_key(b);
  });
  QStringList preview;
  // With 11 checked groups the box lists the first 8 names and then "és további 3 csoport"; with
  // exactly 8 the closing line is left out.
  for (const QString& name : names.mid(0, NAMED_IN_PREVIEW)) preview.push_back(QStringLiteral("• ") + name);
  if (ids.size() > NAMED_IN_PREVIEW) {
    preview.push_back(QStringLiteral("• és további %1 csoport").arg(ids.size() - NAMED_IN_PREVIEW));
  }
  const QString text =
      QStringLiteral("A tervező a kijelölt csoportok egyező heti óráit egy időben kezeli. A meglévő párhuzamos "
                     "kapcsolatok megmaradnak.\n\n") +
      preview.join(u'\n') + QStringLiteral("\n\nA művelet Ctrl+Z-val visszavonható.");
  if (!confirm(QStringLiteral("Párhuzamos csoportok összekapcsolása"), text)) return false;
  // The link gets the ids, not the names sorted for the box.
  const std::optional<bool> linked = write_through_session(
      [&] { return session.rules->link_parallel_groups(ids); },
      {.failure_title = QStringLiteral("A csoportok nem kapcsolhatók össze"),
       .changed = QStringLiteral("%1 csoport párhuzamosan összekapcsolva · Ctrl+Z: visszavonás").arg(ids.size()),
       .unchanged = QStringLiteral("A kijelölt csoportok már párhuzamos kapcsolatban vannak.")});
  // An empty result and a false one both end here, so the checks stay in place and the user can
  // adjust the choice and try again.
  if (!linked.value_or(false)) return false;
  model->clear_checked();
  emit changed();
  // The selected group may be among those linked, and its placement row is read from the session's
  // rules, so the panel has to be filled again.
  refresh_details();
  return true;
}

// The width is ignored: the button's text and state depend on the checked count and the session
// alone.
void GroupsPage::fit_page_to_width(int) { parallel_selection_changed(); }

}  // namespace zorvek
