#pragma once

#include "domain/project_aggregate.h"
#include "ui/lesson_cards/teaching_task_start.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace zorvek {

class ComboField;

// The weekly lessons and the weeks of a teaching task: the two choices of the form and what
// they mean for the split into occurrences and for the week that new cards keep.
class TeachingTaskWeeks {
 public:
  // Makes the two combos as children of the form, set to the start's values.
  TeachingTaskWeeks(const ProjectAggregate& project, const QStringList& card_ids, const TeachingTaskDialogOptions& options,
                    const TeachingTaskStart& start, QWidget* form);

  // The chosen weekly weight in half lessons.
  int half_units() const;
  // "preserve", "every", "A", "B" or "pending".
  QString strategy() const;
  // The week mode shared by every selected card, if they share one.
  std::optional<QString> common_week_mode() const;
  // The week that a new task's cards keep instead of every week: a copy's week A, B or one
  // still to be chosen, or the week chosen for a new task of an A/B project.
  std::optional<QString> fixed_week_mode() const;
  // A new task (not a copy) of a project with an A/B week cycle may be taught in one week only.
  bool offers_week_choice() const;
  // The half lessons the split must fill.
  int distribution_half_units() const;
  // Between half a lesson and 40 lessons a week.
  bool total_valid() const;

  ComboField* const week_strategy;
  ComboField* const weekly_weight;

 private:
  bool create_mode() const { return options_.create_mode; }
  bool copy_mode() const { return options_.create_mode && options_.prefill_request.has_value(); }

  const ProjectAggregate& project_;
  const QStringList& card_ids_;
  const TeachingTaskDialogOptions& options_;
  const TeachingTaskStart& start_;
};

}  // namespace zorvek
