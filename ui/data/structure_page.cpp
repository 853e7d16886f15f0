/*
 * Shows the records of one kind in a filtered table with a details panel, and turns the user's
 * actions into writes. The kind is fixed at construction and decides which project collection is
 * read, which editor opens and which service writes. Actions start from the table's current row:
 * its id is looked up in the project, the record goes into an editor or a confirmation, and after
 * a write the list is reloaded and a row selected again. The model holds the rows as of the last
 * refresh and the proxy narrows them by status, so a changed project shows only after a refresh.
 */
#include "ui/data/structure_page.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/schedule_profile_service.h"
#include "editing_session/rule_edits.h"
#include "ui/data/branch_editor_dialog.h"
#include "ui/data/data_navigation.h"
#include "ui/data/empty_dash.h"
#include "ui/data/editor_frame.h"
#include "ui/data/list_header_buttons.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/modal_run.h"
#include "ui/data/schedule_profile_editor_dialog.h"
#include "ui/data/site_editor_dialog.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace zorvek {

namespace {

// The generic lambda is instantiated for each alternative of the variant. A type added to
// StructureRecord therefore compiles here, and in the two helpers below, only if it has id, name
// and active members of the same types as the others.
QString record_id(const StructureRecord& record) {
  return std::visit([](const auto& value) { return value.id; }, record);
}

QString record_name(const StructureRecord& record) {
  return std::visit([](const auto& value) { return value.name; }, record);
}

bool record_active(const StructureRecord& record) {
  return std::visit([](const auto& value) { return value.active; }, record);
}

// "Feladatellátási Hely" of "feladatellátási hely": every word with its first letter raised.
QString title_words(const QString& label) {
  // Splitting keeps empty parts, so two spaces in a row come back unchanged from the join. Such a
  // part has no first letter, hence the check before word[0].
  QStringList words = label.split(QLatin1Char(' '));
  for (QString& word : words) {
    if (!word.isEmpty()) word[0] = word[0].toUpper();
  }
  return words.join(QLatin1Char(' '));
}

// What the profile editor holds that a new profile and an edit of every field share.
template <class Values>
Values profile_values_of(const ScheduleProfileEditorDialog& editor) {
  // Designated initializers must follow the declaration order of the members, so both Values types
  // have to declare these in this order. Members not named here keep their defaults until save()
  // fills them.
  return {.name = editor.name->text(),
          .short_name = editor.short_name->text(),
          .week_cycle_mode = editor.week_cycle(),
          .first_week_type = editor.first_week_value(),
          .day_rows = editor.teaching_days(),
          .slot_rows = editor.time_slots(),
          .notes = editor.notes->text(),
          .active = editor.active_value()};
}

}  // namespace

// The match is exact and any other kind throws. The constructor calls this in its initializer
// list, so a page with an unknown kind never gets built. The other methods rely on that: they test
// for "branches" and "sites" and take whatever remains as "profiles".
StructurePage::KindTexts StructurePage::config(const QString& kind) {
  if (kind == u"branches") {
    return {QStringLiteral("Intézményegységek"), QStringLiteral("Intézményegységek kezelése"),
            QStringLiteral("intézményegység")};
  }
  if (kind == u"sites") {
    return {QStringLiteral("Feladatellátási helyek"), QStringLiteral("Feladatellátási helyek kezelése"),
            QStringLiteral("feladatellátási hely")};
  }
  if (kind == u"profiles") {
    return {QStringLiteral("Órarendi profilok"), QStringLiteral("Tanítási napok és pontos idősávok"),
            QStringLiteral("profil")};
  }
  throw std::logic_error("unknown structure page kind");
}

StructurePage::StructurePage(MasterDataService* service_, const QString& kind_, MasterDataSession session_, bool prompts,
                             QWidget* parent)
    : MasterPageBase(service_, prompts, parent), kind(kind_), entity_label(config(kind_).label), session(session_) {
  // "branches" gives the object name "BranchesPage": the first letter raised, the rest kept, the
  // suffix added.
  setObjectName(kind.left(1).toUpper() + kind.mid(1) + QStringLiteral("Page"));
  build();
  // Has to follow build(), because refresh() uses the model, proxy, table, footer and panel that
  // build() creates.
  refresh();
}

void StructurePage::build() {
  const KindTexts texts = config(kind);
  auto* root = vertical_box(this, {22, 18, 22, 18}, 14);
  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(texts.title, texts.subtitle);
  // Wide enough that the subtitle keeps to one line beside the filters.
  header->setMinimumWidth(300);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  filters->body_layout->addStretch(1);
  status_filter = with_accessible_name(new ComboField(), QStringLiteral("Állapot szerinti szűrés"));
  // The second argument is the item data that filters_changed() hands to the proxy as the status.
  // The shown text can be reworded freely, while the data must stay a value the proxy understands.
  status_filter->addItem(QStringLiteral("Minden állapot"), QStringLiteral("all"));
  status_filter->addItem(QStringLiteral("Aktív"), QStringLiteral("active"));
  status_filter->addItem(QStringLiteral("Inaktív"), QStringLiteral("inactive"));
  status_filter->setMinimumWidth(150);
  filters->body_layout->addWidget(status_filter);
  details_toggle = details_toggle_button();
  filters->body_layout->addWidget(details_toggle);
  create_button = new_record_button(QStringLiteral("Új ") + entity_label);
  filters->body_layout->addWidget(create_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  notice->setAccessibleName(QStringLiteral("%1 művelet eredménye").arg(texts.title));
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  table->setAccessibleName(QStringLiteral("%1 rendezhető listája").arg(texts.title));
  model = new StructureModel(*service, kind, this);
  proxy = new StructureProxy(this);
  // The table sees only the proxy, so the row numbers of its indexes are proxy rows. They differ
  // from model rows as soon as sorting or the filter moves a row.
  proxy->setSourceModel(model);
  table->setModel(proxy);
  table->configure_presentation(StructureModel::STATUS_COLUMN, StructureModel::ACTION_COLUMN);
  table->sortByColumn(0, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  // The last column has a fixed width, which a stretched last section would override.
  columns->setStretchLastSection(false);
  columns->setSectionResizeMode(0, QHeaderView::Interactive);
  table->setColumnWidth(0, 360);
  // Columns 4 and 5 are STATUS_COLUMN and ACTION_COLUMN. With column 0 at 360, the fixed widths
  // leave the rest to columns 2 and 3: in a viewport 1000 wide, 1000 - 360 - 110 - 94 - 96 = 340,
  // so 170 each.
  const std::pair<int, int> fixed[] = {{1, 110}, {4, 94}, {5, 96}};
  for (const auto& [column, width] : fixed) {
    columns->setSectionResizeMode(column, QHeaderView::Fixed);
    table->setColumnWidth(column, width);
  }
  for (int column : {2, 3}) columns->setSectionResizeMode(column, QHeaderView::Stretch);
  empty_state = new MasterDataEmptyState(QStringLiteral("Még nincs ") + entity_label,
                                         QStringLiteral("Az Új %1 gombbal hozhatod létre az elsőt.").arg(entity_label),
                                         QStringLiteral("school"));
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  body->addWidget(list.card, 1);
  details_panel = new MasterDataDetailsPanel(entity_label, QString(), QString(), QStringLiteral("Kapcsolatok"));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  // Connected only after the items are added and the proxy exists. Adding the first item to an
  // empty combo box moves its index from -1 to 0 and emits this signal, which would run
  // filters_changed() on null pointers.
  connect(status_filter, &QComboBox::currentIndexChanged, this,
          guarded("StructurePage::status_filter", [this] { filters_changed(); }));
  connect(create_button, &QPushButton::clicked, this,
          guarded("StructurePage::create", [this] { create_entity(); }));
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("StructurePage::toggle", [&] { toggle_panel(checked); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("StructurePage::double_click", [this] { edit_selected(); }));
  connect(table, &MasterDataTable::editRequested, this,
          guarded("StructurePage::edit", [this] { edit_selected(); }));
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("StructurePage::safe_delete", [this] { safe_delete_selected(); }));
  // setModel() gives the view a new selection model, so this connection must come after it.
  // Setting another model on the table later would leave the details panel without updates until
  // this is connected again.
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("StructurePage::selection", [this] { refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this,
          guarded("StructurePage::panel_edit", [this] { edit_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("StructurePage::panel_copy", [this] { copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("StructurePage::panel_active", [this] { toggle_active_selected(); }));
  // The panel asks for a real deletion, which delete_selected() refuses for a referenced record.
  // The table's own request goes to safe_delete_selected() instead, which may deactivate the
  // record.
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("StructurePage::panel_delete", [this] { delete_selected(); }));
}

bool StructurePage::run_dialog(QDialog& dialog) {
  return run_modal(dialog, dialog_runner);
}

void StructurePage::refresh(const std::optional<QString>& preserve_id) {
  // Read before the model reloads, since the reload can take away the current row that
  // selected_id() depends on. A given id wins: after a save it is the id of the saved record,
  // which may be new to the list.
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_id();
  model->refresh();
  filters_changed();
  // Fails when the record is gone or the status filter hides it, for example a record just made
  // inactive while only active ones are listed. The first row then takes its place. On success
  // select_entity() has already updated the details.
  if (keep && select_entity(*keep)) return;
  table->select_first_row();
  refresh_details();
}

void StructurePage::filters_changed() {
  // The lists offer no text search: only the status narrows them.
  proxy->set_filters(QString(), status_filter->currentData().toString());
  // The two counts choose what is shown. With 12 records, 3 admitted rows show the table and a
  // footer of 3 of 12, and 0 admitted rows show the message for no results. With 0 records the
  // message for an empty project appears.
  const int visible = proxy->rowCount();
  const int total = model->rowCount();
  footer->set_count(visible, total, entity_label);
  if (visible > 0) {
    table_stack->setCurrentWidget(table);
    // A current row that survived the filter is left alone. Only when none is left does the first
    // row become current, so that the panel and the row actions have a record to work on.
    if (!table->currentIndex().isValid()) {
      table->select_first_row();
      refresh_details();
    }
    return;
  }
  if (total > 0) {
    empty_state->show_no_results(QString());
  } else {
    empty_state->show_empty_project();
  }
  table_stack->setCurrentWidget(empty_state);
  // With no row in the list, the panel would otherwise go on showing a record that can no longer
  // be selected.
  details_panel->clear_selection();
}

std::optional<QString> StructurePage::selected_id() const { return table->current_row_value(StructureModel::IdRole); }

// Looks the id up in the project instead of taking the record stored in the model, so an action
// starts from the present state even if the list is older. The result is a copy, which stays valid
// while an editor or a service changes the project. It is empty when there is no current row or
// the id is no longer in the collection.
std::optional<StructureRecord> StructurePage::selected_item() const {
  const std::optional<QString> id = selected_id();
  if (!id) return std::nullopt;
  const ProjectAggregate& project = service->projects().project();
  if (kind == u"branches") {
    if (const EducationBranch* branch = project.education_branches.find(*id)) return *branch;
  } else if (kind == u"sites") {
    if (const Site* site = project.sites.find(*id)) return *site;
  } else if (const ScheduleProfile* profile = project.schedule_profiles.find(*id)) {
    return *profile;
  }
  return std::nullopt;
}

// On false the details are left as they were, and the caller has to choose another row or clear
// them, as refresh() does.
bool StructurePage::select_entity(const QString& identifier) {
  if (!table->select_row_with(StructureModel::IdRole, identifier)) return false;
  refresh_details();
  return true;
}

// Decides between deletion and deactivation in safe_delete_selected() and delete_selected(), and
// picks the hint in the details panel. The last return serves the profiles.
bool StructurePage::is_referenced(const QString& identifier) const {
  if (kind == u"branches") return BranchSiteService(*service).is_education_branch_referenced(identifier);
  if (kind == u"sites") return BranchSiteService(*service).is_site_referenced(identifier);
  return ScheduleProfileService(*service).is_schedule_profile_referenced(identifier);
}

void StructurePage::refresh_details() {
  const std::optional<StructureRecord> item = selected_item();
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const ProjectAggregate& project = service->projects().project();
  const BranchSiteService structure(*service);
  QList<DetailRow> rows;
  QList<std::pair<QString, QString>> linked;
  if (const auto* branch = std::get_if<EducationBranch>(&*item)) {
    // The lookup gives null when the branch has no profile or names one that does not exist, and
    // the row then shows a dash.
    const ScheduleProfile* profile = project.schedule_profiles.find(branch->schedule_profile_id);
    rows = {{QStringLiteral("Rövid név"), or_dash(branch->short_name), {}},
            {QStringLiteral("Típus"), branch->branch_type, {}},
            {QStringLiteral("Évfolyam"), branch_grades_text(*branch), {}},
            {QStringLiteral("Órarendi profil"), profile ? profile->name : QStringLiteral("—"), {}},
            {QStringLiteral("Megjegyzés"), or_dash(branch->notes), {}}};
    // Ids that no longer resolve to a site are passed over, so the panel can list fewer relations
    // than the service returned.
    for (const QString& site_id : structure.branch_site_ids(branch->id)) {
      if (const Site* site = project.sites.find(site_id)) linked.push_back({site->id, site->name});
    }
  } else if (const auto* site = std::get_if<Site>(&*item)) {
    rows = {{QStringLiteral("Rövid név"), or_dash(site->short_name), {}},
            {QStringLiteral("Cím"), or_dash(site->address), {}},
            {QStringLiteral("Termek"), QString::number(structure.site_room_count(site->id)), {}},
            {QStringLiteral("Megjegyzés"), or_dash(site->notes), {}}};
    for (const QString& branch_id : structure.site_branch_ids(site->id)) {
      if (const EducationBranch* linked_branch = project.education_branches.find(branch_id)) {
        linked.push_back({linked_branch->id, linked_branch->name});
      }
    }
  } else {
    const auto& profile = std::get<ScheduleProfile>(*item);
    const ScheduleProfileService profiles(*service);
    // The first and last times below are taken from the front and the back of this list, so they
    // are right only while profile_slots() returns the slots in order of start.
    const std::vector<BellPeriod> slots_by_start = profiles.profile_slots(profile.id);
    int lessons = 0;
    // Any slot that is not a lesson counts as a break: 15 slots with 8 lessons are shown as "8 /
    // 7".
    for (const BellPeriod& slot : slots_by_start) lessons += slot.slot_type == u"lesson" ? 1 : 0;
    int days = 0;
    // Inactive days are left out, so five days with one switched off give 4.
    for (const TeachingDay& day : profiles.profile_days(profile.id)) days += day.active ? 1 : 0;
    // front() and back() are undefined on an empty vector, so a profile without slots shows a dash
    // for both times.
    const QString first = slots_by_start.empty() ? QStringLiteral("—") : slots_by_start.front().start_time;
    const QString last = slots_by_start.empty() ? QStringLiteral("—") : slots_by_start.back().end_time;
    rows = {{QStringLiteral("Rövid név"), or_dash(profile.short_name), {}},
            {QStringLiteral("Hétciklus"), week_cycle_text(profile.week_cycle_mode), {}},
            {QStringLiteral("Tanítási napok"), QString::number(days), {}},
            {QStringLiteral("Tanórák / szünetek"),
             QStringLiteral("%1 / %2").arg(QString::number(lessons),
                                           QString::number(static_cast<int>(slots_by_start.size()) - lessons)), {}},
            {QStringLiteral("Első / utolsó idősáv"), first + QStringLiteral(" – ") + last, {}},
            {QStringLiteral("Megjegyzés"), or_dash(profile.notes), {}}};
    // The link is stored on the branch, so the branches that follow this profile are found by
    // going through them all.
    for (const EducationBranch& follower : structure.education_branches()) {
      if (follower.schedule_profile_id == profile.id) linked.push_back({follower.id, follower.name});
    }
  }
  const bool referenced = is_referenced(record_id(*item));
  details_panel->show_entity(record_name(*item), record_active(*item), rows, linked,
                             referenced ? QStringLiteral("Kapcsolt adat miatt a biztonságos törlési szabályok érvényesek.")
                                        : QStringLiteral("Nincs védett hivatkozás."));
  details_panel->set_entity_actions(record_active(*item), referenced, false);
  table->viewport()->update();
}

// std::get throws if the record is not of the page's kind. That cannot happen with records from
// selected_item(), which reads the collection of the same kind. The dialog has the page as parent
// but belongs to the returned pointer: its destruction at the end of run_editor() also removes it
// from the page's children.
std::unique_ptr<QDialog> StructurePage::make_editor(const std::optional<StructureRecord>& item, bool copy_mode) {
  if (kind == u"branches") {
    return std::make_unique<BranchEditorDialog>(
        *service, this, item ? std::optional(std::get<EducationBranch>(*item)) : std::nullopt, copy_mode);
  }
  if (kind == u"sites") {
    return std::make_unique<SiteEditorDialog>(*service, this, item ? std::optional(std::get<Site>(*item)) : std::nullopt,
                                              copy_mode);
  }
  return std::make_unique<ScheduleProfileEditorDialog>(
      *service, this, item ? std::optional(std::get<ScheduleProfile>(*item)) : std::nullopt, copy_mode);
}

std::optional<QString> StructurePage::save(QDialog& dialog, const std::optional<QString>& identifier) {
  if (kind == u"branches") {
    // The casts in this method are unchecked. They hold because make_editor() picks the dialog
    // type from the same constant kind, so a change to one of the two selections must be made in
    // the other.
    auto& editor = static_cast<BranchEditorDialog&>(dialog);
    const BranchValues values{.name = editor.name->text(),
                              .short_name = editor.short_name->text(),
                              .branch_type = editor.branch_type->currentData().toString(),
                              .grade_from = editor.grade_from_value(),
                              .grade_to = editor.grade_to_value(),
                              .grade_label = editor.grade_label->text(),
                              .site_ids = editor.sites->selected_ids(),
                              .profile_id = editor.profile->currentData().toString(),
                              .notes = editor.notes->text(),
                              .active = editor.status->currentData().toBool()};
    if (identifier) {
      // The callback writes through the service it is handed, not through the page's own. A false
      // result means that nothing was saved, and the empty id makes run_editor() stop without a
      // refresh or a changed() signal.
      const bool written = write_profile_edit(session, QStringLiteral("Intézménytípus módosítása"),
                                              [&](MasterDataService& master_data) {
                                                BranchSiteService(master_data).edit_education_branch(*identifier, values);
                                              });
      return written ? identifier : std::nullopt;
    }
    return BranchSiteService(*service).add_education_branch(values).id;
  }
  if (kind == u"sites") {
    auto& editor = static_cast<SiteEditorDialog&>(dialog);
    const SiteValues values{.name = editor.name->text(),
                            .short_name = editor.short_name->text(),
                            .address = editor.address->text(),
                            .branch_ids = editor.branches->selected_ids(),
                            .notes = editor.notes->text(),
                            .active = editor.status->currentData().toBool()};
    BranchSiteService structure(*service);
    // Site edits are written directly, whether or not the page has a session.
    if (identifier) {
      structure.edit_site(*identifier, values);
      return *identifier;
    }
    return structure.add_site(values).id;
  }
  auto& editor = static_cast<ScheduleProfileEditorDialog&>(dialog);
  const ProfilePrinciples principles = editor.timetable_principles();
  // A new profile takes the principles as one block, while an edit carries them as separate
  // members. A member added to ProfilePrinciples reaches new profiles by itself but needs its own
  // assignment below to reach an edit.
  if (!identifier) {
    ScheduleProfileValues values = profile_values_of<ScheduleProfileValues>(editor);
    values.principles = principles;
    return ScheduleProfileService(*service).add_schedule_profile(values).id;
  }
  ScheduleProfileEdit edit = profile_values_of<ScheduleProfileEdit>(editor);
  // Set for an edit only: the values for a new profile are passed on without a start of the
  // afternoon.
  edit.afternoon_start_period_id = editor.afternoon_start_value();
  edit.regular_zero_period_policy = principles.regular_zero_period_policy;
  edit.latest_periods_by_grade = principles.latest_periods_by_grade;
  edit.latest_period_unknown = principles.latest_period_unknown;
  edit.student_gap_strength = principles.student_gap_strength;
  edit.weekly_distribution_strength = principles.weekly_distribution_strength;
  edit.placement_preservation_strength = principles.placement_preservation_strength;
  // With a session the edit becomes a step that can be undone. Without one it goes straight to the
  // service and leaves no such step.
  if (session != nullptr) {
    session.rules->edit_schedule_profile_undoable(*identifier, edit);
  } else {
    ScheduleProfileService(*service).edit_schedule_profile(*identifier, edit);
  }
  return *identifier;
}

bool StructurePage::run_editor(const std::optional<StructureRecord>& item, bool copy_mode, const QString& failure_title) {
  const std::unique_ptr<QDialog> editor = make_editor(item, copy_mode);
  if (!run_dialog(*editor)) return false;
  // A copy carries an item too, but it must not overwrite its source. Editing the record "b1"
  // passes "b1" to save(), while copying it passes no id, so save() adds a new record.
  const std::optional<QString> identifier = item && !copy_mode ? std::optional(record_id(*item)) : std::nullopt;
  std::optional<QString> saved;
  // An exception from the service becomes an error report under the caller's title. The list is
  // not reloaded and changed() is not emitted.
  try {
    saved = save(*editor, identifier);
  } catch (...) {
    report_error(failure_title, std::current_exception());
    return false;
  }
  if (!saved) return false;
  // Runs before the signal, so that listeners to changed() find the list reloaded and, if the
  // filter admits it, the saved record selected.
  refresh(saved);
  emit changed();
  return true;
}

bool StructurePage::create_entity() {
  return run_editor(std::nullopt, false, QStringLiteral("Az adat nem hozható létre"));
}

bool StructurePage::edit_selected() {
  const std::optional<StructureRecord> item = selected_item();
  if (!item) return false;
  return run_editor(item, false, QStringLiteral("Az adat nem módosítható"));
}

bool StructurePage::copy_selected() {
  const std::optional<StructureRecord> item = selected_item();
  if (!item) return false;
  return run_editor(item, true, QStringLiteral("A másolat nem hozható létre"));
}

bool StructurePage::toggle_active_selected() {
  const std::optional<StructureRecord> item = selected_item();
  if (!item) return false;
  // State and id are read once, before the question, so the write does exactly what the user
  // confirmed, even if the selection changes in the meantime.
  const bool active = record_active(*item);
  const QString id = record_id(*item);
  // Both texts go into a single arg() call, which fills the places in one pass. With two chained
  // calls, a record name containing "%1" or "%2" could be taken for a place to fill.
  if (!confirm(QStringLiteral("Állapot módosítása"),
               QStringLiteral("Biztosan %1?\n\n%2")
                   .arg(active ? QStringLiteral("inaktiválod") : QStringLiteral("újraaktiválod"), record_name(*item)))) {
    return false;
  }
  return write_and_reload(
      *this, QStringLiteral("Az állapot nem módosítható"),
      [&] {
        if (kind == u"branches") {
          BranchSiteService(*service).set_education_branch_active(id, !active);
        } else if (kind == u"sites") {
          BranchSiteService(*service).set_site_active(id, !active);
        } else {
          ScheduleProfileService(*service).set_schedule_profile_active(id, !active);
        }
        return id;
      },
      AfterWrite::KeepNotice);
}

// Picks the strongest step allowed: a record without references is deleted, a referenced active
// one is offered for deactivation, and a referenced inactive one only brings a notice. True can
// therefore mean that the record still exists but is inactive.
bool StructurePage::safe_delete_selected() {
  const std::optional<StructureRecord> item = selected_item();
  if (!item) return false;
  if (!is_referenced(record_id(*item))) return delete_selected();
  if (record_active(*item)) return toggle_active_selected();
  show_notice(QStringLiteral("Kapcsolt adatok miatt véglegesen nem törölhető."), QStringLiteral("error"));
  return false;
}

bool StructurePage::delete_selected() {
  const std::optional<StructureRecord> item = selected_item();
  // Checked here again although safe_delete_selected() has done so, because the details panel
  // calls this method directly.
  if (!item || is_referenced(record_id(*item))) {
    show_notice(QStringLiteral("Kapcsolt adatok miatt használd az inaktiválást."), QStringLiteral("error"));
    return false;
  }
  const QString id = record_id(*item);
  if (!delete_confirm(title_words(entity_label) + QStringLiteral(" végleges törlése"), record_name(*item))) return false;
  return write_and_reload(
      *this, QStringLiteral("Az adat nem törölhető"),
      [&] {
        if (kind == u"branches") {
          BranchSiteService(*service).delete_education_branch(id);
        } else if (kind == u"sites") {
          BranchSiteService(*service).delete_site(id);
        } else {
          ScheduleProfileService(*service).delete_schedule_profile(id);
        }
        // The record is gone, so there is no id to return, unlike in toggle_active_selected().
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

void StructurePage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  // The menu's handlers work on the current row and not on the index given here, so the clicked
  // row must become current first. Without this, a right click on one row could edit or delete
  // another.
  table->selectRow(index.row());
  table->setCurrentIndex(proxy->index(index.row(), 0));
  const std::optional<StructureRecord> item = selected_item();
  if (!item) return;
  // The record read above serves only to word the activation entry. Each handler reads the
  // selection again when it runs.
  offer_row_actions(
      {
          {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit"),
           .handler = [this] { edit_selected(); }},
          {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy"),
           .handler = [this] { copy_selected(); }},
          {.key = QStringLiteral("active"),
           .text = record_active(*item) ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
           .icon = QStringLiteral("warning"), .handler = [this] { toggle_active_selected(); }},
          {.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"), .icon = QStringLiteral("trash"),
           .handler = [this] { safe_delete_selected(); }, .danger = true},
      },
      global_position);
}

void StructurePage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  const int side = responsive_policy.page_margin(width);
  layout()->setContentsMargins(side, 12, side, 12);
  // Columns 2 and 3 are the ones that stretch in the wide layout. With them hidden, column 1 takes
  // over the free space: in a viewport 800 wide, 800 - 420 - 94 - 96 = 190.
  table->setColumnHidden(2, compact_);
  table->setColumnHidden(3, compact_);
  QHeaderView* columns = table->horizontalHeader();
  table->setColumnWidth(0, compact_ ? 420 : 360);
  columns->setSectionResizeMode(1, compact_ ? QHeaderView::Stretch : QHeaderView::Fixed);
  // The header itself sizes a stretched section, so a width is set only once the column is fixed
  // again. It matches the one given in build().
  if (!compact_) table->setColumnWidth(1, 110);
  table->setColumnWidth(5, 96);
  table->set_compact_rows(compact_);
  header->set_compact(compact_);
  header->setMinimumWidth(compact_ ? 210 : 300);
  apply_details_mode(compact_);
}

}  // namespace zorvek
