#pragma once

#include "domain/rule_records.h"

namespace zorvek {

// Checks one timetable rule on its own against the rule-type catalogue: type, level,
// configuration version, priority, name, target normal form, the configuration's keys and
// values, and the targets the type needs. Returns normally when the rule is well formed, else
// raises ValidationError with the message of the first failing check. Whether the target ids
// exist is for the caller to check.
void validate_rule_definition(const TimetableRule& rule);

}  // namespace zorvek
