#pragma once

// The individual checks of the readiness test, each appending its findings in its own order.
// They share the terms of one test run; analyze_planning_test calls them in turn.

#include "application/planning/readiness/planning_test_report.h"
#include "application/planning/readiness/planning_test_vocabulary.h"

#include <optional>
#include <vector>

namespace zorvek {

// Cards bound by two or more mandatory room lists whose common active rooms are none or too
// small for the audience.
void append_mandatory_room_list_findings(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings);

// The selected cards without any room: one warning that counts them and says where rooms are
// given. The planner places such cards all the same, so it never blocks a run.
void append_cards_without_room_finding(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings);

// Weekly room minimums that name inactive rooms or ask for more lessons than an audience has.
void append_weekly_room_minimum_findings(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings);

// The weekly capacity of every teacher, then of every class, with the matching test of each
// teacher and week run first.
void append_capacity_findings(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings);

// The matching test of one teacher and week: a finding when the teacher's unit-length items
// of the week provably cannot all get different slots. unavailable_rule_ids are the
// teacher's mandatory unavailable-time rules, by id.
std::optional<PlanningTestFinding> teacher_matching_finding(PlanningTestTerms& terms, const QString& teacher_id,
                                                            const QString& week,
                                                            const QStringList& unavailable_rule_ids);

}  // namespace zorvek
