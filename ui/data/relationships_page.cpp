/*
 * Shows the project's timetable rules in a filtered table with summary cards and a details panel,
 * and lets the user create, copy, edit, switch and delete them. Rows pass from the rules model
 * through the proxy to the table, and the table's current row decides what the panel shows and
 * what the actions work on. Each write goes through the editing session when there is one and
 * straight to the rule service otherwise. After a successful write the page reloads, selects a row
 * again and emits changed; a failed write is reported and the list is not reloaded.
 */
#include "ui/data/relationships_page.h"

#include "application/checks/check_service.h"
#include "application/checks/room_minimums.h"
#include "application/editing/rule_descriptions.h"
#include "application/editing/rule_service.h"
#include "application/project/project_service.h"
#include "domain/rule_catalog.h"
#include "editing_session/rule_edits.h"
#include "editing_session/rule_wizard_catalogue.h"
#include "ui/data/empty_dash.h"
#include "ui/data/list_header_buttons.h"
#include "ui/data/modal_run.h"
#include "ui/data/table_row_selection.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/rule_settings_page.h"
#include "ui/rules/rule_wizard_dialog.h"
#include "ui/rules/rules_model.h"
#include "ui/rules/severity_tables.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/elided_text.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// Numbers the entries from 1 with a blank line between them, so "A" and "B" become "1. A", an
// empty line and "2. B". Both values go into one arg call, so a "%1" inside an entry is not taken
// for a placeholder. An empty list gives an empty text, which is why the caller puts its own
// wording there.
QString numbered(const QStringList& entries) {
  QStringList lines;
  for (int index = 0; index < entries.size(); ++index) lines << QStringLiteral("%1. %2")
      .arg(QString::number(index + 1), entries.at(index));
  return lines.join(QStringLiteral("\n\n"));
}

}  // namespace

// The base receives no master-data service, so `service` is null on this page and the base helpers
// that need one, such as write_profile_edit, must not be used here. `session` may be null, and
// each write checks for that. build has to run before refresh, which reads the model, proxy, table
// and cards that build creates.
RelationshipsPage::RelationshipsPage(RuleService& rules, const ProjectService& projects, CheckService* checks,
                                     RuleEdits* session, bool prompts, QWidget* parent)
    : MasterPageBase(nullptr, prompts, parent), rules_(rules), projects_(projects), checks_(checks), session_(session) {
  setObjectName(QStringLiteral("RelationshipsPage"));
  build();
  refresh();
}

void RelationshipsPage::build() {
  auto* root = vertical_box(this, {24, 18, 24, 18}, 14);
  auto* counters = new QHBoxLayout();
  counters->setSpacing(12);
  // Adds one summary card with the same stretch as the others and returns its value label, which
  // the page keeps so that update_counters can write the number into it later.
  const auto card = [&](const QString& title, const QString& icon, const QString& foreground, const QString& background) {
    auto [frame, value] = relationship_summary_card(title, icon, foreground, background);
    counters->addWidget(frame, 1);
    return value;
  };
  total_value = card(QStringLiteral("Összes kapcsolat"), QStringLiteral("relationships"), QString(COLORS.teal_600),
                     QString(COLORS.selected));
  mandatory_value = card(QStringLiteral("Kötelező"), QStringLiteral("checks"), QString(COLORS.blue_500),
                         QString(COLORS.selected_blue));
  recommended_value =
      card(QStringLiteral("Ajánlott"), QStringLiteral("warning"), QString(COLORS.purple_500), QStringLiteral("#F2EDFF"));
  inactive_value = card(QStringLiteral("Inaktív"), QStringLiteral("close"), QString(COLORS.text_muted),
                        QString(COLORS.disabled_surface));
  violations_value = card(QStringLiteral("Aktuális sértések"), QStringLiteral("warning"), QString(COLORS.recovery),
                          QString(COLORS.warning_surface));
  root->addLayout(counters);

  auto* bar = named(new QFrame(), QStringLiteral("RelationshipsFilterBar"));
  auto* bar_layout = horizontal_box(bar, {10, 8, 10, 8}, 10);
  search = new SearchField(QStringLiteral("Keresés névben vagy leírásban…"));
  search->setAccessibleName(QStringLiteral("Kapcsolatok keresése"));
  bar_layout->addWidget(search, 1);
  auto* filter_button = new IconButton(QStringLiteral("filter"), QStringLiteral("Szűrők"));
  filter_button->setToolTip(QStringLiteral("Szűrők megnyitása"));
  bar_layout->addWidget(filter_button);
  type_filter = new ComboField();
  type_filter->setAccessibleName(QStringLiteral("Kapcsolat típusa"));
  type_filter->addItem(QStringLiteral("Minden típus"), QString());
  // The rule type is stored as the item's data and apply_filters reads that data, so labels can
  // change without touching the filter. The two types skipped here cannot be chosen as a filter.
  for (const RuleTypeLabel& entry : RULE_TYPE_LABELS) {
    if (entry.rule_type == u"student_conflict_groups_not_same_time" || entry.rule_type == ROOM_PREFERENCE_RULE_TYPE) continue;
    type_filter->addItem(entry.label.toString(), entry.rule_type.toString());
  }
  level_filter = new ComboField();
  level_filter->setAccessibleName(QStringLiteral("Kapcsolat szintje"));
  // The order of these entries is a contract with the `levels` array in apply_filters, which is
  // read by the combo's index. An entry added or moved here needs the same change there.
  level_filter->addItems({QStringLiteral("Minden szint"), QStringLiteral("Kötelező"), QStringLiteral("Ajánlott")});
  status_filter = new ComboField();
  status_filter->setAccessibleName(QStringLiteral("Kapcsolat állapota"));
  // Read by index too, through the `statuses` array in apply_filters, so both must keep the same
  // order.
  status_filter->addItems({QStringLiteral("Minden állapot"), QStringLiteral("Aktív"), QStringLiteral("Inaktív")});
  for (QComboBox* combo : {type_filter, level_filter, status_filter}) bar_layout->addWidget(combo);
  // In compact width the details live in the drawer; the toggle opens it.
  SecondaryButton* toggle = details_toggle_button();
  bar_layout->addWidget(toggle);
  new_button = new_record_button(QStringLiteral("Új kapcsolat"));
  bar_layout->addWidget(new_button);
  root->addWidget(bar);
  root->addWidget(notice);

  auto* body = new QHBoxLayout();
  body->setSpacing(14);
  auto* frame = named(new QFrame(), QStringLiteral("RelationshipsTableFrame"));
  auto* frame_layout = new QVBoxLayout(frame);
  frame_layout->setContentsMargins(0, 0, 0, 0);
  table = new ZorvekDataTable();
  model = new RulesModel(rules_, checks_, this);
  proxy = new RulesProxy(this);
  proxy->setSourceModel(model);
  proxy->setSortRole(RulesModel::SortRole);
  // The proxy must be set on the table before the selection signal is connected further down,
  // because setModel gives the view a new selection model and a connection to the earlier one
  // would stay silent.
  table->setModel(proxy);
  table->configure_presentation(5, 8, true);
  table->stretch_column(2);
  // The description and the affected names are sentences and lists, whole in their tooltips.
  mark_elided_columns(*table, {2, 3});
  const std::pair<int, int> widths[] = {{0, 190}, {1, 210}, {3, 160}, {6, 112}, {7, 108}, {8, 84}};
  for (const auto& [column, width] : widths) table->setColumnWidth(column, width);
  frame_layout->addWidget(table, 1);
  footer = new ZorvekTableFooter();
  frame_layout->addWidget(footer);
  body->addWidget(frame, 1);
  details_panel = new ZorvekDetailsPanel(QStringLiteral("kapcsolat"));
  details_panel->setMinimumWidth(292);
  details_panel->setMaximumWidth(350);
  // Until a rule is chosen the panel's buttons read as for an active one.
  details_panel->configure_actions(panel_actions_of(row_actions(TimetableRule{})));
  body->addWidget(details_panel);
  root->addLayout(body, 1);
  // Needs the body, panel, toggle and table already built. It also connects the table's row menu
  // request to show_row_menu.
  install_details_surfaces(body, details_panel, toggle, table);

  install_find_shortcut(search);
  connect(toggle, &QPushButton::toggled, this,
          [this](bool checked) { run_guarded("RelationshipsPage::toggle", [&] { toggle_panel(checked); }); });
  connect(filter_button, &QAbstractButton::clicked, type_filter, qOverload<>(&QWidget::setFocus));
  connect(search, &QLineEdit::textChanged, this, guarded("RelationshipsPage::search", [this] { apply_filters(); }));
  for (QComboBox* combo : {type_filter, level_filter, status_filter}) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("RelationshipsPage::filter", [this] { apply_filters(); }));
  }
  connect(new_button, &QPushButton::clicked, this, guarded("RelationshipsPage::new", [this] { create_rule(); }));
  // Fires only when the current row changes. Code that alters a rule's data or the filter while
  // the row stays the same therefore calls selection_changed itself.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          guarded("RelationshipsPage::selection", [this] { selection_changed(); }));
  connect(table, &QAbstractItemView::doubleClicked, this,
          guarded("RelationshipsPage::double_click", [this] { edit_selected(); }));
  // The explicit selection_changed call fills the panel even when the clicked row was already
  // current and no signal follows. The drawer opens only in compact width and only while it holds
  // the panel; in wide layout the panel is already beside the table.
  connect(table, &ZorvekDataTable::rowInfoRequested, this, [this](const QModelIndex& index) {
    run_guarded("RelationshipsPage::info", [&] {
      table->selectRow(index.row());
      selection_changed();
      if (compact_ && details_drawer->panel() == details_panel) {
        details_drawer->update_geometry();
        details_drawer->open_drawer(table);
      }
    });
  });
  // The panel sends only a key. The entries are built again for the rule selected at that moment
  // and the one with that key runs; without a selected rule the request is dropped.
  connect(details_panel, &ZorvekDetailsPanel::actionRequested, this,
          [this](const QString& key) {
            run_guarded("RelationshipsPage::panel", [&] {
              if (const std::optional<TimetableRule> rule = selected_rule()) run_action_in(row_actions(*rule), key);
            });
          });
}

// Reloads in a fixed order: the model first, then the filters, then the cards, and the row to
// select last, because its number is only valid in the freshly filtered proxy. Without an id the
// first visible row is chosen. With an id that the current filters hide, `row` stays -1 instead of
// falling back to the first row.
void RelationshipsPage::refresh(const std::optional<QString>& selected_id) {
  model->refresh();
  apply_filters();
  update_counters();
  int row = -1;
  if (selected_id) {
    for (int candidate = 0; candidate < proxy->rowCount(); ++candidate) {
      if (proxy->index(candidate, 0).data(RulesModel::IdRole).toString() == *selected_id) {
        row = candidate;
        break;
      }
    }
  } else if (proxy->rowCount() > 0) {
    row = 0;
  }
  make_row_current(table, row);
  // Called directly because the reload may leave the same row number current while the rule behind
  // it has changed.
  selection_changed();
}

// Passes the search and the three choices to the proxy together, then updates the footer with
// visible and total rows. The panel is refreshed last, since the filter may have removed the row
// it was showing.
void RelationshipsPage::apply_filters() {
  const QString levels[] = {QString(), QStringLiteral("mandatory"), QStringLiteral("recommended")};
  const QString statuses[] = {QString(), QStringLiteral("active"), QStringLiteral("inactive")};
  // A combo without a current item reports -1, which max turns into 0, the entry for no
  // restriction, so the arrays are not read out of range. Level index 1 gives "mandatory" and
  // index 2 gives "recommended".
  proxy->set_filters(search->text(), type_filter->currentData().toString(),
                     levels[std::max(0, level_filter->currentIndex())], statuses[std::max(0, status_filter->currentIndex())]);
  footer->set_count(proxy->rowCount(), model->rowCount(), QStringLiteral("kapcsolat"));
  selection_changed();
}

// Counts over the source model and not the proxy, so the cards do not change with the search or
// the filters. An inactive rule still counts in the total and in its level: two mandatory rules,
// one of them inactive, and one recommended rule give total 3, mandatory 2, recommended 1 and
// inactive 1.
void RelationshipsPage::update_counters() {
  int total = 0, mandatory = 0, recommended = 0, inactive = 0, violations = 0;
  for (int row = 0; row < model->rowCount(); ++row) {
    const TimetableRule& rule = model->rules().at(row);
    // Skipped for every card, while the footer's total comes from model->rowCount() and includes
    // such rows, so the two totals can differ.
    if (rule.rule_type == ROOM_PREFERENCE_RULE_TYPE) continue;
    ++total;
    (rule.requirement_level == u"mandatory" ? mandatory : recommended) += 1;
    inactive += rule.active ? 0 : 1;
    violations += model->violations(row);
  }
  total_value->setText(QString::number(total));
  mandatory_value->setText(QString::number(mandatory));
  recommended_value->setText(QString::number(recommended));
  inactive_value->setText(QString::number(inactive));
  violations_value->setText(QString::number(violations));
}

// Translates the table's current row into a row of the source model, which is what model->rules(),
// violations and advice expect. If sorting shows source row 4 at the top, the table's row is 0 and
// the answer is 4. Returns -1 when no row is current.
int RelationshipsPage::selected_row() const {
  const QModelIndex current = table->currentIndex();
  if (!current.isValid()) return -1;
  return proxy->mapToSource(proxy->index(current.row(), 0)).row();
}

std::optional<TimetableRule> RelationshipsPage::selected_rule() const {
  const int row = selected_row();
  if (row < 0) return std::nullopt;
  // Returned as a copy, so callers can keep using the rule's id and flags after a write or a
  // refresh has replaced the model's list.
  return model->rules().at(row);
}

// Rebuilds the details panel from the current row, or clears it when there is none. It is cheap to
// reason about because it changes no selection itself, so it can be called after any filter,
// reload or click.
void RelationshipsPage::selection_changed() {
  const int row = selected_row();
  if (row < 0) {
    details_panel->clear_selection();
    return;
  }
  const TimetableRule& rule = model->rules().at(row);
  const ProjectAggregate& project = projects_.project();
  QStringList problems;
  QStringList actions;
  // Each piece of advice pairs a problem with its remedy. Filling both lists in one loop keeps
  // their numbering in step, so point 2 under the remedies answers point 2 under the problems.
  for (const auto& [problem, action] : model->advice(row)) {
    problems << problem;
    actions << action;
  }
  const QString type = is_weekly_room_minimum_rule(rule) ? QStringLiteral("Teremigény") : rule_type_label(rule.rule_type);
  QList<std::pair<QString, QString>> linked;
  // Resolves the target ids of one kind to names. An id without a record in the project is left
  // out of the linked list rather than shown as a bare id.
  const auto link = [&](const QString& kind, const QStringList& ids, const auto& records) {
    for (const QString& id : ids) {
      if (const auto* record = records.find(id)) linked.push_back({kind, record->name});
    }
  };
  link(QStringLiteral("teachers"), rule.targets.teachers, project.teachers);
  link(QStringLiteral("classes"), rule.targets.classes, project.classes);
  link(QStringLiteral("groups"), rule.targets.groups, project.groups);
  link(QStringLiteral("subjects"), rule.targets.subjects, project.subjects);
  link(QStringLiteral("rooms"), rule.targets.rooms, project.rooms);
  link(QStringLiteral("schedule_profiles"), rule.targets.schedule_profiles, project.schedule_profiles);
  // The priority label is asked for 1000 minus the stored value, so a stored 300 is looked up as
  // 700 and a larger stored number leads to a smaller argument.
  details_panel->show_entity(
      rule.name, rule.active,
      {{QStringLiteral("Típus"), type, {}},
       {QStringLiteral("Szint"), rule.requirement_level == u"mandatory" ? QStringLiteral("Kötelező") : QStringLiteral("Ajánlott"), {}},
       {QStringLiteral("Leírás"), human_description(project, rule), {}},
       {QStringLiteral("Elsőbbség"), priority_label(1000 - rule.priority), {}},
       {QStringLiteral("Aktuális sértések"), QString::number(model->violations(row)), {}},
       {QStringLiteral("Beállítás ellenőrzése"), problems.isEmpty() ? QStringLiteral("Rendben") : numbered(problems), {}},
       {QStringLiteral("Javasolt teendő"), actions.isEmpty() ? QStringLiteral("Nincs teendő.") : numbered(actions), {}},
       {QStringLiteral("Megjegyzés"), or_dash(rule.notes), {}}},
      linked);
  // Long labels such as "Beállítás ellenőrzése" get the width they need, never less than 92.
  const QList<ZorvekDetailsRow*> detail_rows = details_panel->rows->findChildren<ZorvekDetailsRow*>();
  int label_width = 92;
  // The widest label sets the width for all rows, so the values line up: a longest text of 120
  // pixels gives 122 everywhere, while texts of at most 90 leave the width at 92.
  for (const ZorvekDetailsRow* detail : detail_rows) {
    label_width = std::max(label_width, detail->label->fontMetrics().horizontalAdvance(detail->label->text()) + 2);
  }
  for (ZorvekDetailsRow* detail : detail_rows) detail->label->setFixedWidth(label_width);
  // The panel's buttons were configured once in build from a default rule, so the switch button's
  // text has to be set again for each selected rule.
  details_panel->set_action_state(QStringLiteral("toggle"), true, true,
                                  rule.active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"));
}

// Builds the wizard behind a busy overlay and hands its ownership to the caller. The wizard also
// has the page as its Qt parent, but the unique_ptr destroys it first, when the calling action
// ends.
std::unique_ptr<RuleWizardDialog> RelationshipsPage::prepare_wizard(const std::optional<TimetableRule>& rule) {
  auto* overlay = new ZorvekBusyOverlay(this);
  overlay->cancel_button->hide();
  overlay->start(QStringLiteral("Szabályszerkesztő előkészítése"),
                 QStringLiteral("A ZORVEK betölti a választható szabályokat és célpontokat."), QStringLiteral("relationships"));
  // Lets the overlay be painted before the constructor occupies the thread. User input is held
  // back, so a second click cannot start another action on the page in the meantime.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  std::unique_ptr<RuleWizardDialog> wizard;
  try {
    wizard = std::make_unique<RuleWizardDialog>(rules_, projects_, this, rule);
  } catch (...) {
    overlay->finish();
    // The overlay is ended before the error travels on, otherwise it would keep covering the page.
    throw;
  }
  overlay->finish();
  return wizard;
}

// Runs the wizard until a save succeeds or the user closes it without accepting, which returns
// false and writes nothing. `save` does the write and returns the id to select. Reading the draft
// lies inside the try as well, so an error there is reported the same way.
bool RelationshipsPage::run_until_saved(RuleWizardDialog& wizard, const QString& failure_title,
                                        const std::function<QString(const TimetableRule&)>& save) {
  while (run_modal(wizard, wizard_runner)) {
    QString saved_id;
    try {
      saved_id = save(wizard.draft());
    } catch (...) {
      // The wizard opens again on the user's draft, so nothing typed is lost.
      report_error(failure_title, std::current_exception());
      continue;
    }
    // Removes the error left on the notice line by an earlier failed round. The page reloads
    // before changed is emitted, so listeners find it already up to date.
    clear_notice();
    refresh(saved_id);
    emit changed();
    return true;
  }
  return false;
}

bool RelationshipsPage::create_rule() {
  std::unique_ptr<RuleWizardDialog> wizard = prepare_wizard(std::nullopt);
  return run_until_saved(*wizard, QStringLiteral("A kapcsolat nem hozható létre"),
                         [this](const TimetableRule& draft) { return store_new_rule(draft, false); });
}

bool RelationshipsPage::copy_selected() {
  const std::optional<TimetableRule> source = selected_rule();
  if (!source || !RuleWizardDialog::opens_in_wizard(*source)) return false;
  // The wizard is prepared without a rule and the source is loaded afterwards, so saving goes
  // through store_new_rule and leaves the source rule as it was. The new name is set after load,
  // and "Terem" becomes "Terem másolata".
  std::unique_ptr<RuleWizardDialog> wizard = prepare_wizard(std::nullopt);
  wizard->setWindowTitle(QStringLiteral("Kapcsolat másolása"));
  wizard->load(*source);
  wizard->settings->name->setText(source->name + QStringLiteral(" másolata"));
  return run_until_saved(*wizard, QStringLiteral("A kapcsolat másolata nem hozható létre"),
                         [this](const TimetableRule& draft) { return store_new_rule(draft, true); });
}

// Stores the draft as a new rule and returns its id. The copy flag matters only with a session,
// which has separate calls for adding and copying; the rule service adds both in the same way. The
// session may return no rule, and then there is no id to pass on.
QString RelationshipsPage::store_new_rule(const TimetableRule& draft, bool as_copy) {
  if (session_ != nullptr) {
    const std::optional<TimetableRule> created =
        as_copy ? session_->copy_timetable_rule(rule_draft_of(draft)) : session_->add_timetable_rule(rule_draft_of(draft));
    return created ? created->id : QString();
  }
  return rules_.add_rule(rule_draft_of(draft)).id;
}

bool RelationshipsPage::edit_selected() {
  const std::optional<TimetableRule> rule = selected_rule();
  if (!rule) return false;
  if (!RuleWizardDialog::opens_in_wizard(*rule)) {
    // A plain room pool belongs to the subject or teacher editor that made it.
    info(QStringLiteral("Ezt a teremigényt a tantárgy vagy a tanár szerkesztőjében lehet módosítani."),
         QStringLiteral("A kapcsolat itt nem szerkeszthető"));
    return false;
  }
  std::unique_ptr<RuleWizardDialog> wizard = prepare_wizard(rule);
  // The lambda can hold `rule` by reference because run_until_saved finishes before this method
  // returns. All the listed fields are sent, including those the user left alone, and the rule
  // keeps its id, so the same row is selected after the reload.
  return run_until_saved(*wizard, QStringLiteral("A kapcsolat nem módosítható"), [&](const TimetableRule& draft) {
    const RuleChanges changes{.name = draft.name, .rule_type = draft.rule_type,
                              .requirement_level = draft.requirement_level, .config = draft.config,
                              .targets = draft.targets, .active = draft.active, .priority = draft.priority,
                              .notes = draft.notes};
    if (session_ != nullptr) {
      session_->edit_timetable_rule(rule->id, changes);
    } else {
      rules_.edit_rule(rule->id, changes);
    }
    return rule->id;
  });
}

// Switches at once without asking. The new state is the opposite of the one in the copy taken
// here, and returning the id keeps the rule selected, unless the status filter now hides it.
bool RelationshipsPage::toggle_selected() {
  const std::optional<TimetableRule> rule = selected_rule();
  if (!rule) return false;
  return write_and_reload(
      *this, QStringLiteral("A kapcsolat állapota nem módosítható"),
      [&] {
        if (session_ != nullptr) {
          session_->set_timetable_rule_active(rule->id, !rule->active);
        } else {
          rules_.set_active(rule->id, !rule->active);
        }
        return rule->id;
      },
      AfterWrite::KeepNotice);
}

bool RelationshipsPage::delete_selected() {
  const std::optional<TimetableRule> rule = selected_rule();
  if (!rule) return false;
  if (!delete_confirm(QStringLiteral("Kapcsolat végleges törlése"), rule->name)) return false;
  return write_and_reload(
      *this, QStringLiteral("A kapcsolat nem törölhető"),
      [&] {
        if (session_ != nullptr) {
          session_->delete_timetable_rule(rule->id);
        } else {
          rules_.delete_rule(rule->id);
        }
        // The deleted id can no longer be found, so no id is returned and refresh selects the
        // first visible row.
        return std::optional<QString>();
      },
      AfterWrite::KeepNotice);
}

void RelationshipsPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  // The menu's handlers work on the current row, so the row under the pointer must become current
  // before the entries are built; otherwise the menu would act on the rule selected earlier.
  table->setCurrentIndex(proxy->index(index.row(), 0));
  table->selectRow(index.row());
  const std::optional<TimetableRule> rule = selected_rule();
  if (!rule) return;
  offer_row_actions(row_actions(*rule), global_position);
}

// The single source of the entries for both the row menu and the panel. The handlers capture the
// page and not the rule, so each looks up the selection when it runs. The "toggle" key must match
// the one selection_changed passes to set_action_state.
auto RelationshipsPage::row_actions(const TimetableRule& rule) -> QList<RowAction> {
  return {{.key = QStringLiteral("edit"), .text = QStringLiteral("Szerkesztés"), .icon = QStringLiteral("edit"),
           .handler = [this] { edit_selected(); }},
          {.key = QStringLiteral("copy"), .text = QStringLiteral("Másolat készítése"), .icon = QStringLiteral("copy"),
           .handler = [this] { copy_selected(); }},
          {.key = QStringLiteral("toggle"),
           .text = rule.active ? QStringLiteral("Inaktiválás") : QStringLiteral("Újraaktiválás"),
           .icon = QStringLiteral("warning"), .handler = [this] { toggle_selected(); }},
          {.key = QStringLiteral("delete"), .text = QStringLiteral("Végleges törlés"), .icon = QStringLiteral("trash"),
           .handler = [this] { delete_selected(); }, .danger = true}};
}

// Hides columns 2, 3, 6 and 7 in compact width and lets column 0 take the free space; in wide
// layout the columns get fixed starting widths.
void RelationshipsPage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  for (int column : {2, 3, 6, 7}) table->setColumnHidden(column, compact_);
  QHeaderView* header_view = table->horizontalHeader();
  header_view->setSectionResizeMode(0, compact_ ? QHeaderView::Stretch : QHeaderView::Interactive);
  table->setColumnWidth(0, compact_ ? 210 : 260);
  header_view->setSectionResizeMode(1, QHeaderView::Interactive);
  table->setColumnWidth(1, compact_ ? 300 : 230);
  // Replaces the stretching set up in build, because a stretched column ignores setColumnWidth and
  // the width given next would have no effect.
  header_view->setSectionResizeMode(2, QHeaderView::Interactive);
  if (!compact_) table->setColumnWidth(2, 160);
  // No shown column is narrower than its header ("Aktuális sértések"); when they do not all
  // fit, the table scrolls sideways.
  for (int column = 2; column < header_view->count(); ++column) {
    if (header_view->sectionResizeMode(column) == QHeaderView::Stretch) continue;
    // Widens only: a column of 108 pixels whose header needs 130 becomes 130, while one of 160
    // stays as it is. Stretched columns are skipped, since the header view sizes them.
    table->setColumnWidth(column, std::max(table->columnWidth(column), header_view->sectionSizeHint(column)));
  }
  table->set_compact_rows(compact_);
  apply_details_mode(compact_);
}

}  // namespace zorvek
