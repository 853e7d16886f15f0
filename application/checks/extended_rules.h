#pragma once

#include "application/checks/issue_fingerprint.h"
#include "application/checks/placement_fact.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace zorvek {

// The finer rule types, judged by evaluate_finer_rule, whose recommended findings carry a
// weight in the plan quality. The group placement type belongs to the set but has an
// evaluation of its own.
inline constexpr std::array<QStringView, 12> FINER_RULE_TYPES{
    u"time_window_weekly_max", u"teacher_lunch_break_min", u"afternoon_load_limit", u"daily_load_balance",
    u"isolated_late_lesson",   u"target_latest_period",    u"late_start_days_max",  u"weekly_distribution",
    u"lesson_relation",        u"block_start_window",      u"block_forbidden_break", u"group_placement_policy"};

bool is_finer_rule_type(QStringView rule_type);

// One breach of an extended rule, before it becomes a finding.
struct FinerRuleViolation {
  QString check_type{};
  QString category{};
  QString description{};
  std::vector<const PlacementFact*> facts{};
  QStringList affected_ids{};
  IssueMembers context{};
  int violation_value = 1;
};

// The violations of one extended rule over the given facts, in the order found; nothing for
// a type outside FINER_RULE_TYPES or for the group placement type. Raises DamagedRuleConfig
// when the rule's configuration lacks a key its type reads or holds a value of another shape.
std::vector<FinerRuleViolation> evaluate_finer_rule(const ProjectAggregate& project,
                                          const std::vector<const PlacementFact*>& facts,
                                          const TimetableRule& rule);

}  // namespace zorvek
