#pragma once

#include "application/project/project_owner_access.h"
#include "domain/rule_records.h"
#include "domain/student_conflict_pairs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// How the members of a conflict group change from one side of a plan to the other: member
// ids and direct pairs, each sorted.
struct MembershipDelta {
  QStringList kept{};
  QStringList added{};
  QStringList removed{};
  QList<GroupPair> created_pairs{};
  QList<GroupPair> removed_pairs{};

  bool operator==(const MembershipDelta&) const = default;
};

// One planned change of one conflict-group rule, frozen with the signature of the rule as it
// stood when planned, so that applying a stale plan is refused.
struct ConflictGroupPlan {
  QString rule_id{};
  std::optional<TimetableRule> before{};  // none for a creation
  std::optional<TimetableRule> after{};   // none for a deletion
  MembershipDelta delta{};
  QString base_signature{};
  // The active mandatory parallel rules that would keep two of the new members together.
  QList<ParallelContradiction> contradictions{};

  bool changed() const { return before != after; }
};

// The changes of the edits that plan_edit makes; absent ones keep the stored value.
struct ConflictGroupEdit {
  std::optional<QString> name{};
  std::optional<QStringList> group_ids{};
  std::optional<QString> notes{};
  std::optional<bool> active{};
};

// The student conflict groups of the project: named sets of at least two teaching groups that
// share students, stored as mandatory rules of the conflict-group type. Each change is
// planned first and then applied (or, for an undo, reverted) as one rule commit.
class ConflictGroupService {
 public:
  explicit ConflictGroupService(ProjectWriter& projects) : projects_(projects) {}

  // The conflict-group rules by case-folded name, then id.
  QList<TimetableRule> rules(bool include_inactive = true) const;

  ConflictGroupPlan plan_create(const QString& name, const QStringList& group_ids, const QString& notes = {},
                                bool active = true) const;
  ConflictGroupPlan plan_edit(const QString& rule_id, const ConflictGroupEdit& edit) const;
  ConflictGroupPlan plan_delete(const QString& rule_id) const;
  // Puts the plan's after side in place (its before side when use_after is false), provided
  // the live rule still is the other side.
  void apply(const ConflictGroupPlan& plan, bool use_after = true);

  TimetableRule create(const QString& name, const QStringList& group_ids, const QString& notes = {},
                       bool active = true);
  // An inactive copy named "{name} másolata" with the same members and notes.
  TimetableRule copy(const QString& rule_id);

  // The signature of the rule's name, members, flag, notes, id and update time, or of no rule.
  static QString signature(const std::optional<TimetableRule>& rule);

 private:
  const ProjectAggregate& project() const { return projects_.project(); }
  const TimetableRule& existing_group_rule(const QString& rule_id) const;
  QStringList normalized_members(const QStringList& group_ids) const;
  void validate_active_members(const QStringList& members, bool active) const;
  void reject_duplicate_set(const QStringList& members, const std::optional<QString>& exclude_id, bool active) const;

  ProjectWriter& projects_;
};

// The membership change from the members before to those after.
MembershipDelta membership_delta(const QStringList& before, const QStringList& after);

}  // namespace zorvek
