// The group side of the timetable import dialog: linking groups to classes, leaving groups
// out and taking them back, and adding classes the file lacks.
#include "domain/folded_text.h"
#include "ui/import/kreta_timetable_class_selector.h"
#include "ui/import/kreta_timetable_group_suggestions.h"
#include "ui/import/kreta_timetable_import_dialog.h"
#include "ui/import/kreta_timetable_import_state.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QInputDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace zorvek {

namespace {

// The items can be selected but not edited, because group_at reads the group's name back from its
// cell and an edited text would no longer match the keys of group_classes_. The item has no
// parent; the table owns it once setItem takes it.
QTableWidgetItem* text_item(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// The placeholder is for the eye only: whether a group still needs classes is read from
// group_classes_ (lacks_classes), not from this text.
QString classes_text(const QStringList& classes) {
  return classes.isEmpty() ? QStringLiteral("Kiválasztás szükséges") : classes.join(QStringLiteral(", "));
}

}  // namespace

// The cell text doubles as the group's key in group_classes_. A row without an item, such as -1
// when nothing is current, gives an empty name.
QString KretaTimetableImportDialog::group_at(int row) const {
  const QTableWidgetItem* item = group_table->item(row, GROUP_COLUMN);
  return item == nullptr ? QString() : item->text();
}

// Gives -1 for a group that has no row, for instance an excluded one, so callers must check before
// they use the result.
int KretaTimetableImportDialog::row_of(const QString& group) const {
  for (int row = 0; row < group_table->rowCount(); ++row) {
    if (group_at(row) == group) return row;
  }
  return -1;
}

// A missing entry and an empty list mean the same here, as save_group may store an empty list
// while a group never touched has no entry.
bool KretaTimetableImportDialog::lacks_classes(const QString& group) const {
  const auto found = group_classes_.find(group);
  return found == group_classes_.end() || found->second.isEmpty();
}

void KretaTimetableImportDialog::fill_group_rows() {
  const QStringList groups = timetable_group_names(preview_);
  group_table->setRowCount(static_cast<int>(groups.size()));
  for (int row = 0; row < group_table->rowCount(); ++row) {
    const QString& group = groups[row];
    group_table->setItem(row, GROUP_COLUMN, text_item(group));
    group_table->setItem(row, CLASSES_COLUMN, text_item(QString()));
    // The two items set above must exist by now: show_group_classes reads the group from the first
    // and writes its text into the second.
    show_group_classes(row);
    group_table->setItem(row, SUGGESTION_COLUMN,
                         text_item(suggested_group_classes(group, preview_.class_names).join(QStringLiteral(", "))));
    auto* exclude = new IconButton(QStringLiteral("trash"), QStringLiteral("%1 kihagyása az importból").arg(group),
                                   nullptr, QStringLiteral("ghost"), true);
    exclude->setToolTip(QStringLiteral("Csoport kihagyása · %1 óra nem kerül importálásra. Visszavonható.")
                            .arg(source_lesson_counts_.value(group)));
    // The button captures the group's name by value instead of its row, because each exclusion
    // rebuilds the table and shifts the rows.
    connect(exclude, &QToolButton::clicked, this, [this, group] {
      run_guarded("KretaTimetableImportDialog exclude", [&] { exclude_group(group); });
    });
    group_table->setCellWidget(row, EXCLUDE_COLUMN, exclude);
  }
}

void KretaTimetableImportDialog::show_group_classes(int row) {
  const auto found = group_classes_.find(group_at(row));
  group_table->item(row, CLASSES_COLUMN)->setText(classes_text(found == group_classes_.end() ? QStringList() : found->second));
}

// The table's signals are blocked and select_group is called directly, so the selector is loaded
// once, and also when the row was already current and the table would have signalled no change.
void KretaTimetableImportDialog::make_current(int row) {
  {
    const QSignalBlocker blocker(group_table);
    group_table->setCurrentCell(row, GROUP_COLUMN);
  }
  select_group(row);
}

// An out-of-range row, such as -1 from a table without a current cell, leaves no group current,
// and save_group then returns at once. Otherwise the group becomes current as the last step, after
// the selector holds its classes.
void KretaTimetableImportDialog::select_group(int row) {
  // While the selector is loaded no group is current, so its change signal saves nothing.
  current_group_.reset();
  if (row < 0 || row >= group_table->rowCount()) return;
  const QString group = group_at(row);
  class_selector->set_group_name(group);
  const auto found = group_classes_.find(group);
  class_selector->set_selected_ids(found == group_classes_.end() ? QStringList() : found->second);
  class_selector->set_suggested_ids(suggested_group_classes(group, preview_.class_names));
  current_group_ = group;
}

// Stores the selector's choice for the current group. If the file gives 9.A and the user leaves
// only 9.B ticked, the stored list is 9.A, 9.B and the selector is corrected to show it.
void KretaTimetableImportDialog::save_group() {
  if (!current_group_) return;
  const QString group = *current_group_;
  const QStringList selected = class_selector->selected_ids();
  // The file's classes are facts about the group: they stay first and cannot be unticked.
  const QStringList classes = group_class_list(file_given_classes(preview_, group), selected);
  // The comparison minds the order too: a selection of 9.B, 9.A is written back as 9.A, 9.B when
  // the file gives 9.A. The blocked signal keeps this correction from counting as another change
  // by the user.
  if (classes != selected) {
    const QSignalBlocker blocker(class_selector);
    class_selector->set_selected_ids(classes);
  }
  group_classes_[group] = classes;
  const int row = row_of(group);
  if (row >= 0) show_group_classes(row);
  update_ready();
}

// Rows are hidden, not removed, so row numbers stay valid and apply_visible_suggestions can tell
// what the user sees. An empty text is contained in every name and shows all rows.
void KretaTimetableImportDialog::filter_groups(const QString& text) {
  const QString query = folded_text(text);
  for (int row = 0; row < group_table->rowCount(); ++row) {
    group_table->setRowHidden(row, !folded_text(group_at(row)).contains(query));
  }
}

// Fills only visible groups that have no classes yet, so a choice already made is never
// overwritten and a filter limits what the button touches.
void KretaTimetableImportDialog::apply_visible_suggestions() {
  for (int row = 0; row < group_table->rowCount(); ++row) {
    const QString group = group_at(row);
    if (group_table->isRowHidden(row) || !lacks_classes(group)) continue;
    const QStringList suggested = suggested_group_classes(group, preview_.class_names);
    if (suggested.isEmpty()) continue;
    group_classes_[group] = suggested;
    show_group_classes(row);
  }
  // The current group may just have received classes. Without the reload the selector would still
  // show its old selection, and the next tick would save that over the suggestion.
  select_group(group_table->currentRow());
  update_ready();
}

// Walks forward from the current row and wraps around, ending with the current row itself: with 5
// rows and row 3 current it tries 4, 0, 1, 2, 3. With no current row (-1) it starts at 0, and an
// empty table never reaches the modulo.
void KretaTimetableImportDialog::select_next_missing() {
  const int rows = group_table->rowCount();
  const int current = group_table->currentRow();
  for (int step = 1; step <= rows; ++step) {
    const int row = (current + step + rows) % rows;
    if (!lacks_classes(group_at(row))) continue;
    // Hidden rows are tried as well, so the filter is cleared before the found row is selected and
    // scrolled to.
    group_search->clear();
    group_table->setCurrentCell(row, GROUP_COLUMN);
    group_table->scrollToItem(group_table->item(row, GROUP_COLUMN));
    return;
  }
}

// The group's classes move to excluded_classes_ so that undo_exclusion can give them back. A
// second call for the same group must do nothing, as it would replace the kept classes with an
// empty list and enter the group twice.
void KretaTimetableImportDialog::exclude_group(const QString& group) {
  if (excluded_.contains(group)) return;
  const auto found = group_classes_.find(group);
  excluded_classes_.insert(group, found == group_classes_.end() ? QStringList() : found->second);
  if (found != group_classes_.end()) group_classes_.erase(found);
  excluded_.append(group);
  refresh_exclusions(std::nullopt);
}

// Takes back the latest exclusion and makes that group current again. An empty class list is not
// restored, since a group without an entry already counts as lacking classes.
void KretaTimetableImportDialog::undo_exclusion() {
  if (excluded_.isEmpty()) return;
  const QString group = excluded_.takeLast();
  const QStringList classes = excluded_classes_.take(group);
  if (!classes.isEmpty()) group_classes_[group] = classes;
  refresh_exclusions(group);
}

// Rebuilds the preview, the table and the selector after excluded_ has changed. Callers must have
// updated group_classes_ first, because the new rows show their classes from it. The class names
// come from the old preview_, as source_ lacks those added by hand.
void KretaTimetableImportDialog::refresh_exclusions(const std::optional<QString>& group_to_select) {
  // Always from the untouched source, so any order of exclusions and undos ends the same.
  preview_ = timetable_without_groups(source_, preview_.class_names, excluded_);
  current_group_.reset();
  {
    const QSignalBlocker blocker(group_table);
    group_table->setRowCount(0);
    fill_group_rows();
  }
  // The rebuilt rows all start visible, so the filter has to be applied again.
  filter_groups(group_search->text());
  const bool has_groups = group_table->rowCount() > 0;
  class_selector->setEnabled(has_groups);
  if (has_groups) {
    // With no group asked for, or one that has no row, the -1 becomes row 0 below.
    const int wanted = group_to_select ? row_of(*group_to_select) : -1;
    make_current(std::max(0, wanted));
  } else {
    class_selector->set_group_name(QStringLiteral("Nincs importálandó csoport"));
    class_selector->set_selected_ids({});
    class_selector->set_suggested_ids({});
  }
  refresh_lessons();
  refresh_summary();
  undo_exclusion_button->setVisible(!excluded_.isEmpty());
  update_ready();
}

void KretaTimetableImportDialog::add_class() {
  bool answered = false;
  const QString answer = QInputDialog::getText(this, QStringLiteral("Osztály hozzáadása"),
                                               QStringLiteral("Osztály neve:"), QLineEdit::Normal, QString(), &answered);
  if (answered) add_class_named(answer);
}

// Every check comes before the first change, so a refused name leaves the class list as it was and
// only sets the message.
void KretaTimetableImportDialog::add_class_named(const QString& answer) {
  const QString name = answer.trimmed();
  if (name.isEmpty()) return;
  // The length is that of the trimmed name and counts UTF-16 units, so a character outside the
  // basic plane counts as two.
  if (name.size() > KRETA_TIMETABLE_MAX_FIELD_LENGTH) {
    readiness->setText(QStringLiteral("Az osztály neve legfeljebb 200 karakter lehet."));
    return;
  }
  // Names are compared in folded form, so two spellings that fold alike count as one class.
  const QString folded = folded_text(name);
  if (std::any_of(preview_.class_names.begin(), preview_.class_names.end(),
                  [&](const QString& known) { return folded_text(known) == folded; })) {
    readiness->setText(QStringLiteral("Ez az osztály már szerepel a választható osztályok között."));
    return;
  }
  preview_.class_names = sorted_timetable_names(preview_.class_names + QStringList{name});
  // With no current group, replacing the selector's items cannot save a changed selection;
  // select_group below loads the group's classes again.
  current_group_.reset();
  class_selector->set_items(timetable_class_items(preview_.class_names));
  // A new class can match the name of any group, so every suggestion is worked out anew, hidden
  // rows included.
  for (int row = 0; row < group_table->rowCount(); ++row) {
    group_table->item(row, SUGGESTION_COLUMN)
        ->setText(suggested_group_classes(group_at(row), preview_.class_names).join(QStringLiteral(", ")));
  }
  select_group(group_table->currentRow());
  refresh_summary();
  update_ready();
}

}  // namespace zorvek
