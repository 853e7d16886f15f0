#include "ui/data/groups_page.h"

#include "application/editing/class_group_service.h"
#include "application/editing/group_link_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_descriptions.h"
#include "models/editing_session.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/data_navigation.h"
#include "ui/data/group_editor_dialog.h"
#include "ui/data/group_parallel_dialog.h"
#include "ui/data/groups_model.h"
#include "ui/data/master_data_table.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// How many checked groups the link confirmation names before it counts the rest.
constexpr int NAMED_IN_PREVIEW = 8;

std::optional<QString> chosen_id(const ComboField* combo) {
  const QVariant data = combo->currentData();
  if (!data.isValid() || data.toString().isEmpty()) return std::nullopt;
  return data.toString();
}

}  // namespace

GroupsPage::GroupsPage(MasterDataService* service_, EditingSession* session_, bool prompts, QWidget* parent)
    : MasterPageBase(service_, prompts, parent), session(session_) {
  setObjectName(QStringLiteral("GroupsPage"));
  build();
  refresh();
}

void GroupsPage::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(22, 18, 22, 18);
  root->setSpacing(14);

  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(QStringLiteral("Csoportok"),
                                 QStringLiteral("Tanulócsoportok, bontások és összevonások kezelése"));
  header->setMinimumWidth(330);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  search = new MasterDataSearchBar(QStringLiteral("Keresés csoport vagy forrásosztály szerint…"));
  search->setAccessibleName(QStringLiteral("Keresés a csoportok között"));
  search->setMinimumWidth(240);
  filters->body_layout->addWidget(search, 1);
  class_filter = new ComboField();
  class_filter->setAccessibleName(QStringLiteral("Forrásosztály szerinti szűrő"));
  class_filter->setMinimumWidth(140);
  filters->body_layout->addWidget(class_filter);
  branch_filter = new ComboField();
  branch_filter->setAccessibleName(QStringLiteral("Intézményegység szerinti szűrő"));
  branch_filter->setMinimumWidth(140);
  filters->body_layout->addWidget(branch_filter);
  type_filter = new ComboField();
  type_filter->setAccessibleName(QStringLiteral("Csoporttípus szerinti szűrő"));
  type_filter->setMinimumWidth(135);
  filters->body_layout->addWidget(type_filter);
  details_toggle = new SecondaryButton(QStringLiteral("Részletek"));
  details_toggle->setCheckable(true);
  details_toggle->hide();
  filters->body_layout->addWidget(details_toggle);
  parallel_button = new SecondaryButton(QStringLiteral("Összekapcsolás"));
  parallel_button->set_icon_kind(QStringLiteral("relationships"));
  parallel_button->setAccessibleName(QStringLiteral("A kijelölt csoportok párhuzamos órarendi kapcsolata"));
  parallel_button->setAccessibleDescription(QStringLiteral(
      "A táblázat első oszlopában bepipált legalább két csoportot egyetlen visszavonható művelettel összekapcsol."));
  parallel_button->setEnabled(false);
  filters->body_layout->addWidget(parallel_button);
  new_button = new PrimaryButton(QStringLiteral("Új csoport"));
  new_button->set_icon_kind(QStringLiteral("plus"));
  new_button->setMinimumWidth(116);
  filters->body_layout->addWidget(new_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  install_filter_row(root, {search, class_filter, branch_filter, type_filter});
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  table->setAccessibleName(QStringLiteral("Csoportok rendezhető listája"));
  table->setAccessibleDescription(QStringLiteral(
      "Az első oszlop jelölőnégyzeteivel több csoport választható ki; az Összekapcsolás gombbal együtt futó órák "
      "kapcsolhatók össze."));
  model = new GroupsModel(*service, this);
  proxy = new GroupsProxy(this);
  proxy->setSourceModel(model);
  table->setModel(proxy);
  table->configure_presentation(GroupsModel::STATUS_COLUMN, GroupsModel::ACTION_COLUMN, false,
                                GroupsModel::CHECK_COLUMN);
  table->sortByColumn(GroupsModel::NAME_COLUMN, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  columns->setStretchLastSection(false);
  // No column is narrower than its header, so a narrow window scrolls the table sideways
  // rather than cutting a header short.
  fix_columns_to_headers(table, {{0, 82}, {2, 92}, {7, 80}, {8, 104}, {9, 104}});
  for (int column : {1, 3, 4, 5, 6}) columns->setSectionResizeMode(column, QHeaderView::Stretch);
  empty_state = new MasterDataEmptyState(QStringLiteral("Még nincs csoport"),
                                         QStringLiteral("Az Új csoport gombbal rögzítheted az első csoportot."),
                                         QStringLiteral("groups"));
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  body->addWidget(list.card, 1);
  details_panel = new EntityActionPanel(QStringLiteral("csoport"), QStringLiteral("Kapcsolódó órakártyák"),
                                        QStringLiteral("Órarendi beállítások"));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  install_find_shortcut(search);

  const auto guarded = [this](const char* where, auto body_fn) {
    return [this, where, body_fn] { run_guarded(where, [&] { body_fn(this); }); };
  };
  connect(search, &QLineEdit::textChanged, this, guarded("GroupsPage::search", [](GroupsPage* page) { page->filters_changed(); }));
  for (ComboField* combo : {class_filter, branch_filter, type_filter}) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("GroupsPage::filter", [](GroupsPage* page) { page->filters_changed(); }));
  }
  connect(model, &GroupsModel::checkedChanged, this,
          guarded("GroupsPage::checked", [](GroupsPage* page) { page->parallel_selection_changed(); }));
  connect(parallel_button, &QPushButton::clicked, this,
          guarded("GroupsPage::link", [](GroupsPage* page) { page->link_selected_parallel_groups(); }));
  connect(new_button, &QPushButton::clicked, this, guarded("GroupsPage::new", [](GroupsPage* page) { page->create_group(); }));
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("GroupsPage::toggle", [&] { toggle_panel(checked); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("GroupsPage::double_click", [](GroupsPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::editRequested, this, guarded("GroupsPage::edit", [](GroupsPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("GroupsPage::safe_delete", [](GroupsPage* page) { page->safe_delete_selected(); }));
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("GroupsPage::selection", [](GroupsPage* page) { page->refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this,
          guarded("GroupsPage::panel_edit", [](GroupsPage* page) { page->edit_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("GroupsPage::panel_copy", [](GroupsPage* page) { page->copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::manageRequested, this,
          guarded("GroupsPage::panel_cards", [](GroupsPage* page) { page->show_linked_cards(); }));
  connect(details_panel, &MasterDataDetailsPanel::secondaryManageRequested, this,
          guarded("GroupsPage::panel_settings", [](GroupsPage* page) { page->open_parallel_groups(); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("GroupsPage::panel_active", [](GroupsPage* page) { page->toggle_active_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("GroupsPage::panel_delete", [](GroupsPage* page) { page->delete_selected(); }));
}

bool GroupsPage::run_dialog(QDialog& dialog) {
  if (dialog_runner) return dialog_runner(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void GroupsPage::populate_filters() {
  const ProjectAggregate& project = service->projects().project();
  const auto fill = [](ComboField* combo, const QString& all_text, const std::vector<std::pair<QString, QString>>& rows) {
    const QSignalBlocker blocker(combo);
    const QString previous = combo->currentData().toString();
    combo->clear();
    combo->addItem(all_text, QString());
    for (const auto& [name, id] : rows) combo->addItem(name, id);
    const int kept = combo->findData(previous);
    combo->setCurrentIndex(kept >= 0 ? kept : 0);
  };
  std::vector<std::pair<QString, QString>> classes;
  for (const NamedEntity& record : ClassGroupService(*service).classes()) classes.push_back({record.name, record.id});
  std::vector<std::pair<QString, QString>> branches;
  for (const auto& [id, record] : project.education_branches) branches.push_back({record.name, id});
  std::stable_sort(branches.begin(), branches.end(),
                   [](const auto& a, const auto& b) {
                     return hungarian_natural_key(a.first) < hungarian_natural_key(b.first);
                   });
  std::vector<std::pair<QString, QString>> types;
  for (const QString& type : GroupEditorDialog::TYPES) types.push_back({type, type});
  fill(class_filter, QStringLiteral("Minden forrásosztály"), classes);
  fill(branch_filter, QStringLiteral("Minden intézményegység"), branches);
  fill(type_filter, QStringLiteral("Minden típus"), types);
}

void GroupsPage::refresh(const std::optional<QString>& preserve_id) {
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_id();
  populate_filters();
  model->refresh();
  parallel_selection_changed();
  filters_changed();
  if (keep && select_group(*keep)) return;
  select_first();
}

void GroupsPage::set_source_class_filter(const QString& class_id) {
  const int index = class_filter->findData(class_id);
  if (index >= 0) {
    const QSignalBlocker blocker(class_filter);
    class_filter->setCurrentIndex(index);
  }
  filters_changed();
}

void GroupsPage::filters_changed() {
  proxy->set_filters(search->text(), class_filter->currentData().toString(), branch_filter->currentData().toString(),
                     type_filter->currentData().toString(), QStringLiteral("all"));
  show_filtered_rows(*this, QStringLiteral("csoport"), [this] { select_first(); });
}

void GroupsPage::parallel_selection_changed() {
  const int checked = static_cast<int>(model->checked_ids.size());
  if (checked < 2) {
    parallel_button->setEnabled(false);
    parallel_button->setText(QStringLiteral("Összekapcsolás"));
    parallel_button->setToolTip(checked == 0 ? QStringLiteral("Jelölj ki legalább két csoportot az első oszlopban.")
                                             : QStringLiteral("Jelölj ki még egy csoportot az első oszlopban."));
    return;
  }
  parallel_button->setEnabled(session != nullptr);
  parallel_button->setText(QStringLiteral("Összekapcsolás (%1)").arg(checked));
  parallel_button->setToolTip(QStringLiteral("A bepipált csoportok párhuzamos összekapcsolása"));
}

void GroupsPage::select_first() {
  table->select_first_row();
  refresh_details();
}

bool GroupsPage::select_group(const QString& identifier) {
  if (!table->select_row_with(GroupsModel::IdRole, identifier)) return false;
  refresh_details();
  return true;
}

std::optional<QString> GroupsPage::selected_id() const { return table->current_row_value(GroupsModel::IdRole); }

std::optional<Group> GroupsPage::selected_item() const {
  const std::optional<QString> id = selected_id();
  if (!id) return std::nullopt;
  const Group* item = service->projects().project().groups.find(*id);
  if (item == nullptr) return std::nullopt;
  return *item;
}

QStringList GroupsPage::selected_ids() const {
  QStringList ids(model->checked_ids.begin(), model->checked_ids.end());
  ids.sort();
  return ids;
}

bool GroupsPage::referenced(const QString& group_id) const { return ClassGroupService(*service).is_group_referenced(group_id); }

void GroupsPage::refresh_details() {
  const std::optional<Group> item = selected_item();
  details_panel->secondary_manage_button->setEnabled(session != nullptr && item.has_value());
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const ProjectAggregate& project = service->projects().project();
  const auto or_dash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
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
  QString placement = QStringLiteral("Kézi elhelyezés");
  if (session != nullptr) {
    if (const std::optional<TimetableRule> rule = GroupLinkPlanner(session->rule_service()).group_placement_rule(item->id)) {
      placement = human_description(project, *rule);
      if (rule->requirement_level == u"recommended") placement += QStringLiteral(" · ajánlott");
    }
  }
  const ClassGroupService groups(*service);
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

bool GroupsPage::add_from_editor(const GroupEditorDialog& editor, const QString& failure_title) {
  return write_and_reload(*this, failure_title, [&] {
    return ClassGroupService(*service)
        .add_group(GroupValues{.name = editor.name->text(),
                               .code = editor.code->text(),
                               .group_type = editor.group_type->currentText(),
                               .source_class_ids = editor.source_class_ids(),
                               .subject_id = chosen_id(editor.subject),
                               .teacher_id = chosen_id(editor.teacher),
                               .student_count = optional_count(editor.student_count),
                               .notes = editor.notes->toPlainText(),
                               .active = editor.status->currentData().toBool()})
        .id;
  });
}

bool GroupsPage::create_group() {
  GroupEditorDialog editor(*service, this);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A csoport nem hozható létre"));
}

bool GroupsPage::copy_selected() {
  const std::optional<Group> item = selected_item();
  if (!item) return false;
  GroupEditorDialog editor(*service, this, item, true);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A csoport másolata nem hozható létre"));
}

bool GroupsPage::edit_selected() {
  const std::optional<Group> item = selected_item();
  if (!item) return false;
  GroupEditorDialog editor(*service, this, item);
  if (!run_dialog(editor)) return false;
  return write_and_reload(*this, QStringLiteral("A csoport nem módosítható"), [&] {
    ClassGroupService(*service).edit_group(item->id, GroupEdit{.name = editor.name->text(),
                                                               .code = editor.code->text(),
                                                               .group_type = editor.group_type->currentText(),
                                                               .source_class_ids = editor.source_class_ids(),
                                                               .subject_id = chosen_id(editor.subject),
                                                               .teacher_id = chosen_id(editor.teacher),
                                                               .student_count = optional_count(editor.student_count),
                                                               .notes = editor.notes->toPlainText(),
                                                               .active = editor.status->currentData().toBool()});
    return item->id;
  });
}

bool GroupsPage::toggle_active_selected() {
  const std::optional<Group> item = selected_item();
  if (!item) return false;
  return toggle_status(*this, *item,
                       {.title = QStringLiteral("Csoport állapotának módosítása"),
                        .question = QStringLiteral("Biztosan %1?\n%2"),
                        .failure_title = QStringLiteral("A csoport állapota nem módosítható")},
                       [&](const QString& id, bool active) { ClassGroupService(*service).set_group_active(id, active); });
}

bool GroupsPage::safe_delete_selected() {
  const std::optional<Group> item = selected_item();
  if (!item) return false;
  return delete_or_deactivate(*this, referenced(item->id), item->active, [&] {
    info(QStringLiteral("A csoporthoz órakártyák kapcsolódnak, ezért véglegesen nem törölhető."));
  });
}

bool GroupsPage::delete_selected() {
  const std::optional<Group> item = selected_item();
  if (!item) return false;
  if (referenced(item->id)) {
    info(QStringLiteral("A csoporthoz órakártyák kapcsolódnak; használd az inaktiválást."));
    return false;
  }
  if (!delete_confirm(QStringLiteral("Csoport végleges törlése"), item->name)) return false;
  return write_and_reload(
      *this, QStringLiteral("A csoport nem törölhető"),
      [&] {
        ClassGroupService(*service).delete_group(item->id);
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

bool GroupsPage::show_linked_cards() {
  const std::optional<QString> id = selected_id();
  if (!id) return false;
  info(QStringLiteral("A csoporthoz %1 órakártya kapcsolódik. Az órakártyák szerkesztése az Órarend munkatérben érhető el.")
           .arg(ClassGroupService(*service).group_usage_count(*id)));
  return true;
}

bool GroupsPage::open_parallel_groups() {
  const std::optional<QString> id = selected_id();
  if (!id || session == nullptr) return false;
  GroupParallelDialog dialog(*session, *id, this);
  if (!run_dialog(dialog)) return false;
  show_notice(QStringLiteral("A csoport órarendi beállításai frissültek."), QStringLiteral("success"), true);
  emit changed();
  refresh_details();
  return true;
}

bool GroupsPage::link_selected_parallel_groups() {
  const QStringList ids = selected_ids();
  if (session == nullptr || ids.size() < 2) return false;
  const ProjectAggregate& project = service->projects().project();
  QStringList preview;
  for (const QString& id : ids.mid(0, NAMED_IN_PREVIEW)) {
    const Group* group = project.groups.find(id);
    preview.push_back(QStringLiteral("• ") + (group != nullptr ? group->name : id));
  }
  if (ids.size() > NAMED_IN_PREVIEW) {
    preview.push_back(QStringLiteral("• és további %1 csoport").arg(ids.size() - NAMED_IN_PREVIEW));
  }
  const QString text =
      QStringLiteral("A tervező a kijelölt csoportok egyező heti óráit egy időben kezeli. A meglévő párhuzamos "
                     "kapcsolatok megmaradnak.\n\n") +
      preview.join(u'\n') + QStringLiteral("\n\nA művelet Ctrl+Z-val visszavonható.");
  if (!confirm(QStringLiteral("Párhuzamos csoportok összekapcsolása"), text)) return false;
  bool linked = false;
  try {
    linked = session->link_parallel_groups(ids);
  } catch (...) {
    report_error(QStringLiteral("A csoportok nem kapcsolhatók össze"), std::current_exception());
    return false;
  }
  if (!linked) {
    show_notice(QStringLiteral("A kijelölt csoportok már párhuzamos kapcsolatban vannak."), QStringLiteral("info"), true);
    return false;
  }
  show_notice(QStringLiteral("%1 csoport párhuzamosan összekapcsolva · Ctrl+Z: visszavonás").arg(ids.size()),
              QStringLiteral("success"), true);
  model->clear_checked();
  emit changed();
  refresh_details();
  return true;
}

void GroupsPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  table->selectRow(index.row());
  table->setCurrentIndex(proxy->index(index.row(), GroupsModel::NAME_COLUMN));
  const std::optional<Group> item = selected_item();
  if (!item) return;
  row_menu->set_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("manage"), .text = QStringLiteral("Kapcsolódó órakártyák"), .icon = QStringLiteral("relations"),
       .enabled = ClassGroupService(*service).group_usage_count(item->id) > 0},
      {.key = QStringLiteral("parallel"), .text = QStringLiteral("Órarendi beállítások"), .icon = QStringLiteral("settings"),
       .enabled = session != nullptr},
      {.key = QStringLiteral("active"),
       .text = item->active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
       .icon = item->active ? QStringLiteral("warning") : QStringLiteral("check")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  row_menu->popup(global_position);
}

void GroupsPage::row_action(const QString& key) {
  if (key == u"edit") {
    edit_selected();
  } else if (key == u"copy") {
    copy_selected();
  } else if (key == u"manage") {
    show_linked_cards();
  } else if (key == u"parallel") {
    open_parallel_groups();
  } else if (key == u"active") {
    toggle_active_selected();
  } else if (key == u"delete") {
    safe_delete_selected();
  }
}

void GroupsPage::apply_width_mode(int width) {
  const ResponsiveMode mode = responsive_policy.mode_for(width);
  compact_ = mode == ResponsiveMode::Compact;
  const int side = responsive_policy.page_margin(width);
  const int vertical = compact_ ? 12 : 18;
  layout()->setContentsMargins(side, vertical, side, vertical);
  header->set_compact(compact_);
  header->setMinimumWidth(compact_ ? 230 : 330);
  search->setMinimumWidth(compact_ ? 150 : 240);
  for (int column : {5, 6, 7}) table->setColumnHidden(column, mode != ResponsiveMode::Wide);
  table->set_compact_rows(compact_);
  apply_details_mode(compact_);
  class_filter->setMinimumWidth(155);
  branch_filter->setMinimumWidth(180);
  type_filter->setMinimumWidth(135);
  new_button->setMinimumWidth(132);
  parallel_selection_changed();
  fit_filter_row(width);
}

}  // namespace zorvek
