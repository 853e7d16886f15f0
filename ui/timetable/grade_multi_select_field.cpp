/*
 * A checkable combo with one row for all grades, followed by one row per grade. The check marks in
 * the rows are the selection itself; grade_ids_ and labels_ only record what is offered and in
 * which order. Changes from code go through check_exactly, which repairs the selection and emits
 * nothing, while toggle_row handles single rows and ends with selectionChanged. Both bring the all
 * row and the summary text up to date.
 */
#include "ui/timetable/grade_multi_select_field.h"

#include <QLineEdit>

#include <algorithm>

namespace zorvek {

GradeMultiSelectField::GradeMultiSelectField(QWidget* parent)
    : CheckableComboField(QStringLiteral("évfolyam"), parent, QStringLiteral("Évfolyam: válassz…")) {
  set_compact(true);
  // No grade is offered yet, so this puts the placeholder into the line edit and the tooltip.
  update_summary();
}

QString GradeMultiSelectField::grade_label(const QString& key) {
  if (key == u"other") return QStringLiteral("Egyéb évfolyam");
  return QStringLiteral("%1. évfolyam").arg(key);
}

void GradeMultiSelectField::set_grades(const QList<std::pair<QString, QString>>& grades,
                                       const QStringList& selected_ids) {
  grade_ids_.clear();
  labels_.clear();
  // With no grades the all row is disabled, which makes toggle_row ignore it.
  QList<CheckableComboItem> items{{.id = ALL_ID, .label = QStringLiteral("Összes évfolyam"), .enabled = !grades.isEmpty()}};
  for (const auto& [id, label] : grades) {
    grade_ids_ << id;
    labels_.insert(id, label);
    items.append({.id = id, .label = label, .enabled = true});
  }
  set_items(items);
  // Runs last because it filters by grade_ids_ and marks rows that must already exist.
  check_exactly(selected_ids);
}

void GradeMultiSelectField::set_selected_grade_ids(const QStringList& identifiers) { check_exactly(identifiers); }

// With 5, 6 and 7 offered, a request for 6 and 9 checks 6, a request for 9 alone or for nothing
// checks 5, and a request for all three checks the all row too.
void GradeMultiSelectField::check_exactly(const QStringList& identifiers) {
  QStringList kept;
  for (const QString& id : identifiers) {
    if (grade_ids_.contains(id)) kept << id;
  }
  if (kept.isEmpty() && !grade_ids_.isEmpty()) kept << grade_ids_.front();
  for (const QString& id : grade_ids_) set_row_checked(grade_row(id), kept.contains(id));
  // The empty test matters because 0 == 0 would otherwise check the all row when nothing is
  // offered.
  set_row_checked(grade_row(ALL_ID), !grade_ids_.isEmpty() && kept.size() == grade_ids_.size());
  update_summary();
}

QStringList GradeMultiSelectField::selected_grade_ids() const {
  QStringList chosen;
  for (const QString& id : grade_ids_) {
    if (row_is_checked(grade_row(id))) chosen << id;
  }
  return chosen;
}

// findData gives -1 for an id without a row, and set_row_checked skips negative rows.
int GradeMultiSelectField::grade_row(const QString& id) const { return findData(id, IdRole); }

void GradeMultiSelectField::set_row_checked(int row, bool checked) {
  if (row >= 0) setItemData(row, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// With 5 and 6 offered and 5 checked, toggling 6 checks it and the all row; toggling the all row
// then leaves 5 alone. A refused toggle returns before the signal.
void GradeMultiSelectField::toggle_row(int row) {
  if (row < 0 || row >= count()) return;
  const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
  if (!(index.flags() & Qt::ItemIsEnabled)) return;
  const QString id = itemData(row, IdRole).toString();
  if (id == ALL_ID) {
    if (!row_is_checked(row)) {
      check_exactly(grade_ids_);
    } else {
      check_exactly({});  // keeps the first grade
    }
  } else {
    const bool checked = row_is_checked(row);
    if (checked && selected_grade_ids() == QStringList{id}) return;  // one grade always stays chosen
    set_row_checked(row, !checked);
    // The count is read back from the rows after the change, so the all row follows in both
    // directions.
    set_row_checked(grade_row(ALL_ID), selected_grade_ids().size() == grade_ids_.size());
    update_summary();
  }
  emit selectionChanged();
}

void GradeMultiSelectField::update_summary() {
  const QStringList chosen = selected_grade_ids();
  QStringList labels;
  for (const QString& id : chosen) labels << labels_.value(id);
  QString summary;
  QString tooltip;
  if (chosen.isEmpty()) {
    summary = placeholder();
    tooltip = summary;
  } else if (chosen.size() == grade_ids_.size()) {
    // Tested before the single-grade case, so a sole offered grade reads as "összes". With 5, 6
    // and 7 offered, 6 alone gives "Évfolyam: 6." and two grades give "Évfolyam: 2 kijelölve".
    summary = QStringLiteral("Évfolyam: összes");
  } else if (chosen.size() == 1) {
    // A lone grade without a number reads as its label; "Évfolyam: other." would be a code.
    summary = chosen.front() == u"other" ? grade_label(chosen.front())
                                        : QStringLiteral("Évfolyam: %1.").arg(chosen.front());
  } else {
    summary = QStringLiteral("Évfolyam: %1 kijelölve").arg(chosen.size());
  }
  // Only the empty selection has set a tooltip by now; the other cases list the full labels here,
  // since the summary may show just a count.
  if (tooltip.isEmpty()) tooltip = QStringLiteral("Megjelenő évfolyamok: %1").arg(labels.join(QStringLiteral(", ")));
  lineEdit()->setText(summary);
  setToolTip(tooltip);
}

}  // namespace zorvek
