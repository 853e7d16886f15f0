#pragma once

#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// What the teaching-task editor asks for: one subject taught by a teacher (or team) to a set
// of classes, whole or as one group, with a weekly weight in half lessons.
struct TeachingTaskEditRequest {
  QString teacher_id{};
  QString subject_id{};
  QString class_id{};
  std::optional<QString> group_id{};
  // "every", "A", "B", "pending", "auto" (every-week cards, one pending card for an odd half)
  // or "preserve" (keep the week modes of the existing cards).
  QString week_strategy = QStringLiteral("every");
  int weekly_weight_half_units = 2;  // 1 to 80
  std::optional<QString> room_id{};
  bool counts_towards_class_daily_max = true;
  bool planning_enabled = true;
  QStringList teacher_ids{};  // the team, primary first
  QStringList room_ids{};
  QList<int> occurrence_durations{};  // the lesson structure, in occurrence order
  QString structure_mode = QStringLiteral("preset");
  std::optional<QString> structure_preset_code{};
  QString structure_template_code = QStringLiteral("normal");
  QString structure_display_name{};
  QString preferred_time_window{};
  QStringList parallel_group_ids{};    // further groups taught at the same time (creation only)
  QStringList parallel_teacher_ids{};  // one teacher per further group, same order
  bool parallel_rule_enabled = false;
  QStringList class_ids{};  // primary first
  // The teaching period of the task's cards: "all_periods", "any_period" or "specific_period"
  // with teaching_period_id. None keeps each existing card's own and gives a new task the
  // whole year, so that callers that do not choose a period change none.
  std::optional<QString> period_scope_kind{};
  std::optional<QString> teaching_period_id{};  // only with "specific_period"

  bool operator==(const TeachingTaskEditRequest&) const = default;

  // The lists without repeats in first-seen order, or the single field when the list is empty.
  QStringList all_teacher_ids() const;
  QStringList all_class_ids() const;
  QStringList all_room_ids() const;
};

// The complete stored state of one teaching task.
struct TeachingTaskState {
  QList<LessonCard> cards{};
  QList<Placement> placements{};
  QList<LessonStructure> structures{};
  QList<LessonStructureOccurrence> occurrences{};
  QList<TimetableRule> rules{};  // only the managed parallel links of a parallel creation

  bool operator==(const TeachingTaskState&) const = default;
};

// A planned change of one teaching task, applied by apply_teaching_task_state(before, after)
// and undone by apply_teaching_task_state(after, before).
struct TeachingTaskEditPlan {
  TeachingTaskState before{};
  TeachingTaskState after{};
  int placed_count = 0;       // the task's cards that were placed before
  bool import_owned = false;  // any card of the task came from an imported teaching assignment

  bool operator==(const TeachingTaskEditPlan&) const = default;

  bool changed() const { return before != after; }
  // The placements of before whose card has none in after, in before order.
  QList<Placement> removed_placements() const;
  // The cards of before that after does not hold, in before order.
  QList<LessonCard> removed_cards() const;
};

// The label of an occurrence by its duration: "Egyszeres", "Dupla", "Tripla" or "Egyéni".
QString occurrence_label(int duration_units);

}  // namespace zorvek
