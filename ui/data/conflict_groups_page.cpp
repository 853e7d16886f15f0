/*
 * Shows the conflict groups in a filtered table beside a details panel and turns commands on them
 * into plans that are then applied. Row numbers of the table serve directly as indexes into the
 * model's items, so both must keep the same order. The table's current row is the one record of
 * the selection: filtering, reloading and opening the row menu can move it, and the panel and the
 * commands read it back. Changes take one path, from a plan through apply_plan() to a reload,
 * whether the plan comes from the editor dialog or from a direct command. build() must finish
 * before refresh(), which uses the widgets it creates.
 */
#include "ui/data/conflict_groups_page.h"

#include "application/checks/check_service.h"
#include "application/editing/conflict_group_service.h"
#include "application/project/project_service.h"
#include "domain/student_conflict_pairs.h"
#include "editing_session/rule_edits.h"
#include "ui/data/conflict_group_editor_dialog.h"
#include "ui/data/conflict_groups_model.h"
#include "ui/data/empty_dash.h"
#include "ui/data/list_header_buttons.h"
#include "ui/data/modal_run.h"
#include "ui/data/table_row_selection.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

const QString NOUN = QStringLiteral("konfliktuscsoport");
const QString SAVE_FAILED = QStringLiteral("A konfliktuscsoport nem menthető");

// Names what the command will do, not the present state: an active group gets "Inaktiválás", an
// inactive one "Újraaktiválás".
QString toggle_label(bool active) { return active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"); }

}  // namespace

// `session` may be null, and apply_plan() then writes straight through the service. The page keeps
// these references and pointers without owning them, so what they refer to must outlive it.
ConflictGroupsPage::ConflictGroupsPage(ConflictGroupService& conflict_service, const ProjectService& projects,
                                       CheckService* checks, RuleEdits* session, bool prompts, QWidget* parent)
    : MasterPageBase(nullptr, prompts, parent),
      service_(conflict_service),
      projects_(projects),
      checks_(checks),
      session_(session) {
  setObjectName(QStringLiteral("ConflictGroupsPage"));
  build();
  refresh();
}

void ConflictGroupsPage::build() {
  // A QWidget subclass paints its stylesheet background only with this attribute set. The rules
  // find their widgets by object name, so a renamed widget needs its selector changed too. %3
  // colours both the help text and the empty-state text.
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("QWidget#ConflictGroupsPage { background: %1; }"
                               "QLabel#ConflictGroupsTitle { color: %2; font-size: 22px; font-weight: 600; }"
                               "QLabel#ConflictGroupsHelp { color: %3; }"
                               "QLabel#ConflictGroupsEmptyState { background: %4; color: %3; border: 1px dashed %5;"
                               " border-radius: 10px; padding: 24px; }")
                    .arg(QString(COLORS.app), QString(COLORS.text_primary), QString(COLORS.text_secondary),
                         QString(COLORS.page), QString(COLORS.border_strong)));
  auto* root = vertical_box(this, {22, 18, 22, 18}, 12);
  auto* title = named(new QLabel(QStringLiteral("Konfliktuscsoportok")), QStringLiteral("ConflictGroupsTitle"));
  root->addWidget(title);
  auto* help = named(new QLabel(CONFLICT_GROUP_HELP_TEXT), QStringLiteral("ConflictGroupsHelp"));
  help->setWordWrap(true);
  help->setAccessibleName(CONFLICT_GROUP_HELP_TEXT);
  root->addWidget(help);

  auto* filter_layout = new QHBoxLayout();
  filter_layout->setSpacing(10);
  search = new SearchField(QStringLiteral("Keresés név vagy érintett csoport szerint…"));
  search->setAccessibleName(QStringLiteral("Konfliktuscsoportok keresése"));
  filter_layout->addWidget(search, 1);
  only_active = new QCheckBox(QStringLiteral("Csak aktív"));
  only_active->setAccessibleName(QStringLiteral("Csak aktív konfliktuscsoportok"));
  filter_layout->addWidget(only_active);
  // The table has no info button: in compact width this toggle opens the details drawer.
  details_toggle = details_toggle_button();
  details_toggle->setAccessibleName(QStringLiteral("Konfliktuscsoport részleteinek megnyitása"));
  filter_layout->addWidget(details_toggle);
  new_button = new_record_button(QStringLiteral("Új konfliktuscsoport"));
  filter_layout->addWidget(new_button);
  root->addLayout(filter_layout);
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  table = new ZorvekDataTable();
  table->setAccessibleName(QStringLiteral("Konfliktuscsoportok rendezhető listája"));
  // The page is the model's parent and deletes it, since setModel() takes no ownership. The model
  // must be set before the widths below: without it the header has no sections to size.
  model = new ConflictGroupsModel(service_, projects_, checks_, this);
  table->setModel(model);
  // The rows keep the service's order: a header click sorts nothing.
  table->setSortingEnabled(false);
  table->configure_presentation(4, 7, false);
  table->stretch_column(0);
  // No column is narrower than its header; when they do not all fit, the table scrolls
  // sideways.
  const std::pair<int, int> widths[] = {{1, 72}, {2, 142}, {3, 0}, {4, 96}, {5, 132}, {6, 0}, {7, 58}};
  // The second number is a minimum. Column 1 with a header hint of 90 becomes max(72, 90) = 90,
  // and with a hint of 60 it stays at 72. The zeros of columns 3 and 6 leave the width to the
  // header hint alone. Column 0 is absent because it stretches.
  for (const auto& [column, width] : widths) {
    table->setColumnWidth(column, std::max(width, table->horizontalHeader()->sectionSizeHint(column)));
  }
  empty_label = new QLabel(
      QStringLiteral("Még nincs konfliktuscsoport. Az Új konfliktuscsoport gombbal hozhatod létre az elsőt."));
  empty_label->setObjectName(QStringLiteral("ConflictGroupsEmptyState"));
  empty_label->setWordWrap(true);
  empty_label->setAlignment(Qt::AlignCenter);
  empty_label->setAccessibleName(empty_label->text());
  const ListCard list = build_list_card(table, empty_label);
  results = list.stack;
  footer = list.footer;
  body->addWidget(list.card, 1);

  details_panel = new ZorvekDetailsPanel(NOUN);
  details_panel->setMinimumWidth(290);
  details_panel->setMaximumWidth(350);
  // Until a group is chosen the panel's buttons read as for an active one.
  details_panel->configure_actions(panel_actions_of(row_actions(TimetableRule{})));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  install_details_surfaces(body, details_panel, details_toggle, table);

  install_find_shortcut(search);
  connect(details_toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("ConflictGroupsPage::details", [&] { toggle_panel(checked); }); });
  connect(search, &QLineEdit::textChanged, this, guarded("ConflictGroupsPage::search", [this] { apply_filter(); }));
  connect(only_active, &QCheckBox::toggled, this,
          guarded("ConflictGroupsPage::only_active", [this] { apply_filter(); }));
  connect(new_button, &QPushButton::clicked, this, guarded("ConflictGroupsPage::new", [this] { create_group(); }));
  // setModel() gives the view a new selection model, so this connection has to come after it. A
  // later change of model would need the connection made again.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          guarded("ConflictGroupsPage::selection", [this] { selection_changed(); }));
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("ConflictGroupsPage::double_click", [this] { edit_selected(); }));
  connect(details_panel, &ZorvekDetailsPanel::actionRequested, this,
          [this](const QString& key) { run_guarded("ConflictGroupsPage::panel", [&] { run_action(key); }); });
}

// Reloads the rows, filters them again and then picks a row. Without an id the first visible row
// is taken: with row 0 hidden and row 1 visible, row 1. With an id only that group will do, and if
// it is gone or filtered out nothing is selected. The filter has to run before the choice, which
// relies on the hidden flags it sets.
void ConflictGroupsPage::refresh(const std::optional<QString>& selected_id) {
  model->refresh();
  apply_filter();
  // Decided by the total number of groups, not the visible ones: a search without matches keeps
  // the table on screen with no rows, because the empty label speaks of a project that has no
  // groups yet.
  results->setCurrentWidget(model->rowCount() > 0 ? static_cast<QWidget*>(table) : empty_label);
  int row = -1;
  if (selected_id) {
    row = model->row_of(*selected_id);
    if (row >= 0 && table->isRowHidden(row)) row = -1;
  } else {
    for (int candidate = 0; candidate < model->rowCount() && row < 0; ++candidate) {
      if (!table->isRowHidden(candidate)) row = candidate;
    }
  }
  select_row(row);
}

// Passing -1 stands for no selection. The panel is filled explicitly because Qt sends no
// currentRowChanged when the current row stays the same, as after a reload that changed only the
// group's data.
void ConflictGroupsPage::select_row(int row) {
  make_row_current(table, row);
  selection_changed();
}

// Hides rows in place and leaves the model untouched, so row numbers still match its items. The
// footer gets both numbers, such as 2 visible of 5.
void ConflictGroupsPage::apply_filter() {
  const QString query = search->text().trimmed().toCaseFolded();
  const ProjectAggregate& project = projects_.project();
  int visible = 0;
  for (int row = 0; row < model->rowCount(); ++row) {
    const TimetableRule& group = model->items().at(row);
    bool hidden = only_active->isChecked() && !group.active;
    if (!hidden && !query.isEmpty()) {
      // The name and the member names are searched as one text. A group "Sport" with the member
      // "9.A" gives "sport 9.a" after joining and case folding, so the query " SPORT 9 ", trimmed
      // and folded to "sport 9", matches across the two. Member ids without a record in the
      // project add nothing.
      QStringList words{group.name};
      for (const QString& member : group.targets.groups) {
        if (const Group* record = project.groups.find(member)) words << record->name;
      }
      hidden = !words.join(u' ').toCaseFolded().contains(query);
    }
    table->setRowHidden(row, hidden);
    visible += hidden ? 0 : 1;
  }
  footer->set_count(visible, model->rowCount(), NOUN);
  const int current = selected_row();
  // A hidden row must not stay selected, or the panel and the commands would work on a group the
  // user can't see. No other row is chosen in its place.
  if (current >= 0 && table->isRowHidden(current)) select_row(-1);
}

// Gives -1 when there is no current row or when its number lies beyond the model's rows, so
// callers can index the items with any result that is not negative.
int ConflictGroupsPage::selected_row() const {
  const QModelIndex current = table->currentIndex();
  if (!current.isValid() || current.row() >= model->rowCount()) return -1;
  return current.row();
}

// Returns a copy, so a caller can go on using the group while a dialog is open or after the model
// has reloaded.
std::optional<TimetableRule> ConflictGroupsPage::selected_rule() const {
  const int row = selected_row();
  if (row < 0) return std::nullopt;
  return model->items().at(row);
}

// Fills the details panel from the selected group, or clears it when there is none, and tells the
// details toggle which of the two holds. It reads the project afresh, so it can be called again
// after a change to update the numbers.
void ConflictGroupsPage::selection_changed() {
  const std::optional<TimetableRule> group = selected_rule();
  if (!group) {
    details_panel->clear_selection();
    mark_details_selection(details_toggle, false);
    return;
  }
  const ProjectAggregate& project = projects_.project();
  QList<std::pair<QString, QString>> members;
  for (const QString& member : group->targets.groups) {
    if (const Group* record = project.groups.find(member)) members.push_back({QStringLiteral("Csoport"), record->name});
  }
  const QStringList cards = model->lesson_card_ids(*group);
  // The member count is taken from the stored ids, while the list beneath holds only the members
  // found in the project. An id without a record therefore counts but has no line.
  details_panel->show_entity(
      group->name, group->active,
      {{QStringLiteral("Tagok"), QString::number(group->targets.groups.size()), {}},
       {QStringLiteral("Érintett órakártyák"), QString::number(cards.size()), {}},
       {QStringLiteral("Közvetlen konfliktuspárok"), QString::number(direct_pairs(group->targets.groups).size()), {}},
       {QStringLiteral("Aktuális ütközések"), QString::number(model->collisions(group->id, false)), {}},
       {QStringLiteral("Megjegyzés"), or_dash(group->notes), {}}},
      members);
  // The keys must match those in row_actions(). The toggle's label changes with the group's state,
  // and the lessons command is disabled when there are no cards to show.
  details_panel->set_action_state(QStringLiteral("toggle"), true, true, toggle_label(group->active));
  details_panel->set_action_state(QStringLiteral("lessons"), !cards.isEmpty());
  mark_details_selection(details_toggle, true);
}

void ConflictGroupsPage::publish_last_error() { setProperty("lastError", last_error); }

// The write runs inside write_and_reload(), which also gets from the callback the id to select
// afterwards. With a session the change must go through it, or it would not become an undoable
// step.
bool ConflictGroupsPage::apply_plan(const ConflictGroupPlan& plan, const QString& failure_title,
                                    const std::optional<QString>& select_id) {
  const bool written = write_and_reload(*this, failure_title, [&] {
    if (session_ != nullptr) {
      session_->apply_conflict_group_plan(plan);
    } else {
      service_.apply(plan);
    }
    return select_id;
  });
  if (!written) publish_last_error();
  return written;
}

// Without a rule the editor starts a new group, with one it edits that group. False means that the
// dialog was cancelled, that it ended without a plan, or that the plan could not be applied. The
// dialog only prepares the plan; the writing happens here.
bool ConflictGroupsPage::run_editor(const std::optional<TimetableRule>& rule) {
  ConflictGroupEditorDialog editor(service_, projects_, this, rule);
  if (!run_modal(editor, editor_runner)) return false;
  if (!editor.plan) return false;
  const ConflictGroupPlan plan = *editor.plan;
  // After a deletion from the editor no row is selected.
  const std::optional<QString> select_id = plan.after ? std::optional<QString>(plan.rule_id) : std::nullopt;
  return apply_plan(plan, SAVE_FAILED, select_id);
}

bool ConflictGroupsPage::create_group() { return run_editor(std::nullopt); }

bool ConflictGroupsPage::edit_selected() {
  const std::optional<TimetableRule> group = selected_rule();
  if (!group) return false;
  return run_editor(group);
}

// Builds the action list from the group as it is now and lets the base class find the key in it.
void ConflictGroupsPage::run_action(const QString& key) {
  if (const std::optional<TimetableRule> group = selected_rule()) run_action_in(row_actions(*group), key);
}

// The edit, copy, toggle and delete handlers look up the selection when they run, so the group
// given here must also be the selected one. The lessons and checks handlers carry their own copy
// of the group or its id, because the reference may no longer be valid when they are called.
auto ConflictGroupsPage::row_actions(const TimetableRule& group) -> QList<RowAction> {
  return {{.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit"),
           .handler = [this] { edit_selected(); }},
          {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy"),
           .handler = [this] { copy_selected_group(); }},
          {.key = QStringLiteral("toggle"), .text = toggle_label(group.active), .icon = QStringLiteral("warning"),
           .handler = [this] { toggle_selected_group(); }},
          {.key = QStringLiteral("lessons"), .text = QStringLiteral("Érintett órák megmutatása"),
           .icon = QStringLiteral("calendar"),
           .handler = [this, group] { emit lessonsRequested(model->lesson_card_ids(group)); }},
          {.key = QStringLiteral("checks"), .text = QStringLiteral("Ellenőrzések megnyitása"),
           .icon = QStringLiteral("checks"), .handler = [this, id = group.id] { emit checksRequested(id); }},
          {.key = QStringLiteral("delete"), .text = QStringLiteral("Végleges törlés"), .icon = QStringLiteral("trash"),
           .handler = [this] { delete_selected_group(); }, .danger = true}};
}

// Making the plan can throw before anything is written, so that failure is caught and reported
// here. Failures while applying are reported by apply_plan() under the same title. `make_plan`
// runs before this method returns, which is why callers may capture their locals by reference.
void ConflictGroupsPage::plan_and_apply(const QString& title, const std::function<ConflictGroupPlan()>& make_plan,
                                        bool select_planned) {
  ConflictGroupPlan plan;
  try {
    plan = make_plan();
  } catch (...) {
    report_error(title, std::current_exception());
    publish_last_error();
    return;
  }
  // For a new group the plan is the only source of the id, so the id to select is read from it
  // rather than passed in by the caller.
  apply_plan(plan, title, select_planned ? std::optional<QString>(plan.rule_id) : std::nullopt);
}

// Needs a selected group, as do the toggle and delete commands below, since the optional is
// dereferenced unchecked. run_action() and show_row_menu() make sure of it before they offer the
// handlers. While the active-only filter is on, the inactive copy is hidden and refresh() selects
// nothing.
void ConflictGroupsPage::copy_selected_group() {
  const TimetableRule group = *selected_rule();
  // Inactive, so the copy never stands beside its source as a second active set.
  plan_and_apply(QStringLiteral("A másolat nem készíthető el"), [&] {
    return service_.plan_create(QStringLiteral("%1 másolata").arg(group.name), group.targets.groups, group.notes, false);
  }, true);
}

void ConflictGroupsPage::toggle_selected_group() {
  const TimetableRule group = *selected_rule();
  // An edit's plan names the edited rule, which stays selected.
  plan_and_apply(QStringLiteral("Az állapot nem módosítható"),
                 [&] { return service_.plan_edit(group.id, ConflictGroupEdit{.active = !group.active}); }, true);
}

void ConflictGroupsPage::delete_selected_group() {
  const TimetableRule group = *selected_rule();
  // The question comes before the plan is made, so a refusal leaves no plan and no error behind.
  if (!delete_confirm(QStringLiteral("Konfliktuscsoport végleges törlése"), group.name)) return;
  plan_and_apply(QStringLiteral("A konfliktuscsoport nem törölhető"), [&] { return service_.plan_delete(group.id); },
                 false);
}

void ConflictGroupsPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  // The row under the pointer has to become the selected one first, because most handlers act on
  // the selection and would otherwise change a different group.
  select_row(index.row());
  const std::optional<TimetableRule> group = selected_rule();
  if (!group) return;
  offer_row_actions(row_actions(*group), global_position);
}

// In compact width columns 0, 1, 4 and 7 remain. Hiding a column keeps its width, so the widths
// set in build() return with the wide layout.
void ConflictGroupsPage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  for (int column : {2, 3, 5, 6}) table->setColumnHidden(column, compact_);
  table->set_compact_rows(compact_);
  apply_details_mode(compact_);
}

}  // namespace zorvek
