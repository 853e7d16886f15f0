#pragma once

#include "application/checks/rule_read_service.h"
#include "application/editing/constraint_plans.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// A group's automatic placement as the group scheduling editor asks for it; without a mode
// the group has no policy.
struct GroupPlacementRequest {
  std::optional<QString> mode{};  // "allowed_periods" or "after_source_classes"
  QStringList allowed_period_ids{};
  QList<int> weekdays{1, 2, 3, 4, 5};
  QString week_mode = QStringLiteral("every");
  int buffer_periods = 0;
  QString requirement_level = QStringLiteral("mandatory");
};

// Plans the managed rules that link groups: parallel partners (one rule per pair of groups),
// the automatic placement policy of a group, and A/B alternating bundles of four groups.
// Planners write nothing; refusals are ReferentialIntegrityError, or ValidationError from the
// rule definition check.
class GroupLinkPlanner {
 public:
  explicit GroupLinkPlanner(const RuleReadService& rules) : rules_(rules) {}

  // The managed parallel rules naming the group, inactive ones included, in listing order.
  QList<TimetableRule> group_parallel_rules(const QString& group_id) const;
  // The other groups those rules name, sorted.
  QStringList group_parallel_group_ids(const QString& group_id) const;
  std::optional<TimetableRule> group_placement_rule(const QString& group_id) const;

  EntityConstraintsPlan plan_group_placement_policy(const QString& group_id, const GroupPlacementRequest& request) const;
  // Replaces the group's managed links by one pair per partner.
  EntityConstraintsPlan plan_group_parallel_constraints(const QString& group_id, const QStringList& partner_ids) const;
  // Adds the missing pairs among the groups, removing nothing.
  EntityConstraintsPlan plan_parallel_group_link_addition(const QStringList& group_ids) const;
  bool can_plan_alternating_parallel_bundle(const QStringList& group_ids) const;
  // Links four groups, two with an extra lesson in week A and two in week B, as two parallel
  // pairs and one alternating relation between the two weeks.
  EntityConstraintsPlan plan_alternating_parallel_bundle(const QStringList& group_ids) const;

 private:
  struct BundleMember {
    QString group_id;
    QString card_id;
  };
  struct BundleMembers {
    QList<BundleMember> week_a;
    QList<BundleMember> week_b;
  };
  BundleMembers alternating_parallel_bundle_members(const QStringList& group_ids) const;
  const ProjectAggregate& project() const { return rules_.projects().project(); }

  const RuleReadService& rules_;
};

}  // namespace zorvek
