// Master-data edits of the session that can move lessons off their schedule profile: they
// are tried on a detached copy first, so the person learns how many placed lessons go back to
// the shelf before the edit and the shelving are pushed together as one undo step.

#include "application/editing/profile_change_shelving.h"
#include "editing_session/editing_session.h"
#include "editing_session/rule_commands.h"

namespace zorvek {

EditingSession::MasterDataEditPlan EditingSession::plan_master_data_edit(
    const std::function<void(MasterDataService&)>& edit) const {
  MasterDataEditPlan plan{.before = project(), .after = {}, .shelved_lesson_ids = {}};
  ProjectService detached(projects_.repository(), projects_.recovery_store(), plan.before);
  ProjectServiceWriter writer(detached);
  MasterDataService master_data(writer);
  edit(master_data);
  plan.after = detached.project();
  plan.shelved_lesson_ids = shelve_lessons_leaving_their_profile(plan.before, plan.after);
  return plan;
}

bool EditingSession::apply_master_data_edit(const MasterDataEditPlan& plan, const QString& text) {
  if (!plan.changed()) return false;
  return push_command(new EditProjectSnapshotCommand(*this, plan.before, plan.after, text));
}

}  // namespace zorvek
