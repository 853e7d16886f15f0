/*
 * Lets the user check and correct the planned import of one kind of master data. The session holds
 * the records, plans and decisions; the table shows them through MappingRowsModel, and the editor
 * below shows the current row. An action of the user runs through request(), changes the session,
 * emits reviewChanged, then filters the rows again and rewrites the counters. Groups take another
 * path: build() hands them to GroupClassReview and returns before the table, filters and editor
 * exist, so entry points shared by both kinds test group_review first.
 */
#include "ui/import/master_data_review_page.h"

#include "domain/user_failure_text.h"
#include "editing_session/import_wizard_texts.h"
#include "editing_session/mapping_rows_model.h"
#include "importing/services/master_data_review_session.h"
#include "ui/import/group_class_review.h"
#include "ui/import/master_data_decision_editor.h"
#include "ui/import/master_data_file_page.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

// Reason codes that put the identity of a row in question. They open the target and name rows of
// the editor, and are compared as exact texts with the codes of the row plan.
const QStringList IDENTITY_REASONS{QStringLiteral("target_missing"), QStringLiteral("name_suggestion_only"),
                                   QStringLiteral("duplicate_source_name"), QStringLiteral("duplicate_source_identity")};
// Reason codes that open the short code row and the button that suggests codes anew.
const QStringList CODE_REASONS{QStringLiteral("code_required"), QStringLiteral("code_conflict")};

bool has_any(const QStringList& reasons, const QStringList& wanted) {
  return std::any_of(wanted.begin(), wanted.end(), [&](const QString& code) { return reasons.contains(code); });
}

using NamedIds = std::vector<std::pair<QString, QString>>;

template <typename Map>
NamedIds names_of(const Map& map) {
  NamedIds result;
  for (const auto& [id, entity] : map) result.emplace_back(id, entity.name);
  return result;
}

// Every choice list is ordered by name under simple case folding, ties in project order.
NamedIds by_name(NamedIds items) {
  std::stable_sort(items.begin(), items.end(), [](const auto& left, const auto& right) {
    return left.second.toCaseFolded() < right.second.toCaseFolded();
  });
  return items;
}

// An unknown kind gives an empty list, which leaves the target combo with its placeholder alone.
NamedIds entities_of_kind(const ProjectAggregate& project, const QString& kind) {
  if (kind == QStringLiteral("teacher")) return names_of(project.teachers);
  if (kind == QStringLiteral("class")) return names_of(project.classes);
  if (kind == QStringLiteral("group")) return names_of(project.groups);
  if (kind == QStringLiteral("subject")) return names_of(project.subjects);
  if (kind == QStringLiteral("room")) return names_of(project.rooms);
  return {};
}

// A placeholder entry carries an invalid QVariant, so it reads as an empty id. The callers treat
// empty as "not chosen".
QString combo_id(const ComboField* combo) { return combo->currentData().toString(); }

// Selects the entry with this id, or the placeholder at index 0 when the id is empty or not
// offered. The change emits currentIndexChanged, so callers that must not set off a handler block
// the combo's signals first.
void choose_data(ComboField* combo, const QString& id) {
  const int index = id.isEmpty() ? -1 : combo->findData(id);
  combo->setCurrentIndex(index < 0 ? 0 : index);
}

QLabel* caption_label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

MasterDataReviewPage::MasterDataReviewPage(ImportReviewSession& session, const ProjectAggregate& project,
                                           QWidget* parent)
    : QWidget(parent), session_(session), project_(project) {
  build();
}

bool MasterDataReviewPage::is_kind(const QString& entity_kind) const { return session_.entity_kind() == entity_kind; }

// The number label is kept under its caption. refresh_review_summary finds it by the same text, so
// a caption has to be changed in both places.
SummaryCard* MasterDataReviewPage::counter_card(const QString& caption, qint64 value) {
  auto* card = new SummaryCard(this);
  auto* layout = vertical_box(card, {14, 10, 14, 10}, 2);
  layout->addWidget(caption_label(caption, card));
  auto* number = named_label(QString::number(value), QStringLiteral("ZorvekPageTitle"), card);
  layout->addWidget(number);
  review_numbers.insert(caption, number);
  return card;
}

QWidget* MasterDataReviewPage::build_counters() {
  auto* row = new QWidget(this);
  auto* layout = horizontal_box(row, {0, 0, 0, 0}, 12);
  review_total = counter_card(QStringLiteral("Feldolgozva"), static_cast<qint64>(session_.parse_result().records.size()));
  review_ready = counter_card(QStringLiteral("Importálásra kész"), session_.ready_count());
  review_required = counter_card(QStringLiteral("Ellenőrzést igényel"), session_.review_required_count());
  review_blocked = counter_card(QStringLiteral("Blokkoló hiba"), session_.blocking_count());
  for (SummaryCard* card : {review_total, review_ready, review_required, review_blocked}) layout->addWidget(card, 1);
  return row;
}

// The order matters in three places: the error banner comes first because every failure is written
// to it, the model is set on the table before its selection model is used, and the controls are
// filled last, when the signals are connected.
void MasterDataReviewPage::build() {
  auto* layout = vertical_box(this, {20, 16, 20, 16}, 12);
  auto* title = named_label(QStringLiteral("1. Előnézet és javítás"), QStringLiteral("WizardPageTitle"), this);
  title->setFocusPolicy(Qt::StrongFocus);
  auto* subtitle =
      named_label(QStringLiteral("A biztonságos új rekordok és mentett összerendelések automatikus tervet kapnak. "
                                 "Csak a bizonytalan, hiányos vagy hibás sorokat kell javítani."),
                  QStringLiteral("WizardPageSubtitle"), this, true);
  layout->addWidget(title);
  layout->addWidget(subtitle);

  mapping_error = new ErrorBanner(QString(), this);
  mapping_error->setFocusPolicy(Qt::StrongFocus);
  mapping_error->hide();
  layout->addWidget(mapping_error);

  // Worked out once, since it depends on the parsed file and not on the decisions made on this
  // page.
  const QString notice = unsupported_fields_notice(session_);
  unsupported_notice = named_label(notice, QStringLiteral("ZorvekWarningBanner"), this, true);
  unsupported_notice->setAccessibleName(QStringLiteral("Felismert, de nem importált forrásmezők"));
  unsupported_notice->setVisible(!notice.isEmpty());
  layout->addWidget(unsupported_notice);
  // From here on everything belongs to the row table. For groups none of it is created, so code
  // that a group review can reach must not touch the table, its model or the editor.
  if (is_kind(QStringLiteral("group"))) return build_group_review(layout);

  layout->addWidget(build_counters());

  mapping_search = new SearchField(QStringLiteral("Keresés az importált sorok között"), this);
  mapping_search->setAccessibleName(QStringLiteral("Keresés az importált sorok között"));
  exceptions_only = new QCheckBox(QStringLiteral("Csak az ellenőrzést igénylő sorok"), this);
  exceptions_only->setAccessibleName(QStringLiteral("Csak az ellenőrzést igénylő sorok megjelenítése"));
  exceptions_only->setAccessibleDescription(
      QStringLiteral("Alapból minden feldolgozott sor látható. Bekapcsolva csak a felhasználói döntést igénylő sorok "
                     "maradnak a listában."));
  auto* filters = new QHBoxLayout();
  filters->setSpacing(12);
  filters->addWidget(mapping_search, 1);
  filters->addWidget(exceptions_only);
  layout->addLayout(filters);

  group_suggestion_card = named(new SectionCard(this), QStringLiteral("GroupSuggestionActionBar"));
  group_suggestion_card->setAccessibleName(QStringLiteral("Csoportok forrásosztály-javaslatai"));
  group_suggestion_card->hide();
  layout->addWidget(group_suggestion_card);

  mapping_model = new MappingRowsModel(session_, this);
  // Gives the model the checkbox's starting value, so the two agree before the first toggle.
  mapping_model->set_exceptions_only(exceptions_only->isChecked());
  mapping_table = new ZorvekDataTable(this);
  mapping_table->setProperty("masterData", true);
  mapping_table->setModel(mapping_model);
  mapping_table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
  mapping_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  mapping_table->setSelectionMode(QAbstractItemView::SingleSelection);
  mapping_table->setAccessibleName(QStringLiteral("Importált sorok összerendelése"));
  QHeaderView* header = mapping_table->horizontalHeader();
  // The name column takes the free width; the code column stays as wide as its contents.
  header->setStretchLastSection(mapping_model->columnCount() == 1);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < mapping_model->columnCount(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  // The stretch factor gives the table the spare height; the banners and the editor below take
  // what they need.
  layout->addWidget(mapping_table, 1);

  mapping_empty = named_label(QStringLiteral("Minden sor importálásra kész. Kapcsold ki a kivételszűrőt a teljes lista "
                                             "megtekintéséhez."),
                              QStringLiteral("ZorvekEmptyState"), this);
  mapping_empty->setAlignment(Qt::AlignCenter);
  mapping_empty->setWordWrap(true);
  layout->addWidget(mapping_empty);

  mapping_ready_banner = new SuccessBanner(
      QStringLiteral("Ez a sor egyértelmű: a ZORVEK automatikusan előkészítette, nincs szükség kézi beállításra."), this);
  mapping_ready_banner->setAccessibleName(QStringLiteral("Az importált sor automatikusan elkészült"));
  mapping_ready_banner->hide();
  layout->addWidget(mapping_ready_banner);

  // Above the editor, not in its form: as a wrapping row among the form's rows that come and
  // go, the form's height-for-width layout (Qt 6.4) wrote past its own buffers.
  mapping_reason = named(new QLabel(this), QStringLiteral("ImportRowReason"));
  mapping_reason->setWordWrap(true);
  mapping_reason->setAccessibleName(QStringLiteral("Miért kell ellenőrizni ezt a sort"));
  mapping_reason->hide();
  layout->addWidget(mapping_reason);
  mapping_editor = new MasterDataDecisionEditor(this);
  layout->addWidget(mapping_editor);
  // activated comes only from a choice made by the user. Filling the combo or selecting a saved
  // value in code therefore does not plan the whole import again.
  connect(mapping_editor->branch_combo, &QComboBox::activated, this,
          [this](int index) { request("MasterDataReviewPage::branch", [&] { common_branch_activated(index); }); });
  connect(mapping_editor->site_combo, &QComboBox::activated, this,
          [this](int index) { request("MasterDataReviewPage::site", [&] { common_site_activated(index); }); });
  connect(mapping_editor->regenerate_codes, &QPushButton::clicked, this,
          [this] { request("MasterDataReviewPage::regenerate", [&] { regenerate_suggested_codes(); }); });
  connect(mapping_editor->confirm_mapping, &QPushButton::clicked, this,
          [this] { request("MasterDataReviewPage::record", [&] { record_mapping(); }); });

  connect(mapping_search, &QLineEdit::textChanged, this,
          [this](const QString& text) { request("MasterDataReviewPage::search", [&] { filter_mapping(text); }); });
  // Changing the filter can empty the list or bring back its first rows, so the empty notice and
  // the selection are brought in line right after it.
  connect(exceptions_only, &QCheckBox::toggled, this, [this](bool checked) {
    request("MasterDataReviewPage::exceptions", [&] {
      mapping_model->set_exceptions_only(checked);
      refresh_mapping_empty();
    });
  });
  // The model already supplies a text for the user, so it goes straight to the banner without the
  // translation of exceptions that request() does.
  connect(mapping_model, &MappingRowsModel::editRejected, this,
          [this](const QString& message) { run_guarded("MasterDataReviewPage::edit", [&] { mapping_failure(message); }); });
  // An edit made in the table follows the same course as one made in the form: the old error goes,
  // listeners are told, and the counters are read again.
  connect(mapping_model, &QAbstractItemModel::dataChanged, this, [this] {
    request("MasterDataReviewPage::edited", [&] {
      mapping_error->hide();
      emit reviewChanged();
      refresh_review_summary();
    });
  });
  // Asked for after setModel, because setting a model gives the view a new selection model and a
  // connection to the former one would hear nothing.
  connect(mapping_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            request("MasterDataReviewPage::row", [&] { mapping_row_changed(current); });
          });
  // Unlike activated, this signal also fires for changes made in code. That is why the methods
  // that refill or preset the action combo block its signals.
  connect(mapping_editor->action_combo, &QComboBox::currentIndexChanged, this,
          [this] { request("MasterDataReviewPage::action", [&] { mapping_controls_changed(); }); });

  // Selecting the first row loads the editor through the connection made above. Running inside
  // request() turns a failure into a message on the page instead of an exception leaving the
  // constructor.
  request("MasterDataReviewPage::build", [&] {
    populate_mapping_controls();
    if (mapping_model->rowCount() > 0) select_row(0);
    refresh_mapping_empty();
  });
}

// Puts the group review in place of the table and passes its two signals on: a change clears the
// error and is announced as the page's own, and a failure appears in the page's banner.
void MasterDataReviewPage::build_group_review(QVBoxLayout* layout) {
  group_review = new GroupClassReview(session_, project_, this);
  layout->addWidget(group_review, 1);
  connect(group_review, &GroupClassReview::reviewChanged, this, [this] {
    run_guarded("MasterDataReviewPage::group_changed", [&] {
      mapping_error->hide();
      emit reviewChanged();
    });
  });
  connect(group_review, &GroupClassReview::requestFailed, this, [this](const QString& message) {
    run_guarded("MasterDataReviewPage::group_failed", [&] { mapping_failure(message); });
  });
}

// Runs the body at once, so the handlers may capture their arguments by reference. A standard
// exception becomes a text for the user in the banner, and the rest of the body is skipped; other
// exceptions pass on to run_guarded.
void MasterDataReviewPage::request(const char* where, const std::function<void()>& body) {
  run_guarded(where, [&] {
    try {
      body();
    } catch (const std::exception&) {
      mapping_failure(user_failure_text(std::current_exception()));
    }
  });
}

// Serves both caught exceptions and failed checks of the form. The banner is shown before it gets
// the focus, because a hidden widget cannot hold it.
void MasterDataReviewPage::mapping_failure(const QString& message) {
  mapping_error->setText(message);
  mapping_error->show();
  mapping_error->setFocus(Qt::OtherFocusReason);
  emit requestFailed(message);
}

// Requires an open session in which no row waits for review. For groups the answer comes from the
// group review, which has its own conditions.
bool MasterDataReviewPage::can_continue() const {
  if (group_review) return group_review->can_continue();
  return !session_.closed() && session_.review_required_count() == 0;
}

// The target names and combos are rebuilt before the rows are filtered, since a row that becomes
// current draws its choices from them.
void MasterDataReviewPage::refresh() {
  request("MasterDataReviewPage::refresh", [&] {
    if (group_review) return group_review->refresh();
    populate_mapping_controls();
    refilter();
    refresh_review_summary();
  });
}

// A group review has its own search field; its phase is switched to "manual" before that field
// gets the focus. In the table view the old text is selected as well, so typing replaces it.
void MasterDataReviewPage::focus_search() {
  if (group_review) {
    group_review->set_phase(QStringLiteral("manual"));
    group_review->search->setFocus(Qt::ShortcutFocusReason);
    return;
  }
  mapping_search->setFocus(Qt::ShortcutFocusReason);
  mapping_search->selectAll();
}

// Refills the combos from the project and shows the fields that the kind can use at all.
// configure_mapping_editor later narrows these rows for the current record. target_names_ must be
// complete before a row is loaded, because populate_exception_choices takes the names from it.
void MasterDataReviewPage::populate_mapping_controls() {
  target_names_.clear();
  target_order_.clear();
  mapping_editor->target_combo->clear();
  mapping_editor->target_combo->addItem(QStringLiteral("Válassz meglévő rekordot"), QVariant());
  for (const auto& [id, name] : by_name(entities_of_kind(project_, session_.entity_kind()))) {
    mapping_editor->target_combo->addItem(name, id);
    target_names_.insert(id, name);
    target_order_ << id;
  }
  mapping_editor->branch_combo->clear();
  mapping_editor->branch_combo->addItem(QStringLiteral("Válassz intézményegységet"), QVariant());
  NamedIds branches;
  for (const auto& [id, branch] : project_.education_branches) {
    // Inactive branches are not offered for new classes.
    if (branch.active) branches.emplace_back(id, branch.name);
  }
  for (const auto& [id, name] : by_name(branches)) mapping_editor->branch_combo->addItem(name, id);
  // Starts with every active site. For classes, set_class_structure_controls narrows the list
  // below to the sites of the branch.
  populate_site_options(std::nullopt);

  const bool teachers = is_kind(QStringLiteral("teacher"));
  const bool classes = is_kind(QStringLiteral("class"));
  const bool rooms = is_kind(QStringLiteral("room"));
  const bool groups = is_kind(QStringLiteral("group"));
  mapping_editor->set_field_visible(mapping_editor->code_field, !teachers);
  mapping_editor->set_field_visible(mapping_editor->regenerate_codes, !teachers && !groups);
  mapping_editor->set_field_visible(mapping_editor->branch_combo, classes);
  mapping_editor->set_field_visible(mapping_editor->site_combo, classes || rooms);
  mapping_editor->set_field_visible(mapping_editor->room_type, rooms);
  if (classes) {
    set_class_structure_controls(session_.defaults().education_branch_id, session_.defaults().site_id);
  } else if (rooms) {
    choose_data(mapping_editor->site_combo, session_.defaults().site_id);
  }
}

// Without a list, offers all active sites by name. With a list, keeps its order and drops ids the
// project does not know, but does not test whether a site is active: that is left to the caller.
// An empty list leaves only the placeholder.
void MasterDataReviewPage::populate_site_options(const std::optional<QStringList>& allowed_site_ids) {
  // Read before the combo is cleared, so the choice can be restored at the end. If the site is no
  // longer offered, the placeholder is selected.
  const QString chosen = combo_id(mapping_editor->site_combo);
  NamedIds sites;
  if (allowed_site_ids) {
    for (const QString& id : *allowed_site_ids) {
      if (const Site* site = project_.sites.find(id)) sites.emplace_back(id, site->name);
    }
  } else {
    for (const auto& [id, site] : project_.sites) {
      if (site.active) sites.emplace_back(id, site.name);
    }
    sites = by_name(std::move(sites));
  }
  const QSignalBlocker blocker(mapping_editor->site_combo);
  mapping_editor->site_combo->clear();
  mapping_editor->site_combo->addItem(QStringLiteral("Válassz feladatellátási helyet"), QVariant());
  for (const auto& [id, name] : sites) mapping_editor->site_combo->addItem(name, id);
  choose_data(mapping_editor->site_combo, chosen);
}

// Lists the active sites linked to a branch, each once and ordered by name. If a branch is linked
// to site A twice and to an inactive site B, the result is A alone. An empty branch id gives an
// empty list.
QStringList MasterDataReviewPage::active_site_ids_for_branch(const QString& branch_id) const {
  if (branch_id.isEmpty()) return {};
  NamedIds sites;
  QSet<QString> seen;
  for (const EducationBranchSite& link : project_.education_branch_sites) {
    if (link.education_branch_id != branch_id || seen.contains(link.site_id)) continue;
    const Site* site = project_.sites.find(link.site_id);
    if (!site || !site->active) continue;
    seen.insert(link.site_id);
    sites.emplace_back(link.site_id, site->name);
  }
  QStringList ids;
  for (const auto& [id, name] : by_name(std::move(sites))) ids << id;
  return ids;
}

// Works from branch to site: the branch is selected, the sites are cut down to those linked to it,
// and then the site is selected. The other way round, the refill could offer a list without the
// wanted site. A site that the branch does not have ends as the placeholder. The count of 2 below
// means the placeholder and one real branch.
void MasterDataReviewPage::set_class_structure_controls(const QString& given_branch_id, const QString& site_id) {
  // With one active branch its row stays hidden, so a row without a branch takes that one:
  // otherwise its sites could not be offered and a new class could never be completed.
  const QString branch_id =
      given_branch_id.isEmpty() && mapping_editor->branch_combo->count() == 2 ? mapping_editor->branch_combo->itemData(1).toString() : given_branch_id;
  {
    const QSignalBlocker blocker(mapping_editor->branch_combo);
    choose_data(mapping_editor->branch_combo, branch_id);
  }
  populate_site_options(active_site_ids_for_branch(branch_id));
  {
    const QSignalBlocker blocker(mapping_editor->site_combo);
    choose_data(mapping_editor->site_combo, site_id);
  }
  // Without a branch the list holds only its placeholder, so there is nothing to choose.
  mapping_editor->site_combo->setEnabled(!branch_id.isEmpty());
}

// Rebuilds the action and target choices for one row. It must run before a saved decision is
// shown, because clearing the combos loses what was selected.
void MasterDataReviewPage::populate_exception_choices(const QStringList& candidate_ids) {
  {
    const QSignalBlocker blocker(mapping_editor->action_combo);
    mapping_editor->action_combo->clear();
    for (const auto& [label, action] : ACTION_LABELS) {
      const bool needs_candidate = action == ImportAction::Link || action == ImportAction::Update;
      // Linking and updating both need an existing record, so they are left out when the row has
      // no candidate. The entry without an action equals neither of them and stays.
      if (needs_candidate && candidate_ids.isEmpty()) continue;
      mapping_editor->action_combo->addItem(label, action ? QVariant(import_action_text(*action)) : QVariant());
    }
    mapping_editor->action_combo->setCurrentIndex(0);
  }
  mapping_editor->target_combo->clear();
  mapping_editor->target_combo->addItem(QStringLiteral("Válaszd ki a felismert adatot"), QVariant());
  for (const QString& id : candidate_ids) {
    // Candidates that are not in the project's name list are skipped. The length of this combo
    // therefore tells later whether there is anything to pick.
    if (target_names_.contains(id)) mapping_editor->target_combo->addItem(target_names_.value(id), id);
  }
}

int MasterDataReviewPage::current_row() const {
  const QModelIndex current = mapping_table->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// Goes from the visible row to the record through the model, because with a filter on, the two
// numbers differ: the first visible row may be the tenth record. An index beyond the parsed
// records counts as no selection.
std::optional<std::size_t> MasterDataReviewPage::selected_record() const {
  const auto record = mapping_model->record_index(current_row());
  if (!record || *record >= session_.parse_result().records.size()) return std::nullopt;
  return record;
}

// Turns the text stored in the combo back into an action by comparing it with the text of each
// one. The placeholder has an empty text, matches none and gives nullopt.
std::optional<ImportAction> MasterDataReviewPage::chosen_action() const {
  const QString text = combo_id(mapping_editor->action_combo);
  for (const auto& [label, action] : ACTION_LABELS) {
    if (action && import_action_text(*action) == text) return action;
  }
  return std::nullopt;
}

// Making the index current is what loads the editor, through currentRowChanged. A row outside the
// list is ignored, so callers need not check an empty table first.
void MasterDataReviewPage::select_row(int row) {
  if (row < 0 || row >= mapping_model->rowCount()) return;
  const QModelIndex index = mapping_model->index(row, 0);
  mapping_table->setCurrentIndex(index);
  mapping_table->selectRow(row);
  mapping_table->scrollTo(index);
}

// Loads one record into the editor: the fields are emptied, the choices rebuilt for this row, a
// saved decision put back, and then the visible rows and enabled fields are set. The session is
// only read here.
void MasterDataReviewPage::mapping_row_changed(const QModelIndex& current) {
  if (!current.isValid()) return;
  const auto record = mapping_model->record_index(current.row());
  if (!record || *record >= session_.parse_result().records.size()) return;
  const QString source_row_id = session_.parse_result().records[*record].source_row_id;
  const auto plan = session_.row_plan_for(source_row_id);
  const auto decision = session_.decision_for(source_row_id);

  // Emptied first, since a row without a decision sets none of these again and would show the
  // values of the row before it.
  mapping_editor->code_field->clear();
  mapping_editor->update_name->setChecked(false);
  mapping_editor->room_type->setChecked(false);
  if (!is_kind(QStringLiteral("group"))) {
    const auto& identities = session_.identities();
    // A record without an entry in the identities is treated as having no candidates.
    populate_exception_choices(*record < identities.size() ? identities[*record].candidate_ids : QStringList{});
  } else {
    const QSignalBlocker blocker(mapping_editor->action_combo);
    mapping_editor->action_combo->setCurrentIndex(0);
    mapping_editor->target_combo->setCurrentIndex(0);
  }
  if (decision) {
    {
      // Blocked because the action's handler would otherwise run while the target, code and site
      // still belong to no finished state of the form.
      const QSignalBlocker blocker(mapping_editor->action_combo);
      choose_data(mapping_editor->action_combo, import_action_text(decision->action));
    }
    choose_data(mapping_editor->target_combo, decision->target_id.value_or(QString()));
    mapping_editor->code_field->setText(decision->code);
    if (is_kind(QStringLiteral("class"))) {
      // For a class the branch comes with the site, as it decides which sites the combo offers.
      set_class_structure_controls(decision->education_branch_id, decision->site_id);
    } else {
      const QSignalBlocker blocker(mapping_editor->site_combo);
      choose_data(mapping_editor->site_combo, decision->site_id);
    }
    mapping_editor->room_type->setChecked(decision->approved_fields.contains(QStringLiteral("mapping_editor->room_type")));
  }
  configure_mapping_editor(plan, decision);
  // Called by hand, because the blocked signals above did not announce the action that is now
  // selected.
  mapping_controls_changed();
}

// Enables the fields that the chosen action uses: a target for linking or updating, a code for
// creating (teachers have none), the name box for updating. The visible rows are then worked out
// again, since they depend on the action too.
void MasterDataReviewPage::mapping_controls_changed() {
  const auto action = chosen_action();
  const bool existing = action == ImportAction::Update || action == ImportAction::Link;
  mapping_editor->target_combo->setEnabled(existing);
  mapping_editor->code_field->setEnabled(action == ImportAction::Create && !is_kind(QStringLiteral("teacher")));
  mapping_editor->update_name->setEnabled(action == ImportAction::Update);
  if (is_kind(QStringLiteral("group"))) return;
  const auto record = selected_record();
  if (!record) return;
  const QString source_row_id = session_.parse_result().records[*record].source_row_id;
  configure_mapping_editor(session_.row_plan_for(source_row_id), session_.decision_for(source_row_id));
}

// Decides between the "ready" banner and the form, and picks the form's rows from the reason
// codes, the action and the number of choices. It reads the combos, so their lists must be filled
// before the call. Reason and form are hidden together whenever the banner is shown.
void MasterDataReviewPage::configure_mapping_editor(const std::optional<MasterDataReviewRow>& plan,
                                                    const std::optional<MasterDataMappingDecision>& decision) {
  // A row that the person decided stays open to a second thought; only what the import
  // settled by itself is shown as done.
  const bool decided = decision && decision->origin == MappingDecisionOrigin::User;
  if (!plan || (!plan->requires_review && !decided)) {
    mapping_reason->hide();
    mapping_editor->hide();
    mapping_ready_banner->show();
    return;
  }
  mapping_editor->show();
  mapping_ready_banner->hide();
  const QString why = plan->requires_review ? review_reason_text(plan->reason_codes) : QString();
  mapping_reason->setText(why);
  mapping_reason->setVisible(!why.isEmpty());
  std::optional<ImportAction> action = chosen_action();
  // The action in the combo comes first; the saved one is used only while the combo stands on its
  // placeholder.
  if (!action && decision) action = decision->action;
  const QStringList& reasons = plan->reason_codes;
  // An entry count of 1 is the placeholder alone.
  const bool has_candidates = mapping_editor->target_combo->count() > 1;
  // A row the user has decided may have no reason codes left, so having candidates is enough to
  // offer the identity fields again. The code row below follows the same idea for a decided
  // creation.
  const bool identity_review = has_any(reasons, IDENTITY_REASONS) || (decided && has_candidates);
  const bool existing = action == ImportAction::Update || action == ImportAction::Link;
  const bool code_review = has_any(reasons, CODE_REASONS) || (decided && action == ImportAction::Create);
  // The placeholder is not a choice and is taken off. With one branch the combo has 2 entries, so
  // this gives 1, and the row stays hidden because there is nothing to decide.
  const int branch_options = mapping_editor->branch_combo->count() - 1;
  const int site_options = mapping_editor->site_combo->count() - 1;
  const bool classes = is_kind(QStringLiteral("class"));
  const bool rooms = is_kind(QStringLiteral("room"));
  const bool class_defaults = reasons.contains(QStringLiteral("class_defaults_required"));
  mapping_editor->set_field_visible(mapping_editor->action_combo, true);
  mapping_editor->set_field_visible(mapping_editor->target_combo, identity_review && existing);
  mapping_editor->set_field_visible(mapping_editor->update_name, identity_review && action == ImportAction::Update);
  mapping_editor->set_field_visible(mapping_editor->code_field, code_review && !is_kind(QStringLiteral("teacher")));
  mapping_editor->set_field_visible(mapping_editor->branch_combo, classes && class_defaults && branch_options > 1);
  // A class needs the site row when its defaults are missing or its site does not belong to the
  // branch, a room when it has no site. In both cases it is shown only if there are at least two
  // sites to choose from.
  mapping_editor->set_field_visible(
      mapping_editor->site_combo, (classes && (class_defaults || reasons.contains(QStringLiteral("class_site_not_linked"))) && site_options > 1) ||
                      (rooms && reasons.contains(QStringLiteral("room_site_required")) && site_options > 1));
  mapping_editor->set_field_visible(mapping_editor->room_type, rooms);
  mapping_editor->set_field_visible(mapping_editor->regenerate_codes, code_review);
  mapping_editor->set_field_visible(mapping_editor->confirm_mapping, true);
}

// Checks the form, builds a decision, stores it in the session and moves on to the next row. Each
// failed check shows its message and returns before set_decision, so the row's former decision is
// not replaced.
void MasterDataReviewPage::record_mapping() {
  if (group_review) return;
  const auto record = selected_record();
  const auto action = chosen_action();
  if (!record || !action) return mapping_failure(QStringLiteral("Válassz forrássort és műveletet."));
  // Row number and source id are taken now, because after the decision is stored the filter may
  // remove this row from the list.
  const int position = current_row();
  const QString source_row_id = session_.parse_result().records[*record].source_row_id;
  const QString target = combo_id(mapping_editor->target_combo);
  if ((action == ImportAction::Update || action == ImportAction::Link) && target.isEmpty()) {
    return mapping_failure(QStringLiteral("Válaszd ki a meglévő célrekordot."));
  }
  const QString code = mapping_editor->code_field->text().trimmed();
  if (action == ImportAction::Create && !is_kind(QStringLiteral("teacher")) && code.isEmpty()) {
    return mapping_failure(QStringLiteral("Az új rekord rövid kódja kötelező."));
  }
  // The target is left unset rather than stored as an empty text. For a creation it is replaced
  // below by the id of the new record.
  MasterDataMappingDecision fields{
      .source_row_id = source_row_id,
      .action = *action,
      .target_id = target.isEmpty() ? std::nullopt : std::optional<QString>(target),
      .code = code,
      .explicitly_confirmed = true,
  };
  // The name of an existing record is approved for change only by ticking the box; updating alone
  // does not include it.
  if (action == ImportAction::Update && mapping_editor->update_name->isChecked()) fields.approved_fields << QStringLiteral("name");
  if (action == ImportAction::Create) {
    // A row keeps the one new id that its first create decision reserved.
    const auto current = session_.decision_for(source_row_id);
    // Saving the same creation a second time, say with another code, finds the id in the current
    // decision and reuses it. Only a row without such a decision gets a new id from the session.
    fields.target_id = current && current->action == ImportAction::Create && current->target_id
                           ? current->target_id
                           : session_.allocate_create_decision(source_row_id).target_id;
    if (is_kind(QStringLiteral("class"))) {
      const QString branch_id = combo_id(mapping_editor->branch_combo);
      const QString site_id = combo_id(mapping_editor->site_combo);
      // The branch itself is needed, not just its id, because the class takes its schedule profile
      // from it. An empty or unknown id finds nothing and fails the check.
      const EducationBranch* branch = project_.education_branches.find(branch_id);
      if (!branch || site_id.isEmpty()) {
        return mapping_failure(QStringLiteral("Az intézményegység és a feladatellátási hely kötelező."));
      }
      fields.education_branch_id = branch_id;
      fields.site_id = site_id;
      fields.schedule_profile_id = branch->schedule_profile_id;
    }
    if (is_kind(QStringLiteral("room"))) {
      const QString site_id = combo_id(mapping_editor->site_combo);
      if (site_id.isEmpty()) return mapping_failure(QStringLiteral("A feladatellátási hely kötelező."));
      fields.site_id = site_id;
      if (mapping_editor->room_type->isChecked()) fields.approved_fields << QStringLiteral("mapping_editor->room_type");
    }
  }
  // If the session refuses the decision with an exception, the steps below do not run: listeners
  // are not told and the list stays as it is, while request() shows the reason.
  session_.set_decision(mapping_decision(std::move(fields)));
  emit reviewChanged();
  // Has to come before the next row is chosen, as that choice uses the row numbers of the newly
  // filtered list.
  refilter();
  mapping_error->hide();
  refresh_review_summary();

  const int rows = mapping_model->rowCount();
  if (rows == 0) return;
  const int saved = mapping_model->view_row_of(source_row_id);
  // The row after the saved one; when the saved row left the list, the row that took its place.
  const int next = saved >= 0 ? saved + 1 : position;
  // With 5 rows and the last one (4) saved, next is 5 and is held at 4. With the exceptions filter
  // on and row 2 gone from the list, position 2 now holds the row that followed it.
  select_row(std::clamp(next, 0, rows - 1));
}

// Applies a newly chosen branch to the whole import. The selected site is kept if the branch has
// it; otherwise the branch's only site is taken, and with none or several the site is left open.
// The combos are set first because replan_common_defaults reads them.
void MasterDataReviewPage::common_branch_activated(int index) {
  if (!is_kind(QStringLiteral("class"))) return;
  const QString branch_id = mapping_editor->branch_combo->itemData(index).toString();
  QString site_id = combo_id(mapping_editor->site_combo);
  const QStringList linked = active_site_ids_for_branch(branch_id);
  if (!linked.contains(site_id)) site_id = linked.size() == 1 ? linked.first() : QString();
  set_class_structure_controls(branch_id, site_id);
  replan_common_defaults();
}

void MasterDataReviewPage::common_site_activated(int /*index*/) {
  if (!is_kind(QStringLiteral("class")) && !is_kind(QStringLiteral("room"))) return;
  replan_common_defaults();
}

// Hands the selected branch and site to the session as defaults for all rows, then brings the list
// and counters up to date. For rooms the branch is passed as empty.
void MasterDataReviewPage::replan_common_defaults() {
  const int position = current_row();
  // A refusal (an unlinked site, an inactive branch) leaves everything as it was.
  session_.apply_common_defaults(is_kind(QStringLiteral("class")) ? combo_id(mapping_editor->branch_combo) : QString(),
                                 combo_id(mapping_editor->site_combo));
  emit reviewChanged();
  refilter();
  mapping_error->hide();
  refresh_review_summary();
  const int rows = mapping_model->rowCount();
  // The list may have become shorter: position 7 with 5 rows left selects row 4. Without a
  // selected row before, or with no rows now, nothing is selected here.
  if (position >= 0 && rows > 0) select_row(std::min(position, rows - 1));
}

// Has the session suggest the codes again for the import as a whole, not just for the row in the
// editor.
void MasterDataReviewPage::regenerate_suggested_codes() {
  if (group_review) return;
  session_.regenerate_codes();
  emit reviewChanged();
  refilter();
  mapping_error->hide();
  refresh_review_summary();
}

// Sets the checkbox's present value once more. It is called after the session has changed, when
// the checkbox has not, so that the list is filtered by the new state of the rows.
void MasterDataReviewPage::refilter() { mapping_model->set_exceptions_only(exceptions_only->isChecked()); }

// Drops a limit to certain source rows before setting the text, so the search is not confined to
// them. The exceptions filter is left on, and the first hit becomes the current row.
void MasterDataReviewPage::filter_mapping(const QString& text) {
  if (group_review) return;
  mapping_model->set_source_row_filter(std::nullopt);
  mapping_model->set_filter(text);
  if (mapping_model->rowCount() > 0) select_row(0);
  refresh_mapping_empty();
}

// Keeps the empty notice and the editor from being shown together. If there are rows but none is
// current, the first is selected, which loads the editor again after an empty list.
void MasterDataReviewPage::refresh_mapping_empty() {
  const bool empty = mapping_model->rowCount() == 0;
  mapping_empty->setVisible(empty);
  if (empty) {
    // Nothing is selected, so there is no decision to edit.
    mapping_reason->hide();
    mapping_editor->hide();
    mapping_ready_banner->hide();
  } else if (current_row() < 0) {
    select_row(0);
  }
}

// Reads the counts from the session again and writes them under the captions that counter_card
// registered. A caption without a label is passed over. The empty notice follows, because the same
// change may have emptied or refilled the list.
void MasterDataReviewPage::refresh_review_summary() {
  const auto write = [this](const QString& caption, qint64 value) {
    if (QLabel* label = review_numbers.value(caption)) label->setText(QString::number(value));
  };
  write(QStringLiteral("Feldolgozva"), static_cast<qint64>(session_.parse_result().records.size()));
  write(QStringLiteral("Importálásra kész"), session_.ready_count());
  write(QStringLiteral("Ellenőrzést igényel"), session_.review_required_count());
  write(QStringLiteral("Blokkoló hiba"), session_.blocking_count());
  refresh_mapping_empty();
}

}  // namespace zorvek
