#pragma once

#include "application/editing/project_reader.h"
#include "domain/rule_records.h"

#include <QList>

namespace zorvek {

// The one service through which the project's timetable rules are read (and, in time,
// written). It caches nothing: every call reads the owner's current project.
class RuleService {
 public:
  // Keeps the owner and reads nothing, so that it can stand over a read-only owner.
  explicit RuleService(const ProjectReader& projects) : projects_(projects) {}

  const ProjectReader& projects() const noexcept { return projects_; }

  // The rules of the current project (only the active ones unless include_inactive), by
  // priority, then case-folded name, then id.
  QList<TimetableRule> rules(bool include_inactive = true) const;

 private:
  const ProjectReader& projects_;
};

}  // namespace zorvek
