/*
 * Builds the normal form of a rule's targets as a new object, leaving the original unchanged.
 */
#include "domain/rule_records.h"

#include "domain/sorted_texts.h"

namespace zorvek {

RuleTargets RuleTargets::normalized() const {
  // The lists are passed by position and share one type, so a swapped pair would still compile.
  return RuleTargets{sorted_distinct(teachers), sorted_distinct(classes), sorted_distinct(groups),
                     sorted_distinct(subjects), sorted_distinct(rooms),
                     sorted_distinct(schedule_profiles)};
}

}  // namespace zorvek
