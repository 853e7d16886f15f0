#pragma once

#include "application/project/project_owner_access.h"
#include "domain/rule_records.h"

#include <QList>

namespace zorvek {

// The reading half of the rule service: the project's timetable rules in their one order.
// It caches nothing and keeps only the owner, so it stands over a read-only owner too; the
// check engine and its previews read rules through it, and the editing layer's RuleService
// adds the operations that change rules.
class RuleReadService {
 public:
  // Keeps the owner and reads nothing.
  explicit RuleReadService(const ProjectReader& projects) : projects_(projects) {}
  virtual ~RuleReadService() = default;

  const ProjectReader& projects() const noexcept { return projects_; }

  // The rules of the current project (only the active ones unless include_inactive), by
  // priority, then case-folded name, then id.
  QList<TimetableRule> rules(bool include_inactive = true) const;

 private:
  const ProjectReader& projects_;
};

}  // namespace zorvek
