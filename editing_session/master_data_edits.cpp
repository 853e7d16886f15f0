// Master-data edits that can move lessons off their schedule profile: they are tried on a
// detached copy first, so the person learns how many placed lessons go back to the shelf
// before the edit and the shelving are pushed together as one undo step.

#include "editing_session/rule_edits.h"

#include "application/editing/profile_change_shelving.h"
#include "editing_session/rule_commands.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"

namespace zorvek {

RuleEdits::MasterDataEditPlan RuleEdits::plan_master_data_edit(
    const std::function<void(MasterDataService&)>& edit) const {
  MasterDataEditPlan plan{.before = commands_.project(), .after = {}, .shelved_lesson_ids = {}};
  ProjectService detached(commands_.projects().repository(), commands_.projects().recovery_store(), plan.before);
  ProjectServiceWriter writer(detached);
  MasterDataService master_data(writer);
  edit(master_data);
  plan.after = detached.project();
  plan.shelved_lesson_ids = shelve_lessons_leaving_their_profile(plan.before, plan.after);
  return plan;
}

bool RuleEdits::apply_master_data_edit(const MasterDataEditPlan& plan, const QString& text) {
  if (!plan.changed()) return false;
  return commands_.push_command(new EditProjectSnapshotCommand(commands_, plan.before, plan.after, text));
}

}  // namespace zorvek
