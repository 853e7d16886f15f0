/*
 * Turns requests about groups into plans that hold the managed rules as they are (before) and as
 * they would become (after), without changing the project. The planners share one course: check
 * the groups against the project, collect the managed rules concerned, build the wanted rules, and
 * carry stored ones over through managed_rules::reuse. If both sides have equal rule_semantics,
 * after is set to before, so repeating a request yields no change. Parallel links are keyed by a
 * sorted pair of group ids, which makes lookups independent of the order in which groups were
 * chosen.
 */
#include "application/editing/group_link_planner.h"

#include "application/checks/group_placement_policy.h"
#include "application/editing/managed_rule_building.h"
#include "application/editing/managed_rule_claims.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QJsonArray>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using LinkPair = std::pair<QString, QString>;

// Throws the exception type that can_plan_alternating_parallel_bundle catches, so a refusal made
// through here becomes a plain false there. Callers also rely on it not returning: they
// dereference a looked-up pointer right after the check.
[[noreturn]] void refuse_group_link(const QString& message) { throw ReferentialIntegrityError(message); }

// Gives one key for both directions of a link: g2 with g1 and g1 with g2 both yield {g1, g2}. The
// overload below takes its order from sorted_distinct, and the planners look up keys of one form
// among keys of the other, so the two orders have to agree.
LinkPair pair_of(const QString& first, const QString& second) {
  return code_point_less(second, first) ? LinkPair{second, first} : LinkPair{first, second};
}

// The sorted pair of a rule that names exactly two distinct groups.
std::optional<LinkPair> pair_of(const TimetableRule& rule) {
  const QStringList groups = sorted_distinct(rule.targets.groups);
  // Repeats are gone by now, so a rule naming g1 twice has one group and a rule naming g1, g2 and
  // g3 has three; both give no pair and cannot stand for a link.
  if (groups.size() != 2) return std::nullopt;
  return LinkPair{groups.front(), groups.back()};
}

void sort_by_id(QList<TimetableRule>& rules) {
  std::stable_sort(rules.begin(), rules.end(),
                   [](const TimetableRule& a, const TimetableRule& b) { return code_point_less(a.id, b.id); });
}

// One common group is enough, so rules that also reach groups outside the given list match too.
bool shares_group(const TimetableRule& rule, const QStringList& groups) {
  return std::any_of(groups.begin(), groups.end(), [&](const QString& id) { return rule.targets.groups.contains(id); });
}

}  // namespace

QList<TimetableRule> GroupLinkPlanner::group_parallel_rules(const QString& group_id) const {
  return managed_rules::claimed(rules_.rules(true),
                                [&](const TimetableRule& rule) { return is_managed_group_rule(rule, group_id); });
}

QStringList GroupLinkPlanner::group_parallel_group_ids(const QString& group_id) const {
  QStringList partners;
  for (const TimetableRule& rule : group_parallel_rules(group_id)) partners += rule.targets.groups;
  // The group's own id came in with the targets of its rules, so each copy of it has to go before
  // the list can count as partners.
  partners.removeAll(group_id);
  return sorted_distinct(partners);
}

std::optional<TimetableRule> GroupLinkPlanner::group_placement_rule(const QString& group_id) const {
  for (const TimetableRule& rule : rules_.rules(true)) {
    // The first match in listing order is returned and later ones are ignored, whereas
    // plan_group_placement_policy takes all matches into its before list.
    if (is_managed_group_placement_rule(rule, group_id)) return rule;
  }
  return std::nullopt;
}

// Replaces the group's placement policy rules by one rule, or by none when the request has no
// mode.
EntityConstraintsPlan GroupLinkPlanner::plan_group_placement_policy(const QString& group_id,
                                                                    const GroupPlacementRequest& request) const {
  const ProjectAggregate& projects = project();
  const Group* group = projects.groups.find(group_id);
  if (!group) refuse_group_link(u"A kiválasztott csoport nem található."_s);
  const QList<TimetableRule> before = managed_rules::claimed(
      rules_.rules(true), [&](const TimetableRule& rule) { return is_managed_group_placement_rule(rule, group_id); });
  EntityConstraintsPlan plan{.entity_kind = u"group_placement"_s, .entity_id = group_id, .before = before};
  // Leaving after empty is what removes the policy. The return comes before the period and
  // capacity checks, so a policy can be removed whatever periods the request names.
  if (!request.mode) return plan;

  const QStringList periods = sorted_distinct(request.allowed_period_ids);
  for (const QString& period_id : periods) {
    // This check does not depend on the mode: a missing, inactive or non-lesson period is refused
    // even if the mode is not allowed_periods.
    const BellPeriod* period = projects.bell_periods.find(period_id);
    if (!period || !period->active || period->slot_type != u"lesson"_s) {
      refuse_group_link(u"Az egyik kijelölt órarendi periódus nem használható."_s);
    }
  }
  QList<int> weekdays = request.weekdays;
  // std::unique drops only neighbouring repeats, so the sort has to come first: 3, 1, 3 becomes 1,
  // 3, 3 and then 1, 3. The fixed order also keeps the order of clicking out of the rule's
  // parameters.
  std::sort(weekdays.begin(), weekdays.end());
  weekdays.erase(std::unique(weekdays.begin(), weekdays.end()), weekdays.end());
  const bool mandatory = request.requirement_level == u"mandatory"_s;
  // Capacity is checked just for a mandatory policy with allowed periods; other levels or modes
  // are planned without it. With several gaps the message names the first one.
  if (*request.mode == u"allowed_periods"_s && mandatory) {
    const auto gaps = group_placement_capacity_gaps(projects, group_id, periods, weekdays, request.week_mode);
    if (!gaps.empty()) refuse_group_link(group_placement_capacity_message(gaps.front(), request.week_mode));
  }
  QJsonArray days;
  for (int day : weekdays) days.append(day);
  TimetableRule policy = managed_rules::build(
      u"Automatikus elhelyezés – "_s + group->name, u"group_placement_policy"_s, request.requirement_level,
      {{u"mode"_s, *request.mode},
       {u"allowed_period_ids"_s, QJsonArray::fromStringList(periods)},
       {u"weekdays"_s, days},
       {u"week_mode"_s, request.week_mode},
       {u"buffer_periods"_s, request.buffer_periods}},
      RuleTargets{.groups = {group_id}}, GROUP_PLACEMENT_EDITOR_NOTE, utc_now(), mandatory ? 50 : 400);
  // The stored policy found first is the one carried over. Any further ones stay in before and are
  // absent from after, so the plan leaves a single policy.
  if (!before.isEmpty()) managed_rules::reuse(policy, before.front(), false);
  plan.after = {policy};
  // The rebuilt rule has a new time stamp, so comparing meaning rather than whole rules is what
  // lets an unchanged request be recognised. The stored rules then stand on both sides.
  if (rule_semantics(plan.before) == rule_semantics(plan.after)) plan.after = plan.before;
  return plan;
}

namespace {

// Both groups must exist, since their names go into the rule's title; the planners check this
// before they call. The stamp is passed in so that the links of one plan share the same time.
TimetableRule parallel_link(const ProjectAggregate& project, const LinkPair& pair, const QString& stamp) {
  return managed_rules::build(
      u"Párhuzamos csoportok – %1, %2"_s.arg(project.groups.at(pair.first).name, project.groups.at(pair.second).name),
      u"parallel_groups_same_time"_s, u"mandatory"_s, {}, RuleTargets{.groups = {pair.first, pair.second}},
      MANAGED_PARALLEL_RULE_NOTE, stamp);
}

}  // namespace

// The partner list is the complete wanted state: a partner left out loses its link, and an empty
// list removes the group's links altogether. Links between two partners do not name this group and
// stay out of the plan.
EntityConstraintsPlan GroupLinkPlanner::plan_group_parallel_constraints(const QString& group_id,
                                                                        const QStringList& partner_ids) const {
  const ProjectAggregate& projects = project();
  if (!projects.groups.contains(group_id)) refuse_group_link(u"A kiválasztott csoport nem található."_s);
  QStringList partners = sorted_distinct(partner_ids);
  // A group cannot be its own partner, so its id is dropped quietly rather than refused.
  partners.removeAll(group_id);
  for (const QString& id : partners) {
    if (!projects.groups.contains(id)) refuse_group_link(u"Az egyik kiválasztott csoport nem található."_s);
  }
  QList<TimetableRule> before = group_parallel_rules(group_id);
  sort_by_id(before);
  std::map<LinkPair, TimetableRule> by_pair;
  for (const TimetableRule& rule : before) {
    // If two rules link the same pair, the later id wins: with r1 and r3 both on {g1, g2}, r3 is
    // carried over and r1 is missing from after. Rules that do not name exactly two groups get no
    // key and are replaced as well.
    if (const auto pair = pair_of(rule)) by_pair.insert_or_assign(*pair, rule);
  }
  const QString stamp = utc_now();
  QList<TimetableRule> after;
  for (const QString& partner : partners) {
    const LinkPair pair = pair_of(group_id, partner);
    TimetableRule link = parallel_link(projects, pair, stamp);
    if (const auto reused = by_pair.find(pair); reused != by_pair.end()) managed_rules::reuse(link, reused->second, false);
    after.push_back(std::move(link));
  }
  // New links were added in partner order, so they are put into the id order of before ahead of
  // the comparison.
  sort_by_id(after);
  if (rule_semantics(before) == rule_semantics(after)) after = before;
  return {.entity_kind = u"group"_s, .entity_id = group_id, .before = before, .after = after, .scope_ids = {group_id}};
}

EntityConstraintsPlan GroupLinkPlanner::plan_parallel_group_link_addition(const QStringList& group_ids) const {
  const ProjectAggregate& projects = project();
  const QStringList groups = sorted_distinct(group_ids);
  if (groups.size() < 2) refuse_group_link(u"Legalább két csoportot ki kell jelölni."_s);
  for (const QString& id : groups) {
    if (!projects.groups.contains(id)) refuse_group_link(u"Az egyik kijelölt csoport nem található."_s);
  }
  // Links from a chosen group to one outside the selection are collected too. They pass unchanged
  // into after, which starts as a copy of before.
  QList<TimetableRule> before = managed_rules::claimed(rules_.rules(true), [&](const TimetableRule& rule) {
    return is_managed_group_rule(rule) && shares_group(rule, groups);
  });
  sort_by_id(before);
  std::set<LinkPair> existing;
  for (const TimetableRule& rule : before) {
    if (const auto pair = pair_of(rule)) existing.insert(*pair);
  }
  const QString stamp = utc_now();
  QList<TimetableRule> after = before;
  for (qsizetype first = 0; first < groups.size(); ++first) {
    for (qsizetype second = first + 1; second < groups.size(); ++second) {
      // No pair_of is needed here: groups is sorted and first is below second, so the pair is
      // already in key order. For g1, g2, g3 with {g1, g2} stored, the loops add {g1, g3} and {g2,
      // g3}.
      const LinkPair pair{groups.at(first), groups.at(second)};
      if (!existing.contains(pair)) after.push_back(parallel_link(projects, pair, stamp));
    }
  }
  sort_by_id(after);
  if (rule_semantics(before) == rule_semantics(after)) after = before;
  return {.entity_kind = u"group"_s, .entity_id = groups.front(), .before = before, .after = after, .scope_ids = groups};
}

// Checks that four groups can form a bundle and sorts their cards by week. Each group must supply
// exactly one planning-enabled card of week A or B; cards of other week modes are passed over.
// Groups are visited in sorted order, so the members of each week come out in the same order on
// every call.
GroupLinkPlanner::BundleMembers GroupLinkPlanner::alternating_parallel_bundle_members(
    const QStringList& group_ids) const {
  const ProjectAggregate& projects = project();
  const QStringList groups = sorted_distinct(group_ids);
  if (groups.size() != 4) refuse_group_link(u"Ehhez pontosan négy tanítási feladatot kell kijelölni."_s);
  for (const QString& id : groups) {
    if (!projects.groups.contains(id)) refuse_group_link(u"Az egyik kijelölt csoport nem található."_s);
  }
  BundleMembers members;
  QList<const LessonCard*> cards;
  for (const QString& group_id : groups) {
    QStringList half_cards;
    for (const auto& [card_id, card] : projects.lesson_cards) {
      if (card.group_id == group_id && card.planning_enabled && (card.week_mode == u"A"_s || card.week_mode == u"B"_s)) {
        half_cards.push_back(card_id);
      }
    }
    if (half_cards.size() != 1) {
      refuse_group_link(u"Mind a négy feladatban pontosan egy A- vagy B-hetes pluszórának kell lennie."_s);
    }
    const LessonCard& card = projects.lesson_cards.at(half_cards.front());
    // The pointer refers to the card inside the project, which stays unchanged while this method
    // runs, so no copy is needed for the comparison below.
    cards.push_back(&card);
    (card.week_mode == u"A"_s ? members.week_a : members.week_b).push_back({group_id, card.id});
  }
  // One card per group gives four in total, but they may still be split unevenly: A, A, A, B is
  // refused here.
  if (members.week_a.size() != 2 || members.week_b.size() != 2) {
    refuse_group_link(u"Két A-hetes és két B-hetes pluszórát tartalmazó feladatot kell kijelölni."_s);
  }
  const LessonCard& first = *cards.front();
  for (const LessonCard* card : cards) {
    // Comparing each card with the first is enough, because equality with one card makes the four
    // equal to each other.
    if (card->subject_id != first.subject_id || card->duration_units != first.duration_units ||
        card->period_scope_kind != first.period_scope_kind || card->teaching_period_id != first.teaching_period_id) {
      refuse_group_link(u"A négy pluszóra tantárgya, hossza vagy órarendi időszaka nem egyezik."_s);
    }
  }
  const QString class_id = projects.groups.at(groups.front()).class_id;
  for (const QString& id : groups) {
    if (projects.groups.at(id).class_id != class_id) {
      refuse_group_link(u"A négy kijelölt feladatnak ugyanahhoz az osztályhoz kell tartoznia."_s);
    }
  }
  return members;
}

// Answers by running the member checks alone, so existing rules are not looked at and no rule is
// built. Exceptions of other types pass through to the caller.
bool GroupLinkPlanner::can_plan_alternating_parallel_bundle(const QStringList& group_ids) const {
  try {
    alternating_parallel_bundle_members(group_ids);
    return true;
  } catch (const ReferentialIntegrityError&) {
    return false;
  }
}

// Rebuilds the managed rules inside the selection and keeps those reaching beyond it. With g1 and
// g3 in week A and g2 and g4 in week B, the wanted links are {g1, g3} and {g2, g4}; a stored link
// {g1, g2} is dropped, while {g1, g9} stays.
EntityConstraintsPlan GroupLinkPlanner::plan_alternating_parallel_bundle(const QStringList& group_ids) const {
  const ProjectAggregate& projects = project();
  const QStringList groups = sorted_distinct(group_ids);
  const BundleMembers members = alternating_parallel_bundle_members(groups);
  QList<TimetableRule> before = managed_rules::claimed(rules_.rules(true), [&](const TimetableRule& rule) {
    return is_managed_alternating_bundle_scope_rule(rule) && shares_group(rule, groups);
  });
  sort_by_id(before);
  const auto within_selection = [&](const TimetableRule& rule) {
    return std::all_of(rule.targets.groups.begin(), rule.targets.groups.end(),
                       [&](const QString& id) { return groups.contains(id); });
  };
  const TimetableRule* existing_bundle = nullptr;
  for (const TimetableRule& rule : before) {
    if (is_managed_alternating_bundle_rule(rule) && sorted_distinct(rule.targets.groups) == groups) {
      // The pointer leads into before, so that list must not be changed until the bundle has been
      // reused below.
      existing_bundle = &rule;
      break;
    }
  }
  const std::set<LinkPair> desired{pair_of(members.week_a.at(0).group_id, members.week_a.at(1).group_id),
                                    pair_of(members.week_b.at(0).group_id, members.week_b.at(1).group_id)};
  QList<TimetableRule> after;
  std::map<LinkPair, TimetableRule> kept_pairs;
  for (const TimetableRule& rule : before) {
    if (within_selection(rule)) {
      // Old bundle rules inside the selection are left out here, because one bundle rule is added
      // at the end; the one covering the same four groups lends itself to reuse.
      if (is_managed_alternating_bundle_rule(rule)) continue;
      const auto pair = pair_of(rule);
      if (!pair || !desired.contains(*pair)) continue;
      // A kept link of a desired pair is rebuilt below under its own id.
      if (kept_pairs.try_emplace(*pair, rule).second) continue;
    }
    after.push_back(rule);
  }
  const QString stamp = utc_now();
  for (const LinkPair& pair : desired) {
    TimetableRule link = parallel_link(projects, pair, stamp);
    if (const auto reused = kept_pairs.find(pair); reused != kept_pairs.end()) {
      managed_rules::reuse(link, reused->second, false);
    }
    after.push_back(std::move(link));
  }
  QStringList names;
  for (const QString& id : groups) names.push_back(projects.groups.at(id).name);
  // The relation names one card from each week. The second card of a week is tied to it by the
  // mandatory parallel link of its pair, so the links and this rule work only together.
  TimetableRule bundle = managed_rules::build(
      u"Váltott A/B pár – "_s + names.join(u", "_s), u"lesson_relation"_s, u"mandatory"_s,
      {{u"relation"_s, u"alternating_same_time"_s},
       {u"first_card_ids"_s, QJsonArray{members.week_a.front().card_id}},
       {u"second_card_ids"_s, QJsonArray{members.week_b.front().card_id}},
       {u"minimum_periods"_s, 0},
       {u"minimum_minutes"_s, 0},
       {u"directed"_s, true},
       {u"same_day"_s, true},
       {u"allowed_break_ids"_s, QJsonArray{}},
       {u"week_mode"_s, u"every"_s}},
      RuleTargets{.groups = groups}, ALTERNATING_BUNDLE_EDITOR_NOTE, stamp);
  if (existing_bundle) managed_rules::reuse(bundle, *existing_bundle, false);
  after.push_back(std::move(bundle));
  sort_by_id(after);
  if (rule_semantics(before) == rule_semantics(after)) after = before;
  return {.entity_kind = u"alternating_bundle"_s,
          .entity_id = groups.front(),
          .before = before,
          .after = after,
          .scope_ids = groups};
}

}  // namespace zorvek
