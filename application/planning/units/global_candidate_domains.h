#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/units/global_placement_records.h"
#include "application/planning/units/prepared_global_placement_domains.h"
#include "application/planning/workspace/planner_strategy.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace zorvek {

inline constexpr int GLOBAL_DEFAULT_CANDIDATE_LIMIT = 80;
inline constexpr int GLOBAL_MINIMUM_CANDIDATE_LIMIT = 10;

// The candidate limit of a global solve or preparation under the strategy: the strategy's
// target evaluation limit, never below the default.
inline int global_candidate_limit(const PlannerStrategy& strategy) {
  return std::max(GLOBAL_DEFAULT_CANDIDATE_LIMIT, strategy.target_evaluation_limit);
}

// Check types that an after-source candidate may carry while its source lessons are still
// unplaced: the global model orders source lessons and their dependent activities itself.
inline constexpr std::array<QStringView, 4> DEFERRED_AFTER_SOURCE_CHECKS{
    u"group_source_day_empty", u"terminal_activity_before_source", u"group_source_schedule_incomplete",
    u"group_before_source_classes_finished"};

// The pre-validated candidates of every lesson atom of the frontier (sorted, distinct ids):
// linked units by identifier, then the cards of no unit in frontier order. A unit with an
// issue code, and an atom without any candidate, make their cards domainless. A cancellation
// ends the build before the next atom; what was built until then is returned, and the caller
// discards it. The workspace's placements never change; its view is put back.
// The check types of the mandatory rules that one lesson's target cannot settle, since the
// lessons placed later may mend what it breaks (a hole a later lesson fills, a late day a later
// lesson starts in time, a day short of its minimum or a spread short of its days), and that
// the exact model states over the whole combination itself: a candidate's domain keeps the
// targets that break them alone against the lessons that stay.
inline const QSet<QString>& whole_combination_check_types() {
  static const QSet<QString> TYPES{QStringLiteral("class_daily_gaps_max"),   QStringLiteral("teacher_daily_gaps_max"),
                                   QStringLiteral("teacher_weekly_gaps_max"), QStringLiteral("teacher_daily_min"),
                                   QStringLiteral("target_late_start_violation"),
                                   QStringLiteral("weekly_distribution_violation")};
  return TYPES;
}

GlobalCandidateDomains global_candidate_domains(PlanningWorkspace& session, const QStringList& frontier,
                                                int candidate_limit,
                                                const std::map<QString, Placement>& preferred_placements,
                                                const std::function<bool()>& is_cancelled,
                                                const TimetablePrinciplesEvaluator* principles = nullptr);

// Builds the domains ahead of a run, on a workspace that belongs to the caller alone.
PreparedGlobalPlacementDomains prepare_global_placement_domains(
    PlanningWorkspace& session, const QStringList& lesson_ids, int candidate_limit = GLOBAL_DEFAULT_CANDIDATE_LIMIT,
    const std::map<QString, Placement>& preferred_placements = {}, const std::function<bool()>& is_cancelled = {});

// How far a candidate is from the preferred placements: (changed members, displacement,
// quality cost, the members' (card, row, column) in order). Candidates sort ascending on it.
using GlobalPreferenceKey = std::tuple<int, int, std::int64_t, std::vector<std::tuple<QString, int, int>>>;
GlobalPreferenceKey global_preference_key(const PlanningWorkspace& session, const GlobalCandidate& candidate,
                                          const std::map<QString, Placement>& preferred_placements);

// The candidates of a card of an after-source group (or a terminal activity): every cell of
// every candidate period that the group policies and the local checks admit, earliest rows
// first, costs 0, 1, 2, ...
std::vector<GlobalCandidate> global_after_source_single_candidates(PlanningWorkspace& session,
                                                                   const QString& lesson_id, int candidate_limit);
std::vector<GlobalCandidate> global_after_source_compound_candidates(PlanningWorkspace& session,
                                                                     const LinkedPlanningUnit& unit,
                                                                     int candidate_limit);
bool global_target_matches_group_policies(const PlanningWorkspace& session, const GlobalMemberAssignment& member);

}  // namespace zorvek
