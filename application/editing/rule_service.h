#pragma once

#include "application/checks/rule_read_service.h"

namespace zorvek {

// The one service through which the project's timetable rules are read and changed.
class RuleService : public RuleReadService {
 public:
  explicit RuleService(const ProjectReader& projects) : RuleReadService(projects) {}
};

}  // namespace zorvek
