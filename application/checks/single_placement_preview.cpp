/*
 * Judges what would happen if one card stood at a given placement, without changing the owner's
 * project. The built-in checks compare the card at the target with its neighbours and weigh its
 * travel before and after; the rule checks run once with the card at the target and once as it
 * stands now, and only what is new or worse is reported. An index of the current revision supplies
 * narrowed facts and keeps baselines between calls; without one, the facts of the whole project
 * are read. Findings are finally merged by fingerprint and split by severity.
 */
#include "application/checks/single_placement_preview.h"

#include "application/checks/check_type_labels.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_scope.h"
#include "application/checks/travel_checks.h"
#include "domain/text_rules.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace zorvek {
namespace {

using Facts = std::vector<const PlacementFact*>;
using OverlapKind = BuiltinChecks::OverlapKind;

const QString AFTER_SOURCE_RULE_PREFIX = QStringLiteral("zorvek-default-after-source:");

// Student conflict groups are left out here because scoped_rule_issues judges them in a step of
// their own, and taking them here too would report them twice.
bool scoped_rule_type(QStringView type) {
  return std::find(REALTIME_RULE_TYPES.begin(), REALTIME_RULE_TYPES.end(), type) != REALTIME_RULE_TYPES.end() &&
         type != u"student_conflict_groups_not_same_time" && !is_whole_plan_rule_type(type);
}

// The pointers lead into the given vector, which must stay alive and must not be resized while
// they are used.
Facts pointers_to(const std::vector<PlacementFact>& facts) {
  Facts pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);
  return pointers;
}

// Repeated ids count once, so that a shared teacher, room or class raises one finding per pair of
// lessons: [b, a, b] and [a, b] give [a, b].
QStringList shared_sorted(const QStringList& first, const QStringList& second) {
  QStringList shared;
  for (const QString& id : first) {
    if (second.contains(id) && !shared.contains(id)) shared << id;
  }
  std::sort(shared.begin(), shared.end(), code_point_less);
  return shared;
}

int active_site_count(const ProjectAggregate& project) {
  int count = 0;
  for (const auto& [id, site] : project.sites) count += site.active ? 1 : 0;
  return count;
}

// The active rules that the rule service (or the index, for the scope) lists, then the
// run-time after-source rules, by id. They point into the lists, which the caller keeps:
// every previewed cell reads them twice, and copying the rules each time was a seventh of
// the preview.
std::vector<const TimetableRule*> preview_rules_by_id(const QList<TimetableRule>& listed,
                                                      const QList<TimetableRule>& effective) {
  std::vector<const TimetableRule*> rules;
  rules.reserve(static_cast<std::size_t>(listed.size()));
  for (const TimetableRule& rule : listed) rules.push_back(&rule);
  for (const TimetableRule& rule : effective) {
    // Effective rules without the prefix are passed over; they are judged only if the listed rules
    // hold them, which keeps the index's narrowing and avoids judging a rule twice.
    if (rule.id.startsWith(AFTER_SOURCE_RULE_PREFIX)) rules.push_back(&rule);
  }
  std::stable_sort(rules.begin(), rules.end(),
                   [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  return rules;
}

// Findings of any other severity are dropped. The order of the input is kept within both lists, so
// sorting beforehand is enough.
void split_into(PlacementPreview& preview, std::vector<CheckIssue> issues) {
  for (CheckIssue& issue : issues) {
    if (issue.severity == u"error") {
      preview.errors.push_back(std::move(issue));
    } else if (issue.severity == u"warning" || issue.severity == u"suggestion") {
      preview.warnings.push_back(std::move(issue));
    }
  }
}

}  // namespace

// The scope fact decides which rules apply, while moving is the card's fact that gets judged, null
// when the card is not placed. They differ for the baseline: the rules are chosen for the target,
// but the card is judged where it stands now. The facts argument is read only without an index;
// with one, the facts are gathered rule by rule.
std::vector<CheckIssue> SinglePlacementPreviews::scoped_rule_issues(const ProjectAggregate& project, const Facts& facts,
                                                         const QString& card_id, PlacementFeasibilityIndex* index,
                                                         const PlacementFact& scope, const PlacementFact* moving) {
  std::vector<CheckIssue> issues;
  const bool conflict_rules = std::any_of(project.timetable_rules.begin(), project.timetable_rules.end(), [](const auto& entry) {
    return entry.second.active && entry.second.rule_type == u"student_conflict_groups_not_same_time";
  });
  if (conflict_rules) {
    Facts conflict_facts;
    if (index != nullptr) {
      for (const PlacementFact* fact : index->student_conflict_facts_for_card(scope.card->id)) {
        // The card's fact from the index is left out and moving is added after the loop, so the
        // card counts once and at the place being judged.
        if (fact->card->id != card_id) conflict_facts.push_back(fact);
      }
      if (moving != nullptr) conflict_facts.push_back(moving);
    }
    for (CheckIssue& issue : checks_.conflict_checks.student_conflict_group_issues(project, index ? conflict_facts : facts)) {
      // Conflicts between other lessons are no concern of this preview, so only findings that name
      // the card are kept.
      if (issue.lesson_card_ids.contains(card_id)) issues.push_back(std::move(issue));
    }
  }
  // The index narrows the rules to those it finds relevant to the scope, whereas the rule service
  // lists every active one. Both lists are held in locals because the loop below works on pointers
  // into them.
  const QList<TimetableRule> listed = index ? index->relevant_rules(scope) : checks_.rules.rules(false);
  const QList<TimetableRule> effective = checks_.derivations.effective_rules(project);
  for (const TimetableRule* judged : preview_rules_by_id(listed, effective)) {
    const TimetableRule& rule = *judged;
    if (!scoped_rule_type(rule.rule_type) || !rule_matches_fact_scope(project, rule, scope)) continue;
    std::vector<CheckIssue> found;
    if (index != nullptr) {
      // The comparison is by address: preview_placement passes the same fact as scope and moving
      // for the target, and a different one, or null, for the baseline.
      Facts evaluated = moving == &scope ? index->candidate_preview_facts_for_rule(rule, scope)
                                         : index->preview_facts_for_rule(rule, scope);
      // The card's fact is added by hand, and only if the rule selects it at that place.
      if (moving != nullptr && index->rule_matches_fact(*moving, rule)) evaluated.push_back(moving);
      found = checks_.rule_checks.evaluate_rule(project, evaluated, rule, true);
    } else {
      found = checks_.rule_checks.evaluate_rule(project, facts, rule, true);
    }
    issues.insert(issues.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return issues;
}

// Gives the findings that need no user rule: a faulty placement record, overlaps with other
// lessons, and travel that is new or worse. An unknown card gives an empty preview. Errors come
// back unsorted, since the caller sorts them.
PlacementPreview SinglePlacementPreviews::builtin_placement_preview(const QString& card_id, const Placement& placement,
                                                         const SinglePlacementContext& context) {
  const ProjectAggregate& live = checks_.projects.project();
  const LessonCard* live_card = live.lesson_cards.find(card_id);
  if (live_card == nullptr) return {};
  LessonCard candidate_card = *live_card;
  const bool week_changed = context.week_mode && *context.week_mode != live_card->week_mode;
  if (week_changed) candidate_card.week_mode = *context.week_mode;

  PlacementFact candidate = placement_fact(live, card_id, placement);
  // The fact now points at the local copy of the card, so overlaps are judged with the previewed
  // week. The fact must not outlive this call.
  candidate.card = &candidate_card;
  candidate.week_mode = candidate_card.week_mode;
  PlacementPreview preview;
  std::vector<CheckIssue> errors = BuiltinChecks::placement_record_issues(live, candidate);
  // Without a day and a slot there is nothing to compare with other lessons, so the record's own
  // findings are the whole answer.
  if (!candidate.has_card_day_and_slot()) {
    preview.errors = std::move(errors);
    return preview;
  }

  // Only an index of the owner's revision is asked, or given the card's travel baseline.
  PlacementFeasibilityIndex* index = context.index;
  const bool current = checks_.index_is_current(index);
  std::vector<PlacementFact> own_facts;
  // The project's facts are built at the first need and then kept, as the neighbours and the
  // travel baseline hold pointers into them. With a current index they may not be needed at all.
  const auto existing = [&]() -> const std::vector<PlacementFact>& {
    if (context.existing_facts != nullptr) return *context.existing_facts;
    if (own_facts.empty()) own_facts = placement_facts(live);
    return own_facts;
  };
  const Facts neighbours = current ? index->overlap_candidates(candidate) : pointers_to(existing());
  const CardPairSet pairs = checks_.derivations.parallel_card_pairs(live);
  const QStringList teachers = candidate_card.all_teacher_ids();
  const QStringList rooms = candidate_card.all_room_ids();
  const QStringList& classes = fact_class_ids(live, candidate);
  for (const PlacementFact* other : neighbours) {
    // The card's own present placement is skipped, or a card moved by one slot could collide with
    // itself.
    if (!other->has_card_day_and_slot() || other->card->id == card_id || other->weekday != candidate.weekday) continue;
    if (!facts_collide(candidate, *other)) continue;
    const LessonCard& other_card = *other->card;
    // The pairs are looked up with the smaller id first, so cards "b" and "a" are asked as (a, b),
    // whichever of them is being moved.
    const bool declared = pairs.contains(code_point_less(card_id, other_card.id) ? std::pair{card_id, other_card.id}
                                                                                 : std::pair{other_card.id, card_id});
    const QStringList other_rooms = other_card.all_room_ids();
    const QStringList common_rooms = shared_sorted(rooms, other_rooms);
    // Cards declared parallel count as one lesson unless both have rooms and share none. Then a
    // shared teacher is no clash; with rooms {R1} and {R2}, the teacher would have to be in two
    // places and each shared teacher gives an error.
    const bool one_lesson = declared && (rooms.isEmpty() || other_rooms.isEmpty() || !common_rooms.isEmpty());
    if (!one_lesson) {
      for (const QString& teacher : shared_sorted(teachers, other_card.all_teacher_ids())) {
        errors.push_back(BuiltinChecks::overlap_issue(OverlapKind::Teacher, *other, candidate, teacher));
      }
    }
    // Declared pairs may share rooms and classes, so these overlaps are raised for undeclared
    // pairs alone.
    if (!declared) {
      for (const QString& room : common_rooms) {
        errors.push_back(BuiltinChecks::overlap_issue(OverlapKind::Room, *other, candidate, room));
      }
      for (const QString& class_id : shared_sorted(classes, fact_class_ids(live, *other))) {
        errors.push_back(
            BuiltinChecks::overlap_issue(OverlapKind::Audience, *other, candidate, QStringLiteral("class:") + class_id));
      }
    }
    // The same group in both lessons is an overlap even for a declared pair, as the same students
    // cannot attend both.
    if (candidate_card.group_id && other_card.group_id == candidate_card.group_id) {
      errors.push_back(BuiltinChecks::overlap_issue(OverlapKind::Audience, *other, candidate,
                                                    QStringLiteral("group:") + *candidate_card.group_id));
    }
  }
  // Findings the user has suppressed are removed by fingerprint before the errors are handed over;
  // the travel findings below pass through the same list in introduced_or_worsened.
  errors.erase(std::remove_if(errors.begin(), errors.end(),
                              [&live](const CheckIssue& issue) { return live.issue_suppressions.contains(issue.fingerprint); }),
               errors.end());
  preview.errors = std::move(errors);
  // Travel needs at least two active sites, so a school with one site skips both travel passes.
  if (active_site_count(live) < 2) return preview;

  // Travel: the card's teachers' days before and after the move.
  Facts baseline_facts;
  if (current) {
    baseline_facts = index->travel_facts_for_card(card_id);
  } else {
    baseline_facts = pointers_to(existing());
  }
  std::vector<CheckIssue> baseline;
  // The baseline does not depend on the target, so with a current index it is worked out once per
  // card and reused for the other cells.
  if (current && index->baseline_travel_issues_by_card.contains(card_id)) {
    baseline = index->baseline_travel_issues_by_card.value(card_id);
  } else {
    baseline = travel_issues(live, baseline_facts);
    if (current) index->baseline_travel_issues_by_card.insert(card_id, baseline);
  }
  // The travel checks time every lesson by its fact and occurrences, never by the placement
  // map, so only a changed week needs a project of its own.
  std::optional<ProjectAggregate> week_candidate;
  if (week_changed) {
    week_candidate = live;
    week_candidate->lesson_cards.insert_or_assign(card_id, candidate_card);
  }
  const ProjectAggregate& travel_candidate = week_candidate ? *week_candidate : live;
  std::vector<CheckIssue> moved;
  if (current) {
    const PlacementFeasibilityIndex::TravelContext travel =
        index->candidate_travel_context(travel_candidate, card_id, candidate);
    moved = travel_issues(travel_candidate, travel.facts, travel.occurrences);
  } else {
    Facts candidate_facts;
    // The card's present fact is taken out before the target is added; otherwise the teacher would
    // be timed at both places.
    for (const PlacementFact* fact : baseline_facts) {
      if (fact->placement.lesson_card_id != card_id) candidate_facts.push_back(fact);
    }
    candidate_facts.push_back(&candidate);
    moved = travel_issues(travel_candidate, candidate_facts);
  }
  split_into(preview, introduced_or_worsened(baseline, moved));
  return preview;
}

// Joins the built-in findings, the terminal activity findings and the rule findings for one
// target. A card the project does not know gives an empty preview.
PlacementPreview SinglePlacementPreviews::preview_placement(const QString& card_id, const Placement& placement,
                                                 const SinglePlacementContext& context) {
  const ProjectAggregate& live = checks_.projects.project();
  const LessonCard* card = live.lesson_cards.find(card_id);
  if (card == nullptr) return {};
  // An index of another revision would judge the card against placements that are gone:
  // it is left out, and the preview looks at the project itself.
  PlacementFeasibilityIndex* index = checks_.index_is_current(context.index) ? context.index : nullptr;

  // Terminal activities matter even without any rule, since either the moved card or a lesson
  // already placed can raise their findings.
  bool terminal_placed = false;
  if (index != nullptr) {
    for (const QString& id : index->terminal_card_ids()) terminal_placed = terminal_placed || index->fact_of(id);
  } else {
    for (const auto& [id, other] : live.placements) {
      if (card_is_terminal_activity(live, live.lesson_cards.find(id))) {
        terminal_placed = true;
        break;
      }
    }
  }
  const bool card_terminal = index ? index->terminal_card_ids().contains(card_id) : card_is_terminal_activity(live, card);
  // With no effective rules and no terminal activity involved, the built-in checks are the whole
  // answer, so the facts for the rules need not be gathered.
  if (checks_.derivations.effective_rules(live).isEmpty() && !card_terminal && !terminal_placed) {
    PlacementPreview fast = builtin_placement_preview(card_id, placement, context);
    sort_issues(fast.errors);
    sort_issues(fast.warnings);
    return fast;
  }

  // The target is judged over the owner's project itself: the card's fact stands at the
  // target and the judged scope counts the card as placed, which is all a copy with the card
  // moved would change. Only a changed week needs a project of its own, as the rules and
  // pairs derived from the cards follow the week.
  std::optional<ProjectAggregate> week_candidate;
  if (context.week_mode && *context.week_mode != card->week_mode) {
    week_candidate = live;
    week_candidate->placements.insert_or_assign(card_id, placement);
    LessonCard changed = *card;
    changed.week_mode = *context.week_mode;
    week_candidate->lesson_cards.insert_or_assign(card_id, std::move(changed));
  }
  const ProjectAggregate& candidate = week_candidate ? *week_candidate : live;

  std::vector<PlacementFact> own_facts;
  if (context.existing_facts == nullptr) own_facts = placement_facts(live);
  const std::vector<PlacementFact>& existing = context.existing_facts ? *context.existing_facts : own_facts;
  const Facts baseline_facts = pointers_to(existing);
  const PlacementFact candidate_fact = placement_fact(candidate, card_id, placement);
  Facts candidate_facts;
  // With an index this list stays empty, because scoped_rule_issues then asks the index for the
  // facts of each rule.
  if (index == nullptr) {
    for (const PlacementFact* fact : baseline_facts) {
      if (fact->placement.lesson_card_id != card_id) candidate_facts.push_back(fact);
    }
    candidate_facts.push_back(&candidate_fact);
  }

  // The facts and the checked index are passed on, so the built-in checks neither build the facts
  // again nor see an outdated index.
  const PlacementPreview builtin = builtin_placement_preview(
      card_id, placement, {.week_mode = context.week_mode, .existing_facts = &existing, .index = index});
  std::vector<CheckIssue> terminal;
  std::vector<CheckIssue> moved;
  {
    // The scope must name the very project object the rules are evaluated on. It closes before the
    // baseline is judged, so that an unplaced card is not counted as placed there.
    const RuleChecks::JudgedPlacementScope judged(checks_.rule_checks, candidate, card_id);
    terminal = checks_.builtin.terminal_activity_issues_for_moving_fact(candidate, candidate_fact, baseline_facts, index);
    moved = scoped_rule_issues(candidate, candidate_facts, card_id, index, candidate_fact, &candidate_fact);
  }

  std::vector<CheckIssue> baseline;
  // The target's profile belongs to the key because the baseline's rules are chosen by the target
  // fact, and a rule can be aimed at certain profiles. Targets in two profiles therefore keep
  // separate baselines.
  const PlacementFeasibilityIndex::BaselineKey key{card_id, candidate_fact.profile_id};
  if (context.existing_issues != nullptr) {
    baseline = *context.existing_issues;
  } else if (index != nullptr && index->baseline_issues_by_card.contains(key)) {
    baseline = index->baseline_issues_by_card.value(key);
  } else {
    // Stays null for a card not placed yet; its baseline is then judged without any fact of the
    // card.
    const PlacementFact* current = nullptr;
    if (index != nullptr) {
      current = index->fact_of(card_id);
    } else {
      const auto found = std::find_if(baseline_facts.begin(), baseline_facts.end(),
                                      [&card_id](const PlacementFact* fact) { return fact->placement.lesson_card_id == card_id; });
      current = found == baseline_facts.end() ? nullptr : *found;
    }
    baseline = scoped_rule_issues(live, baseline_facts, card_id, index, candidate_fact, current);
    if (index != nullptr) index->baseline_issues_by_card.insert(key, baseline);
  }

  std::vector<CheckIssue> merged;
  QHash<QString, std::size_t> position;
  // For a repeated fingerprint the later finding replaces the earlier one in its place, so the
  // order of the merge calls below decides which version survives. Positions stay valid because
  // the list only grows.
  const auto merge = [&](const std::vector<CheckIssue>& issues) {
    for (const CheckIssue& issue : issues) {
      const auto found = position.constFind(issue.fingerprint);
      if (found == position.constEnd()) {
        position.insert(issue.fingerprint, merged.size());
        merged.push_back(issue);
      } else {
        merged[*found] = issue;
      }
    }
  };
  merge(builtin.errors);
  merge(builtin.warnings);
  merge(terminal);
  // Rule findings are reported against the baseline, so a fault the card already has where it
  // stands is not charged to the target. Built-in errors and terminal findings are merged in full.
  merge(introduced_or_worsened(baseline, moved));
  sort_issues(merged);
  PlacementPreview preview;
  split_into(preview, std::move(merged));
  return preview;
}

std::vector<CheckIssue> SinglePlacementPreviews::introduced_or_worsened(const std::vector<CheckIssue>& baseline,
                                                                        const std::vector<CheckIssue>& candidate) const {
  // Suppressions are read from the owner's project, also when a changed week is judged on a copy.
  return introduced_or_worsened_issues(baseline, candidate, checks_.projects.project().issue_suppressions);
}

}  // namespace zorvek
