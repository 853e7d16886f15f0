#pragma once

#include "application/checks/issue_fingerprint.h"
#include "application/checks/placement_fact.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// What one finding built from placement facts is made of; only the first four are required.
struct FactIssueSpec {
  QString check_type{};
  QString severity{};  // one of SEVERITIES
  QString category{};
  QString description{};
  std::vector<const PlacementFact*> facts{};
  std::optional<QString> rule_id{};
  QStringList related_rule_ids{};
  QStringList affected_ids{};
  IssueMembers context{};  // the members of the context map
  int violation_value = 0;
  std::optional<QString> start_time{};  // null: the earliest start of the facts
  std::optional<QString> end_time{};    // null: the latest end of the facts
};

// One finding from the placement facts it concerns, with its fingerprint.
CheckIssue fact_issue(const FactIssueSpec& spec);

}  // namespace zorvek
