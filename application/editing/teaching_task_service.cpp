/*
 * Hands each call to a free function of teaching_tasks together with the project or its owner, and
 * keeps no task state of its own. A plan is made first, can be tested for currency, and its two
 * states then go to apply_teaching_task_state, which is the call here that takes the writable
 * owner to change the project.
 */
#include "application/editing/teaching_task_service.h"

#include "application/editing/teaching_task_edit.h"
#include "application/editing/teaching_task_planning.h"
#include "application/editing/teaching_task_state.h"

namespace zorvek {

// Creation takes the owner rather than project(), since its cards and links are previewed through
// the reader interface.
TeachingTaskEditPlan TeachingTaskService::plan_teaching_task_creation(const TeachingTaskEditRequest& request) const {
  return teaching_tasks::plan_task_creation(projects_, request);
}

TeachingTaskEditPlan TeachingTaskService::plan_teaching_task_deletion(const QStringList& lesson_ids) const {
  return teaching_tasks::plan_task_deletion(project(), lesson_ids);
}

TeachingTaskEditPlan TeachingTaskService::plan_structure_from_cards(const QStringList& lesson_ids,
                                                                    const QString& display_name) const {
  return teaching_tasks::plan_structure_from_cards(project(), lesson_ids, display_name);
}

TeachingTaskEditPlan TeachingTaskService::plan_teaching_task_edit(const QStringList& lesson_ids,
                                                                  const TeachingTaskEditRequest& request,
                                                                  bool selected_only) const {
  return teaching_tasks::plan_task_edit(project(), lesson_ids, request, selected_only);
}

void TeachingTaskService::validate_teaching_task_request(const TeachingTaskEditRequest& request) const {
  teaching_tasks::validate_task_request(project(), request);
}

// A test for the caller's benefit: the apply repeats the same comparison, so skipping this call
// does not let a stale plan through.
bool TeachingTaskService::teaching_task_plan_is_current(const TeachingTaskEditPlan& plan) const {
  return teaching_tasks::task_plan_is_current(project(), plan);
}

// Takes two bare states instead of a plan, so undo is the same call with them swapped.
bool TeachingTaskService::apply_teaching_task_state(const TeachingTaskState& expected, const TeachingTaskState& desired) {
  return teaching_tasks::apply_task_state(projects_, expected, desired);
}

std::optional<QList<LessonCard>> TeachingTaskService::preferred_task_subset(const QList<LessonCard>& cards, int required) {
  return teaching_tasks::preferred_task_subset(cards, required);
}

}  // namespace zorvek
