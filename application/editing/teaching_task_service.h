#pragma once

#include "application/editing/teaching_task_records.h"
#include "application/project/project_owner_access.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// Teaching tasks and their lesson structures. A task has no record of its own: it is the
// cards of one lesson structure, the imported cards of one teaching assignment, or cards
// chosen together with equal teachers, subject, classes and group. The planners copy what
// they change and write nothing; a plan stays applicable, in either direction, only while
// the records it names are unchanged, which the currency test and the apply compare field by
// field. Refusals are ValidationError, raised before anything is written. The planners and
// the publication live in teaching_task_planning.h, teaching_task_edit.h and
// teaching_task_state.h; the service hands them the project it is given.
class TeachingTaskService {
 public:
  explicit TeachingTaskService(ProjectWriter& projects) : projects_(projects) {}

  // A new task: its cards (split by the week strategy, or one every-week card per occurrence
  // of a structure), its structures and, for a parallel task with linked groups, the managed
  // parallel links of its groups.
  TeachingTaskEditPlan plan_teaching_task_creation(const TeachingTaskEditRequest& request) const;
  // Removes the task of the cards: the whole imported assignment of an imported card, the
  // whole structure when the cards are exactly its cards. Rules stay.
  TeachingTaskEditPlan plan_teaching_task_deletion(const QStringList& lesson_ids) const;
  // Binds existing cards, in the order given, into a new custom structure.
  TeachingTaskEditPlan plan_structure_from_cards(const QStringList& lesson_ids, const QString& display_name = {}) const;
  // Edits an existing task: along its structure when the cards are exactly one structure's,
  // else as plain single-slot cards whose weight is reached by removing unplaced cards or
  // adding new ones. Cards that stay keep their ids and placements.
  TeachingTaskEditPlan plan_teaching_task_edit(const QStringList& lesson_ids, const TeachingTaskEditRequest& request,
                                               bool selected_only = false) const;

  void validate_teaching_task_request(const TeachingTaskEditRequest& request) const;
  // Whether the project still holds the plan's before state.
  bool teaching_task_plan_is_current(const TeachingTaskEditPlan& plan) const;
  // Replaces the expected state by the desired one on a validated copy and publishes it;
  // false, with nothing published, when the two are equal. Refuses a project that no longer
  // holds the expected state.
  bool apply_teaching_task_state(const TeachingTaskState& expected, const TeachingTaskState& desired);

  // The cards to remove for a weight reduction, preferring the most recently added cards;
  // none when no subset weighs exactly `required`.
  static std::optional<QList<LessonCard>> preferred_task_subset(const QList<LessonCard>& cards, int required);

 private:
  const ProjectAggregate& project() const { return projects_.project(); }

  ProjectWriter& projects_;
};

}  // namespace zorvek
