#pragma once

#include "application/editing/teaching_task_records.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// How the teaching-task form opens: a new task, a copy of one (with the request it starts
// from), or, without the create flag, the edit of the given cards.
struct TeachingTaskDialogOptions {
  bool create_mode = false;
  // Chosen beforehand (the manager's teacher, the copied task's): a new task keeps it.
  std::optional<QString> teacher_id{};
  std::optional<TeachingTaskEditRequest> prefill_request{};
};

// What the teaching-task form opens on, read once from the project: the first selected card,
// the one lesson structure that exactly the selected cards form, the choices the form starts
// with and the counts its banners show.
struct TeachingTaskStart {
  std::optional<LessonCard> source{};
  // Only when the selected cards are all the active occurrences of one structure.
  std::optional<LessonStructure> structure{};
  // The structure's occurrences in their order.
  QList<LessonStructureOccurrence> occurrences{};
  // Cards longer than one lesson outside a structure cannot be edited as a task.
  bool supported = true;
  int weekly_total_half_units = 2;
  int placed_count = 0;
  std::optional<QString> group_id{};
  std::optional<QString> room_id{};
  QStringList additional_teacher_ids{};
  QStringList additional_class_ids{};
};

// The active structure occurrences of the given cards, in their structures' order (ties by id).
QList<LessonStructureOccurrence> active_occurrences_of(const ProjectAggregate& project, const QSet<QString>& card_ids);

// The start of a new task (from the copied request, when there is one) or of the edit of the
// given existing cards.
TeachingTaskStart read_teaching_task_start(const ProjectAggregate& project, const QStringList& card_ids,
                                           bool create_mode, const std::optional<TeachingTaskEditRequest>& prefill);

}  // namespace zorvek
