#pragma once

#include "application/checks/placement_fact.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/batch_records.h"
#include "application/planning/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The calendar dates of a profile's teaching period (or of all its periods), as ISO text
// pairs; a missing date is "0001-01-01" or "9999-12-31".
using DateTextRange = std::pair<QString, QString>;
std::vector<DateTextRange> batch_period_ranges(const ProjectAggregate& project, const QString& profile_id,
                                               const std::optional<QString>& teaching_period_id);

// One legal start of one member in clock coordinates, which are comparable across profiles
// where grid rows are not.
struct BatchClockTarget {
  GridCell target{};
  QString profile_id{};
  std::optional<QString> teaching_period_id{};
  int weekday = 0;
  int start_minute = 0;
  int end_minute = 0;
  QStringList effective_weeks{};  // "A" and "B" for a card of every week
  std::vector<DateTextRange> teaching_period_ranges{};

  bool operator==(const BatchClockTarget&) const = default;
};

// Every structural start of every member, per member in member order, sorted by weekday,
// minutes, teaching period and cell. Occupancy plays no part.
std::vector<std::pair<QString, std::vector<BatchClockTarget>>> batch_clock_domains(const ProjectAggregate& project,
                                                                                   const BatchPlanningUnit& unit);

// The most layouts one search enumerates: a unit of many loosely tied members could
// otherwise produce more combinations than any caller can judge.
inline constexpr std::size_t MAX_COMPOUND_LAYOUTS = 20000;

// Every layout of the unit that satisfies its pairing constraints on the clock, distinct, in
// search order. The search ends early when should_stop answers true or max_layouts layouts
// are recorded; what was found until then is the result.
std::vector<BatchCompoundLayout> batch_cross_profile_layouts(const ProjectAggregate& project,
                                                             const BatchPlanningUnit& unit,
                                                             const std::function<bool()>& should_stop = {},
                                                             std::size_t max_layouts = MAX_COMPOUND_LAYOUTS);

struct CompoundCandidateOptions {
  bool include_blocking_issues = false;
  const std::vector<PlacementFact>* existing_facts = nullptr;
  const std::vector<TeacherOccurrence>* existing_travel_occurrences = nullptr;
};

struct CompoundCandidateResult {
  std::vector<CheckIssue> issues{};
  int warning_count = 0;
  int soft_penalty = 0;

  bool operator==(const CompoundCandidateResult&) const = default;
};

// The judgement of one layout on the workspace, which it never changes: the findings that
// the added placements bring, their warnings and suggestions, and the sum of their quality
// penalties. None when a member is already placed or named twice, a cell does not fit its
// card, the concurrent lessons could not all keep a room, or (unless asked for) a finding
// blocks: an error or a generator-blocking travel finding. The profile id is the caller's;
// every member's profile comes from its assignment.
std::optional<CompoundCandidateResult> batch_compound_candidate(PlanningWorkspace& detached,
                                                                const BatchCompoundLayout& assignments,
                                                                const QString& profile_id,
                                                                const CompoundCandidateOptions& options = {});

struct CompoundOptionsRequest {
  std::optional<int> valid_limit{};       // at most this many options are returned
  std::optional<int> evaluation_limit{};  // at most this many layouts are validated
  const TimetablePrinciplesEvaluator* principles = nullptr;  // built over the workspace when absent
  std::function<bool()> should_stop{};
  const std::map<QString, Placement>* preferred_placements = nullptr;
};

// The validated layouts of a unit without an issue code, best first.
std::vector<BatchCompoundOption> batch_compound_options(PlanningWorkspace& detached, const BatchPlanningUnit& unit,
                                                        const CompoundOptionsRequest& request = {});

// Places every member of the layout through the workspace's timetable service; when one
// member is refused, every member is put back where it was and the answer is false.
bool apply_batch_compound_unit(PlanningWorkspace& detached, const BatchCompoundLayout& assignments,
                               const QString& profile_id);

// Whether the candidate project still gives every lesson overlapping the affected cards a
// room: always while the workspace does not assign rooms or the candidate has no active room.
bool batch_candidate_rooms_feasible(const PlanningWorkspace& detached, const ProjectAggregate& candidate,
                                    const QStringList& affected_card_ids);

}  // namespace zorvek
