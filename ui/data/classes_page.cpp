#include "ui/data/classes_page.h"

#include "application/editing/class_group_service.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/master_data_service.h"
#include "models/editing_session.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/class_scheduling_dialog.h"
#include "ui/data/classes_model.h"
#include "ui/data/data_navigation.h"
#include "ui/data/entity_color_editor.h"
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
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// Names with their ids, by case-folded name, for a filter combo.
template <typename Records>
std::vector<std::pair<QString, QString>> by_folded_name(const Records& records) {
  std::vector<std::pair<QString, QString>> rows;
  for (const auto& [id, record] : records) rows.push_back({record.name, id});
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) {
                     return hungarian_natural_key(a.first) < hungarian_natural_key(b.first);
                   });
  return rows;
}

}  // namespace

ClassesPage::ClassesPage(MasterDataService* service_, EditingSession* session_, bool prompts, QWidget* parent)
    : MasterPageBase(service_, prompts, parent), session(session_) {
  setObjectName(QStringLiteral("ClassesPage"));
  build();
  refresh();
}

void ClassesPage::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(22, 18, 22, 18);
  root->setSpacing(14);

  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(QStringLiteral("Osztályok"), QStringLiteral("Osztályok és évfolyamok kezelése"));
  header->setMinimumWidth(300);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  search = new MasterDataSearchBar(QStringLiteral("Keresés név vagy rövidítés szerint…"));
  search->setAccessibleName(QStringLiteral("Keresés az osztályok között"));
  search->setMinimumWidth(260);
  filters->body_layout->addWidget(search, 1);
  branch_filter = new ComboField();
  branch_filter->setAccessibleName(QStringLiteral("Intézményegység szerinti szűrő"));
  branch_filter->setMinimumWidth(145);
  filters->body_layout->addWidget(branch_filter);
  site_filter = new ComboField();
  site_filter->setAccessibleName(QStringLiteral("Feladatellátási hely szerinti szűrő"));
  site_filter->setMinimumWidth(145);
  filters->body_layout->addWidget(site_filter);
  details_toggle = new SecondaryButton(QStringLiteral("Részletek"));
  details_toggle->setCheckable(true);
  details_toggle->hide();
  filters->body_layout->addWidget(details_toggle);
  new_button = new PrimaryButton(QStringLiteral("Új osztály"));
  new_button->set_icon_kind(QStringLiteral("plus"));
  new_button->setMinimumWidth(118);
  filters->body_layout->addWidget(new_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  install_filter_row(root, {search, branch_filter, site_filter});
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  table->setAccessibleName(QStringLiteral("Osztályok rendezhető listája"));
  model = new ClassesModel(*service, this);
  proxy = new ClassesProxy(this);
  proxy->setSourceModel(model);
  table->setModel(proxy);
  table->configure_presentation(ClassesModel::STATUS_COLUMN, ClassesModel::ACTION_COLUMN);
  table->sortByColumn(0, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  columns->setStretchLastSection(false);
  // No column is narrower than its header: on a narrow screen the table scrolls sideways
  // rather than cutting "Feladatellátási hely" short.
  fix_columns_to_headers(table, {{0, 290}, {1, 94}, {2, 82}, {6, 84}, {7, 140}, {8, 104}, {9, 104}});
  for (int column : {3, 4, 5}) {
    columns->setSectionResizeMode(column, QHeaderView::Interactive);
    table->setColumnWidth(column, std::max(113, columns->sectionSizeHint(column)));
  }
  empty_state = new MasterDataEmptyState(QStringLiteral("Még nincs osztály"),
                                         QStringLiteral("Az Új osztály gombbal rögzítheted az első osztályt."),
                                         QStringLiteral("classes"));
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  body->addWidget(list.card, 1);
  details_panel = new EntityActionPanel(QStringLiteral("osztály"), QStringLiteral("Kapcsolódó csoportok"),
                                        QStringLiteral("Órarendi korlátok"));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  install_find_shortcut(search);

  const auto guarded = [this](const char* where, auto body_fn) {
    return [this, where, body_fn] { run_guarded(where, [&] { body_fn(this); }); };
  };
  connect(search, &QLineEdit::textChanged, this, guarded("ClassesPage::search", [](ClassesPage* page) { page->filters_changed(); }));
  for (ComboField* combo : {branch_filter, site_filter}) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("ClassesPage::filter", [](ClassesPage* page) { page->filters_changed(); }));
  }
  connect(new_button, &QPushButton::clicked, this, guarded("ClassesPage::new", [](ClassesPage* page) { page->create_class(); }));
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("ClassesPage::toggle", [&] { toggle_panel(checked); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("ClassesPage::double_click", [](ClassesPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::editRequested, this, guarded("ClassesPage::edit", [](ClassesPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("ClassesPage::safe_delete", [](ClassesPage* page) { page->safe_delete_selected(); }));
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("ClassesPage::selection", [](ClassesPage* page) { page->refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this,
          guarded("ClassesPage::panel_edit", [](ClassesPage* page) { page->edit_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("ClassesPage::panel_copy", [](ClassesPage* page) { page->copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::manageRequested, this,
          guarded("ClassesPage::panel_manage", [](ClassesPage* page) { page->manage_groups(); }));
  connect(details_panel, &MasterDataDetailsPanel::secondaryManageRequested, this,
          guarded("ClassesPage::panel_constraints", [](ClassesPage* page) { page->open_scheduling_constraints(); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("ClassesPage::panel_active", [](ClassesPage* page) { page->toggle_active_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("ClassesPage::panel_delete", [](ClassesPage* page) { page->delete_selected(); }));
}

bool ClassesPage::run_dialog(QDialog& dialog) {
  if (dialog_runner) return dialog_runner(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void ClassesPage::populate_filters() {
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
  fill(branch_filter, QStringLiteral("Minden intézményegység"), by_folded_name(project.education_branches));
  fill(site_filter, QStringLiteral("Minden feladatellátási hely"), by_folded_name(project.sites));
}

void ClassesPage::refresh(const std::optional<QString>& preserve_id) {
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_id();
  populate_filters();
  model->refresh();
  filters_changed();
  if (keep && select_class(*keep)) return;
  select_first();
}

void ClassesPage::filters_changed() {
  proxy->set_filters(search->text(), branch_filter->currentData().toString(), site_filter->currentData().toString(),
                     QStringLiteral("all"));
  show_filtered_rows(*this, QStringLiteral("osztály"), [this] { select_first(); });
}

void ClassesPage::select_first() {
  table->select_first_row();
  refresh_details();
}

bool ClassesPage::select_class(const QString& identifier) {
  if (!table->select_row_with(ClassesModel::IdRole, identifier)) return false;
  refresh_details();
  return true;
}

std::optional<QString> ClassesPage::selected_id() const { return table->current_row_value(ClassesModel::IdRole); }

std::optional<NamedEntity> ClassesPage::selected_item() const {
  const std::optional<QString> id = selected_id();
  if (!id) return std::nullopt;
  const NamedEntity* item = service->projects().project().classes.find(*id);
  if (item == nullptr) return std::nullopt;
  return *item;
}

bool ClassesPage::referenced(const QString& class_id) const { return ClassGroupService(*service).is_class_referenced(class_id); }

void ClassesPage::refresh_details() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const auto or_dash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
  QString daily_max = QStringLiteral("Nincs külön korlát");
  if (session != nullptr) {
    if (const std::optional<TimetableRule> rule = EntityConstraintPlanner(session->rule_service()).class_constraint_rule(item->id)) {
      daily_max = QStringLiteral("%1 tanóra").arg(rule->config.value(u"max_lessons_per_day").toInt());
    }
  }
  const bool is_referenced = referenced(item->id);
  details_panel->show_entity(
      item->name, item->active,
      {{.label = QStringLiteral("Évfolyam"), .value = or_dash(item->grade_label), .tone = {}},
       {.label = QStringLiteral("Intézményegység"), .value = or_dash(model->branch_name(*item)), .tone = {}},
       {.label = QStringLiteral("Feladatellátási hely"), .value = or_dash(model->site_name(*item)), .tone = {}},
       {.label = QStringLiteral("Osztályfőnök"), .value = or_dash(model->teacher_name(*item)), .tone = {}},
       {.label = QStringLiteral("Létszám"),
        .value = item->student_count ? QString::number(*item->student_count) : QStringLiteral("—"), .tone = {}},
       {.label = QStringLiteral("Csoportok"),
        .value = QString::number(ClassGroupService(*service).class_groups(item->id).size()), .tone = {}},
       {.label = QStringLiteral("Napi maximum"), .value = daily_max, .tone = {}},
       {.label = QStringLiteral("Szín"), .value = item->color_value, .tone = {}}},
      {},
      is_referenced ? QStringLiteral("Kapcsolt adatok miatt véglegesen nem törölhető; az inaktiválás biztonságos.")
                    : QStringLiteral("Nincs védett hivatkozás; megerősítés után véglegesen törölhető."));
  style_details_color_row(details_panel, item->color_value, item->color_mode, true);
  details_panel->set_entity_actions(item->active, is_referenced);
  table->viewport()->update();
}

bool ClassesPage::add_from_editor(const ClassEditorDialog& editor, const QString& failure_title) {
  return write_and_reload(*this, failure_title, [&] {
    return ClassGroupService(*service)
        .add_class(ClassValues{.name = editor.name->text(),
                      .code = editor.code->text(),
                      .grade_label = editor.grade->text(),
                      .branch_id = editor.branch->currentData().toString(),
                      .site_id = editor.site->currentData().toString(),
                      .homeroom_teacher_id = editor.teacher->currentData().isValid()
                                                 ? std::optional<QString>(editor.teacher->currentData().toString())
                                                 : std::nullopt,
                      .student_count = optional_count(editor.student_count),
                      .notes = editor.notes->toPlainText(),
                      .active = editor.status->currentData().toBool(),
                      .color_mode = editor.color_editor->color_mode(),
                      .color_value = editor.color_editor->color_value()})
        .id;
  });
}

bool ClassesPage::create_class() {
  ClassEditorDialog editor(*service, this);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("Az osztály nem hozható létre"));
}

bool ClassesPage::copy_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  ClassEditorDialog editor(*service, this, item, true);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("Az osztály másolata nem hozható létre"));
}

bool ClassesPage::edit_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  ClassEditorDialog editor(*service, this, item);
  if (!run_dialog(editor)) return false;
  const QString failure_title = QStringLiteral("Az osztály nem módosítható");
  const auto edit = [&](MasterDataService& master_data) {
    ClassGroupService(master_data).edit_class(
        item->id, ClassEdit{.name = editor.name->text(),
                            .code = editor.code->text(),
                            .grade_label = editor.grade->text(),
                            .branch_id = editor.branch->currentData().toString(),
                            .site_id = editor.site->currentData().toString(),
                            .homeroom_teacher_id = editor.teacher->currentData().isValid()
                                                       ? std::optional<QString>(editor.teacher->currentData().toString())
                                                       : std::nullopt,
                            .student_count = optional_count(editor.student_count),
                            .notes = editor.notes->toPlainText(),
                            .active = editor.status->currentData().toBool(),
                            .color_mode = editor.color_editor->color_mode(),
                            .color_value = editor.color_editor->color_value()});
  };
  try {
    if (!write_profile_edit(session, QStringLiteral("Osztály módosítása"), edit)) return false;
  } catch (...) {
    report_error(failure_title, std::current_exception());
    return false;
  }
  return write_and_reload(*this, failure_title, [&] { return item->id; });
}

bool ClassesPage::toggle_active_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  return toggle_status(*this, *item,
                       {.title = QStringLiteral("Osztály állapotának módosítása"),
                        .question = QStringLiteral("Biztosan %1?\n%2"),
                        .failure_title = QStringLiteral("Az osztály állapota nem módosítható")},
                       [&](const QString& id, bool active) { ClassGroupService(*service).set_class_active(id, active); });
}

bool ClassesPage::safe_delete_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  return delete_or_deactivate(*this, referenced(item->id), item->active, [&] {
    info(QStringLiteral("Az osztályhoz csoport vagy órakártya kapcsolódik, ezért véglegesen nem törölhető."));
  });
}

bool ClassesPage::delete_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  if (referenced(item->id)) {
    info(QStringLiteral("Az osztályhoz csoport vagy órakártya kapcsolódik; használd az inaktiválást."));
    return false;
  }
  if (!delete_confirm(QStringLiteral("Osztály végleges törlése"), item->name)) return false;
  return write_and_reload(
      *this, QStringLiteral("Az osztály nem törölhető"),
      [&] {
        ClassGroupService(*service).delete_class(item->id);
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

bool ClassesPage::manage_groups() {
  const std::optional<QString> id = selected_id();
  if (!id) return false;
  emit manageGroupsRequested(*id);
  return true;
}

bool ClassesPage::open_scheduling_constraints() {
  const std::optional<QString> id = selected_id();
  if (!id || session == nullptr) return false;
  ClassSchedulingDialog dialog(*session, *id, this);
  if (!run_dialog(dialog)) return false;
  show_notice(QStringLiteral("Az osztály órarendi beállításai frissültek."), QStringLiteral("success"), true);
  emit changed();
  refresh_details();
  return true;
}

void ClassesPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  table->selectRow(index.row());
  table->setCurrentIndex(proxy->index(index.row(), 0));
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return;
  row_menu->set_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("manage"), .text = QStringLiteral("Kapcsolódó csoportok"), .icon = QStringLiteral("relations")},
      {.key = QStringLiteral("constraints"), .text = QStringLiteral("Órarendi korlátok"), .icon = QStringLiteral("settings")},
      {.key = QStringLiteral("active"),
       .text = item->active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
       .icon = item->active ? QStringLiteral("warning") : QStringLiteral("check")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  row_menu->popup(global_position);
}

void ClassesPage::row_action(const QString& key) {
  if (key == u"edit") {
    edit_selected();
  } else if (key == u"copy") {
    copy_selected();
  } else if (key == u"manage") {
    manage_groups();
  } else if (key == u"constraints") {
    open_scheduling_constraints();
  } else if (key == u"active") {
    toggle_active_selected();
  } else if (key == u"delete") {
    safe_delete_selected();
  }
}

void ClassesPage::apply_width_mode(int width) {
  const ResponsiveMode mode = responsive_policy.mode_for(width);
  compact_ = mode == ResponsiveMode::Compact;
  const int side = responsive_policy.page_margin(width);
  const int vertical = compact_ ? 12 : 18;
  layout()->setContentsMargins(side, vertical, side, vertical);
  header->set_compact(compact_);
  header->setMinimumWidth(compact_ ? 220 : 300);
  search->setMinimumWidth(compact_ ? 165 : 260);
  for (int column : {2, 4, 5, 6}) table->setColumnHidden(column, mode != ResponsiveMode::Wide);
  table->set_compact_rows(compact_);
  apply_details_mode(compact_);
  branch_filter->setMinimumWidth(180);
  site_filter->setMinimumWidth(210);
  new_button->setMinimumWidth(132);
  fit_filter_row(width);
}

}  // namespace zorvek
