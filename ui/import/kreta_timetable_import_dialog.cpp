/*
 * Lets the user check a timetable that was already read, link its groups to classes, leave groups
 * out or split them, and then accept the result as project details. Two copies of the timetable
 * carry the state: source_ holds all groups, while preview_ is derived from it without the
 * excluded ones and also holds classes added here. The chosen links live apart from both, in
 * group_classes_, keyed by group name. An edit changes this state first, then refreshes the table,
 * selector and texts from it, and ends with update_ready, which decides whether the import button
 * is enabled.
 */
#include "ui/import/kreta_timetable_import_dialog.h"

#include "domain/folded_text.h"
#include "importing/services/kreta_timetable_split_evidence.h"
#include "ui/import/kreta_timetable_class_selector.h"
#include "ui/import/kreta_timetable_dialog_buttons.h"
#include "ui/import/kreta_timetable_dialog_fit.h"
#include "ui/import/kreta_timetable_group_suggestions.h"
#include "ui/import/kreta_timetable_import_state.h"
#include "ui/import/kreta_timetable_labels.h"
#include "ui/import/kreta_timetable_lessons_preview.h"
#include "ui/import/kreta_timetable_split_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int NAME_MAX_LENGTH = 200;

QTableWidgetItem* text_item(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Leaving out ItemIsEditable matters beyond looks: group_at reads the group's name back from the
  // cell and uses it as a key.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

QString classes_text(const QStringList& classes) {
  return classes.isEmpty() ? QStringLiteral("Kiválasztás szükséges") : classes.join(QStringLiteral(", "));
}

}  // namespace

// Both copies start equal. The lesson counts and the file's own links must be in place before the
// rows are filled, since the rows show them.
KretaTimetableImportDialog::KretaTimetableImportDialog(const KretaTimetablePreview& preview, const QString& school_year,
                                                       QWidget* parent)
    : QDialog(parent), source_(preview), preview_(preview), school_year_(school_year) {
  count_source_lessons();
  for (const auto& [group, classes] : source_.group_class_names) group_classes_[group] = classes;

  setWindowTitle(QStringLiteral("KRÉTA-órarend · Ellenőrzés és importálás"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(timetable_label(QStringLiteral("Kész órarend betöltése új projektbe"), true, this));
  summary = timetable_label(QString(), false, this);
  layout->addWidget(summary);

  auto* form = new QFormLayout();
  institution_field = new TextField(this);
  institution_field->setMaxLength(NAME_MAX_LENGTH);
  institution_field->setPlaceholderText(QStringLiteral("Az intézmény neve"));
  institution_field->setAccessibleName(QStringLiteral("Intézmény neve, kötelező"));
  project_name_field = new TextField(school_year_ + QStringLiteral(" KRÉTA-órarend"), this);
  project_name_field->setMaxLength(NAME_MAX_LENGTH);
  project_name_field->setAccessibleName(QStringLiteral("Projekt neve, kötelező"));
  school_year_label = timetable_label(school_year_, false, this);
  form->addRow(QStringLiteral("Intézmény neve (kötelező)"), institution_field);
  form->addRow(QStringLiteral("Projekt neve (kötelező)"), project_name_field);
  form->addRow(QStringLiteral("Tanév"), school_year_label);
  layout->addLayout(form);

  tabs = new QTabWidget(this);
  lessons_preview = new KretaTimetableLessonsPreview();
  tabs->addTab(lessons_preview, QStringLiteral("Órák előnézete"));
  tabs->addTab(build_groups_tab(), QStringLiteral("Csoportok és osztályok"));
  layout->addWidget(tabs, 1);

  readiness = timetable_label(QString(), false, this);
  layout->addWidget(readiness);

  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), this);
  import_button = new PrimaryButton(QStringLiteral("Új projekt létrehozása az órarendből"), this);
  import_button->setDefault(true);
  layout->addLayout(timetable_dialog_buttons(this, cancel_button, import_button));

  // One handler serves both name fields; it ignores the new text because update_ready reads the
  // fields itself.
  const auto names_changed = [this] { run_guarded("KretaTimetableImportDialog names", [this] { update_ready(); }); };
  connect(institution_field, &QLineEdit::textChanged, this, names_changed);
  connect(project_name_field, &QLineEdit::textChanged, this, names_changed);

  refresh_summary();
  refresh_lessons();
  // The rows come before update_ready, which counts missing links by walking the table.
  // make_current then loads the first group into the selector; with no groups there is nothing to
  // link, so the selector is disabled.
  fill_group_rows();
  if (group_table->rowCount() > 0) {
    make_current(0);
  } else {
    class_selector->setEnabled(false);
  }
  update_ready();
  fit_timetable_dialog(this, 1100, 780);
}

// Creates the group page with an empty table; the constructor fills the rows later, when the other
// widgets that the refresh methods write to exist too.
QWidget* KretaTimetableImportDialog::build_groups_tab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(timetable_label(
      QStringLiteral("Az osztálykapcsolat alapján jelennek meg a csoport órái az adott osztály szerkesztőjében és "
                     "nyomtatási nézetében. Válaszd ki a csoporthoz tartozó osztályt vagy osztályokat. A kuka gombbal a "
                     "csoportot az óráival együtt kihagyhatod az importból."),
      false, page));

  auto* search_row = new QHBoxLayout();
  group_search = new SearchField(QStringLiteral("Csoport keresése"), page);
  add_class_button = new SecondaryButton(QStringLiteral("Hiányzó osztály hozzáadása…"), page);
  search_row->addWidget(group_search, 1);
  search_row->addWidget(add_class_button);
  layout->addLayout(search_row);

  auto* action_row = new QHBoxLayout();
  apply_suggestions_button = new SecondaryButton(QStringLiteral("A látható név szerinti javaslatok átvétele"), page);
  apply_suggestions_button->setToolTip(
      QStringLiteral("Az alábbi Javaslat oszlop tartalmát átveszi a még üres osztálykijelölésekhez. Ellenőrizd a "
                     "javaslatokat; a csoport neve önmagában nem igazolja a tagságot."));
  next_missing_button = new SecondaryButton(QStringLiteral("Következő hiányzó kapcsolat"), page);
  undo_exclusion_button = new SecondaryButton(QStringLiteral("Kihagyás visszavonása"), page);
  // Stays hidden until refresh_exclusions finds at least one excluded group.
  undo_exclusion_button->hide();
  action_row->addWidget(apply_suggestions_button);
  action_row->addWidget(next_missing_button);
  action_row->addStretch(1);
  action_row->addWidget(undo_exclusion_button);
  layout->addLayout(action_row);

  group_table = new QTableWidget(0, 4, page);
  group_table->setHorizontalHeaderLabels({QStringLiteral("Csoport"), QStringLiteral("Osztályok"),
                                          QStringLiteral("Javaslat (név alapján)"), QString()});
  group_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  group_table->setSelectionMode(QAbstractItemView::SingleSelection);
  group_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  group_table->verticalHeader()->hide();
  group_table->verticalHeader()->setDefaultSectionSize(36);
  group_table->setColumnWidth(GROUP_COLUMN, 240);
  group_table->setColumnWidth(CLASSES_COLUMN, 150);
  group_table->setColumnWidth(SUGGESTION_COLUMN, 170);
  group_table->setColumnWidth(EXCLUDE_COLUMN, 42);
  group_table->horizontalHeader()->setSectionResizeMode(GROUP_COLUMN, QHeaderView::Stretch);
  group_table->horizontalHeader()->setSectionResizeMode(EXCLUDE_COLUMN, QHeaderView::Fixed);

  class_selector = new KretaTimetableClassSelector(page);
  class_selector->set_items(timetable_class_items(preview_.class_names));

  splitter = new QSplitter(Qt::Horizontal, page);
  splitter->addWidget(group_table);
  splitter->addWidget(class_selector);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({500, 500});
  layout->addWidget(splitter, 1);

  auto* split_row = new QHBoxLayout();
  split_offer = timetable_label(QString(), false, page);
  split_button = new SecondaryButton(QStringLiteral("Szétbontás osztályonként…"), page);
  split_row->addWidget(split_offer, 1);
  split_row->addWidget(split_button, 0, Qt::AlignTop);
  layout->addLayout(split_row);
  split_offer->hide();
  split_button->hide();

  // Only the first of the signal's four arguments, the new current row, is taken. Moving to
  // another column of the same row therefore loads the same group again, which changes no links.
  connect(group_table, &QTableWidget::currentCellChanged, this, [this](int row) {
    run_guarded("KretaTimetableImportDialog current group", [&] { select_group(row); });
  });
  connect(class_selector, &KretaTimetableClassSelector::selectionChanged, this,
          guarded("KretaTimetableImportDialog group classes", [this] { save_group(); }));
  connect(group_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("KretaTimetableImportDialog group search", [&] { filter_groups(text); });
  });
  connect(add_class_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog add class", [this] { add_class(); }));
  connect(apply_suggestions_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog suggestions", [this] { apply_visible_suggestions(); }));
  connect(next_missing_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog next missing", [this] { select_next_missing(); }));
  connect(undo_exclusion_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog undo exclusion", [this] { undo_exclusion(); }));
  connect(split_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog split", [this] { split_current_group(); }));
  return page;
}

QString KretaTimetableImportDialog::institution_name() const { return institution_field->text(); }

QString KretaTimetableImportDialog::display_name() const { return project_name_field->text(); }

// Names are trimmed here, not in the fields, so the user's typing is left alone. Excluded groups
// have no entry in group_classes_, because exclude_group takes theirs out.
KretaTimetableProjectDetails KretaTimetableImportDialog::project_details() const {
  return {.institution_name = institution_name().trimmed(),
          .display_name = display_name().trimmed(),
          .school_year = school_year_,
          .group_classes = group_classes_};
}

// The action button is connected to QDialog::accept, which is virtual, so its click arrives here.
// Any other call to accept passes the same check, and the dialog stays open while the import
// button is disabled.
void KretaTimetableImportDialog::accept() {
  if (import_button->isEnabled()) QDialog::accept();
}

// The lesson count comes from source_, so it still covers the excluded groups, while preview_
// describes what is left.
void KretaTimetableImportDialog::refresh_summary() {
  summary->setText(timetable_summary_line(preview_, source_.lesson_count(), excluded_.size()));
}

void KretaTimetableImportDialog::refresh_lessons() {
  lessons_preview->set_lessons(preview_.lessons);
}

// Decides anew whether the import may start. Rows hidden by the search count as well, so a filter
// cannot conceal a group without classes. The text also replaces any message that add_class_named
// left in the readiness label.
void KretaTimetableImportDialog::update_ready() {
  qsizetype missing = 0;
  for (int row = 0; row < group_table->rowCount(); ++row) missing += lacks_classes(group_at(row)) ? 1 : 0;
  const QStringList reasons =
      timetable_readiness_reasons(institution_name(), display_name(), missing, preview_.lesson_count());
  const QString message = timetable_readiness_message(reasons);
  readiness->setText(message);
  import_button->setToolTip(message);
  import_button->setAccessibleDescription(message);
  import_button->setEnabled(reasons.isEmpty());
}

// The group side: linking groups to classes, leaving groups out and taking them back, and
// adding classes the file lacks.

QString KretaTimetableImportDialog::group_at(int row) const {
  // A row without an item, or a row outside the table, gives an empty name instead of a null
  // access.
  const QTableWidgetItem* item = group_table->item(row, GROUP_COLUMN);
  return item == nullptr ? QString() : item->text();
}

// Rows are found by name because their numbers change whenever the table is rebuilt; -1 means that
// the group has no row, for example because it is excluded.
int KretaTimetableImportDialog::row_of(const QString& group) const {
  for (int row = 0; row < group_table->rowCount(); ++row) {
    if (group_at(row) == group) return row;
  }
  return -1;
}

// No entry and an empty list mean the same, so callers may erase a link or store an empty one.
bool KretaTimetableImportDialog::lacks_classes(const QString& group) const {
  const auto found = group_classes_.find(group);
  return found == group_classes_.end() || found->second.isEmpty();
}

// Fills the table from preview_, group_classes_ and the source lesson counts, all of which must be
// up to date before the call.
void KretaTimetableImportDialog::fill_group_rows() {
  const QStringList groups = timetable_group_names(preview_);
  group_table->setRowCount(static_cast<int>(groups.size()));
  for (int row = 0; row < group_table->rowCount(); ++row) {
    const QString& group = groups[row];
    group_table->setItem(row, GROUP_COLUMN, text_item(group));
    // The empty item must exist first, as show_group_classes writes into it without a null check.
    group_table->setItem(row, CLASSES_COLUMN, text_item(QString()));
    show_group_classes(row);
    group_table->setItem(row, SUGGESTION_COLUMN,
                         text_item(suggested_group_classes(group, preview_.class_names).join(QStringLiteral(", "))));
    auto* exclude = new IconButton(QStringLiteral("trash"), QStringLiteral("%1 kihagyása az importból").arg(group),
                                   nullptr, QStringLiteral("ghost"), true);
    exclude->setToolTip(QStringLiteral("Csoport kihagyása · %1 óra nem kerül importálásra. Visszavonható.")
                            .arg(source_lesson_counts_.value(group)));
    // The handler keeps its own copy of the name: the list of groups ends with this method, and a
    // row number would be wrong after a rebuild.
    connect(exclude, &QToolButton::clicked, this, [this, group] {
      run_guarded("KretaTimetableImportDialog exclude", [&] { exclude_group(group); });
    });
    // The table takes ownership of the button, which was created without a parent.
    group_table->setCellWidget(row, EXCLUDE_COLUMN, exclude);
  }
}

void KretaTimetableImportDialog::show_group_classes(int row) {
  const auto found = group_classes_.find(group_at(row));
  group_table->item(row, CLASSES_COLUMN)->setText(classes_text(found == group_classes_.end() ? QStringList() : found->second));
}

// The signal is blocked and select_group called directly, so the group is loaded exactly once,
// even when the row was already current and the table would send no signal.
void KretaTimetableImportDialog::make_current(int row) {
  {
    const QSignalBlocker blocker(group_table);
    group_table->setCurrentCell(row, GROUP_COLUMN);
  }
  select_group(row);
}

void KretaTimetableImportDialog::select_group(int row) {
  // While the selector is loaded no group is current, so its change signal saves nothing.
  current_group_.reset();
  // An empty table reports -1 as its current row; then only the split offer is cleared.
  if (row < 0 || row >= group_table->rowCount()) {
    show_split_offer({});
    return;
  }
  const QString group = group_at(row);
  show_split_offer(group);
  class_selector->set_group_name(group);
  const auto found = group_classes_.find(group);
  class_selector->set_selected_ids(found == group_classes_.end() ? QStringList() : found->second);
  class_selector->set_suggested_ids(suggested_group_classes(group, preview_.class_names));
  current_group_ = group;
}

// Stores the selector's ticks as the current group's links. It does nothing while select_group is
// loading the selector, because no group is current then.
void KretaTimetableImportDialog::save_group() {
  if (!current_group_) return;
  const QString group = *current_group_;
  const QStringList selected = class_selector->selected_ids();
  // The file's classes are facts about the group: they stay first and cannot be unticked.
  const QStringList classes = group_class_list(file_given_classes(preview_, group), selected);
  // If the file gives 9.A and the user leaves only 9.B ticked, both are kept and the selector is
  // corrected to show them. The blocker keeps this correction from calling save_group again.
  if (classes != selected) {
    const QSignalBlocker blocker(class_selector);
    class_selector->set_selected_ids(classes);
  }
  group_classes_[group] = classes;
  const int row = row_of(group);
  if (row >= 0) show_group_classes(row);
  // A first class withdraws the split offer, and removing the last one can bring it back.
  show_split_offer(group);
  update_ready();
}

// Both sides are folded, so letter case does not matter. An empty query is contained in every name
// and shows all rows. Hiding a row changes neither its links nor the current group.
void KretaTimetableImportDialog::filter_groups(const QString& text) {
  const QString query = folded_text(text);
  for (int row = 0; row < group_table->rowCount(); ++row) {
    group_table->setRowHidden(row, !folded_text(group_at(row)).contains(query));
  }
}

void KretaTimetableImportDialog::apply_visible_suggestions() {
  for (int row = 0; row < group_table->rowCount(); ++row) {
    const QString group = group_at(row);
    // Skips hidden rows, whose suggestions the user cannot see at the moment, and groups that
    // already have classes, so a choice once made is not overwritten.
    if (group_table->isRowHidden(row) || !lacks_classes(group)) continue;
    const QStringList suggested = suggested_group_classes(group, preview_.class_names);
    if (suggested.isEmpty()) continue;
    group_classes_[group] = suggested;
    show_group_classes(row);
  }
  // The current group may have just received classes, so the selector is loaded again; otherwise
  // it would show the old ticks, and the next change would save from them.
  select_group(group_table->currentRow());
  update_ready();
}

void KretaTimetableImportDialog::select_next_missing() {
  const int rows = group_table->rowCount();
  const int current = group_table->currentRow();
  for (int step = 1; step <= rows; ++step) {
    // Goes round the table from the row after the current one. With 5 rows and row 3 current the
    // order is 4, 0, 1, 2, 3, so the current row comes last. With no current row, -1, it starts at
    // (-1 + 1 + 5) % 5 = 0. An empty table never reaches the division.
    const int row = (current + step + rows) % rows;
    if (!lacks_classes(group_at(row))) continue;
    // Clearing the search shows all rows again before the jump, since the row found may be hidden.
    group_search->clear();
    // The signal is not blocked here: a change of the current cell loads the group through
    // select_group.
    group_table->setCurrentCell(row, GROUP_COLUMN);
    group_table->scrollToItem(group_table->item(row, GROUP_COLUMN));
    return;
  }
}

// Leaves a group out and keeps its links aside for an undo. The links are copied before the entry
// is erased, which ends the iterator. A second call for the same group returns early, as it would
// overwrite the saved links with an empty list.
void KretaTimetableImportDialog::exclude_group(const QString& group) {
  if (excluded_.contains(group)) return;
  const auto found = group_classes_.find(group);
  excluded_classes_.insert(group, found == group_classes_.end() ? QStringList() : found->second);
  if (found != group_classes_.end()) group_classes_.erase(found);
  excluded_.append(group);
  refresh_exclusions(std::nullopt);
}

void KretaTimetableImportDialog::undo_exclusion() {
  if (excluded_.isEmpty()) return;
  // The list works as a stack: after excluding A and then B, the first undo brings back B and the
  // second A.
  const QString group = excluded_.takeLast();
  const QStringList classes = excluded_classes_.take(group);
  // An empty list needs no entry, as lacks_classes treats both alike.
  if (!classes.isEmpty()) group_classes_[group] = classes;
  refresh_exclusions(group);
}

// Rebuilds the page after an exclusion, an undo or a split. The class names are taken from the
// current preview_ rather than from source_, which does not know the classes added by hand.
void KretaTimetableImportDialog::refresh_exclusions(const std::optional<QString>& group_to_select) {
  // Always from the untouched source, so any order of exclusions and undos ends the same.
  preview_ = timetable_without_groups(source_, preview_.class_names, excluded_);
  // The rows are about to go, so no group may be current: a change of the selector before
  // make_current must not be saved.
  current_group_.reset();
  {
    // Removing rows can change the current cell, and its signal would load a group from a
    // half-built table.
    const QSignalBlocker blocker(group_table);
    // Emptying the table first discards the old items and exclude buttons, so the new rows start
    // clean.
    group_table->setRowCount(0);
    fill_group_rows();
  }
  // The new rows are all visible, so the search text still in the field is applied again.
  filter_groups(group_search->text());
  const bool has_groups = group_table->rowCount() > 0;
  class_selector->setEnabled(has_groups);
  if (has_groups) {
    // An undo or a split may name the group to show. Without a name, or if it has no row, the
    // result is -1 and the first row becomes current.
    const int wanted = group_to_select ? row_of(*group_to_select) : -1;
    make_current(std::max(0, wanted));
  } else {
    show_split_offer({});
    class_selector->set_group_name(QStringLiteral("Nincs importálandó csoport"));
    class_selector->set_selected_ids({});
    class_selector->set_suggested_ids({});
  }
  refresh_lessons();
  refresh_summary();
  undo_exclusion_button->setVisible(!excluded_.isEmpty());
  // Comes after the rebuild, because the readiness check counts the new rows and the remaining
  // lessons.
  update_ready();
}

void KretaTimetableImportDialog::add_class() {
  bool answered = false;
  const QString answer = QInputDialog::getText(this, QStringLiteral("Osztály hozzáadása"),
                                               QStringLiteral("Osztály neve:"), QLineEdit::Normal, QString(), &answered);
  // A cancelled question leaves answered false, so it differs from an empty answer, which
  // add_class_named ignores.
  if (answered) add_class_named(answer);
}

// Adds a class to the choices, but links it to no group. A refused name leaves its reason in the
// readiness label, where it stays until the next update_ready.
void KretaTimetableImportDialog::add_class_named(const QString& answer) {
  const QString name = answer.trimmed();
  if (name.isEmpty()) return;
  if (name.size() > KRETA_TIMETABLE_MAX_FIELD_LENGTH) {
    readiness->setText(QStringLiteral("Az osztály neve legfeljebb 200 karakter lehet."));
    return;
  }
  // Compared in folded form, so "9.a" is refused when 9.A is already there.
  const QString folded = folded_text(name);
  if (std::any_of(preview_.class_names.begin(), preview_.class_names.end(),
                  [&](const QString& known) { return folded_text(known) == folded; })) {
    readiness->setText(QStringLiteral("Ez az osztály már szerepel a választható osztályok között."));
    return;
  }
  // Only preview_ learns the new class; refresh_exclusions and split_current_group carry it over
  // from there.
  preview_.class_names = sorted_timetable_names(preview_.class_names + QStringList{name});
  // With no current group, a selection change caused by the new items is not stored as the group's
  // links.
  current_group_.reset();
  class_selector->set_items(timetable_class_items(preview_.class_names));
  // A new class can match names that had no suggestion before: adding 9.C makes "9.c német"
  // suggest it.
  for (int row = 0; row < group_table->rowCount(); ++row) {
    group_table->item(row, SUGGESTION_COLUMN)
        ->setText(suggested_group_classes(group_at(row), preview_.class_names).join(QStringLiteral(", ")));
  }
  // Restores the current group and its ticks in the refilled selector.
  select_group(group_table->currentRow());
  refresh_summary();
  update_ready();
}

// The split of a group whose rows prove it several groups.

void KretaTimetableImportDialog::count_source_lessons() {
  // Counted from source_, so excluding a group does not alter the numbers. Clearing first drops
  // names that a split has replaced; lessons without a group are left out.
  source_lesson_counts_.clear();
  for (const KretaTimetableLesson& lesson : source_.lessons) {
    if (!lesson.group_name.isEmpty()) ++source_lesson_counts_[lesson.group_name];
  }
}

void KretaTimetableImportDialog::show_split_offer(const QString& group) {
  // Only a group that still lacks its classes is offered: the planner's own choice of classes
  // answers the question as well, and then the split would undo it.
  std::optional<KretaSplitEvidence> evidence;
  // The search for evidence goes through the lessons only when the simpler conditions hold. An
  // empty name, used when no group is current, hides the offer.
  if (!group.isEmpty() && preview_.unresolved_groups.contains(group) && lacks_classes(group)) {
    evidence = split_evidence(preview_.lessons, group);
  }
  // The namespace is needed because the label member of the same name hides the free function.
  split_offer->setText(evidence ? zorvek::split_offer(group, *evidence) : QString());
  split_offer->setVisible(evidence.has_value());
  split_button->setVisible(evidence.has_value());
  split_button->setAccessibleName(evidence ? QStringLiteral("%1 szétbontása osztályonként").arg(group) : QString());
}

void KretaTimetableImportDialog::split_current_group() {
  if (!current_group_) return;
  // A copy is needed: take_split ends in a refresh that resets current_group_, while the name is
  // still passed by reference.
  const QString group = *current_group_;
  // The split starts from the whole source, excluded groups included, because its result replaces
  // source_.
  KretaTimetablePreview base = source_;
  base.class_names = preview_.class_names;  // the classes added on this page are choices too
  KretaTimetableSplitDialog dialog(base, group, this);
  if (dialog.exec() == QDialog::Accepted && dialog.split()) take_split(group, *dialog.split());
}

// Makes the split timetable the new source, so later exclusions and undos build on it. The counts
// are renewed before the refresh, since the new rows show them, and the links of the old group are
// dropped.
void KretaTimetableImportDialog::take_split(const QString& group, const KretaTimetablePreview& split) {
  source_ = split;
  count_source_lessons();
  group_classes_.erase(group);
  std::optional<QString> first_made;
  for (const auto& [name, classes] : source_.group_class_names) {
    // Only names new to the page take the split's links. Groups with an entry keep the user's
    // choice, and excluded groups get theirs back from the saved list on undo.
    if (group_classes_.contains(name) || excluded_.contains(name)) continue;
    group_classes_[name] = classes;
    if (!first_made) first_made = name;
  }
  // Shows the first group that the split added; if there was none, the first row is chosen.
  refresh_exclusions(first_made);
}

}  // namespace zorvek
