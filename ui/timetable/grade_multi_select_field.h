#pragma once

#include "ui_system/components/combo_fields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace zorvek {

// The grades shown in the day-by-class layout of the full view: an "Összes évfolyam" row and
// one row per grade. At least one grade always stays chosen: unchecking the last one is
// refused, and unchecking the all row keeps the first grade.
class GradeMultiSelectField : public CheckableComboField {
  Q_OBJECT

 public:
  // Never a grade key.
  static inline const QString ALL_ID = QStringLiteral("__all_grades__");

  explicit GradeMultiSelectField(QWidget* parent = nullptr);

  // (grade key, label) pairs in grade order; the chosen ids are normalised, nothing is emitted.
  void set_grades(const QList<std::pair<QString, QString>>& grades, const QStringList& selected_ids);
  // The checked grades in grade order.
  QStringList selected_grade_ids() const;
  void set_selected_grade_ids(const QStringList& identifiers);
  const QStringList& grade_ids() const noexcept { return grade_ids_; }

  // The label of a grade key: "{n}. évfolyam", or "Egyéb évfolyam" for "other".
  static QString grade_label(const QString& key);

 protected:
  void toggle_row(int row) override;
  void update_summary() override;

 private:
  void check_exactly(const QStringList& identifiers);
  int grade_row(const QString& id) const;
  void set_row_checked(int row, bool checked);

  QStringList grade_ids_;
  QHash<QString, QString> labels_;
};

}  // namespace zorvek
