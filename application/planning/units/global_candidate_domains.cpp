/*
 * Turns a list of lesson ids into ranked, limited lists of candidate placements, one atom per
 * linked unit or per card outside a unit, and lists separately the ids found to have no candidate.
 * The preparing function sorts the ids and raises the limit, then hands over to the domain
 * builder, which handles linked units first and then the cards no unit claimed. Cards that must
 * follow source lessons are tried here cell by cell or layout by layout against a judge, while the
 * others take their options from the batch planners. Either way the candidates are reordered by
 * preferred placements before they become an atom. Nothing here places a card itself.
 */
#include "application/planning/units/global_candidate_domains.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/global_occupancy.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"
#include "fingerprints/semantic_project_fingerprint.h"

#include <QJsonArray>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A linear search over a fixed list of check types. Findings of these types do not refuse an
// after-source candidate, whatever their severity.
bool is_deferred_after_source_check(QStringView type) {
  return std::find(DEFERRED_AFTER_SOURCE_CHECKS.begin(), DEFERRED_AFTER_SOURCE_CHECKS.end(), type) !=
         DEFERRED_AFTER_SOURCE_CHECKS.end();
}

// A value that is not an array reads as an empty list, so the answer is false; callers test for
// emptiness first when an empty list means no restriction.
bool json_list_contains(const QJsonValue& value, const QString& text) {
  const QJsonArray list = value.toArray();
  return std::any_of(list.begin(), list.end(), [&](const QJsonValue& entry) { return entry.toString() == text; });
}

// Accepts the number either as a JSON number or as its decimal text, so 3 and "3" both match
// weekday 3.
bool json_list_contains_int(const QJsonValue& value, int number) {
  const QJsonArray list = value.toArray();
  return std::any_of(list.begin(), list.end(), [&](const QJsonValue& entry) {
    return entry.isDouble() ? entry.toInt() == number : entry.toString() == QString::number(number);
  });
}

// Keeps the member order. Together with its inverse below it carries the same four fields both
// ways, so a layout survives the round trip unchanged.
std::vector<GlobalMemberAssignment> members_of(const BatchCompoundLayout& layout) {
  std::vector<GlobalMemberAssignment> members;
  for (const BatchCompoundAssignment& assignment : layout) {
    members.push_back({.lesson_id = assignment.lesson_id,
                       .profile_id = assignment.profile_id,
                       .target = assignment.target,
                       .teaching_period_id = assignment.teaching_period_id});
  }
  return members;
}

BatchCompoundLayout layout_of(const std::vector<GlobalMemberAssignment>& members) {
  BatchCompoundLayout layout;
  for (const GlobalMemberAssignment& member : members) {
    layout.push_back({.lesson_id = member.lesson_id,
                      .target = member.target,
                      .profile_id = member.profile_id,
                      .teaching_period_id = member.teaching_period_id});
  }
  return layout;
}

// Whether the members pass the local checks, findings that wait for the source lessons aside.
bool after_source_members_locally_valid(CompoundLayoutJudge& judge, const std::vector<GlobalMemberAssignment>& members) {
  // Blocking findings are asked for on purpose: without that flag the judge would answer none for
  // any blocking finding, and the deferred ones could not be told apart. An empty result therefore
  // still means a hard refusal, such as a card already placed or a cell that does not fit.
  const std::optional<CompoundCandidateResult> result = judge.judge_on_workspace(layout_of(members), true);
  if (!result) return false;
  return std::none_of(result->issues.begin(), result->issues.end(), [](const CheckIssue& issue) {
    // A generator-blocking travel finding refuses the members even when its severity is not an
    // error.
    return !is_deferred_after_source_check(issue.check_type) &&
           (issue.severity == u"error" || is_generator_blocking_travel_check(issue.check_type));
  });
}


// Orders the candidates by their distance from the preferred placements and fills in the
// preservation costs; nothing changes without preferred placements.
void apply_preferences(const PlanningWorkspace& session, std::vector<GlobalCandidate>& candidates,
                       const std::map<QString, Placement>& preferred) {
  if (preferred.empty()) return;
  std::vector<std::pair<GlobalPreferenceKey, GlobalCandidate>> keyed;
  keyed.reserve(candidates.size());
  for (GlobalCandidate& candidate : candidates) {
    // The key must be computed before the candidate is moved away. Its first three parts are
    // repeated as one number: 2 changed members, displacement 13 and quality cost 7 give
    // 2,013,007. Quality is clamped to 0..999 so that it never outweighs one step of displacement.
    GlobalPreferenceKey key = global_preference_key(session, candidate, preferred);
    candidate.preservation_cost = static_cast<std::int64_t>(std::get<0>(key)) * 1'000'000 +
                                  static_cast<std::int64_t>(std::get<1>(key)) * 1'000 +
                                  std::min<std::int64_t>(999, std::max<std::int64_t>(0, candidate.quality_cost));
    keyed.emplace_back(std::move(key), std::move(candidate));
  }
  // The order follows the full key, not the packed number, so quality costs above 999 still count
  // here and equal costs are settled by the members' cells.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  candidates.clear();
  for (auto& [key, candidate] : keyed) candidates.push_back(std::move(candidate));
}

// The evidence that decides a single card's options: cards with equal keys share one list.
QString single_domain_key(const ProjectAggregate& project, const LessonCard& card,
                          const TimetablePrinciplesEvaluator& principles) {
  // The control character keeps neighbouring parts apart, so "ab" followed by "c" does not give
  // the same key as "a" followed by "bc". Anything that can change a card's options has to be part
  // of this key, because the cached list is reused without another check.
  const QChar separator(0x1f);
  const QStringList parts{card_profile_id(project, card),
                          card.subject_id,
                          card.all_teacher_ids().join(u','),
                          card.all_class_ids().join(u','),
                          card.group_id.value_or(QString()),
                          card.room_ids.join(u','),
                          QString::number(card.duration_units),
                          card.week_mode,
                          card.period_scope_kind,
                          card.teaching_period_id.value_or(QString()),
                          card.counts_towards_class_daily_max ? u"1"_s : u"0"_s,
                          principles.is_regular_lesson(card.id) ? u"1"_s : u"0"_s,
                          principles.is_student_core_lesson(card.id) ? u"1"_s : u"0"_s};
  return parts.join(separator);
}

// Either reason is enough: membership of an after-source group, or being a terminal activity,
// which also covers cards without a group.
bool is_after_source_card(const ProjectAggregate& project, const LessonCard& card,
                          const QSet<QString>& after_source_groups) {
  return (card.group_id && after_source_groups.contains(*card.group_id)) || card_is_terminal_activity(project, &card);
}

}  // namespace

// Compares the candidate with the preferred placements member by member. Smaller is better: fewer
// changed members first, then less displacement, then lower quality cost, and finally the target
// cells, which settle the remaining ties.
GlobalPreferenceKey global_preference_key(const PlanningWorkspace& session, const GlobalCandidate& candidate,
                                          const std::map<QString, Placement>& preferred) {
  int changed = 0;
  int displacement = 0;
  std::vector<std::tuple<QString, int, int>> targets;
  for (const GlobalMemberAssignment& member : candidate.members) {
    targets.emplace_back(member.lesson_id, member.target.row, member.target.column);
    const auto found = preferred.find(member.lesson_id);
    // A member without a preferred placement counts neither as changed nor as displaced, but its
    // cell is already in the tie-breaking list.
    if (found == preferred.end()) continue;
    const ProfileGrid& grid = session.grid(member.profile_id);
    const std::optional<int> row = grid.row_of_period(found->second.bell_period_id);
    const std::optional<int> column = grid.column_of_day(found->second.teaching_day_id);
    const bool same_cell = row && column && *row == member.target.row && *column == member.target.column;
    // The teaching period has to match too: the same cell in another teaching period counts as one
    // change with displacement 0.
    if (same_cell && found->second.teaching_period_id == member.teaching_period_id) continue;
    ++changed;
    // A column step weighs as much as ten row steps: moving from row 2, column 1 to row 4, column
    // 2 gives 2 + 10 = 12. A preferred period or day that the grid lacks leaves the member changed
    // but adds no distance.
    if (row && column) displacement += std::abs(*row - member.target.row) + 10 * std::abs(*column - member.target.column);
  }
  return {changed, displacement, candidate.quality_cost, std::move(targets)};
}

// Checks the cell itself first, then the mandatory placement policies of the card's group. The
// range tests must stay ahead of the indexing into rows and days, which has no check of its own.
bool global_target_matches_group_policies(const PlanningWorkspace& session, const GlobalMemberAssignment& member) {
  const ProjectAggregate& project = session.project();
  const ProfileGrid& grid = session.grid(member.profile_id);
  if (member.target.row < 0 || member.target.row >= grid.row_count()) return false;
  const TimetableRow& row = grid.rows()[static_cast<std::size_t>(member.target.row)];
  if (!row.accepts_lessons() || !row.period_id) return false;
  if (member.target.column < 0 || member.target.column >= grid.column_count()) return false;
  const BellPeriod* bell = project.bell_periods.find(*row.period_id);
  // A period with lesson number 0 is refused for every card, grouped or not.
  if (bell == nullptr || bell->lesson_number == 0) return false;
  const LessonCard* card = project.lesson_cards.find(member.lesson_id);
  if (card == nullptr) return false;
  if (!card->group_id) return true;
  const int weekday = grid.days()[static_cast<std::size_t>(member.target.column)]->weekday_key;
  // Each matching rule can only refuse, so with several policies the cell has to satisfy all of
  // them.
  for (const TimetableRule& rule : session.effective_rules()) {
    if (rule.rule_type != u"group_placement_policy" || rule.requirement_level != u"mandatory") continue;
    if (!rule.targets.groups.contains(*card->group_id)) continue;
    if (!batch_card_matches_rule(project, *card, rule, member.profile_id)) continue;
    const QJsonValue weekdays = rule.config.value(u"weekdays"_s);
    // An absent or empty weekday list restricts nothing.
    if (!weekdays.toArray().isEmpty() && !json_list_contains_int(weekdays, weekday)) return false;
    const QJsonValue allowed = rule.config.value(u"allowed_period_ids"_s);
    // The period list counts only in the allowed_periods mode and when it is not empty; in any
    // other mode it is ignored even if filled.
    if (rule.config.value(u"mode"_s).toString() == u"allowed_periods" && !allowed.toArray().isEmpty() &&
        !json_list_contains(allowed, *row.period_id)) {
      return false;
    }
  }
  return true;
}

// Tries every teaching period, lesson row and day column for one card, then keeps the first
// candidates in cell order. The card must exist in the project; the caller below looks it up
// beforehand.
std::vector<GlobalCandidate> global_after_source_single_candidates(PlanningWorkspace& session,
                                                                   const QString& lesson_id, int candidate_limit) {
  const ProjectAggregate& project = session.project();
  const LessonCard& card = project.lesson_cards.at(lesson_id);
  const QString profile = card_profile_id(project, card);
  const ProfileGrid& grid = session.grid(profile);
  // One judge serves all trials, so its previews and clash verdicts are reused. It relies on the
  // workspace staying unchanged, and these loops only read.
  CompoundLayoutJudge judge(session);
  std::vector<GlobalMemberAssignment> members;
  for (const std::optional<QString>& period : batch_member_period_ids(project, lesson_id)) {
    for (const int row : grid.lesson_rows()) {
      const std::optional<QString>& bell = grid.rows()[static_cast<std::size_t>(row)].period_id;
      // The start must yield exactly as many periods as the card has units. A card of 2 units
      // whose start yields only one period skips that row for all columns.
      if (static_cast<int>(occupied_lesson_periods(project, profile, *bell, card.duration_units).size()) !=
          card.duration_units) {
        continue;
      }
      for (int column = 0; column < grid.column_count(); ++column) {
        GlobalMemberAssignment member{.lesson_id = lesson_id,
                                      .profile_id = profile,
                                      .target = {.row = row, .column = column},
                                      .teaching_period_id = period};
        // The policy test comes first, so a cell that a policy refuses never costs a judgement.
        if (!global_target_matches_group_policies(session, member)) continue;
        if (!after_source_members_locally_valid(judge, {member})) continue;
        members.push_back(std::move(member));
      }
    }
  }
  // Members were collected period by period. The stable sort groups them by cell and keeps the
  // teaching period order within a cell.
  std::stable_sort(members.begin(), members.end(), [](const GlobalMemberAssignment& a, const GlobalMemberAssignment& b) {
    return GridCellLess{}(a.target, b.target);
  });
  std::vector<GlobalCandidate> candidates;
  for (GlobalMemberAssignment& member : members) {
    // The cut comes after sorting, so the limit keeps the first cells in grid order. The cost is
    // the rank, read before the push: 0, 1, 2 and so on.
    if (static_cast<int>(candidates.size()) >= candidate_limit) break;
    candidates.push_back({.atom_id = lesson_id,
                          .lesson_ids = {lesson_id},
                          .members = {std::move(member)},
                          .status = u"allowed"_s,
                          .message_hu = u"A forrásosztály tanórái utáni elhelyezés."_s,
                          .quality_cost = static_cast<std::int64_t>(candidates.size())});
  }
  return candidates;
}

// Judges each clock-compatible layout of the unit as a whole. The limit is applied only after
// sorting, so the cheapest layouts remain rather than the first ones found.
std::vector<GlobalCandidate> global_after_source_compound_candidates(PlanningWorkspace& session,
                                                                     const LinkedPlanningUnit& unit,
                                                                     int candidate_limit) {
  const ProjectAggregate& project = session.project();
  CompoundLayoutJudge judge(session);
  std::vector<GlobalCandidate> candidates;
  for (const BatchCompoundLayout& layout : batch_cross_profile_layouts(project, unit)) {
    std::vector<GlobalMemberAssignment> members = members_of(layout);
    const bool policies_hold = std::all_of(members.begin(), members.end(), [&](const GlobalMemberAssignment& member) {
      const LessonCard* card = project.lesson_cards.find(member.lesson_id);
      // Members without a group skip the policy test together with its range checks; for them the
      // judge decides whether the cell fits.
      return card == nullptr || !card->group_id || global_target_matches_group_policies(session, member);
    });
    if (!policies_hold || !after_source_members_locally_valid(judge, members)) continue;
    // The cost is the sum of the target rows, so rows 2 and 5 cost 7. It has to be added up before
    // the members are moved into the candidate.
    std::int64_t rows = 0;
    for (const GlobalMemberAssignment& member : members) rows += member.target.row;
    candidates.push_back({.atom_id = unit.identifier,
                          .lesson_ids = unit.lesson_ids,
                          .members = std::move(members),
                          .status = u"allowed"_s,
                          .message_hu = unit.label(),
                          .connection_label = unit.label(),
                          .connection_id = unit.identifier,
                          .quality_cost = rows});
  }
  const auto targets = [](const GlobalCandidate& candidate) {
    std::vector<std::pair<int, int>> cells;
    for (const GlobalMemberAssignment& member : candidate.members) cells.emplace_back(member.target.row, member.target.column);
    return cells;
  };
  // Equal sums are settled by the cells in member order: rows 2 and 5 come before rows 3 and 4,
  // though both cost 7. Layouts that differ only in teaching period keep their search order.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const GlobalCandidate& a, const GlobalCandidate& b) {
    if (a.quality_cost != b.quality_cost) return a.quality_cost < b.quality_cost;
    return targets(a) < targets(b);
  });
  if (static_cast<int>(candidates.size()) > candidate_limit) candidates.resize(static_cast<std::size_t>(candidate_limit));
  return candidates;
}

// Builds the atoms in two passes, units and then single cards. On cancellation it returns what is
// finished; ids not yet reached appear neither in an atom nor among the domainless ids.
GlobalCandidateDomains global_candidate_domains(PlanningWorkspace& session, const QStringList& frontier,
                                                int candidate_limit,
                                                const std::map<QString, Placement>& preferred_placements,
                                                const std::function<bool()>& is_cancelled,
                                                const TimetablePrinciplesEvaluator* principles) {
  const ProjectAggregate& project = session.project();
  // The optional lives outside the branch so that the pointer to the evaluator stays valid for the
  // whole function.
  std::optional<TimetablePrinciplesEvaluator> own_principles;
  if (principles == nullptr) principles = &own_principles.emplace(project);
  const auto cancelled = [&] { return is_cancelled && is_cancelled(); };
  const QSet<QString> after_source_groups = global_after_source_group_ids(session);
  std::map<QString, std::vector<BatchSingleOption>> option_cache;

  GlobalCandidateDomains domains;
  auto [units, claimed] = linked_planning_units(project, session.active_rules(), frontier, std::nullopt);
  // A fixed order by identifier makes the order of the atoms independent of the order in which the
  // units were found.
  std::sort(units.begin(), units.end(), [](const LinkedPlanningUnit& a, const LinkedPlanningUnit& b) {
    return code_point_less(a.identifier, b.identifier);
  });
  // Remembers the cancellation, so the second pass does not start even if the callback would
  // answer false when asked again.
  bool stopped = false;
  for (const LinkedPlanningUnit& unit : units) {
    if (cancelled()) {
      stopped = true;
      break;
    }
    if (!unit.issue_code.isEmpty()) {
      domains.domainless_lesson_ids.append(unit.lesson_ids);
      continue;
    }
    // One after-source member is enough to send the whole unit down the after-source path, since
    // its members are placed together.
    const bool after_source = std::any_of(unit.lesson_ids.begin(), unit.lesson_ids.end(), [&](const QString& id) {
      const LessonCard* card = project.lesson_cards.find(id);
      return card != nullptr && is_after_source_card(project, *card, after_source_groups);
    });
    std::vector<GlobalCandidate> candidates;
    if (after_source) {
      candidates = global_after_source_compound_candidates(session, unit, candidate_limit);
    } else {
      const std::vector<BatchCompoundOption> options = batch_compound_options(
          session, unit, {.valid_limit = candidate_limit, .principles = principles, .should_stop = is_cancelled});
      for (std::size_t rank = 0; rank < options.size(); ++rank) {
        const BatchCompoundOption& option = options[rank];
        const auto soft = std::find_if(option.issues.begin(), option.issues.end(), [](const CheckIssue& issue) {
          return issue.severity == u"warning" || issue.severity == u"suggestion";
        });
        // The cost is the rank plus the penalties of all findings, negative ones counted as 0:
        // rank 2 with penalties 5 and 3 costs 10. The first warning or suggestion supplies both
        // the status and the message.
        std::int64_t cost = static_cast<std::int64_t>(rank);
        for (const CheckIssue& issue : option.issues) cost += std::max(0, issue.quality_penalty);
        candidates.push_back({.atom_id = unit.identifier,
                              .lesson_ids = unit.lesson_ids,
                              .members = members_of(option.layout),
                              .status = soft != option.issues.end() ? u"warning"_s : u"allowed"_s,
                              .message_hu = soft != option.issues.end() ? soft->description : unit.label(),
                              .connection_label = unit.label(),
                              .connection_id = unit.identifier,
                              .quality_cost = cost});
      }
    }
    if (candidates.empty()) {
      domains.domainless_lesson_ids.append(unit.lesson_ids);
      continue;
    }
    // Preferences reorder only the candidates that survived the limit; they cannot bring back one
    // that was cut.
    apply_preferences(session, candidates, preferred_placements);
    // The key prefix keeps a unit and a single card apart even if their identifiers are equal.
    domains.atoms.push_back({.key = u"compound:"_s + unit.identifier,
                             .lesson_ids = unit.lesson_ids,
                             .unit = unit,
                             .candidates = std::move(candidates)});
  }

  for (const QString& id : frontier) {
    if (stopped || cancelled()) break;
    // A card claimed by a unit is decided there; without this skip it could get a second atom of
    // its own.
    if (claimed.contains(id)) continue;
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr) {
      domains.domainless_lesson_ids.push_back(id);
      continue;
    }
    std::vector<GlobalCandidate> candidates;
    if (is_after_source_card(project, *card, after_source_groups)) {
      candidates = global_after_source_single_candidates(session, id, candidate_limit);
    } else {
      // The first card with a given key pays for the search, and later cards with the same key
      // reuse its list. The cached options carry no lesson id, so the id and profile are filled in
      // below for each card.
      const QString key = single_domain_key(project, *card, *principles);
      auto cached = option_cache.find(key);
      if (cached == option_cache.end()) {
        std::vector<BatchSingleOption> options =
            batch_single_options(session, id, card_profile_id(project, *card), *principles, &whole_combination_check_types());
        // Cutting before caching is sound because the limit is the same for the whole call.
        if (static_cast<int>(options.size()) > candidate_limit) options.resize(static_cast<std::size_t>(candidate_limit));
        cached = option_cache.emplace(key, std::move(options)).first;
      }
      const QString profile = card_profile_id(project, *card);
      for (std::size_t rank = 0; rank < cached->second.size(); ++rank) {
        const BatchSingleOption& option = cached->second[rank];
        // Warnings weigh heavily in the cost: rank 3, penalty 20 and one warning give 3 + 20 + 100
        // = 123.
        candidates.push_back({.atom_id = id,
                              .lesson_ids = {id},
                              .members = {{.lesson_id = id,
                                           .profile_id = profile,
                                           .target = option.suggestion.target,
                                           .teaching_period_id = option.teaching_period_id}},
                              .status = option.suggestion.status,
                              .message_hu = option.suggestion.message,
                              .quality_cost = static_cast<std::int64_t>(rank) +
                                              std::max(0, option.suggestion.quality_penalty) +
                                              100 * static_cast<std::int64_t>(option.suggestion.warning_count)});
      }
    }
    if (candidates.empty()) {
      domains.domainless_lesson_ids.push_back(id);
      continue;
    }
    apply_preferences(session, candidates, preferred_placements);
    domains.atoms.push_back({.key = u"single:"_s + id, .lesson_ids = {id}, .candidates = std::move(candidates)});
  }
  // Ids were appended unit by unit and card by card, so the list is put in order and repeats are
  // dropped at the end.
  domains.domainless_lesson_ids = sorted_distinct(domains.domainless_lesson_ids);
  return domains;
}

PreparedGlobalPlacementDomains prepare_global_placement_domains(PlanningWorkspace& session,
                                                                const QStringList& lesson_ids, int candidate_limit,
                                                                const std::map<QString, Placement>& preferred_placements,
                                                                const std::function<bool()>& is_cancelled) {
  // Repeats must go before the search, because the single-card pass would build one atom for each
  // repetition.
  const QStringList frontier = sorted_distinct(lesson_ids);
  // The limit is only ever raised here, and the result records the raised value, not the one
  // requested.
  const int limit = std::max(GLOBAL_MINIMUM_CANDIDATE_LIMIT, candidate_limit);
  const TimetablePrinciplesEvaluator principles(session.project());
  GlobalCandidateDomains domains =
      global_candidate_domains(session, frontier, limit, preferred_placements, is_cancelled, &principles);
  // The fingerprint and the signature of the preferred placements are stored with the atoms, so
  // the result names the project state and the preferences it was computed from.
  return {.project_fingerprint = semantic_project_fingerprint(session.project()),
          .lesson_ids = frontier,
          .candidate_limit = limit,
          .atoms = std::move(domains.atoms),
          .domainless_lesson_ids = std::move(domains.domainless_lesson_ids),
          .preferred_placements_signature = preferred_placements_signature(preferred_placements)};
}

}  // namespace zorvek
