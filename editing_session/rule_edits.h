#pragma once

#include "application/editing/conflict_group_service.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/group_link_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_change_impact.h"
#include "application/editing/rule_service.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QUndoCommand;

namespace zorvek {

class SessionCommands;
class SessionEvents;
struct PlanningRepairReport;
struct ScheduleProfileEdit;

// The edits of the project's rules, constraints, travel times, conflict groups and master
// data. Rule and constraint edits are tried on a detached copy first and publish their impact
// on placed lessons after the push (last_rule_change_impact, ruleChangeImpact).
class RuleEdits {
 public:
  RuleEdits(SessionCommands& commands, SessionEvents& events);

  RuleEdits(const RuleEdits&) = delete;
  RuleEdits& operator=(const RuleEdits&) = delete;

  // The impact of the last rule or constraint edit on placed lessons, none when it had none.
  std::optional<RuleChangeImpact> last_rule_change_impact;

  // Plain rule edits run the rule service on a detached copy and push its rule map; they
  // give the committed rule, or no value when the rule map did not change.
  std::optional<TimetableRule> add_timetable_rule(const RuleDraft& draft);
  std::optional<TimetableRule> edit_timetable_rule(const QString& rule_id, const RuleChanges& changes);
  std::optional<TimetableRule> copy_timetable_rule(const RuleDraft& copy);
  bool set_timetable_rule_active(const QString& rule_id, bool active);
  bool delete_timetable_rule(const QString& rule_id);
  bool set_teacher_constraints(const QStringList& teacher_ids, const TeacherConstraintSettings& settings);
  bool set_class_constraints(const QString& class_id, const TargetConstraintSettings& settings);
  bool set_subject_constraints(const QString& subject_id, const SubjectConstraintSettings& settings);
  bool set_room_constraints(const QString& room_id, const UnavailableIntervals& unavailable_intervals);
  bool set_group_parallel_constraints(const QString& group_id, const QStringList& partner_group_ids);
  bool link_parallel_groups(const QStringList& group_ids);
  bool link_alternating_parallel_bundle(const QStringList& group_ids);
  bool set_group_placement_policy(const QString& group_id, const GroupPlacementRequest& request);
  // Both tabs of the group scheduling editor in one entry; the availability and load
  // settings are planned only when given.
  bool set_group_scheduling_constraints(const QString& group_id, const GroupPlacementRequest& placement,
                                        const QStringList& partner_group_ids,
                                        const std::optional<TargetConstraintSettings>& availability);
  bool set_site_travel_time(const QString& from_site_id, const QString& to_site_id, std::optional<int> minutes,
                            bool copy_reverse = false);
  struct MissingReverseTravel {
    QString from_site_name;
    QString to_site_name;
    int minutes = 0;

    bool operator==(const MissingReverseTravel&) const = default;
  };
  std::vector<MissingReverseTravel> missing_reverse_travel_time_preview() const;
  bool fill_missing_reverse_travel_times();
  bool apply_conflict_group_plan(const ConflictGroupPlan& plan);
  bool edit_schedule_profile_undoable(const QString& profile_id, const ScheduleProfileEdit& edit);
  // A master-data edit tried on a detached copy of the project: the project after it, with the
  // placed lessons whose schedule profile it changes already back on the shelf, so that the
  // person can be asked before anything is written.
  struct MasterDataEditPlan {
    ProjectAggregate before;
    ProjectAggregate after;
    QStringList shelved_lesson_ids;

    bool changed() const { return after != before; }
  };
  MasterDataEditPlan plan_master_data_edit(const std::function<void(MasterDataService&)>& edit) const;
  // The planned edit and its shelving as one undo step; false when it changes nothing.
  bool apply_master_data_edit(const MasterDataEditPlan& plan, const QString& text);
  bool apply_planning_repair_actions(const PlanningRepairReport& report, const QStringList& action_ids);

 private:
  std::optional<RuleChangeImpact> impact_of(const ProjectAggregate& candidate);
  void publish_impact(const std::optional<RuleChangeImpact>& impact);
  struct RuleEditOutcome {
    bool pushed = false;
    std::optional<TimetableRule> rule{};
  };
  // Runs a rule service operation on a detached copy and pushes the rule map it leaves.
  RuleEditOutcome plain_rule_edit(const std::function<std::optional<TimetableRule>(RuleService&)>& operation,
                                  const QString& text);
  // Applies a constraint plan's after side on a detached copy, then pushes its command.
  bool push_constraints(const std::function<void(RuleService&)>& apply_on_trial,
                        const std::function<QUndoCommand*()>& make_command);
  bool push_entity_constraints_plan(const EntityConstraintsPlan& plan);

  SessionCommands& commands_;
  SessionEvents& events_;
};

}  // namespace zorvek
