#include "ui/data/rooms_page.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/room_school_service.h"
#include "models/editing_session.h"
#include "ui/data/data_navigation.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/room_availability_dialog.h"
#include "ui/data/room_editor_dialog.h"
#include "ui/data/rooms_model.h"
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
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace zorvek {

namespace {

QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; }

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

}  // namespace

RoomsPage::RoomsPage(MasterDataService* service_, EditingSession* session_, bool prompts, QWidget* parent)
    : MasterPageBase(service_, prompts, parent), session(session_) {
  setObjectName(QStringLiteral("RoomsPage"));
  build();
  refresh();
}

void RoomsPage::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(22, 18, 22, 18);
  root->setSpacing(14);

  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(QStringLiteral("Termek"), QStringLiteral("Termek és helyiségek kezelése"));
  header->setMinimumWidth(220);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  search = new MasterDataSearchBar(QStringLiteral("Keresés név, rövidítés vagy feladatellátási hely szerint…"));
  search->setAccessibleName(QStringLiteral("Keresés a termek között"));
  search->setMinimumWidth(110);
  filters->body_layout->addWidget(search, 1);
  site_filter = new ComboField();
  site_filter->setAccessibleName(QStringLiteral("Feladatellátási hely szerinti szűrő"));
  site_filter->setMinimumWidth(210);
  filters->body_layout->addWidget(site_filter);
  type_filter = new ComboField();
  type_filter->setAccessibleName(QStringLiteral("Teremtípus szerinti szűrő"));
  type_filter->setMinimumWidth(135);
  filters->body_layout->addWidget(type_filter);
  details_toggle = new SecondaryButton(QStringLiteral("Részletek"));
  details_toggle->setCheckable(true);
  details_toggle->hide();
  filters->body_layout->addWidget(details_toggle);
  new_button = new PrimaryButton(QStringLiteral("Új terem"));
  new_button->set_icon_kind(QStringLiteral("plus"));
  new_button->setMinimumWidth(116);
  filters->body_layout->addWidget(new_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  install_filter_row(root, {search, site_filter, type_filter});
  notice->setAccessibleName(QStringLiteral("A termekkel végzett művelet eredménye"));
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  table->setAccessibleName(QStringLiteral("Termek rendezhető listája"));
  model = new RoomsModel(*service, this);
  proxy = new RoomsProxy(this);
  proxy->setSourceModel(model);
  table->setModel(proxy);
  table->configure_presentation(RoomsModel::STATUS_COLUMN, RoomsModel::ACTION_COLUMN);
  table->sortByColumn(0, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  columns->setStretchLastSection(false);
  // No column is narrower than its header: the table scrolls sideways rather than cutting a
  // header such as "Osztály terme" or "Feladatellátási hely" short. A stretched site column
  // would shrink below its header beside the details panel at 1366 px.
  fix_columns_to_headers(table, {{0, 290}, {1, 95}, {3, 112}, {4, 110}, {5, 90}, {6, 106}, {7, 92}, {8, 76}});
  columns->setSectionResizeMode(2, QHeaderView::Interactive);
  table->setColumnWidth(2, std::max(180, columns->sectionSizeHint(2)));
  empty_state = new MasterDataEmptyState(QStringLiteral("Még nincs terem"),
                                         QStringLiteral("Az Új terem gombbal rögzítheted az első helyiséget."),
                                         QStringLiteral("rooms"));
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  count = footer->count_label();
  body->addWidget(list.card, 1);
  details_panel = new MasterDataDetailsPanel(QStringLiteral("terem"), QStringLiteral("Elérhetőség"), QString(),
                                             QStringLiteral("Kapcsolódó adatok"));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  install_find_shortcut(search);

  const auto guarded = [this](const char* where, auto body_fn) {
    return [this, where, body_fn] { run_guarded(where, [&] { body_fn(this); }); };
  };
  connect(search, &QLineEdit::textChanged, this, guarded("RoomsPage::search", [](RoomsPage* page) { page->filters_changed(); }));
  for (ComboField* combo : {site_filter, type_filter}) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("RoomsPage::filter", [](RoomsPage* page) { page->filters_changed(); }));
  }
  connect(new_button, &QPushButton::clicked, this, guarded("RoomsPage::new", [](RoomsPage* page) { page->create_room(); }));
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("RoomsPage::toggle", [&] { toggle_panel(checked); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("RoomsPage::double_click", [](RoomsPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::editRequested, this, guarded("RoomsPage::edit", [](RoomsPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("RoomsPage::safe_delete", [](RoomsPage* page) { page->safe_delete_selected(); }));
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("RoomsPage::selection", [](RoomsPage* page) { page->refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this,
          guarded("RoomsPage::panel_edit", [](RoomsPage* page) { page->edit_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("RoomsPage::panel_copy", [](RoomsPage* page) { page->copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::manageRequested, this,
          guarded("RoomsPage::panel_manage", [](RoomsPage* page) { page->open_availability(); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("RoomsPage::panel_active", [](RoomsPage* page) { page->toggle_active_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("RoomsPage::panel_delete", [](RoomsPage* page) { page->delete_selected(); }));
}

bool RoomsPage::run_dialog(QDialog& dialog) {
  if (dialog_runner) return dialog_runner(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void RoomsPage::populate_filters() {
  const auto refill = [](ComboField* combo, const QString& all_text, const std::vector<std::pair<QString, QString>>& rows) {
    const QSignalBlocker blocker(combo);
    const QString previous = combo->currentData().toString();
    combo->clear();
    combo->addItem(all_text, QString());
    for (const auto& [text, value] : rows) combo->addItem(text, value);
    const int kept = combo->findData(previous);
    combo->setCurrentIndex(kept >= 0 ? kept : 0);
  };
  std::vector<std::pair<QString, QString>> sites;
  for (const Site& site : BranchSiteService(*service).sites()) sites.push_back({site.name, site.id});
  refill(site_filter, QStringLiteral("Minden feladatellátási hely"), sites);
  std::set<QString> distinct;
  for (const auto& [id, room] : service->projects().project().rooms) {
    if (!room.room_type.isEmpty()) distinct.insert(room.room_type);
  }
  std::vector<std::pair<QString, QString>> types;
  for (const QString& type : distinct) types.push_back({type, type});
  refill(type_filter, QStringLiteral("Minden típus"), types);
}

void RoomsPage::refresh(const std::optional<QString>& preserve_id) {
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_id();
  populate_filters();
  model->refresh();
  filters_changed();
  if (keep && select_room(*keep)) return;
  select_first();
}

void RoomsPage::filters_changed() {
  proxy->set_filters(search->text(), site_filter->currentData().toString(), type_filter->currentData().toString(),
                     QStringLiteral("all"));
  show_filtered_rows(*this, QStringLiteral("terem"), [this] { select_first(); });
}

void RoomsPage::select_first() {
  table->select_first_row();
  refresh_details();
}

bool RoomsPage::select_room(const QString& identifier) {
  if (!table->select_row_with(RoomsModel::IdRole, identifier)) return false;
  refresh_details();
  return true;
}

std::optional<QString> RoomsPage::selected_id() const { return table->current_row_value(RoomsModel::IdRole); }

std::optional<Room> RoomsPage::selected_item() const {
  const std::optional<QString> id = selected_id();
  if (!id) return std::nullopt;
  const Room* item = service->projects().project().rooms.find(*id);
  if (item == nullptr) return std::nullopt;
  return *item;
}

bool RoomsPage::referenced(const QString& room_id) const { return RoomSchoolService(*service).is_room_referenced(room_id); }

void RoomsPage::refresh_details() {
  const std::optional<Room> item = selected_item();
  if (!item) {
    details_panel->clear_selection();
    return;
  }
  const ProjectAggregate& project = service->projects().project();
  const RoomSchoolService rooms(*service);
  QString site_name;
  if (const Site* site = project.sites.find(project.room_site_id(item->id).value_or(QString()))) site_name = site->name;
  QString home_class_name;
  if (item->home_class_id) {
    if (const NamedEntity* home = project.classes.find(*item->home_class_id)) home_class_name = home->name;
  }
  const int blocked =
      session != nullptr
          ? static_cast<int>(EntityConstraintPlanner(session->rule_service()).room_constraint_rules(item->id, true).size())
          : 0;
  const bool is_referenced = referenced(item->id);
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

void RoomsPage::refuse(const QString& text) { show_notice(text, QStringLiteral("error")); }

bool RoomsPage::add_from_editor(const RoomEditorDialog& editor, const QString& failure_title) {
  return write_and_reload(*this, failure_title,
                          [&] { return RoomSchoolService(*service).add_room(values_of(editor)).id; });
}

bool RoomsPage::create_room() {
  RoomEditorDialog editor(*service, this);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A terem nem hozható létre"));
}

bool RoomsPage::copy_selected() {
  const std::optional<Room> item = selected_item();
  if (!item) return false;
  RoomEditorDialog editor(*service, this, item, true);
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A terem másolata nem hozható létre"));
}

bool RoomsPage::edit_selected() {
  const std::optional<Room> item = selected_item();
  if (!item) return false;
  RoomEditorDialog editor(*service, this, item);
  if (!run_dialog(editor)) return false;
  return write_and_reload(*this, QStringLiteral("A terem nem módosítható"), [&] {
    RoomSchoolService(*service).edit_room(item->id, values_of(editor));
    return item->id;
  });
}

bool RoomsPage::toggle_active_selected() {
  const std::optional<Room> item = selected_item();
  if (!item) return false;
  return toggle_status(*this, *item,
                       {.title = QStringLiteral("Terem állapotának módosítása"),
                        .question = QStringLiteral("Biztosan %1?\n\n%2"),
                        .failure_title = QStringLiteral("A terem állapota nem módosítható")},
                       [&](const QString& id, bool active) { RoomSchoolService(*service).set_room_active(id, active); });
}

bool RoomsPage::safe_delete_selected() {
  const std::optional<Room> item = selected_item();
  if (!item) return false;
  return delete_or_deactivate(*this, referenced(item->id), item->active, [&] {
    refuse(QStringLiteral("Osztályterem- vagy órakártya-kapcsolat miatt a terem nem törölhető."));
  });
}

bool RoomsPage::delete_selected() {
  const std::optional<Room> item = selected_item();
  if (!item) return false;
  if (referenced(item->id)) {
    refuse(QStringLiteral("Kapcsolt órakártya miatt használd az inaktiválást."));
    return false;
  }
  if (!delete_confirm(QStringLiteral("Terem végleges törlése"), item->name)) return false;
  return write_and_reload(
      *this, QStringLiteral("A terem nem törölhető"),
      [&] {
        RoomSchoolService(*service).delete_room(item->id);
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

bool RoomsPage::open_availability() {
  const std::optional<QString> id = selected_id();
  if (!id || session == nullptr) return false;
  RoomAvailabilityDialog dialog(*session, *id, this);
  if (!run_dialog(dialog)) return false;
  bool changed_anything = false;
  try {
    changed_anything = session->set_room_constraints(*id, dialog.constraint_payload());
  } catch (...) {
    report_error(QStringLiteral("A terem elérhetősége nem módosítható"), std::current_exception());
    return false;
  }
  if (changed_anything) {
    show_notice(QStringLiteral("A terem elérhetősége frissült."), QStringLiteral("success"), true);
  } else {
    show_notice(QStringLiteral("A terem elérhetősége nem változott."), QStringLiteral("info"), true);
  }
  refresh_details();
  emit changed();
  return true;
}

void RoomsPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  table->selectRow(index.row());
  table->setCurrentIndex(proxy->index(index.row(), 0));
  const std::optional<Room> item = selected_item();
  if (!item) return;
  row_menu->set_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("availability"), .text = QStringLiteral("Elérhetőség"), .icon = QStringLiteral("calendar")},
      {.key = QStringLiteral("active"),
       .text = item->active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
       .icon = QStringLiteral("warning")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  row_menu->popup(global_position);
}

void RoomsPage::row_action(const QString& key) {
  if (key == u"edit") {
    edit_selected();
  } else if (key == u"copy") {
    copy_selected();
  } else if (key == u"availability") {
    open_availability();
  } else if (key == u"active") {
    toggle_active_selected();
  } else if (key == u"delete") {
    safe_delete_selected();
  }
}

void RoomsPage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  const int side = responsive_policy.page_margin(width);
  const int vertical = compact_ ? 12 : 18;
  layout()->setContentsMargins(side, vertical, side, vertical);
  header->set_compact(compact_);
  search->setMinimumWidth(160);
  site_filter->setMinimumWidth(210);
  type_filter->setMinimumWidth(135);
  new_button->setMinimumWidth(116);
  for (int column = 3; column <= 6; ++column) table->setColumnHidden(column, compact_);
  table->set_compact_rows(compact_);
  apply_details_mode(compact_);
  fit_filter_row(width);
}

}  // namespace zorvek
