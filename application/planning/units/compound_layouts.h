#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/placement_fact.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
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
                                                                                   const LinkedPlanningUnit& unit);

// The most layouts one search enumerates: a unit of many loosely tied members could
// otherwise produce more combinations than any caller can judge.
inline constexpr std::size_t MAX_COMPOUND_LAYOUTS = 20000;

// Every layout of the unit that satisfies its pairing constraints on the clock, distinct, in
// search order. The search ends early when should_stop answers true or max_layouts layouts
// are recorded; what was found until then is the result.
std::vector<BatchCompoundLayout> batch_cross_profile_layouts(const ProjectAggregate& project,
                                                             const LinkedPlanningUnit& unit,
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

// Judges many layouts on one workspace state. What a trial does not change is kept between
// trials: each member's placement preview per target, the highest stack order of each cell,
// the clash verdicts, and one scratch copy of the project whose placements take a trial's
// members and give them back afterwards, so no trial copies the whole placements map. The
// workspace must not change while the judge lives.
class CompoundLayoutJudge {
 public:
  explicit CompoundLayoutJudge(PlanningWorkspace& detached) : detached_(detached) {}

  // Whether the card is unplaced and the target fits it.
  bool placeable(const BatchCompoundAssignment& assignment);

  // The judgement of one layout, as batch_compound_candidate describes it.
  std::optional<CompoundCandidateResult> judge(const BatchCompoundLayout& assignments,
                                               const CompoundCandidateOptions& options = {});

  // The same judgement against the workspace's own placement facts and travel occurrences,
  // the occurrences read from its index under the days each layout touches.
  std::optional<CompoundCandidateResult> judge_on_workspace(const BatchCompoundLayout& assignments,
                                                            bool include_blocking_issues = false);

  // Whether the judgement would refuse the layout before any preview: a member already
  // placed, named twice or not fitting its cell, or a member that surely clashes with a
  // placed card. It reads only what the judgement keeps between trials.
  bool refused_without_preview(const BatchCompoundLayout& assignments);

 private:
  using MemberKey = std::tuple<QString, int, int, QString, std::optional<QString>>;
  // The member's placement before stacking; none when the card is placed or the target does
  // not fit it. One preview answers both, so the grid is read once per target.
  struct MemberPreview {
    std::optional<Placement> placement{};
  };
  using CellKey = std::pair<QString, QString>;

  MemberPreview& preview(const BatchCompoundAssignment& assignment);
  bool surely_clashes(const BatchCompoundAssignment& assignment, const Placement& placement);
  // The members' placements, each stacked above every card already in its cell and above
  // the earlier members; none when a member is placed, named twice or does not fit.
  std::optional<std::vector<Placement>> stacked_members(const BatchCompoundLayout& assignments);
  std::optional<CompoundCandidateResult> judge_layout(const BatchCompoundLayout& assignments,
                                                      const CompoundCandidateOptions& options, bool on_workspace);

  PlanningWorkspace& detached_;
  std::map<MemberKey, MemberPreview> previews_{};
  std::optional<QHash<CellKey, int>> highest_stack_{};
  std::map<std::pair<MemberKey, int>, bool> clashes_{};
  std::optional<CardPairSet> live_pairs_{};  // the workspace's parallel pairs, read once
  std::optional<ProjectAggregate> scratch_{};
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
std::vector<BatchCompoundOption> batch_compound_options(PlanningWorkspace& detached, const LinkedPlanningUnit& unit,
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
