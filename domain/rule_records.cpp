#include "domain/rule_records.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {
namespace {

QStringList sorted_distinct(QStringList ids) {
  std::sort(ids.begin(), ids.end(), code_point_less);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace

RuleTargets RuleTargets::normalized() const {
  return RuleTargets{sorted_distinct(teachers), sorted_distinct(classes), sorted_distinct(groups),
                     sorted_distinct(subjects), sorted_distinct(rooms),
                     sorted_distinct(schedule_profiles)};
}

}  // namespace zorvek
