/*
 * Builds a master-data list page from its description and keeps table, footer, empty state and
 * details panel in step. The widgets are made in build(), so a page calls that once before
 * refresh(), the filters or the width mode are used. Typing or choosing a filter runs
 * filters_changed(), which applies the page's filters, recounts the rows and picks what the stack
 * shows. Selection changes lead to refresh_details(), while buttons, menu entries and table
 * signals end in the same few methods, which read the selected record anew. Deleting and status
 * changes go through the stored operations and may be refused or turned into one another by the
 * record's state.
 */
#include "ui/data/master_list_page.h"

#include "ui/data/data_navigation.h"
#include "ui/data/list_header_buttons.h"
#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_table.h"
#include "ui/data/modal_run.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/responsive.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace zorvek {

namespace {

// A width of zero or less is skipped, so a minimum set earlier stays in force: built 200 followed
// by compact 0 keeps 200.
void set_minimum(QWidget* widget, int width) {
  if (width > 0) widget->setMinimumWidth(width);
}

}  // namespace

MasterListPage::MasterListPage(MasterDataService* service_, MasterDataSession session_, bool prompts,
                               MasterListDescription description_, ListOperations operations, QWidget* parent)
    : MasterPageBase(service_, prompts, parent),
      session(session_),
      description(std::move(description_)),
      operations_(std::move(operations)) {
  // Reads the member, because the parameter of the same purpose has already been moved from.
  setObjectName(description.object_name);
}

// The order matters here: the models are attached before the selection signal is connected, and
// the header row is filled before the filter row learns which widgets it may take over. `proxy`
// and `panel` are used without a null check. The position of an entry in `own_actions` is its
// meaning for the panel's two manage buttons.
void MasterListPage::build(QAbstractItemModel* model, QSortFilterProxyModel* proxy, MasterDataDetailsPanel* panel,
                           QList<OwnAction> own_actions, const QList<QWidget*>& extras) {
  own_actions_ = std::move(own_actions);
  auto* root = vertical_box(this, {22, 18, 22, 18}, 14);

  auto* header_row = new QHBoxLayout();
  header = new DataSectionHeader(description.title, description.subtitle);
  set_minimum(header, description.header_width.built);
  header_row->addWidget(header);
  header_row->addStretch(1);
  filters = new MasterDataFilterBar();
  search = new MasterDataSearchBar(description.search_hint);
  search->setAccessibleName(description.search_name);
  set_minimum(search, description.search_width.built);
  filters->body_layout->addWidget(search, 1);
  // Combos are appended in the order of the description's filters; apply_width_mode() later pairs
  // the two lists by index, so neither may be reordered alone.
  for (const ListFilter& filter : description.filters) {
    auto* combo = new ComboField();
    combo->setAccessibleName(filter.accessible_name);
    set_minimum(combo, filter.width.built);
    filters->body_layout->addWidget(combo);
    filter_combos.push_back(combo);
  }
  details_toggle = details_toggle_button();
  if (!description.details_icon.isEmpty()) details_toggle->set_icon_kind(description.details_icon);
  if (!description.details_name.isEmpty()) details_toggle->setAccessibleName(description.details_name);
  filters->body_layout->addWidget(details_toggle);
  for (QWidget* extra : extras) filters->body_layout->addWidget(extra);
  new_button = new_record_button(description.new_text);
  if (!description.new_name.isEmpty()) new_button->setAccessibleName(description.new_name);
  set_minimum(new_button, description.new_width.built);
  filters->body_layout->addWidget(new_button);
  header_row->addWidget(filters, 1, Qt::AlignVCenter);
  root->addLayout(header_row);
  if (!filter_combos.isEmpty()) {
    // The search comes first because set_filters_stacked() gives the stretch to position 0 in
    // either arrangement. The toggle, the extras and the new button are left out and stay in the
    // header row when the filters move below.
    QList<QWidget*> row{search};
    for (ComboField* combo : std::as_const(filter_combos)) row.push_back(combo);
    install_filter_row(root, row);
  }
  if (!description.notice_name.isEmpty()) notice->setAccessibleName(description.notice_name);
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new MasterDataTable();
  if (!description.table_name.isEmpty()) table->setAccessibleName(description.table_name);
  if (!description.table_description.isEmpty()) table->setAccessibleDescription(description.table_description);
  proxy->setSourceModel(model);
  // The table must hold the proxy itself: filters_changed() casts the table's model back to
  // QSortFilterProxyModel without a check.
  table->setModel(proxy);
  empty_state = description.empty_title.isEmpty()
                    ? new MasterDataEmptyState()
                    : new MasterDataEmptyState(description.empty_title, description.empty_message, description.empty_icon);
  const ListCard list = build_list_card(table, empty_state);
  table_stack = list.stack;
  footer = list.footer;
  body->addWidget(list.card, 1);
  details_panel = panel;
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  install_find_shortcut(search);

  connect(search, &QLineEdit::textChanged, this, guarded("MasterListPage::search", [this] { filters_changed(); }));
  for (ComboField* combo : std::as_const(filter_combos)) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("MasterListPage::filter", [this] { filters_changed(); }));
  }
  connect(new_button, &QPushButton::clicked, this, guarded("MasterListPage::new", [this] { create_record(); }));
  // Listens to toggled, not clicked, so a setChecked() from code also moves the drawer unless the
  // toggle's signals are blocked, as the base class does when it merely brings the button back in
  // line.
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("MasterListPage::toggle", [&] { toggle_panel(checked); }); });
  const auto edit = guarded("MasterListPage::edit", [this] { edit_selected(); });
  connect(table, &QAbstractItemView::doubleClicked, this, edit);
  connect(table, &MasterDataTable::editRequested, this, edit);
  connect(table, &MasterDataTable::safeDeleteRequested, this,
          guarded("MasterListPage::safe_delete", [this] { safe_delete_selected(); }));
  // Connected after setModel(), since a view gets a new selection model with its model and a
  // connection to an earlier one would stay silent.
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          guarded("MasterListPage::selection", [this] { refresh_details(); }));
  connect(details_panel, &MasterDataDetailsPanel::editRequested, this, edit);
  connect(details_panel, &MasterDataDetailsPanel::copyRequested, this,
          guarded("MasterListPage::panel_copy", [this] { copy_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::manageRequested, this,
          guarded("MasterListPage::panel_manage", [this] { run_own_action(0); }));
  connect(details_panel, &MasterDataDetailsPanel::secondaryManageRequested, this,
          guarded("MasterListPage::panel_secondary", [this] { run_own_action(1); }));
  connect(details_panel, &MasterDataDetailsPanel::activeToggleRequested, this,
          guarded("MasterListPage::panel_active", [this] { toggle_active_selected(); }));
  connect(details_panel, &MasterDataDetailsPanel::deleteRequested, this,
          guarded("MasterListPage::panel_delete", [this] { delete_selected(); }));
}

// The chosen value is remembered by its data, not its position, so it survives reordered rows.
// With "b" chosen and new rows a, b the combo lands on index 2, after the "all" entry and a; with
// rows a, c the value is gone and index 0, "all", is chosen.
void MasterListPage::refill_filter(ComboField* combo, const QString& all_text,
                                   const std::vector<std::pair<QString, QString>>& rows) {
  // Clearing and adding items changes the current index, and each change would run
  // filters_changed() on a half-filled combo. The caller therefore has to apply the filters itself
  // afterwards, as refresh() does.
  const QSignalBlocker blocker(combo);
  const QString previous = combo->currentData().toString();
  combo->clear();
  combo->addItem(all_text, QString());
  for (const auto& [text, value] : rows) combo->addItem(text, value);
  const int kept = combo->findData(previous);
  combo->setCurrentIndex(kept >= 0 ? kept : 0);
}

bool MasterListPage::run_dialog(QDialog& dialog) {
  return run_modal(dialog, dialog_runner);
}

void MasterListPage::refresh(const std::optional<QString>& preserve_id) {
  // The id is copied before anything is reloaded, because new rows or filters can move or drop the
  // current row.
  const std::optional<QString> keep = preserve_id ? preserve_id : selected_id();
  populate_filters();
  reload_rows();
  filters_changed();
  // A record that is gone or hidden by the filters cannot be selected, and the page then falls
  // back to the first row.
  if (keep && select_record(*keep)) return;
  select_first();
}

QHeaderView* MasterListPage::present_table(int status_column, int action_column, int check_column) {
  table->configure_presentation(status_column, action_column, false, check_column);
  table->sortByColumn(description.name_column, Qt::AscendingOrder);
  QHeaderView* columns = table->horizontalHeader();
  // With the last section stretched, the width a page gives that column would be overridden.
  columns->setStretchLastSection(false);
  return columns;
}

// Visible rows are counted on the proxy and the total on its source, so 3 matches among 40 records
// reach the footer as 3 and 40. The same total decides the empty texts: 0 visible of 40 means no
// results, 0 of 0 means nothing recorded yet.
void MasterListPage::filters_changed() {
  apply_filters();
  const auto* proxy = static_cast<const QSortFilterProxyModel*>(table->model());
  const int visible = proxy->rowCount();
  const int total = proxy->sourceModel()->rowCount();
  footer->set_count(visible, total, description.count_noun);
  if (visible > 0) {
    table_stack->setCurrentWidget(table);
    // Without the description's flag a current row that survived the filter is kept, and the first
    // row is taken when there is no current one.
    if (description.filter_change_selects_first || !table->currentIndex().isValid()) select_first();
    return;
  }
  empty_state->show_for(total, search->text().trimmed());
  table_stack->setCurrentWidget(empty_state);
  if (description.filter_change_selects_first) {
    // With no rows left this clears the table's selection and lets the page refresh its details
    // from that; the other branch empties the panel directly.
    select_first();
  } else {
    details_panel->clear_selection();
  }
}

void MasterListPage::select_first() {
  table->select_first_row();
  // Called explicitly because selectionChanged stays silent when the same row remains selected,
  // although its data may have been reloaded.
  refresh_details();
}

// The search runs over the table's filtered rows, so a record that exists but is filtered out
// gives false and leaves the details as they were.
bool MasterListPage::select_record(const QString& identifier) {
  if (!table->select_row_with(description.id_role, identifier)) return false;
  refresh_details();
  return true;
}

std::optional<QString> MasterListPage::selected_id() const { return table->current_row_value(description.id_role); }

bool MasterListPage::toggle_active_selected() {
  const std::optional<ListedRecord> record = selected_record();
  if (!record) return false;
  return toggle_status(*this, *record, description.status, operations_.set_active);
}

// The notice line wins over the box: with `refusals_on_notice` set, `refusal_title` has no effect.
// Otherwise an empty title means the default one of info().
void MasterListPage::refuse(const QString& text) {
  if (description.refusals_on_notice) {
    show_notice(text, QStringLiteral("error"));
  } else if (description.refusal_title.isEmpty()) {
    info(text);
  } else {
    info(text, description.refusal_title);
  }
}

// The record's state picks the outcome. An unreferenced record goes on to the permanent delete
// with its question, a referenced active one has its status toggled instead, and a referenced
// inactive one is refused. The result is that of the step taken, so true can also mean a status
// change.
bool MasterListPage::safe_delete_selected() {
  const std::optional<ListedRecord> record = selected_record();
  if (!record) return false;
  if (!operations_.is_referenced(record->id)) return delete_selected();
  if (record->active) return toggle_active_selected();
  refuse(description.inactive_refusal);
  return false;
}

bool MasterListPage::delete_selected() {
  const std::optional<ListedRecord> record = selected_record();
  if (!record) return false;
  // Checked here again because the details panel calls this method directly, without passing
  // through safe_delete_selected().
  if (operations_.is_referenced(record->id)) {
    refuse(description.delete_refusal);
    return false;
  }
  // Both ways of asking answer yes when prompts are off, so the removal then goes ahead unasked.
  const bool confirmed = description.delete_question.isEmpty()
                             ? delete_confirm(description.delete_title, record->name)
                             : confirm(description.delete_title, description.delete_question);
  if (!confirmed) return false;
  return write_and_reload(
      *this, description.delete_failure_title,
      [&] {
        operations_.remove(record->id);
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

void MasterListPage::run_own_action(int position) {
  // A position past the end does nothing, so a page may give fewer than two actions. `offered` is
  // not consulted on this path; it affects the row menu alone.
  if (position < own_actions_.size()) own_actions_.at(position).action.handler();
}

void MasterListPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  // The handlers below work on the selected record, not on `index`, so the row must be selected
  // before the record is read and the menu is built.
  table->selectRow(index.row());
  table->setCurrentIndex(table->model()->index(index.row(), description.name_column));
  const std::optional<ListedRecord> record = selected_record();
  if (!record) return;
  QList<RowAction> actions{
      {.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit"),
       .handler = [this] { edit_selected(); }},
      {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy"),
       .handler = [this] { copy_selected(); }},
  };
  for (const OwnAction& own : std::as_const(own_actions_)) {
    RowAction action = own.action;
    // Evaluated after the selection has moved, so the answer is about the row the menu opens on.
    // The entry is a copy, and the stored action keeps its own enabled state.
    if (own.offered) action.enabled = own.offered();
    actions.push_back(std::move(action));
  }
  actions.push_back({.key = QStringLiteral("active"),
                     .text = record->active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
                     .icon = record->active ? QStringLiteral("warning") : description.reactivate_icon,
                     .handler = [this] { toggle_active_selected(); }});
  actions.push_back({.key = QStringLiteral("delete"), .text = QStringLiteral("Biztonságos törlés"),
                     .icon = QStringLiteral("trash"), .handler = [this] { safe_delete_selected(); }, .danger = true});
  offer_row_actions(actions, global_position);
}

// Needs the layout that build() creates. The steps that measure or depend on the mode follow those
// that set it.
void MasterListPage::apply_width_mode(int width) {
  const ResponsiveMode mode = responsive_policy.mode_for(width);
  compact_ = mode == ResponsiveMode::Compact;
  // There are two sets of widths: a mode that is neither compact nor wide still gets the wide
  // ones, although the columns of `columns_hidden_below_wide` are hidden in it.
  const auto fitted = [this](const ListWidth& widths) { return compact_ ? widths.compact : widths.wide; };
  const int side = responsive_policy.page_margin(width);
  const int vertical = compact_ ? 12 : 18;
  layout()->setContentsMargins(side, vertical, side, vertical);
  header->set_compact(compact_);
  set_minimum(header, fitted(description.header_width));
  set_minimum(search, fitted(description.search_width));
  for (int position = 0; position < filter_combos.size(); ++position) {
    set_minimum(filter_combos.at(position), fitted(description.filters.at(position).width));
  }
  set_minimum(new_button, fitted(description.new_width));
  for (int column : description.columns_hidden_when_compact) table->setColumnHidden(column, compact_);
  for (int column : description.columns_hidden_below_wide) table->setColumnHidden(column, mode != ResponsiveMode::Wide);
  table->set_compact_rows(compact_);
  fit_page_to_width(width);
  apply_details_mode(compact_);
  // Comes last because it measures the header with the margins, minimum widths and details toggle
  // visibility set above; measured earlier, it could stack the filters by outdated numbers.
  if (filter_row != nullptr) fit_filter_row(width);
}

}  // namespace zorvek
