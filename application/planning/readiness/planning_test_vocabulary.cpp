/*
 * Works out once what the checks of a test run keep asking: which rules bind a card, which slots
 * it may use and which placed lessons are fixed. The constructor sorts out rules, ready units and
 * fixed cards up front; slot sets and the index of fixed starts are built on first request and
 * then kept. Many results point into the project, the graph or these caches, so both inputs must
 * outlive the object and stay unchanged while it is used.
 */
#include "application/planning/readiness/planning_test_vocabulary.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/room_minimums.h"
#include "application/planning/workspace/id_overlap.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// When clock_minutes gives none, it is kept as it is, and slot_allowed_by treats that bound as
// missing.
std::optional<int> config_minute(const TimetableRule& rule, const QString& key) {
  return clock_minutes(rule.config.value(key).toString());
}

}  // namespace

PlanningTestTerms::PlanningTestTerms(const ProjectAggregate& project, const QStringList& selection,
                                     const CompoundPlanningGraph& graph)
    : project_(project), selection_(selection), selected_(selection.begin(), selection.end()) {
  for (const auto& [id, rule] : project.timetable_rules) {
    // Inactive and non-mandatory rules are dropped here, so whatever builds on this list sees only
    // binding rules.
    if (rule.active && rule.requirement_level == u"mandatory") mandatory_rules_.push_back(&rule);
  }
  for (const TimetableRule* rule : mandatory_rules_) {
    if (rule->rule_type == u"teacher_unavailable_time") {
      time_rules_.push_back({.rule = rule,
                             .unavailable = true,
                             .weekday = rule->config.value(u"weekday"_s).toInt(),
                             .start = config_minute(*rule, u"start_time"_s),
                             .end = config_minute(*rule, u"end_time"_s)});
    } else if (rule->rule_type == u"subject_time_window") {
      // A window carries no weekday because slot_allowed_by applies it on every day.
      time_rules_.push_back({.rule = rule,
                             .start = config_minute(*rule, u"earliest_time"_s),
                             .end = config_minute(*rule, u"latest_time"_s)});
    }
  }
  for (const CompoundPlanningComponent& component : graph.components) {
    // Cards of a component that is not ready are not entered, so ready_unit answers null for them
    // just as for cards in no component.
    if (!component.ready()) continue;
    for (const QString& card_id : component.card_ids) ready_units_.insert(card_id, &component);
  }
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    // Fixed means placed and either outside the selection or locked. A selected, unlocked card is
    // left out even though it has a placement.
    if (card && (!selected_.contains(card_id) || card->is_locked)) fixed_card_ids_.push_back(card_id);
  }
  // This order carries over to fixed_starts_ and its indexes, so fixed_starts_sharing_people
  // returns its lessons by card id.
  std::sort(fixed_card_ids_.begin(), fixed_card_ids_.end(), code_point_less);
}

QStringList PlanningTestTerms::weeks(const LessonCard& card) {
  if (card.week_mode == u"every") return {u"A"_s, u"B"_s};
  if (card.week_mode == u"A" || card.week_mode == u"B") return {card.week_mode};
  // Any other week mode yields no weeks, so such a card counts in neither A nor B.
  return {};
}

bool PlanningTestTerms::counts_in_week(const LessonCard& card, const QString& week) {
  return weeks(card).contains(week);
}

bool PlanningTestTerms::week_overlaps(const QString& first, const QString& second) {
  // "every" meets both weeks, while A and B never meet each other.
  return first == u"every" || second == u"every" || first == second;
}

QStringList PlanningTestTerms::card_class_ids(const LessonCard& card) const {
  return resolved_class_ids(project_, card);
}

QString PlanningTestTerms::profile_id(const LessonCard& card) const { return card_profile_id(project_, card); }

// Every kind of target that is filled in must match, and within a kind one hit is enough. A rule
// for teachers T1 and T2 and subject S1 matches T2's card in S1 but not T2's card in S2. A rule
// without these targets matches every card; its rooms are not looked at.
bool PlanningTestTerms::rule_matches_card(const TimetableRule& rule, const LessonCard& card) const {
  const RuleTargets& targets = rule.targets;
  if (!targets.schedule_profiles.isEmpty() && !targets.schedule_profiles.contains(profile_id(card))) return false;
  if (!targets.teachers.isEmpty() && !shares_any(card.all_teacher_ids(), targets.teachers)) return false;
  if (!targets.classes.isEmpty() && !shares_any(card_class_ids(card), targets.classes)) return false;
  // A card without a group never matches a rule that names groups.
  if (!targets.groups.isEmpty() && !(card.group_id && targets.groups.contains(*card.group_id))) return false;
  if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
  return true;
}

const std::vector<PlanningSlotKey>& PlanningTestTerms::profile_slot_keys(const QString& profile_id) {
  const auto found = profile_slots_.find(profile_id);
  if (found != profile_slots_.end()) return found->second;
  // The keys hold weekday and minutes, not ids, so days or periods that coincide in these collapse
  // into one slot, and the vector made from the set is sorted.
  std::set<PlanningSlotKey> keys;
  // An empty profile id gives an empty list, so a card without a profile has no slots at all.
  if (!profile_id.isEmpty()) {
    for (const auto& [day_id, day] : project_.teaching_days) {
      if (day.schedule_profile_id != profile_id || !day.active) continue;
      for (const auto& [period_id, period] : project_.bell_periods) {
        if (period.schedule_profile_id != profile_id || !period.active || period.slot_type != u"lesson") continue;
        const std::optional<int> start = clock_minutes(period.start_time);
        const std::optional<int> end = clock_minutes(period.end_time);
        // A period with an unreadable start or end offers no slot.
        if (start && end) keys.insert({.weekday = day.weekday_key, .start_minute = *start, .end_minute = *end});
      }
    }
  }
  return profile_slots_.emplace(profile_id, std::vector<PlanningSlotKey>(keys.begin(), keys.end())).first->second;
}

// Times are compared as minutes: "8:00" and "08:00" are the same moment, and as texts
// "8:00" would sort after "10:00".
bool PlanningTestTerms::slot_allowed_by(const std::vector<const TimeRule*>& rules, const PlanningSlotKey& key) {
  // A single objecting rule forbids the slot; with no rules every slot is allowed.
  return std::none_of(rules.begin(), rules.end(), [&](const TimeRule* time) {
    if (time->unavailable) {
      // An unavailable time blocks a slot it only partly covers: 10:00 to 11:00 also rules out a
      // lesson from 10:55 to 11:40 on that weekday. If either time is missing, the rule blocks
      // nothing.
      return time->weekday == key.weekday && time->start && time->end &&
             overlaps(*time->start, *time->end, key.start_minute, key.end_minute);
    }
    // A window must hold the whole slot, and each bound works without the other. With a latest
    // time of 12:00 (720), a slot from 700 to 745 is refused because it ends too late.
    return (time->start && *time->start > key.start_minute) || (time->end && *time->end < key.end_minute);
  });
}

const std::set<PlanningSlotKey>& PlanningTestTerms::allowed_slot_keys(const LessonCard& card) {
  // The cache goes by card id alone, so a changed card with the same id would still get the first
  // answer.
  const auto found = allowed_slots_.find(card.id);
  if (found != allowed_slots_.end()) return found->second;
  std::vector<const TimeRule*> matching;
  for (const TimeRule& time : time_rules_) {
    if (rule_matches_card(*time.rule, card)) matching.push_back(&time);
  }
  std::set<PlanningSlotKey> allowed;
  for (const PlanningSlotKey& key : profile_slot_keys(profile_id(card))) {
    if (slot_allowed_by(matching, key)) allowed.insert(key);
  }
  return allowed_slots_.emplace(card.id, std::move(allowed)).first->second;
}

std::set<PlanningSlotKey> PlanningTestTerms::common_allowed_slot_keys(const QStringList& member_ids) {
  std::optional<std::set<PlanningSlotKey>> common;
  for (const QString& id : member_ids) {
    const LessonCard* card = project_.lesson_cards.find(id);
    // One unknown member empties the result, since nothing can be said about the slots of a
    // missing card.
    if (!card) return {};
    const std::set<PlanningSlotKey>& allowed = allowed_slot_keys(*card);
    // The optional tells "no member yet" from "nothing in common". With a plain set, two members
    // without a common slot would let the third one fill it again.
    if (!common) {
      common = allowed;
      continue;
    }
    std::set<PlanningSlotKey> kept;
    std::set_intersection(common->begin(), common->end(), allowed.begin(), allowed.end(),
                          std::inserter(kept, kept.end()));
    common = std::move(kept);
  }
  // An empty member list gives no slots rather than all of them.
  return common.value_or(std::set<PlanningSlotKey>{});
}

QStringList PlanningTestTerms::matching_mandatory_time_rule_ids(const QStringList& card_ids) const {
  QStringList ids;
  for (const TimetableRule* rule : mandatory_rules_) {
    if (rule->rule_type != u"subject_time_window" && rule->rule_type != u"teacher_unavailable_time") continue;
    // A rule is listed as soon as it matches one of the cards; it need not bind them all.
    const bool matches = std::any_of(card_ids.begin(), card_ids.end(), [&](const QString& id) {
      const LessonCard* card = project_.lesson_cards.find(id);
      return card && rule_matches_card(*rule, *card);
    });
    if (matches) ids.push_back(rule->id);
  }
  return sorted_distinct(ids);
}

const CompoundPlanningComponent* PlanningTestTerms::ready_unit(const QString& card_id) const {
  return ready_units_.value(card_id, nullptr);
}

std::optional<PlanningFixedStart> PlanningTestTerms::placed_start(const QString& card_id) const {
  const LessonCard* card = project_.lesson_cards.find(card_id);
  const Placement* placement = project_.placements.find(card_id);
  // A start needs the card, its placement, the day, the period and both times; if any is missing,
  // the lesson has no usable position and none is returned.
  if (!card || !placement) return std::nullopt;
  const TeachingDay* day = project_.teaching_days.find(placement->teaching_day_id);
  const BellPeriod* period = project_.bell_periods.find(placement->bell_period_id);
  if (!day || !period) return std::nullopt;
  const std::optional<int> start = clock_minutes(period->start_time);
  const std::optional<int> end = clock_minutes(period->end_time);
  if (!start || !end) return std::nullopt;
  return PlanningFixedStart{.card = card,
                            .placement = placement,
                            .profile_id = day->schedule_profile_id,
                            .weekday = day->weekday_key,
                            .start_minute = *start,
                            .end_minute = *end};
}

void PlanningTestTerms::index_fixed_starts() {
  if (fixed_indexed_) return;
  // Set before the work, so that an index that turns out empty is not built again on every call.
  fixed_indexed_ = true;
  for (const QString& id : fixed_card_ids_) {
    if (std::optional<PlanningFixedStart> start = placed_start(id)) fixed_starts_.push_back(*start);
  }
  for (std::size_t index = 0; index < fixed_starts_.size(); ++index) {
    const LessonCard& card = *fixed_starts_[index].card;
    // Positions are stored rather than copies, so a lesson with two teachers and three classes is
    // entered five times but kept once.
    for (const QString& teacher : card.all_teacher_ids()) fixed_by_teacher_[teacher].push_back(index);
    for (const QString& school_class : card_class_ids(card)) fixed_by_class_[school_class].push_back(index);
  }
}

std::vector<const PlanningFixedStart*> PlanningTestTerms::fixed_starts_sharing_people(const QStringList& card_ids) {
  index_fixed_starts();
  // The set removes repeats, as when a fixed lesson shares both the teacher and the class with a
  // card.
  std::set<std::size_t> indexes;
  for (const QString& id : card_ids) {
    const LessonCard* card = project_.lesson_cards.find(id);
    if (!card) continue;
    for (const QString& teacher : card->all_teacher_ids()) {
      const std::vector<std::size_t> found = fixed_by_teacher_.value(teacher);
      indexes.insert(found.begin(), found.end());
    }
    for (const QString& school_class : card_class_ids(*card)) {
      const std::vector<std::size_t> found = fixed_by_class_.value(school_class);
      indexes.insert(found.begin(), found.end());
    }
  }
  std::vector<const PlanningFixedStart*> starts;
  for (const std::size_t index : indexes) {
    // A locked card from card_ids can be among the fixed starts itself and must not be returned as
    // its own neighbour. The pointers lead into fixed_starts_, which no longer grows once indexed.
    if (!card_ids.contains(fixed_starts_[index].card->id)) starts.push_back(&fixed_starts_[index]);
  }
  return starts;
}

}  // namespace zorvek
