#include "ui/data/subjects_page.h"

#include "application/editing/entity_constraint_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "models/editing_session.h"
#include "ui/data/data_navigation.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/subject_editor_dialog.h"
#include "ui/data/subject_scheduling_dialog.h"
#include "ui/data/subjects_model.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

SubjectsPage::SubjectsPage(MasterDataService* service_, EditingSession* session_, bool prompts, QWidget* parent)
    : MasterPageBase(service_, prompts, parent), session(session_) {
  setObjectName(QStringLiteral("SubjectsPage"));
  build();
  refresh();
}

void SubjectsPage::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(22, 18, 22, 18);
  root->setSpacing(14);
  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(QStringLiteral("Tantárgyak"), QStringLiteral("Tantárgyak és tantárgyi törzsadatok kezelése"));
  header->setMinimumWidth(330);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  search = new MasterDataSearchBar(QStringLiteral("Keresés név, rövid név vagy kapcsolat szerint…"));
  search->setAccessibleName(QStringLiteral("Keresés a tantárgyak között"));
  search->setMinimumWidth(260);
  filters->body_layout->addWidget(search, 1);
  details_toggle = new SecondaryButton(QStringLiteral("Részletek"));
  details_toggle->setCheckable(true);
  details_toggle->hide();
  filters->body_layout->addWidget(details_toggle);
  new_button = new PrimaryButton(QStringLiteral("Új tantárgy"));
  new_button->set_icon_kind(QStringLiteral("plus"));
  new_button->setMinimumWidth(124);
  filters->body_layout->addWidget(new_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  notice->setAccessibleName(QStringLiteral("Tantárgyi művelet eredménye"));
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  table->setAccessibleName(QStringLiteral("Tantárgyak rendezhető listája"));
  model = new SubjectsModel(*service, this);
  proxy = new SubjectsProxy(this);
  proxy->setSourceModel(model);
  table->setModel(proxy);
  table->configure_presentation(SubjectsModel::STATUS_COLUMN, SubjectsModel::ACTION_COLUMN);
  table->sortByColumn(0, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  columns->setStretchLastSection(false);
  const std::pair<int, int> fixed[] = {{0, 320}, {1, 104}, {4, 104}, {5, 88}};
  for (const auto& [column, width] : fixed) {
    columns->setSectionResizeMode(column, QHeaderView::Fixed);
    table->setColumnWidth(column, width);
  }
  for (int column : {2, 3}) columns->setSectionResizeMode(column, QHeaderView::Stretch);
  empty_state = new MasterDataEmptyState(QStringLiteral("Még nincs tantárgy"),
                                         QStringLiteral("Az Új tantárgy gombbal rögzítheted az első tantárgyat."),
                                         QStringLiteral("subjects"));
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  count = footer->count_label();
  body->addWidget(list.card, 1);
  details_panel = new MasterDataDetailsPanel(QStringLiteral("tantárgy"), QStringLiteral("Órarendi korlátok"), QString(),
                                             QStringLiteral("Kapcsolt csoportok"));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  install_find_shortcut(search);

  const auto guarded = [this](const char* where, auto body_fn) {
    return [this, where, body_fn] { run_guarded(where, [&] { body_fn(this); }); };
  };
  connect(search, &QLineEdit::textChanged, this, guarded("SubjectsPage::search", [](SubjectsPage* page) { page->filter_changed(); }));
  connect(new_button, &QPushButton::clicked, this, guarded("SubjectsPage::new", [](SubjectsPage* page) { page->create_subject(); }));
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("SubjectsPage::toggle", [&] { toggle_panel(checked); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("SubjectsPage::double_click", [](SubjectsPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::editRequested, this, guarded("SubjectsPage::edit", [](SubjectsPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("SubjectsPage::safe_delete", [](SubjectsPage* page) { page->safe_delete_selected(); }));
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("SubjectsPage::selection", [](SubjectsPage* page) { page->refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this,
          guarded("SubjectsPage::panel_edit", [](SubjectsPage* page) { page->edit_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("SubjectsPage::panel_copy", [](SubjectsPage* page) { page->copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::manageRequested, this,
          guarded("SubjectsPage::panel_manage", [](SubjectsPage* page) { page->open_scheduling_constraints(); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("SubjectsPage::panel_active", [](SubjectsPage* page) { page->toggle_active_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("SubjectsPage::panel_delete", [](SubjectsPage* page) { page->delete_selected(); }));
}

bool SubjectsPage::run_dialog(QDialog& dialog) {
  if (dialog_runner) return dialog_runner(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void SubjectsPage::refresh(const std::optional<QString>& preserve_id) {
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_id();
  model->refresh();
  filter_changed();
  if (keep && select_subject(*keep)) return;
  select_first();
}

void SubjectsPage::filter_changed() {
  proxy->set_filters(search->text(), QStringLiteral("all"));
  proxy->sort(table->horizontalHeader()->sortIndicatorSection(), table->horizontalHeader()->sortIndicatorOrder());
  show_filtered_rows(*this, QStringLiteral("tantárgy"), [this] { select_first(); });
}

void SubjectsPage::select_first() {
  table->select_first_row();
  refresh_details();
}

bool SubjectsPage::select_subject(const QString& subject_id) {
  if (!table->select_row_with(SubjectsModel::IdRole, subject_id)) return false;
  refresh_details();
  return true;
}

std::optional<QString> SubjectsPage::selected_id() const { return table->current_row_value(SubjectsModel::IdRole); }

std::optional<NamedEntity> SubjectsPage::selected_item() const {
  const std::optional<QString> id = selected_id();
  if (!id) return std::nullopt;
  const NamedEntity* item = service->projects().project().subjects.find(*id);
  if (item == nullptr) return std::nullopt;
  return *item;
}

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
  const int constraints =
      session != nullptr ? static_cast<int>(EntityConstraintPlanner(session->rule_service()).subject_constraint_rules(item->id).size())
                         : 0;
  const QString classes = SubjectsModel::name_list(usage.classes);
  const QString cards = QStringLiteral("%1 · %2 elhelyezve").arg(QString::number(usage.cards),
                                                                 QString::number(usage.placements));
  QList<DetailRow> rows{{.label = QStringLiteral("Rövid név"), .value = item->code, .tone = {}},
                        {.label = QStringLiteral("Tanárok"), .value = SubjectsModel::name_list(usage.teachers), .tone = {}}};
  if (compact_) {
    rows.push_back({.label = QStringLiteral("Osztály / csop."),
                    .value = classes + QStringLiteral("; %1 csoport").arg(usage.groups.size()), .tone = {}});
  } else {
    rows.push_back({.label = QStringLiteral("Osztályok"), .value = classes, .tone = {}});
    rows.push_back({.label = QStringLiteral("Csoportok"), .value = QString::number(usage.groups.size()), .tone = {}});
  }
  rows.push_back({.label = QStringLiteral("Órakártyák"), .value = cards, .tone = {}});
  rows.push_back({.label = QStringLiteral("Órarendi korlátok"), .value = QString::number(constraints), .tone = {}});
  QString pool = QStringLiteral("—");
  if (const std::optional<TimetableRule> rule =
          RuleService(service->projects()).room_preference_rule(QStringLiteral("subject"), item->id)) {
    QStringList names;
    for (const QString& room_id : rule->targets.rooms) {
      if (const Room* room = service->projects().project().rooms.find(room_id)) names << room->name;
    }
    pool = (rule->requirement_level == u"mandatory" ? QStringLiteral("Kötelező: ") : QStringLiteral("Kedvelt: ")) +
           names.join(QStringLiteral(", "));
  }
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
  style_details_color_row(details_panel, item->color_value, item->color_mode, true);
  details_panel->set_entity_actions(item->active, referenced, session != nullptr);
  table->viewport()->update();
}

void SubjectsPage::store_room_pool(const QString& subject_id, const SubjectEditorDialog& editor) {
  const QStringList rooms = editor.room_preference->selected_room_ids();
  const bool mandatory = editor.room_preference->is_mandatory();
  if (session != nullptr) {
    session->rule_service().set_room_preference(QStringLiteral("subject"), subject_id, rooms, mandatory);
  } else {
    RuleService(service->projects()).set_room_preference(QStringLiteral("subject"), subject_id, rooms, mandatory);
  }
}

bool SubjectsPage::add_from_editor(const SubjectEditorDialog& editor, const QString& failure_title) {
  NamedEntity created;
  try {
    created = service->add_subject(SubjectValues{.name = editor.name->text(),
                                                 .code = editor.code->text(),
                                                 .active = editor.status->currentData().toBool(),
                                                 .color_mode = editor.color_editor->color_mode(),
                                                 .color_value = editor.color_editor->color_value()});
  } catch (...) {
    report_error(failure_title, std::current_exception());
    return false;
  }
  try {
    store_room_pool(created.id, editor);
  } catch (...) {
    // The subject is stored; only its room pool failed. Show the subject and say so.
    refresh(created.id);
    emit changed();
    report_error(QStringLiteral("A tantárgy létrejött, de a teremigénye nem menthető"), std::current_exception());
    return false;
  }
  refresh(created.id);
  emit changed();
  return true;
}

bool SubjectsPage::create_subject() {
  SubjectEditorDialog editor(*service, this);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A tantárgy nem hozható létre"));
}

bool SubjectsPage::copy_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  SubjectEditorDialog editor(*service, this, item, true);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A tantárgy másolata nem hozható létre"));
}

bool SubjectsPage::edit_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  SubjectEditorDialog editor(*service, this, item);
  if (!run_dialog(editor)) return false;
  try {
    service->edit_subject(item->id, SubjectEdit{.name = editor.name->text(),
                                                .code = editor.code->text(),
                                                .active = editor.status->currentData().toBool(),
                                                .color_mode = editor.color_editor->color_mode(),
                                                .color_value = editor.color_editor->color_value()});
    store_room_pool(item->id, editor);
  } catch (...) {
    refresh(item->id);
    report_error(QStringLiteral("A tantárgy nem módosítható"), std::current_exception());
    return false;
  }
  refresh(item->id);
  emit changed();
  return true;
}

bool SubjectsPage::toggle_active_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  return toggle_status(*this, *item,
                       {.title = QStringLiteral("Tantárgy állapotának módosítása"),
                        .question = QStringLiteral("Biztosan %1 ezt a tantárgyat?\n\n%2"),
                        .failure_title = QStringLiteral("A tantárgy állapota nem módosítható")},
                       [&](const QString& id, bool active) { service->set_subject_active(id, active); });
}

bool SubjectsPage::safe_delete_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  return delete_or_deactivate(*this, service->is_subject_referenced(item->id), item->active, [&] {
    info(QStringLiteral("A tantárgyhoz csoport vagy órakártya kapcsolódik, ezért véglegesen nem törölhető."));
  });
}

bool SubjectsPage::delete_selected() {
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return false;
  if (service->is_subject_referenced(item->id)) {
    info(QStringLiteral("A tantárgyhoz csoport vagy órakártya kapcsolódik; használd az inaktiválást."));
    return false;
  }
  if (!delete_confirm(QStringLiteral("Tantárgy végleges törlése"), item->name)) return false;
  return write_and_reload(
      *this, QStringLiteral("A tantárgy nem törölhető"),
      [&] {
        service->delete_subject(item->id);
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

bool SubjectsPage::open_scheduling_constraints() {
  const std::optional<QString> id = selected_id();
  if (!id || session == nullptr) return false;
  SubjectSchedulingDialog dialog(*session, *id, this);
  if (!run_dialog(dialog)) return false;
  show_notice(QStringLiteral("A tantárgy órarendi korlátai frissültek."), QStringLiteral("success"), true);
  emit changed();
  refresh_details();
  return true;
}

void SubjectsPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  table->selectRow(index.row());
  table->setCurrentIndex(proxy->index(index.row(), 0));
  const std::optional<NamedEntity> item = selected_item();
  if (!item) return;
  row_menu->set_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("constraints"), .text = QStringLiteral("Órarendi korlátok"), .icon = QStringLiteral("settings")},
      {.key = QStringLiteral("active"),
       .text = item->active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
       .icon = item->active ? QStringLiteral("warning") : QStringLiteral("check")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  row_menu->popup(global_position);
}

void SubjectsPage::row_action(const QString& key) {
  if (key == u"edit") {
    edit_selected();
  } else if (key == u"copy") {
    copy_selected();
  } else if (key == u"constraints") {
    open_scheduling_constraints();
  } else if (key == u"active") {
    toggle_active_selected();
  } else if (key == u"delete") {
    safe_delete_selected();
  }
}

void SubjectsPage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  const int side = responsive_policy.page_margin(width);
  const int vertical = compact_ ? 12 : 18;
  layout()->setContentsMargins(side, vertical, side, vertical);
  header->set_compact(compact_);
  header->setMinimumWidth(compact_ ? 210 : 330);
  search->setMinimumWidth(compact_ ? 160 : 260);
  // Never narrower than its label and icon need.
  new_button->setMinimumWidth(std::max(compact_ ? 120 : 124, new_button->sizeHint().width()));
  // Below the wide width the name gives up room so that the relationships column keeps its
  // whole header beside the details panel.
  table->setColumnWidth(0, responsive_policy.is_wide(width) ? 320 : 220);
  table->setColumnHidden(3, compact_);
  table->set_compact_rows(compact_);
  if (selected_item()) refresh_details();
  apply_details_mode(compact_);
}

}  // namespace zorvek
