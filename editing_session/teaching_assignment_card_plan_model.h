#pragma once

#include "domain/project_aggregate.h"
#include "editing_session/titled_columns_model.h"
#include "importing/services/lesson_card_import_plan.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace zorvek {

// The lesson-card plan of a teaching-assignment import as a table of twelve columns: one row
// per planned assignment and one row per card of an assignment that left the source, in
// Hungarian natural order of teacher, subject and class or group. The rows are a copy taken
// by set_plan; the table never reads the plan or the project again.
class TeachingAssignmentCardPlanModel : public TitledColumnsModel {
  Q_OBJECT

 public:
  static const QStringList HEADERS;
  static constexpr int STATE_COLUMN = 11;
  // Draws the state column's inline icon ("warning" or "check" in the given colour); the
  // widget layer passes the kit's icon painter, as the models know nothing of it.
  using StateIconPainter = std::function<QVariant(const QString& kind, const QColor& colour)>;

  explicit TeachingAssignmentCardPlanModel(StateIconPainter paint_icon = {}, QObject* parent = nullptr);

  // Replaces every row inside one model reset. `project` is the review's planning copy, in
  // which the plan's teachers, subjects, classes and groups exist.
  void set_plan(const ProjectAggregate& project, const LessonCardImportPlan& plan);
  const std::vector<QVariantList>& rows() const { return rows_; }

  // "every" is "minden hét", "A" "A hét", "B" "B hét", "pending" "függő A/B"; others raw.
  static QString week_pattern_label(const QString& week_mode);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  StateIconPainter paint_icon_;
  std::vector<QVariantList> rows_{};
};

}  // namespace zorvek
