#include "ui/data/teachers_page.h"

#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "models/editing_session.h"
#include "ui/data/data_navigation.h"
#include "ui/data/entity_color_editor.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/teacher_availability_dialog.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui/data/teacher_table_model.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorvek {

TeachersPage::TeachersPage(MasterDataService* service_, EditingSession* session_, bool prompts, QWidget* parent)
    : MasterPageBase(service_, prompts, parent), session(session_) {
  setObjectName(QStringLiteral("TeachersPage"));
  build();
  refresh();
}

void TeachersPage::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(22, 18, 22, 18);
  root->setSpacing(14);

  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(QStringLiteral("Tanárok"), QStringLiteral("Pedagógusok és egyéb oktatók kezelése"));
  header->setMinimumWidth(390);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  search = new MasterDataSearchBar(QStringLiteral("Keresés név vagy szak szerint…"));
  search->setAccessibleName(QStringLiteral("Keresés a tanárok között"));
  search->setMinimumWidth(280);
  filters->body_layout->addWidget(search, 1);
  action_toggle = new SecondaryButton(QStringLiteral("Részletek"));
  action_toggle->setCheckable(true);
  action_toggle->set_icon_kind(QStringLiteral("settings"));
  action_toggle->setAccessibleName(QStringLiteral("A kijelölt tanár részleteinek megnyitása"));
  action_toggle->hide();
  filters->body_layout->addWidget(action_toggle);
  new_button = new PrimaryButton(QStringLiteral("Új tanár"));
  new_button->set_icon_kind(QStringLiteral("plus"));
  new_button->setAccessibleName(QStringLiteral("Új tanár létrehozása"));
  filters->body_layout->addWidget(new_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  model = new TeacherTableModel(this);
  proxy = new TeacherFilterProxyModel(this);
  proxy->setSourceModel(model);
  table->setModel(proxy);
  table->configure_presentation(TeacherTableModel::STATUS_COLUMN, TeacherTableModel::ACTION_COLUMN);
  table->sortByColumn(0, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  columns->setStretchLastSection(false);
  columns->setMinimumSectionSize(92);
  columns->setSectionResizeMode(0, QHeaderView::Interactive);
  table->setColumnWidth(0, 340);
  columns->setSectionResizeMode(1, QHeaderView::Stretch);
  const int fixed_widths[] = {150, 125, 120};
  for (int column = 2; column <= 4; ++column) {
    columns->setSectionResizeMode(column, QHeaderView::Fixed);
    table->setColumnWidth(column, fixed_widths[column - 2]);
  }
  empty_state = new MasterDataEmptyState();
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  count_label = footer->count_label();
  footer_note = footer->note_label();
  body->addWidget(list.card, 1);
  details_panel = new MasterDataDetailsPanel(QStringLiteral("tanár"), QStringLiteral("Elérhetőség és terhelés"));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, action_toggle, table);

  install_find_shortcut(search);

  const auto guarded = [this](const char* where, auto body_fn) {
    return [this, where, body_fn] { run_guarded(where, [&] { body_fn(this); }); };
  };
  connect(search, &QLineEdit::textChanged, this, guarded("TeachersPage::search", [](TeachersPage* page) {
            page->filter_changed();
          }));
  connect(new_button, &QPushButton::clicked, this,
          guarded("TeachersPage::new", [](TeachersPage* page) { page->create_teacher(); }));
  connect(action_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("TeachersPage::toggle", [&] { toggle_panel(checked); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("TeachersPage::double_click", [](TeachersPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::editRequested, this,
          guarded("TeachersPage::edit", [](TeachersPage* page) { page->edit_selected(); }));
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("TeachersPage::safe_delete", [](TeachersPage* page) { page->safe_delete_selected(); }));
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("TeachersPage::selection", [](TeachersPage* page) { page->refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this,
          guarded("TeachersPage::panel_edit", [](TeachersPage* page) { page->edit_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("TeachersPage::panel_copy", [](TeachersPage* page) { page->copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::manageRequested, this,
          guarded("TeachersPage::panel_manage", [](TeachersPage* page) { page->open_availability(); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("TeachersPage::panel_active", [](TeachersPage* page) { page->toggle_active_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("TeachersPage::panel_delete", [](TeachersPage* page) { page->delete_selected(); }));
}

bool TeachersPage::run_dialog(QDialog& dialog) {
  if (dialog_runner) return dialog_runner(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void TeachersPage::refresh(const std::optional<QString>& preserve_id) {
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_teacher_id();
  model->set_teachers(service->teachers(), teacher_weekly_loads(service->projects().project()));
  update_count();
  if (keep && select_teacher(*keep)) return;
  select_first();
}

void TeachersPage::filter_changed() {
  proxy->set_query(search->text());
  proxy->set_status(QStringLiteral("all"));
  update_count();
  select_first();
}

void TeachersPage::update_count() {
  const int visible = proxy->rowCount();
  const int total = model->rowCount();
  footer->set_count(visible, total, QStringLiteral("fő"));
  if (visible > 0) {
    table_stack->setCurrentWidget(table);
    return;
  }
  empty_state->show_for(total, search->text().trimmed());
  table_stack->setCurrentWidget(empty_state);
}

void TeachersPage::select_first() {
  table->select_first_row();
  refresh_details();
}

bool TeachersPage::select_teacher(const QString& teacher_id) {
  if (!table->select_row_with(TeacherTableModel::TeacherIdRole, teacher_id)) return false;
  refresh_details();
  return true;
}

std::optional<QString> TeachersPage::selected_teacher_id() const {
  const QModelIndex current = table->currentIndex();
  if (!current.isValid() || !table->selectionModel()->isRowSelected(current.row(), {})) return std::nullopt;
  return table->current_row_value(TeacherTableModel::TeacherIdRole);
}

std::optional<Teacher> TeachersPage::selected_teacher() const {
  const std::optional<QString> id = selected_teacher_id();
  if (!id) return std::nullopt;
  const Teacher* teacher = service->projects().project().teachers.find(*id);
  if (teacher == nullptr) return std::nullopt;
  return *teacher;
}

std::optional<TimetableRule> TeachersPage::room_pool_rule(const QString& teacher_id) const {
  if (session != nullptr) return session->rule_service().room_preference_rule(QStringLiteral("teacher"), teacher_id);
  return RuleService(service->projects()).room_preference_rule(QStringLiteral("teacher"), teacher_id);
}

QString TeachersPage::room_pool_text(const QString& teacher_id) const {
  const std::optional<TimetableRule> rule = room_pool_rule(teacher_id);
  if (!rule) return QStringLiteral("—");
  const ProjectAggregate& project = service->projects().project();
  QStringList names;
  for (const QString& room_id : rule->targets.rooms) {
    if (const Room* room = project.rooms.find(room_id)) names << room->name;
  }
  return (rule->requirement_level == u"mandatory" ? QStringLiteral("Kötelező: ") : QStringLiteral("Kedvelt: ")) +
         names.join(QStringLiteral(", "));
}

void TeachersPage::refresh_details() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) {
    details_panel->clear_selection();
    action_toggle->setText(QStringLiteral("Részletek"));
    return;
  }
  details_panel->show_teacher(teacher->name, teacher->specialty, teacher->active,
                              service->is_teacher_referenced(teacher->id), session != nullptr,
                              room_pool_text(teacher->id));
  action_toggle->setText(QStringLiteral("Részletek (1)"));
  table->viewport()->update();
}

void TeachersPage::store_room_pool(const QString& teacher_id, const TeacherEditDialog& editor) {
  if (editor.room_preference == nullptr) return;
  const QStringList rooms = editor.room_preference->selected_room_ids();
  const bool mandatory = editor.room_preference->is_mandatory();
  if (session != nullptr) {
    session->rule_service().set_room_preference(QStringLiteral("teacher"), teacher_id, rooms, mandatory);
  } else {
    RuleService(service->projects()).set_room_preference(QStringLiteral("teacher"), teacher_id, rooms, mandatory);
  }
}

bool TeachersPage::add_from_editor(TeacherEditDialog& editor, const QString& failure_title) {
  std::optional<QString> created_id;
  try {
    const Teacher created = service->add_teacher(TeacherValues{.name = editor.name->text(),
                                                               .specialty = editor.specialty->text(),
                                                               .active = editor.active_value(),
                                                               .color_mode = editor.color_editor->color_mode(),
                                                               .color_value = editor.color_editor->color_value()});
    created_id = created.id;
    store_room_pool(created.id, editor);
  } catch (...) {
    // A teacher added before its room pool failed stays: show it, then say what failed.
    if (created_id) refresh(created_id);
    report_error(failure_title, std::current_exception());
    return false;
  }
  clear_notice();
  refresh(created_id);
  emit teacherChanged();
  return true;
}

bool TeachersPage::create_teacher() {
  TeacherEditDialog editor(this, {.title = QStringLiteral("Új tanár"),
                                  .subtitle = QStringLiteral("Add meg a tanár adatait. A csillaggal jelölt mezők kötelezők."),
                                  .project = &service->projects().project(),
                                  .service = service});
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A tanár nem hozható létre"));
}

bool TeachersPage::copy_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  TeacherEditDialog editor(this, {.name = teacher->name + QStringLiteral(" másolata"),
                                  .specialty = teacher->specialty,
                                  .active = true,
                                  .title = QStringLiteral("Tanár másolatának létrehozása"),
                                  .subtitle = QStringLiteral("Ez egy új tanár lesz. Ellenőrizd a nevet a létrehozás előtt."),
                                  .project = &service->projects().project(),
                                  .service = service});
  if (!run_dialog(editor)) return false;
  return add_from_editor(editor, QStringLiteral("A tanár másolata nem hozható létre"));
}

bool TeachersPage::edit_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  const std::optional<TimetableRule> pool = room_pool_rule(teacher->id);
  TeacherEditDialog editor(this, {.name = teacher->name,
                                  .specialty = teacher->specialty,
                                  .active = teacher->active,
                                  .title = QStringLiteral("Tanár szerkesztése"),
                                  .subtitle = QStringLiteral("A változások csak megerősítés után kerülnek a projektbe."),
                                  .project = &service->projects().project(),
                                  .room_ids = pool ? QStringList(pool->targets.rooms.begin(), pool->targets.rooms.end())
                                                   : QStringList(),
                                  .room_mandatory = pool && pool->requirement_level == u"mandatory",
                                  .service = service,
                                  .color_mode = teacher->color_mode,
                                  .color_value = teacher->color_value,
                                  .color_seed = teacher->id,
                                  .color_exclude_id = teacher->id});
  if (!run_dialog(editor)) return false;
  return write_and_reload(
      *this, QStringLiteral("A tanár nem módosítható"),
      [&] {
        service->edit_teacher(teacher->id, TeacherEdit{.name = editor.name->text(),
                                                       .specialty = editor.specialty->text(),
                                                       .email = teacher->email,
                                                       .active = editor.active_value(),
                                                       .color_mode = editor.color_editor->color_mode(),
                                                       .color_value = editor.color_editor->color_value()});
        store_room_pool(teacher->id, editor);
        return teacher->id;
      },
      AfterWrite::ClearNotice, &TeachersPage::teacherChanged);
}

bool TeachersPage::toggle_active_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  return toggle_status(
      *this, *teacher,
      {.title = QStringLiteral("Tanár állapotának módosítása"),
       .question = QStringLiteral("Biztosan %1 ezt a tanárt?\n%2"),
       .failure_title = QStringLiteral("A tanár állapota nem módosítható")},
      [&](const QString& id, bool active) { service->set_teacher_active(id, active); }, &TeachersPage::teacherChanged);
}

bool TeachersPage::safe_delete_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  return delete_or_deactivate(*this, service->is_teacher_referenced(teacher->id), teacher->active, [&] {
    info(QStringLiteral("A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, és már inaktív. A kapcsolatok "
                        "megőrzése miatt véglegesen nem törölhető."),
         QStringLiteral("A tanár nem törölhető"));
  });
}

bool TeachersPage::delete_selected() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return false;
  if (service->is_teacher_referenced(teacher->id)) {
    info(QStringLiteral("A tanárhoz órakártya, osztály, csoport vagy szabály kapcsolódik, ezért nem törölhető "
                        "véglegesen. Használd az Inaktiválás műveletet."),
         QStringLiteral("A tanár nem törölhető"));
    return false;
  }
  if (!confirm(QStringLiteral("Tanár végleges törlése"),
               QStringLiteral("Biztosan véglegesen törlöd a tanárt?\nEz a művelet nem vonható vissza."))) {
    return false;
  }
  return write_and_reload(
      *this, QStringLiteral("A tanár nem törölhető"),
      [&] {
        service->delete_teacher(teacher->id);
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice, &TeachersPage::teacherChanged);
}

bool TeachersPage::open_availability() {
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher || session == nullptr) return false;
  TeacherAvailabilityDialog dialog(*session, teacher->id, this);
  if (!run_dialog(dialog)) return false;
  const TeacherAvailabilityPayload payload = dialog.constraint_payload();
  bool changed_anything = false;
  try {
    changed_anything = session->set_teacher_constraints(payload.teacher_ids, payload.settings());
  } catch (...) {
    report_error(QStringLiteral("A tanári beállítások nem alkalmazhatók"), std::current_exception());
    return false;
  }
  if (changed_anything) {
    show_notice(QStringLiteral("A tanári elérhetőség és terhelési korlátok frissültek."), QStringLiteral("success"), true);
  } else {
    show_notice(QStringLiteral("A tanári beállítások nem változtak."), QStringLiteral("info"), true);
  }
  refresh_details();
  return true;
}

void TeachersPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  table->selectRow(index.row());
  table->setCurrentIndex(proxy->index(index.row(), 0));
  const std::optional<Teacher> teacher = selected_teacher();
  if (!teacher) return;
  row_menu->set_actions({
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit")},
      {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy")},
      {.key = QStringLiteral("availability"), .text = QStringLiteral("Elérhetőség és terhelés"),
       .icon = QStringLiteral("calendar")},
      {.key = QStringLiteral("active"),
       .text = teacher->active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
       .icon = teacher->active ? QStringLiteral("warning") : QStringLiteral("check")},
      {.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"), .icon = QStringLiteral("trash"),
       .danger = true},
  });
  row_menu->popup(global_position);
}

void TeachersPage::row_action(const QString& key) {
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

void TeachersPage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  const int side = responsive_policy.page_margin(width);
  const int vertical = compact_ ? 12 : 18;
  layout()->setContentsMargins(side, vertical, side, vertical);
  header->set_compact(compact_);
  header->setMinimumWidth(compact_ ? 230 : 390);
  footer_note->hide();
  table->set_compact_rows(compact_);
  search->setMinimumWidth(compact_ ? 220 : 280);
  apply_details_mode(compact_);
}

}  // namespace zorvek
