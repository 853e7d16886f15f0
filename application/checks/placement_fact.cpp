/*
 * Resolves placements against a project into timed facts and answers questions about those facts.
 * FactBuilder looks up card, day and slot by id, then derives the covered slots, the clock times
 * and the teaching periods from them; each profile's ordered slots are kept for the life of the
 * builder. The overlap tests and the two group comparisons need nothing but finished facts. The
 * class list and the daily-maximum question go back to the project for groups, subjects and rules.
 */
#include "application/checks/placement_fact.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"
#include "domain/folded_text.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace zorvek {
namespace {

// Open bounds are written as the lowest and highest dates in year-first text form, so plain string
// comparison orders them correctly against real dates and no comparison needs a case for a missing
// date.
const QString NO_START_DATE = QStringLiteral("0001-01-01");
const QString NO_END_DATE = QStringLiteral("9999-12-31");

// Lower-case, trimmed names of subjects that are no ordinary lessons.
constexpr std::array<QStringView, 4> EXTRACURRICULAR_SUBJECT_NAMES{u"napközi", u"szakkör", u"felzárkóztatás",
                                                                   u"tehetséggondozás"};

DateRange range_of(const TeachingPeriod& period) {
  return {period.start_date.value_or(NO_START_DATE), period.end_date.value_or(NO_END_DATE)};
}

// Builds facts with the lesson slots of each profile ordered once.
class FactBuilder {
 public:
  explicit FactBuilder(const ProjectAggregate& project) : project_(project) {}

  // A record that is not found leaves a null pointer and default values in the fact; the steps
  // below test for it, so a placement with dangling ids still yields a fact.
  PlacementFact build(const QString& card_id, const Placement& placement) {
    PlacementFact fact{.placement = placement};
    fact.card = project_.lesson_cards.find(card_id);
    fact.day = project_.teaching_days.find(placement.teaching_day_id);
    fact.slot = project_.bell_periods.find(placement.bell_period_id);
    if (fact.day) {
      fact.profile_id = fact.day->schedule_profile_id;
      fact.weekday = fact.day->weekday_key;
    }
    if (fact.card && fact.day && fact.slot) {
      fact.occupied_slots = occupied_slots(lesson_slots(fact.profile_id),
                                                          placement.bell_period_id, fact.card->duration_units);
    }
    // A card whose day or slot is missing covers no slots and so counts as invalid too: for a
    // duration of 2, 0 != 2.
    if (fact.card) {
      fact.invalid_span = static_cast<int>(fact.occupied_slots.size()) != fact.card->duration_units;
      fact.week_mode = fact.card->week_mode;
    }
    // A double lesson over 08:00-08:45 and 08:55-09:40 ends at 09:40. When the span does not fit,
    // the starting slot's own end is used, so the fact still has a clock interval.
    if (fact.slot) {
      fact.start = fact.slot->start_time;
      fact.end = fact.occupied_slots.empty() ? fact.slot->end_time : fact.occupied_slots.back()->end_time;
    }
    for (const TeachingPeriod* period : placement_periods(project_, placement)) {
      fact.teaching_period_ids.insert(period->id);
      fact.teaching_period_ranges.push_back(range_of(*period));
    }
    return fact;
  }

 private:
  // A slot that points at its record in the project, so that the span helper can match ids.
  struct SlotRef {
    QString id;
    const BellPeriod* period;
  };

  static std::vector<const BellPeriod*> occupied_slots(const std::vector<SlotRef>& ordered,
                                                       const QString& start_id, int duration) {
    std::vector<const BellPeriod*> occupied;
    for (const SlotRef& slot : zorvek::occupied_from_ordered_lessons(ordered, start_id, duration)) {
      occupied.push_back(slot.period);
    }
    return occupied;
  }

  // Works out a profile's slots on first request and keeps them, an empty list included, so an
  // unreadable profile is not tried again. Use the returned reference before asking for another
  // profile, because an insertion may move the stored lists.
  const std::vector<SlotRef>& lesson_slots(const QString& profile_id) {
    auto found = slots_.find(profile_id);
    if (found != slots_.end()) return *found;
    std::vector<SlotRef> ordered;
    // A profile with an unreadable clock text offers no slot a span could be trusted on.
    if (const auto periods = ordered_profile_periods(project_, profile_id, true)) {
      // The id is looked up again so that the stored pointer refers to the project's own record
      // and not to an element of the helper's list.
      for (const BellPeriod& period : *periods) ordered.push_back({period.id, project_.bell_periods.find(period.id)});
    }
    return *slots_.insert(profile_id, std::move(ordered));
  }

  const ProjectAggregate& project_;
  QHash<QString, std::vector<SlotRef>> slots_;
};

using ParallelState = std::tuple<int, int, int, QString, QString, QString>;

struct TimedFact {
  int weekday;
  int start;
  int end;
  const PlacementFact* fact;
};

// Nothing when either clock text cannot be read; both group comparisons then pass over the fact. A
// missing weekday becomes 0, so such facts compare equal with one another on the day.
std::optional<TimedFact> timed(const PlacementFact& fact) {
  const std::optional<int> start = clock_minute(fact.start);
  const std::optional<int> end = clock_minute(fact.end);
  if (!start || !end) return std::nullopt;
  return TimedFact{fact.weekday.value_or(0), *start, *end, &fact};
}

}  // namespace

// One builder serves all placements, so a profile's slots are ordered once however many cards use
// it.
std::vector<PlacementFact> placement_facts(const ProjectAggregate& project) {
  FactBuilder builder(project);
  std::vector<PlacementFact> facts;
  facts.reserve(project.placements.size());
  for (const auto& [card_id, placement] : project.placements) facts.push_back(builder.build(card_id, placement));
  return facts;
}

// Starts with an empty slot cache on each call, which suits single cards; for a whole project
// placement_facts avoids ordering the slots again and again.
PlacementFact placement_fact(const ProjectAggregate& project, const QString& card_id, const Placement& placement) {
  return FactBuilder(project).build(card_id, placement);
}

std::vector<const TeachingPeriod*> placement_periods(const ProjectAggregate& project, const Placement& placement) {
  // A named period that the project does not hold gives an empty list and does not fall back to
  // the profile's periods. Such a fact has no date ranges and adds no moments in
  // groups_share_parallel_time.
  if (placement.teaching_period_id) {
    const TeachingPeriod* period = project.teaching_periods.find(*placement.teaching_period_id);
    return period ? std::vector<const TeachingPeriod*>{period} : std::vector<const TeachingPeriod*>{};
  }
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  const QString profile_id = day ? day->schedule_profile_id : QString();
  std::vector<const TeachingPeriod*> periods;
  for (const auto& [id, period] : project.teaching_periods) {
    if (teaching_period_profile_id(project, period) == profile_id) periods.push_back(&period);
  }
  return periods;
}

QSet<QString> placement_period_ids(const ProjectAggregate& project, const Placement& placement) {
  QSet<QString> ids;
  for (const TeachingPeriod* period : placement_periods(project, placement)) ids.insert(period->id);
  return ids;
}

std::vector<DateRange> placement_period_ranges(const ProjectAggregate& project, const Placement& placement) {
  std::vector<DateRange> ranges;
  for (const TeachingPeriod* period : placement_periods(project, placement)) ranges.push_back(range_of(*period));
  return ranges;
}

bool weeks_overlap(const QString& first, const QString& second) {
  return first == u"every" || second == u"every" || first == second;
}

// Strict comparison keeps touching lessons apart: 08:00-08:45 and 08:45-09:30 fail at "08:45" <
// "08:45". Text order equals time order because the hours and minutes are zero-padded.
bool facts_overlap(const PlacementFact& first, const PlacementFact& second) {
  return first.start < second.end && first.end > second.start;
}

bool fact_periods_overlap(const PlacementFact& first, const PlacementFact& second) {
  return period_ranges_overlap(first.teaching_period_ranges, second.teaching_period_ranges);
}

// The weekday is not compared, so the caller has to bring facts of one day together first, as
// overlap_candidates of the feasibility index does.
bool facts_collide(const PlacementFact& first, const PlacementFact& second) {
  return facts_overlap(first, second) && fact_periods_overlap(first, second) &&
         weeks_overlap(first.week_mode, second.week_mode);
}

// Turns each group's facts into a set of moments and intersects the sets one after the other. What
// is left in the running set is common to the groups seen so far.
bool groups_share_parallel_time(const FactsByGroup& facts_by_group) {
  if (facts_by_group.empty()) return false;
  std::set<ParallelState> running;
  bool first_group = true;
  // The answer does not depend on the order in which the groups are intersected.
  for (const auto& [group_id, facts] : facts_by_group) {
    std::set<ParallelState> states;
    for (const PlacementFact* fact : facts) {
      const std::optional<TimedFact> time = timed(*fact);
      if (!time) continue;
      // One fact gives one moment per concrete week and date range: a lesson held in two weeks
      // over two ranges yields four.
      for (const QString& week : effective_weeks(fact->week_mode)) {
        for (const DateRange& range : fact->teaching_period_ranges) {
          states.insert({time->weekday, time->start, time->end, week, range.first, range.second});
        }
      }
    }
    // The first group is told by a flag and not by an empty running set, since a group without
    // readable times also leaves that set empty and must make the answer false.
    if (first_group) {
      running = std::move(states);
      first_group = false;
      continue;
    }
    std::set<ParallelState> common;
    for (const ParallelState& held : running) {
      for (const ParallelState& state : states) {
        // Start and end must be equal, so lessons of 08:00-08:45 and 08:00-08:40 do not share a
        // moment although they overlap.
        if (std::get<0>(held) != std::get<0>(state) || std::get<1>(held) != std::get<1>(state) ||
            std::get<2>(held) != std::get<2>(state) || std::get<3>(held) != std::get<3>(state)) {
          continue;
        }
        // Keeps the shared part of the dates: days 10 to 30 and days 20 to 40 leave 20 to 30, and
        // a single common day is enough. Narrowing at each step makes sure that a later group is
        // tested against dates shared by all earlier ones.
        const QString from = std::max(std::get<4>(held), std::get<4>(state));
        const QString to = std::min(std::get<5>(held), std::get<5>(state));
        if (from <= to) common.insert({std::get<0>(held), std::get<1>(held), std::get<2>(held), std::get<3>(held), from, to});
      }
    }
    if (common.empty()) return false;
    running = std::move(common);
  }
  return !running.empty();
}

bool groups_share_alternating_time(const FactsByGroup& facts_by_group) {
  if (facts_by_group.size() != 2) return false;
  const std::vector<const PlacementFact*>& first = facts_by_group.begin()->second;
  const std::vector<const PlacementFact*>& second = std::next(facts_by_group.begin())->second;
  // Gives the week of a lesson held in one week alone, and an empty text otherwise; a lesson held
  // in both weeks cannot alternate with another.
  const auto single_week = [](const PlacementFact& fact) -> QString {
    const QStringList weeks = effective_weeks(fact.week_mode);
    return weeks.size() == 1 ? weeks.front() : QString();
  };
  for (const PlacementFact* one : first) {
    const QString one_week = single_week(*one);
    const std::optional<TimedFact> one_time = timed(*one);
    if (one_week.isEmpty() || !one_time) continue;
    for (const PlacementFact* other : second) {
      const QString other_week = single_week(*other);
      const std::optional<TimedFact> other_time = timed(*other);
      // Two lessons in the same week are passed over here, as they would run side by side instead
      // of alternating.
      if (other_week.isEmpty() || other_week == one_week || !other_time) continue;
      if (one_time->weekday == other_time->weekday && one_time->start == other_time->start &&
          one_time->end == other_time->end && fact_periods_overlap(*one, *other)) {
        return true;
      }
    }
  }
  return false;
}

// The first call stores the list in the fact, and later calls return a reference to it, so the
// reference lives no longer than the fact. Without a card a shared empty list is returned and
// nothing is stored.
const QStringList& fact_class_ids(const ProjectAggregate& project, const PlacementFact& fact) {
  if (fact.resolved_class_ids) return *fact.resolved_class_ids;
  static const QStringList NONE;
  if (fact.card == nullptr) return NONE;
  QStringList ids = fact.card->all_class_ids();
  if (fact.card->group_id) {
    if (const Group* group = project.groups.find(*fact.card->group_id)) ids += group->class_ids();
  }
  // A class named by both the card and its group appears once: 5a, 5b from the card and 5b from
  // the group give 5a, 5b.
  fact.resolved_class_ids = sorted_distinct_non_empty(std::move(ids));
  return *fact.resolved_class_ids;
}

bool counts_towards_class_daily_max(const ProjectAggregate& project, const LessonCard& card) {
  if (!card.counts_towards_class_daily_max) return false;
  if (card_is_terminal_activity(project, &card)) return false;
  if (const NamedEntity* subject = project.subjects.find(card.subject_id)) {
    const QString name = folded_text(subject->name.trimmed());
    // The whole name has to match, so a subject that merely contains one of these words still
    // counts.
    for (const QStringView extracurricular : EXTRACURRICULAR_SUBJECT_NAMES) {
      if (name == extracurricular) return false;
    }
  }
  if (!card.group_id || card.group_id->isEmpty()) return true;
  // A group is left out either by its own default or by an active rule that targets it with the
  // after-source mode; one such rule is enough.
  if (group_uses_default_after_source(project, *card.group_id)) return false;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (rule.active && rule.rule_type == u"group_placement_policy" &&
        rule.config.value(QStringLiteral("mode")).toString() == u"after_source_classes" &&
        rule.targets.groups.contains(*card.group_id)) {
      return false;
    }
  }
  return true;
}

}  // namespace zorvek
