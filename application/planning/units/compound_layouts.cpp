/*
 * Finds the ways to place the cards of a linked unit together, ranks them and applies a chosen
 * one. Clock domains list where each card could start, a depth-first search combines them under
 * the pairing constraints, and the judge refuses or scores each combination against the workspace.
 * Cheap refusals come before the full preview, which needs a scratch copy of the project. The
 * judge keeps previews, clashes, stack heights and that copy from its first use on, so it fits
 * only as long as the workspace's placements do not change.
 */
#include "application/planning/units/compound_layouts.h"

#include "application/checks/check_service.h"
#include "application/planning/rooms/room_assignment.h"
#include "application/planning/units/layout_principle_cost.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/workspace/id_overlap.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// One condition between two cards. The sides matter for "consecutive", where the second card must
// follow the first; for the other kinds they only name the pair. The rule id leads to the breaks
// that may lie between consecutive lessons.
struct PairingConstraint {
  QString first;
  QString second;
  QString kind;
  QString rule_id;
};

// Pads both parts to two digits: minute 485 becomes "08:05".
QString clock_text(int minute) {
  return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QChar(u'0')).arg(minute % 60, 2, 10, QChar(u'0'));
}

// Both ends of a range are inclusive, so a range that ends on the day another begins meets it. The
// ISO form lets plain text comparison follow the calendar. An empty list meets nothing, which
// makes a target without date ranges unpairable.
bool dates_meet(const std::vector<DateTextRange>& first, const std::vector<DateTextRange>& second) {
  for (const DateTextRange& a : first) {
    for (const DateTextRange& b : second) {
      if (a.first <= b.second && b.first <= a.second) return true;
    }
  }
  return false;
}

// Turns each relation into pairs, ordered by start offset and then by id. With x, y, z at offsets
// 0, 1, 2, "consecutive" gives the chain x-y, y-z, while "parallel" and "alternating" tie the
// others to the front card: x-y, x-z. A relation of one card, or of another kind, adds no pair.
std::vector<PairingConstraint> pairing_constraints(const LinkedPlanningUnit& unit) {
  std::vector<PairingConstraint> constraints;
  for (const CompoundRelation& relation : unit.relations) {
    std::vector<std::pair<int, QString>> ordered;
    for (qsizetype k = 0; k < relation.card_ids.size(); ++k) {
      // A card beyond the end of the offset list counts as offset 0, so with offsets 0, 1 and
      // three cards the third sorts beside the first by id.
      ordered.emplace_back(k < relation.start_offsets.size() ? relation.start_offsets[k] : 0, relation.card_ids[k]);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : code_point_less(a.second, b.second);
    });
    if (relation.kind == u"parallel" || relation.kind == u"alternating") {
      for (std::size_t k = 1; k < ordered.size(); ++k) {
        constraints.push_back({ordered.front().second, ordered[k].second, relation.kind, relation.rule_id});
      }
    } else if (relation.kind == u"consecutive") {
      for (std::size_t k = 0; k + 1 < ordered.size(); ++k) {
        constraints.push_back({ordered[k].second, ordered[k + 1].second, relation.kind, relation.rule_id});
      }
    }
  }
  return constraints;
}

// The pairing rule of the constraints, with the clock-follow answers of one search kept,
// since the same (end, profile, start) pairs come up again and again.
class PairingRule {
 public:
  explicit PairingRule(const ProjectAggregate& project) : project_(project) {}

  // Weekday, weeks and dates are compared first, since they are plain lookups on the two targets;
  // only a consecutive pair that passes them reaches the clock-follow question. That last question
  // depends on the order of a and b, so callers must pass the constraint's first card as a.
  bool allows(const PairingConstraint& constraint, const BatchClockTarget& a, const BatchClockTarget& b) {
    if (a.weekday != b.weekday) return false;
    if (constraint.kind == u"alternating") {
      QSet<QString> together(a.effective_weeks.begin(), a.effective_weeks.end());
      for (const QString& week : b.effective_weeks) together.insert(week);
      // Alternating cards must have no week in common and together cover both: A with B passes, A
      // with A fails here, and a card of both weeks fails against either.
      if (shares_any(a.effective_weeks, b.effective_weeks)) return false;
      if (together != QSet<QString>{u"A"_s, u"B"_s}) return false;
    } else if (!shares_any(a.effective_weeks, b.effective_weeks)) {
      return false;
    }
    if (!dates_meet(a.teaching_period_ranges, b.teaching_period_ranges)) return false;
    // Clock times are compared instead of rows, because two profiles may have the same time in
    // different rows of their grids.
    if (constraint.kind != u"consecutive") return a.start_minute == b.start_minute && a.end_minute == b.end_minute;
    // The key holds everything that varies in the question below, so a kept answer is valid for
    // any weekday or cell. An end at minute 585 and a start at 590 ask whether "09:50" directly
    // follows "09:45" in the follower's profile under this rule.
    const auto key = std::make_tuple(a.end_minute, b.profile_id, b.start_minute, constraint.rule_id);
    const auto found = follows_.find(key);
    if (found != follows_.end()) return found->second;
    const bool follows = lesson_start_immediately_follows(
        project_, ImmediateFollow{.first_end_time = clock_text(a.end_minute),
                                  .follower_profile_id = b.profile_id,
                                  .follower_start_time = clock_text(b.start_minute),
                                  .allowed_break_ids = allowed_breaks(constraint.rule_id)});
    follows_.emplace(key, follows);
    return follows;
  }

 private:
  // Distinguishes two cases: nullopt when the rule is unknown or not a lesson relation, and an
  // empty set when the rule exists but lists no breaks.
  std::optional<QSet<QString>> allowed_breaks(const QString& rule_id) const {
    const TimetableRule* rule = project_.timetable_rules.find(rule_id);
    if (rule == nullptr || rule->rule_type != u"lesson_relation") return std::nullopt;
    QSet<QString> allowed;
    for (const QJsonValue& value : rule->config.value(u"allowed_break_ids"_s).toArray()) allowed.insert(value.toString());
    return allowed;
  }

  const ProjectAggregate& project_;
  std::map<std::tuple<int, QString, int, QString>, bool> follows_;
};

// Depth-first enumeration over the members, most constrained member first.
class LayoutSearch {
 public:
  // Files each constraint under both of its cards, so that a member's conditions are found without
  // scanning the whole list. A constraint that names a card without a domain is left out. The
  // domains and the stop callback are held by reference and must outlive the search.
  LayoutSearch(const ProjectAggregate& project, const std::vector<std::pair<QString, std::vector<BatchClockTarget>>>& domains,
               std::vector<PairingConstraint> constraints, const std::function<bool()>& should_stop,
               std::size_t max_layouts)
      : rule_(project), domains_(domains), constraints_(std::move(constraints)), should_stop_(should_stop),
        max_layouts_(max_layouts), chosen_(domains.size(), nullptr) {
    for (std::size_t member = 0; member < domains_.size(); ++member) positions_.insert(domains_[member].first, member);
    member_constraints_.resize(domains_.size());
    for (std::size_t k = 0; k < constraints_.size(); ++k) {
      const auto first = positions_.constFind(constraints_[k].first);
      const auto second = positions_.constFind(constraints_[k].second);
      if (first == positions_.constEnd() || second == positions_.constEnd()) continue;
      member_constraints_[*first].push_back(k);
      member_constraints_[*second].push_back(k);
    }
  }

  std::vector<BatchCompoundLayout> run() {
    search();
    return std::move(layouts_);
  }

 private:
  // Once a stop is seen it is latched, so the whole recursion unwinds without asking the callback
  // again. Layouts recorded before the stop are still returned. Reaching the layout limit ends the
  // search in the same way.
  bool stopped() {
    if (finished_) return true;
    if ((should_stop_ && should_stop_()) || layouts_.size() >= max_layouts_) finished_ = true;
    return finished_;
  }

  // The targets of the member that agree with every constraint to an assigned member.
  std::vector<const BatchClockTarget*> viable(std::size_t member, int& bound_constraints) {
    bound_constraints = 0;
    std::vector<std::size_t> bound;
    // Only constraints whose other card is already chosen can be tested now. The rest are tested
    // when that other card's turn comes, so each pair is checked by whichever of the two is
    // assigned later.
    for (std::size_t k : member_constraints_[member]) {
      const PairingConstraint& constraint = constraints_[k];
      const std::size_t other = positions_.value(constraint.first == domains_[member].first ? constraint.second
                                                                                              : constraint.first);
      if (other != member && chosen_[other] != nullptr) bound.push_back(k);
    }
    bound_constraints = static_cast<int>(bound.size());
    std::vector<const BatchClockTarget*> targets;
    for (const BatchClockTarget& target : domains_[member].second) {
      bool ok = true;
      for (std::size_t k : bound) {
        const PairingConstraint& constraint = constraints_[k];
        const bool member_first = constraint.first == domains_[member].first;
        const BatchClockTarget& other = *chosen_[positions_.value(member_first ? constraint.second : constraint.first)];
        // The arguments follow the constraint's sides and not the order of assignment, because
        // "consecutive" is not symmetric.
        ok = member_first ? rule_.allows(constraint, target, other) : rule_.allows(constraint, other, target);
        if (!ok) break;
      }
      // The pointers lead into the domains, which stay unchanged during the search, so no target
      // is copied.
      if (ok) targets.push_back(&target);
    }
    return targets;
  }

  // Each call assigns one more member and recurses. It takes the open member with the fewest
  // viable targets, then the one with more bound constraints, then the smaller id. With 12, 4 and
  // 4 targets and 0, 1 and 2 bound constraints, the third goes first. Small choices near the root
  // keep the tree narrow, and the id makes the order repeatable.
  void search() {
    if (stopped()) return;
    std::optional<std::size_t> best;
    std::vector<const BatchClockTarget*> best_targets;
    int best_bound = 0;
    for (std::size_t member = 0; member < domains_.size(); ++member) {
      if (chosen_[member] != nullptr) continue;
      int bound = 0;
      std::vector<const BatchClockTarget*> targets = viable(member, bound);
      // Deeper assignments can only add bound constraints, so a member without a target here would
      // never get one, and the branch ends at once.
      if (targets.empty()) return;
      const bool better = !best || targets.size() < best_targets.size() ||
                          (targets.size() == best_targets.size() &&
                           (bound > best_bound || (bound == best_bound &&
                                                   code_point_less(domains_[member].first, domains_[*best].first))));
      if (better) {
        best = member;
        best_targets = std::move(targets);
        best_bound = bound;
      }
    }
    if (!best) {
      record();
      return;
    }
    for (const BatchClockTarget* target : best_targets) {
      if (stopped()) return;
      chosen_[*best] = target;
      search();
      // The choice must be cleared before returning, since a non-null entry is what marks a member
      // as assigned for viable and for the selection above.
      chosen_[*best] = nullptr;
    }
  }

  // Members are written in domain order, whatever order the search assigned them in, so that equal
  // layouts compare equal in the seen set. The set takes a copy, which leaves the layout free to
  // be moved into the result.
  void record() {
    BatchCompoundLayout layout;
    for (std::size_t member = 0; member < domains_.size(); ++member) {
      const BatchClockTarget& target = *chosen_[member];
      layout.push_back({.lesson_id = domains_[member].first,
                        .target = target.target,
                        .profile_id = target.profile_id,
                        .teaching_period_id = target.teaching_period_id});
    }
    if (seen_.insert(layout).second) layouts_.push_back(std::move(layout));
  }

  PairingRule rule_;
  const std::vector<std::pair<QString, std::vector<BatchClockTarget>>>& domains_;
  std::vector<PairingConstraint> constraints_;
  const std::function<bool()>& should_stop_;
  std::size_t max_layouts_;
  QHash<QString, std::size_t> positions_;
  std::vector<std::vector<std::size_t>> member_constraints_;
  std::vector<const BatchClockTarget*> chosen_;
  std::vector<BatchCompoundLayout> layouts_;
  std::set<BatchCompoundLayout> seen_;
  bool finished_ = false;
};

using ResourceDayKey = ResourceDayLoads::Key;

// The key is compared term by term with smaller values first. It consists of the five leading
// terms, the preview's penalty and warning count, and the five trailing terms, twelve numbers in
// all.
struct RankedLayout {
  std::vector<long long> key;
  std::size_t order = 0;
  BatchCompoundOption option;
};

}  // namespace

// A given period yields its own range, and no period stands for all ordered periods of the
// profile. Unknown ids are left out. A missing start or end is replaced by an extreme date text,
// so a half-open period can go through the same comparison as a closed one.
std::vector<DateTextRange> batch_period_ranges(const ProjectAggregate& project, const QString& profile_id,
                                               const std::optional<QString>& teaching_period_id) {
  const QStringList ids = teaching_period_id ? QStringList{*teaching_period_id}
                                             : ordered_teaching_period_ids(project, profile_id);
  std::vector<DateTextRange> ranges;
  for (const QString& id : ids) {
    const TeachingPeriod* period = project.teaching_periods.find(id);
    if (period == nullptr) continue;
    const QString start = period->start_date.value_or(QString());
    const QString end = period->end_date.value_or(QString());
    ranges.emplace_back(start.isEmpty() ? u"0001-01-01"_s : start, end.isEmpty() ? u"9999-12-31"_s : end);
  }
  return ranges;
}

std::vector<std::pair<QString, std::vector<BatchClockTarget>>> batch_clock_domains(const ProjectAggregate& project,
                                                                                   const LinkedPlanningUnit& unit) {
  std::vector<std::pair<QString, std::vector<BatchClockTarget>>> domains;
  for (const QString& lesson_id : unit.lesson_ids) {
    const LessonCard& card = project.lesson_cards.at(lesson_id);
    const QString profile = batch_member_context(project, lesson_id).first;
    const ProfileGrid grid(project, profile);
    const QStringList weeks = TimetablePrinciplesEvaluator::effective_weeks(card.week_mode);
    std::vector<BatchClockTarget> domain;
    for (const std::optional<QString>& period : batch_member_period_ids(project, lesson_id)) {
      const std::vector<DateTextRange> ranges = batch_period_ranges(project, profile, period);
      for (int row : grid.lesson_rows()) {
        const std::vector<BellPeriod> occupied = occupied_lesson_periods(
            project, profile, *grid.rows()[static_cast<std::size_t>(row)].period_id, card.duration_units);
        // A start row counts only if it yields as many bell periods as the card has units: a
        // two-unit card that gets just one period there has no target in that row.
        if (static_cast<int>(occupied.size()) < card.duration_units || occupied.empty()) continue;
        const std::optional<int> start = clock_minute(occupied.front().start_time);
        const std::optional<int> end = clock_minute(occupied.back().end_time);
        if (!start || !end) continue;
        // The row fixes the clock times and the column the weekday, so one row gives a target per
        // day. Two periods, six usable rows and five days make 60 targets.
        for (int column = 0; column < grid.column_count(); ++column) {
          domain.push_back({.target = {.row = row, .column = column},
                            .profile_id = profile,
                            .teaching_period_id = period,
                            .weekday = grid.days()[static_cast<std::size_t>(column)]->weekday_key,
                            .start_minute = *start,
                            .end_minute = *end,
                            .effective_weeks = weeks,
                            .teaching_period_ranges = ranges});
        }
      }
    }
    // The sort sets the order in which the search tries targets, and with it the order of the
    // layouts. That order matters wherever a limit cuts the enumeration short.
    std::stable_sort(domain.begin(), domain.end(), [](const BatchClockTarget& a, const BatchClockTarget& b) {
      const QString period_a = a.teaching_period_id.value_or(QString());
      const QString period_b = b.teaching_period_id.value_or(QString());
      if (a.weekday != b.weekday) return a.weekday < b.weekday;
      if (a.start_minute != b.start_minute) return a.start_minute < b.start_minute;
      if (a.end_minute != b.end_minute) return a.end_minute < b.end_minute;
      if (period_a != period_b) return code_point_less(period_a, period_b);
      if (a.target.row != b.target.row) return a.target.row < b.target.row;
      return a.target.column < b.target.column;
    });
    domains.emplace_back(lesson_id, std::move(domain));
  }
  return domains;
}

std::vector<BatchCompoundLayout> batch_cross_profile_layouts(const ProjectAggregate& project,
                                                             const LinkedPlanningUnit& unit,
                                                             const std::function<bool()>& should_stop,
                                                             std::size_t max_layouts) {
  const auto domains = batch_clock_domains(project, unit);
  if (domains.empty()) return {};
  for (const auto& [id, domain] : domains) {
    if (domain.empty()) return {};
  }
  std::vector<PairingConstraint> constraints = pairing_constraints(unit);
  // Without a constraint the search would return the full product of the domains: three cards with
  // 30 targets each would make 27,000 layouts.
  if (constraints.empty()) return {};
  return LayoutSearch(project, domains, std::move(constraints), should_stop, max_layouts).run();
}

// The callback is asked only when rooms are to be assigned, a callback is set and the candidate
// has an active room. In all other cases rooms cannot rule out the candidate, and the answer is
// true.
bool batch_candidate_rooms_feasible(const PlanningWorkspace& detached, const ProjectAggregate& candidate,
                                    const QStringList& affected_card_ids) {
  if (!detached.assign_rooms || !detached.room_feasibility) return true;
  return !has_active_room(candidate) || detached.room_feasibility(candidate, affected_card_ids);
}

// Looks up or creates the member's placement at this target, independent of the other members. An
// absent placement is kept too, so a target that does not fit is tried only once. A card that
// already has a placement in the workspace gets none here, which lets later steps treat members as
// new cards.
CompoundLayoutJudge::MemberPreview& CompoundLayoutJudge::preview(const BatchCompoundAssignment& assignment) {
  MemberKey key{assignment.lesson_id, assignment.target.row, assignment.target.column, assignment.profile_id,
                assignment.teaching_period_id};
  const auto found = previews_.find(key);
  if (found != previews_.end()) return found->second;
  MemberPreview member;
  if (!detached_.project().placements.contains(assignment.lesson_id)) {
    try {
      member.placement = detached_.timetable().unstacked_preview_placement(
          assignment.lesson_id, assignment.target, assignment.profile_id, assignment.teaching_period_id);
    } catch (const ValidationError&) {
      // The target does not fit the card: the member is not placeable there.
    }
  }
  return previews_.emplace(std::move(key), std::move(member)).first->second;
}

bool CompoundLayoutJudge::placeable(const BatchCompoundAssignment& assignment) {
  return preview(assignment).placement.has_value();
}

// The stack order is part of the key because the fact is built from the stacked placement, and the
// same card in the same cell can stand at different heights in different layouts.
bool CompoundLayoutJudge::surely_clashes(const BatchCompoundAssignment& assignment, const Placement& placement) {
  std::pair<MemberKey, int> key{{assignment.lesson_id, assignment.target.row, assignment.target.column,
                                 assignment.profile_id, assignment.teaching_period_id},
                                placement.stack_order};
  const auto found = clashes_.find(key);
  if (found != clashes_.end()) return found->second;
  const PlacementFact fact = placement_fact(detached_.project(), assignment.lesson_id, placement);
  const bool clashes = detached_.checks().builtin_checks().surely_overlaps_placed_card(fact, &detached_.feasibility_index(), live_pairs_);
  clashes_.emplace(std::move(key), clashes);
  return clashes;
}

std::optional<CompoundCandidateResult> CompoundLayoutJudge::judge(const BatchCompoundLayout& assignments,
                                                                  const CompoundCandidateOptions& options) {
  return judge_layout(assignments, options, false);
}

// Differs from judge in where the existing lessons come from: the workspace's own facts and index
// are used, not ones handed in by the caller.
std::optional<CompoundCandidateResult> CompoundLayoutJudge::judge_on_workspace(const BatchCompoundLayout& assignments,
                                                                               bool include_blocking_issues) {
  return judge_layout(assignments, {.include_blocking_issues = include_blocking_issues}, true);
}

// Gives each member its final height, or nullopt when a card appears twice or does not fit its
// target. The highest order per cell is gathered once and then reused for later layouts. If a cell
// holds orders 0 and 2, the first member there gets 3 and a second one 4.
std::optional<std::vector<Placement>> CompoundLayoutJudge::stacked_members(const BatchCompoundLayout& assignments) {
  const ProjectAggregate& project = detached_.project();
  if (!highest_stack_) {
    highest_stack_.emplace();
    highest_stack_->reserve(static_cast<qsizetype>(project.placements.size()));
    for (const auto& [id, other] : project.placements) {
      const CellKey cell{other.teaching_day_id, other.bell_period_id};
      const auto entry = highest_stack_->find(cell);
      if (entry == highest_stack_->end()) {
        highest_stack_->insert(cell, other.stack_order);
      } else {
        *entry = std::max(*entry, other.stack_order);
      }
    }
  }
  std::vector<Placement> placements;
  QStringList member_ids;
  for (const BatchCompoundAssignment& assignment : assignments) {
    if (member_ids.contains(assignment.lesson_id)) return std::nullopt;
    const MemberPreview& member = preview(assignment);
    if (!member.placement) return std::nullopt;
    Placement placement = *member.placement;
    // Each member stacks above every card already in its cell, earlier members included.
    const auto placed = highest_stack_->constFind(CellKey{placement.teaching_day_id, placement.bell_period_id});
    // Minus one stands for an empty cell, so the first card in it gets order 0.
    int highest = placed == highest_stack_->constEnd() ? -1 : *placed;
    for (const Placement& other : placements) {
      if (other.teaching_day_id == placement.teaching_day_id && other.bell_period_id == placement.bell_period_id) {
        highest = std::max(highest, other.stack_order);
      }
    }
    placement.stack_order = highest + 1;
    placements.push_back(std::move(placement));
    member_ids.push_back(assignment.lesson_id);
  }
  return placements;
}

// True means the layout is certainly refused. False only means undecided: the room check or the
// full preview may still refuse it.
bool CompoundLayoutJudge::refused_without_preview(const BatchCompoundLayout& assignments) {
  const std::optional<std::vector<Placement>> placements = stacked_members(assignments);
  if (!placements) return true;
  for (std::size_t member = 0; member < placements->size(); ++member) {
    if (surely_clashes(assignments[member], (*placements)[member])) return true;
  }
  return false;
}

// The steps run from cheap to costly: stacking, sure clashes, rooms, full preview. A nullopt means
// refused. When blocking issues are asked for, the clash shortcut is skipped, since it would drop
// the layout without telling why; a member that does not fit or a failed room check still refuses
// it.
std::optional<CompoundCandidateResult> CompoundLayoutJudge::judge_layout(const BatchCompoundLayout& assignments,
                                                                         const CompoundCandidateOptions& options,
                                                                         bool on_workspace) {
  std::optional<std::vector<Placement>> stacked = stacked_members(assignments);
  if (!stacked) return std::nullopt;
  std::vector<Placement>& placements = *stacked;
  QStringList member_ids;
  for (const BatchCompoundAssignment& assignment : assignments) member_ids.push_back(assignment.lesson_id);
  // Most layouts of a crowded timetable clash with a placed card; such a layout is refused
  // without the whole preview.
  if (!options.include_blocking_issues) {
    for (std::size_t member = 0; member < placements.size(); ++member) {
      if (surely_clashes(assignments[member], placements[member])) return std::nullopt;
    }
  }
  // The trial's members go into the scratch copy and leave it again however the judgement
  // ends; being new keys, they go to the end of the map and leave it as it was.
  if (!scratch_) scratch_.emplace(detached_.project());
  ProjectAggregate& candidate = *scratch_;
  struct Withdraw {
    ProjectAggregate& candidate;
    const QStringList& ids;
    ~Withdraw() {
      for (auto id = ids.crbegin(); id != ids.crend(); ++id) candidate.placements.erase(*id);
    }
  } withdraw{candidate, member_ids};
  // The guard already exists here, so an early return below cannot leave a trial card behind for
  // the next layout. Withdrawal erases by id, which is right only because stacked_members gave no
  // placement to a card that was already placed.
  for (std::size_t member = 0; member < placements.size(); ++member) {
    candidate.placements.insert_or_assign(member_ids[static_cast<qsizetype>(member)], std::move(placements[member]));
  }
  if (!batch_candidate_rooms_feasible(detached_, candidate, member_ids)) return std::nullopt;
  AddedPlacementContext context{.existing_facts = options.existing_facts,
                                .existing_occurrences = options.existing_travel_occurrences,
                                .index = &detached_.feasibility_index()};
  // The workspace's facts replace whatever the options carried, and existing occurrences are taken
  // from the index.
  if (on_workspace) {
    context.existing_facts = &detached_.placement_facts();
    context.occurrences_from_index = true;
  }
  CompoundCandidateResult result;
  result.issues = detached_.checks().preview_added_placement_issues(candidate, member_ids, context);
  for (const CheckIssue& issue : result.issues) {
    // Certain travel checks block whatever their severity. Among issues that pass, a warning with
    // penalty 3 and a suggestion with penalty 2 give a warning count of 2 and a soft penalty of 5.
    const bool blocking = issue.severity == u"error" || is_generator_blocking_travel_check(issue.check_type);
    if (blocking && !options.include_blocking_issues) return std::nullopt;
    if (issue.severity == u"warning" || issue.severity == u"suggestion") ++result.warning_count;
    result.soft_penalty += issue.quality_penalty;
  }
  return result;
}

// Builds a judge for a single layout, so its caches are lost afterwards. A caller with many
// layouts on an unchanged workspace does better to keep one judge, as batch_compound_options does.
std::optional<CompoundCandidateResult> batch_compound_candidate(PlanningWorkspace& detached,
                                                                const BatchCompoundLayout& assignments,
                                                                const QString& /*profile_id*/,
                                                                const CompoundCandidateOptions& options) {
  return CompoundLayoutJudge(detached).judge(assignments, options);
}

// Works in two passes. The first goes through the enumerated layouts and computes the ranking
// terms that need no preview; the second previews them in the order of those terms until enough
// are valid. A unit that carries an issue code gets no options.
std::vector<BatchCompoundOption> batch_compound_options(PlanningWorkspace& detached, const LinkedPlanningUnit& unit,
                                                        const CompoundOptionsRequest& request) {
  if (!unit.issue_code.isEmpty()) return {};
  const ProjectAggregate& project = detached.project();
  std::optional<TimetablePrinciplesEvaluator> own_principles;
  // The evaluator is built only when the caller passes none. It is declared outside the condition
  // because the reference below may point into it for the rest of the function.
  if (request.principles == nullptr) own_principles.emplace(project);
  const TimetablePrinciplesEvaluator& principles = request.principles ? *request.principles : *own_principles;

  // Preferred assignments of the members that have a preferred placement.
  std::map<QString, std::pair<GridCell, std::optional<QString>>> preferred;
  if (request.preferred_placements != nullptr) {
    for (const QString& id : unit.lesson_ids) {
      const auto found = request.preferred_placements->find(id);
      const LessonCard* card = project.lesson_cards.find(id);
      if (found == request.preferred_placements->end() || card == nullptr) continue;
      const ProfileGrid& grid = detached.grid(card_profile_id(project, *card));
      // A preferred placement with no start cell in the card's current grid gets no entry, so that
      // card does not count as moved wherever it goes.
      if (const std::optional<GridCell> cell = grid.start_cell(found->second)) {
        preferred.emplace(id, std::make_pair(*cell, found->second.teaching_period_id));
      }
    }
  }
  // Counts the members that leave their preferred place, then sums their distances, a column
  // weighing as much as ten rows. From row 2, column 1 to row 4, column 2 adds 1 to the count and
  // 2 + 10 = 12 to the distance. A change of teaching period alone adds 1 and 0.
  const auto preferred_key = [&](const BatchCompoundLayout& layout) {
    std::pair<int, int> key{0, 0};
    for (const BatchCompoundAssignment& assignment : layout) {
      const auto found = preferred.find(assignment.lesson_id);
      if (found == preferred.end()) continue;
      if (found->second.first == assignment.target && found->second.second == assignment.teaching_period_id) continue;
      ++key.first;
      key.second += std::abs(found->second.first.row - assignment.target.row) +
                    10 * std::abs(found->second.first.column - assignment.target.column);
    }
    return key;
  };

  // Loads of the state at the call, over every placement of every profile; the workspace
  // keeps them in step with its moves.
  const ResourceDayLoads& loads = detached.resource_day_loads();

  std::vector<BatchCompoundLayout> layouts = batch_cross_profile_layouts(project, unit, request.should_stop);
  if (!preferred.empty()) {
    // Sorting before the first pass lets an evaluation limit spend its tries on the layouts
    // nearest to the preferred places. Equal layouts keep the search order.
    std::stable_sort(layouts.begin(), layouts.end(), [&](const BatchCompoundLayout& a, const BatchCompoundLayout& b) {
      return preferred_key(a) < preferred_key(b);
    });
  }
  // The ranking's leading terms need no preview, and most layouts that pass the quick
  // refusal rank behind the few options asked for: the whole preview, which may still refuse
  // a layout, is taken in the order of those terms, a tie of them at a time, until the
  // options asked for are found. A layout the previews did not reach ranks behind every one
  // found, so the options are those of previewing every layout.
  CompoundLayoutJudge judge(detached);
  // The order is an index into the layouts, which must therefore not be rearranged once the first
  // pass has begun.
  struct Pending {
    std::array<long long, 5> leading{};
    std::array<long long, 5> trailing{};
    std::size_t order = 0;
  };
  std::vector<Pending> pending;
  int evaluated = 0;
  bool stopped = false;
  for (std::size_t order = 0; order < layouts.size(); ++order) {
    if (request.should_stop && request.should_stop()) {
      // A stop in this pass also keeps the second pass from running, so the result is empty.
      // Reaching the evaluation limit only ends the pass, and what was gathered is still
      // previewed.
      stopped = true;
      break;
    }
    if (request.evaluation_limit && evaluated >= *request.evaluation_limit) break;
    const BatchCompoundLayout& layout = layouts[order];
    const bool placeable = std::all_of(layout.begin(), layout.end(),
                                       [&](const BatchCompoundAssignment& a) { return judge.placeable(a); });
    if (!placeable) continue;
    // Only layouts whose members all fit their targets use up the limit; a quick refusal after
    // this point still counts.
    ++evaluated;
    if (judge.refused_without_preview(layout)) continue;
    long long row_total = 0, column_total = 0, stack_load = 0;
    // As a set it counts a resource day once even when several members share it: a load of 7
    // reached by two cards adds 7, not 14.
    std::set<ResourceDayKey> day_keys;
    for (const BatchCompoundAssignment& assignment : layout) {
      row_total += assignment.target.row;
      column_total += assignment.target.column;
      const ProfileGrid& grid = detached.grid(assignment.profile_id);
      if (assignment.target.row < 0 || assignment.target.row >= grid.row_count() || assignment.target.column < 0 ||
          assignment.target.column >= grid.column_count()) {
        continue;
      }
      const TeachingDay* day = grid.days()[static_cast<std::size_t>(assignment.target.column)];
      for (ResourceDayKey& key :
           ResourceDayLoads::card_keys(project, project.lesson_cards.at(assignment.lesson_id), day->weekday_key)) {
        day_keys.insert(std::move(key));
      }
      const std::optional<QString>& period = grid.rows()[static_cast<std::size_t>(assignment.target.row)].period_id;
      if (period) stack_load += loads.cell_load(day->id, *period);
    }
    const std::optional<LayoutPrincipleCost> cost = layout_principle_cost(principles, layout);
    // No cost means that the principles do not admit the layout, so it is dropped before a
    // preview.
    if (!cost) continue;
    long long waiting = 0;
    bool all_regular = true;
    for (const BatchCompoundAssignment& assignment : layout) {
      waiting += principles.after_source_waiting_slots(assignment.lesson_id, assignment.target, assignment.profile_id);
      all_regular = all_regular && principles.is_regular_lesson(assignment.lesson_id);
    }
    long long shared_load = 0;
    for (const ResourceDayKey& key : day_keys) shared_load += loads.resource_load(key);
    const auto [changed, displacement] = preferred_key(layout);
    // An earlier term outweighs all later ones: leading terms 0, 0, 0, 2, 0 rank before 0, 0, 1,
    // 0, 0, because severe deviations come before waiting slots.
    pending.push_back({.leading = {changed, displacement, cost->severe_deviations, waiting, cost->student_penalty},
                       .trailing = {shared_load, all_regular ? row_total : 0, row_total, stack_load, column_total},
                       .order = order});
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.leading < b.leading; });
  std::vector<RankedLayout> ranked;
  for (std::size_t tie = 0; tie < pending.size() && !stopped;) {
    // The limit is tested only between ties, because the preview's penalty decides the order
    // within one. With a limit of 3 and ties of 2, 4 and 5 layouts, all valid, the first two ties
    // are previewed in full and the third is not.
    if (request.valid_limit && static_cast<int>(ranked.size()) >= *request.valid_limit) break;
    std::size_t tie_end = tie;
    while (tie_end < pending.size() && pending[tie_end].leading == pending[tie].leading) ++tie_end;
    for (; tie < tie_end; ++tie) {
      if (request.should_stop && request.should_stop()) {
        // Options found before this stop are kept; they are still sorted and returned below.
        stopped = true;
        break;
      }
      const Pending& entry = pending[tie];
      const BatchCompoundLayout& layout = layouts[entry.order];
      std::optional<CompoundCandidateResult> result = judge.judge_on_workspace(layout);
      if (!result) continue;
      std::vector<long long> key(entry.leading.begin(), entry.leading.end());
      // The preview's results stand before the trailing terms, so a lower penalty beats a lighter
      // load.
      key.push_back(result->soft_penalty);
      key.push_back(result->warning_count);
      key.insert(key.end(), entry.trailing.begin(), entry.trailing.end());
      ranked.push_back({.key = std::move(key),
                        .order = entry.order,
                        .option = {.layout = layout, .issues = std::move(result->issues)}});
    }
  }
  // Layouts with equal keys are ordered by their own contents. Since the search records no layout
  // twice, the result does not depend on how the unstable sort treats ties.
  std::sort(ranked.begin(), ranked.end(), [](const RankedLayout& a, const RankedLayout& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.option.layout < b.option.layout;
  });
  std::vector<BatchCompoundOption> options;
  for (RankedLayout& entry : ranked) {
    // Cuts off the surplus that finishing the last tie may have produced, six found for a limit of
    // 3 for instance.
    if (request.valid_limit && static_cast<int>(options.size()) >= *request.valid_limit) break;
    options.push_back(std::move(entry.option));
  }
  return options;
}

// Applies the whole unit or nothing. The placements are copied before the first move, so if the
// third of three moves is refused, the first two are undone as well and the caller gets false.
bool apply_batch_compound_unit(PlanningWorkspace& detached, const BatchCompoundLayout& assignments,
                               const QString& /*profile_id*/) {
  const OrderedMap<QString, Placement> kept = detached.placements();
  for (const BatchCompoundAssignment& assignment : assignments) {
    if (!detached.move_lesson(assignment.lesson_id, assignment.target, assignment.profile_id,
                              assignment.teaching_period_id)) {
      detached.restore_placements(kept);
      return false;
    }
  }
  return true;
}

}  // namespace zorvek
