// Where the lessons of a teaching group may go: within fixed periods, or only after the
// ordinary lessons of its source classes.

#include "application/checks/group_placement_policy.h"
#include "domain/sorted_texts.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/fact_issue.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/rule_config.h"
#include "application/timetable/site_travel.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek {
namespace {

const QString GROUP_PLACEMENT_CATEGORY = QStringLiteral("Csoport elhelyezése");
// Shown in the capacity message when the profile id of the cards is not found in the project.
const QString UNKNOWN_PROFILE_NAME = QStringLiteral("ismeretlen órarendi profil");

// False when either list is empty, so a card or fact without weeks meets nothing.
bool share_any(const QStringList& first, const QStringList& second) {
  return std::any_of(first.begin(), first.end(), [&second](const QString& id) { return second.contains(id); });
}

// The ordinary lessons of each source class that a group lesson has to wait for: cards
// without a group that are not end-of-day activities, with the complete facts of each card.
// Built once per rule so that the after-lessons check does not scan every card per lesson.
class SourceSchedule {
 public:
  // Stores pointers to the project's cards and to the given facts, so both must outlive this
  // object. Every fact in the complete list must have a card, since its id is read without a test.
  SourceSchedule(const ProjectAggregate& project, const std::vector<const PlacementFact*>& complete) {
    for (const auto& [id, card] : project.lesson_cards) {
      // A group id that is present but empty counts as no group.
      if (card.group_id && !card.group_id->isEmpty()) continue;
      if (card_is_terminal_activity(project, &card)) continue;
      // A card held for several classes is entered under each of them, so each class waits for the
      // joint lesson.
      for (const QString& class_id : card.all_class_ids()) cards_by_class_[class_id].push_back(&card);
    }
    for (const PlacementFact* fact : complete) facts_by_card_[fact->card->id].push_back(fact);
  }

  // Returns a reference, hence the static empty list for a class without cards; a local one would
  // be gone by the time the caller reads it.
  const std::vector<const LessonCard*>& cards(const QString& class_id) const {
    static const std::vector<const LessonCard*> NONE;
    const auto found = cards_by_class_.constFind(class_id);
    return found == cards_by_class_.constEnd() ? NONE : *found;
  }
  const std::vector<const PlacementFact*>& facts(const QString& card_id) const {
    static const std::vector<const PlacementFact*> NONE;
    const auto found = facts_by_card_.constFind(card_id);
    return found == facts_by_card_.constEnd() ? NONE : *found;
  }

 private:
  QHash<QString, std::vector<const LessonCard*>> cards_by_class_;
  QHash<QString, std::vector<const PlacementFact*>> facts_by_card_;
};

}  // namespace

// Compares the units a group needs with the places its allowed days and periods offer, separately
// for each profile and each week. It reads only cards and configuration, so it can tell that a
// rule cannot be met before anything is placed.
std::vector<GroupPlacementCapacityGap> group_placement_capacity_gaps(const ProjectAggregate& project,
                                                                     const QString& group_id,
                                                                     const QStringList& allowed_period_ids,
                                                                     const QList<int>& weekdays,
                                                                     const QString& week_mode) {
  std::map<QString, std::vector<const LessonCard*>> cards_by_profile;  // the empty profile sorts first
  for (const auto& [id, card] : project.lesson_cards) {
    // Cards whose week is still pending add no demand, as they cannot be assigned to one of the
    // weeks below.
    if (card.group_id != group_id || card.week_mode == u"pending") continue;
    cards_by_profile[card_profile_id(project, card)].push_back(&card);
  }
  // Sets keep a day or period listed twice in the configuration from being counted as two places.
  const QSet<int> days(weekdays.begin(), weekdays.end());
  const QSet<QString> periods(allowed_period_ids.begin(), allowed_period_ids.end());
  const QStringList weeks = effective_weeks(week_mode);
  std::vector<GroupPlacementCapacityGap> gaps;
  for (const auto& [profile_id, cards] : cards_by_profile) {
    int profile_periods = 0;
    for (const QString& period_id : periods) {
      // Only periods of the cards' own profile offer room; ids that are unknown or belong to
      // another profile add nothing.
      const BellPeriod* period = project.bell_periods.find(period_id);
      if (period && period->schedule_profile_id == profile_id) ++profile_periods;
    }
    // Each allowed period can be used once on each allowed day: 2 days and 3 periods of the
    // profile give 6 places per week.
    const int available = static_cast<int>(days.size()) * profile_periods;
    const ScheduleProfile* profile = project.schedule_profiles.find(profile_id);
    for (const QString& week : weeks) {
      int required = 0;
      for (const LessonCard* card : cards) {
        // A card for every week takes room in each of them, one bound to a week only there. With 4
        // units for every week and 3 for this one, 7 are required, and against 6 places that
        // leaves a gap of 1.
        if (card->week_mode == u"every" || card->week_mode == week) required += card->duration_units;
      }
      if (required <= available) continue;
      gaps.push_back({.profile_id = profile_id,
                      .profile_name = profile ? profile->name : UNKNOWN_PROFILE_NAME,
                      .week_mode = week,
                      .required_units = required,
                      .available_units = available});
    }
  }
  return gaps;
}

QString group_placement_capacity_message(const GroupPlacementCapacityGap& gap, const QString& configured_week_mode) {
  const QString week_label =
      configured_week_mode == u"every" ? QStringLiteral("minden héten") : QStringLiteral("%1 héten").arg(gap.week_mode);
  // The texts are passed in one call, which replaces all markers at once, so a profile name that
  // itself contains a marker such as %1 is left as it is.
  return QStringLiteral(
             "A csoportnak %1 %2 tanórányi hely kell, de a kijelölt napok és az „%3” profil periódusai csak %4 helyet "
             "adnak. Jelölj ki több napot vagy több periódust.")
      .arg(week_label, QString::number(gap.required_units), gap.profile_name, QString::number(gap.available_units));
}

// Judges the selected facts only, while the complete ones supply the ordinary lessons they are
// measured against. A capacity finding may come first; after it each selected fact yields at most
// one finding, because the first check that fails ends its turn.
std::vector<CheckIssue> group_placement_policy_issues(const ProjectAggregate& project,
                                                      const std::vector<const PlacementFact*>& complete,
                                                      const std::vector<const PlacementFact*>& selected,
                                                      const TimetableRule& rule, const QString& severity,
                                                      const PlacedCardTest& places_card) {
  const RuleConfig config(rule.config);
  const QString week_mode = config.text_or(u"week_mode", QStringLiteral("every"));
  const QStringList configured_weeks = effective_weeks(week_mode);
  const QList<int> weekdays = config.integers_or(u"weekdays", {});
  const QStringList allowed_periods = config.ids_or(u"allowed_period_ids", {});
  const QString mode = config.text(u"mode");
  const int buffer = config.integer_or(u"buffer_periods", 0);
  // A larger priority number makes the rule lighter: 900 gives a weight of 100, and from 999
  // upwards the weight stays at 1.
  const int weight = std::max(1, 1000 - rule.priority);
  const bool mandatory = rule.requirement_level == u"mandatory";

  std::vector<CheckIssue> issues;
  // Capacity is judged once per rule, not per fact, and only for the first target group. The
  // finding is an error whatever severity was passed in.
  if (mandatory && mode == u"allowed_periods" && !rule.targets.groups.isEmpty()) {
    const std::vector<GroupPlacementCapacityGap> gaps =
        group_placement_capacity_gaps(project, rule.targets.groups.front(), allowed_periods, weekdays, week_mode);
    if (!gaps.empty()) {
      // Only the first gap is reported, in the order of profile id and then week, which need not
      // be the largest one.
      const GroupPlacementCapacityGap& gap = gaps.front();
      issues.push_back(fact_issue({.check_type = QStringLiteral("group_placement_capacity_insufficient"),
                              .severity = QStringLiteral("error"),
                              .category = GROUP_PLACEMENT_CATEGORY,
                              .description = group_placement_capacity_message(gap, week_mode),
                              .rule_id = rule.id,
                              .affected_ids = rule.targets.groups,
                              .context = {{QStringLiteral("required_units"), gap.required_units},
                                          {QStringLiteral("available_units"), gap.available_units},
                                          {QStringLiteral("week_mode"), gap.week_mode}},
                              .violation_value = gap.required_units - gap.available_units}));
    }
  }

  // Builds the finding for one fact and appends it. The violation value is raised to at least 1.
  const auto raise = [&](const PlacementFact* fact, const QString& check_type, const QString& description,
                         IssueMembers context, int value) {
    CheckIssue found = fact_issue({.check_type = check_type,
                              .severity = severity,
                              .category = GROUP_PLACEMENT_CATEGORY,
                              .description = description,
                              .facts = {fact},
                              .rule_id = rule.id,
                              .affected_ids = rule.targets.groups,
                              .context = std::move(context),
                              .violation_value = std::max(1, value)});
    // Only warnings carry a penalty in the plan quality: a value of 2 under a rule of priority 900
    // costs 2 * 100 = 200.
    if (severity == u"warning") {
      found.effective_weight = weight;
      found.quality_penalty = std::max(1, found.violation_value) * weight;
    }
    issues.push_back(std::move(found));
  };

  // The context enters the fingerprint, so the configured days and periods are sorted first;
  // otherwise listing them in another order would give the same breach a new identity.
  QList<int> weekday_list(weekdays);
  std::sort(weekday_list.begin(), weekday_list.end());
  const QStringList allowed_sorted = sorted_distinct(allowed_periods);
  // Both helpers are built when the first fact needs them and then reused for the rest, so a rule
  // limited to allowed periods never pays for them.
  std::optional<SourceSchedule> sources;
  std::optional<LessonSlotOrder> slot_order;

  for (const PlacementFact* fact : selected) {
    QStringList weeks;
    // Keeps the weeks that the lesson and the rule have in common. Later comparisons use this
    // list, so lessons in weeks outside the rule have no influence.
    for (const QString& week : effective_weeks(fact->week_mode)) {
      if (configured_weeks.contains(week)) weeks << week;
    }
    if (weeks.isEmpty()) continue;
    // A fact without a weekday is treated as day 0 and reported as a day violation unless the rule
    // lists 0.
    const int weekday = fact->weekday.value_or(0);
    if (!weekdays.contains(weekday)) {
      raise(fact, QStringLiteral("group_placement_day_violation"),
            QStringLiteral("A csoportos foglalkozás nem engedélyezett tanítási napra került."),
            {{QStringLiteral("allowed_weekdays"), weekday_list}, {QStringLiteral("actual_weekday"), weekday}}, 1);
      continue;
    }
    if (mode == u"allowed_periods") {
      QStringList disallowed;
      // Every occupied slot has to be allowed, not just the first: a lesson over two periods with
      // one outside the list is a violation with value 1.
      for (const BellPeriod* slot : fact->occupied_slots) {
        if (!allowed_periods.contains(slot->id)) disallowed << slot->id;
      }
      if (!disallowed.isEmpty()) {
        disallowed = sorted_distinct(disallowed);
        raise(fact, QStringLiteral("group_placement_period_violation"),
              QStringLiteral("A csoportos foglalkozás teljes időtartama nem fér bele a kijelölt periódusokba."),
              {{QStringLiteral("allowed_period_ids"), allowed_sorted},
               {QStringLiteral("disallowed_period_ids"), disallowed}},
              static_cast<int>(disallowed.size()));
      }
      // Any mode other than allowed periods goes on to the check against the source classes.
      continue;
    }
    const Group* group = fact->card->group_id ? project.groups.find(*fact->card->group_id) : nullptr;
    if (group == nullptr) continue;
    // A class listed twice would otherwise be reported twice among the incomplete ones.
    QStringList source_classes = group->class_ids();
    source_classes.removeDuplicates();
    if (!sources) sources.emplace(project, complete);

    // The reference cards of each source class that may meet this lesson.
    const auto may_meet = [&](const LessonCard& card) {
      // The lesson must not wait for its own card.
      if (card.id == fact->card->id) return false;
      if (!share_any(effective_weeks(card.week_mode), weeks)) return false;
      // A card bound to a specific teaching period matters only if the lesson runs in that period;
      // cards with any other scope always do.
      return card.period_scope_kind != u"specific_period" ||
             (card.teaching_period_id && fact->teaching_period_ids.contains(*card.teaching_period_id));
    };
    QStringList incomplete;
    for (const QString& class_id : source_classes) {
      const std::vector<const LessonCard*>& cards = sources->cards(class_id);
      // One unplaced card is enough to make the class incomplete, since that card could still land
      // after the lessons placed so far. The end of the day is therefore not computed from a
      // partial timetable.
      if (std::any_of(cards.begin(), cards.end(),
                      [&](const LessonCard* card) { return may_meet(*card) && !places_card(card->id); })) {
        incomplete << class_id;
      }
    }
    if (!incomplete.isEmpty()) {
      raise(fact, QStringLiteral("group_source_schedule_incomplete"),
            QStringLiteral("A forrásosztály rendes órarendje még nem teljes; a tanórák utáni kezdés nem állapítható meg "
                           "biztonságosan."),
            {{QStringLiteral("source_class_ids"), incomplete}}, static_cast<int>(incomplete.size()));
      continue;
    }
    // From here on every card that may meet the lesson is placed, so the latest end over all
    // source classes can be taken from the facts.
    QStringList empty_sources;
    std::optional<int> latest_end;
    QString latest_end_text;
    for (const QString& class_id : source_classes) {
      bool any = false;
      for (const LessonCard* card : sources->cards(class_id)) {
        if (!may_meet(*card)) continue;
        for (const PlacementFact* reference : sources->facts(card->id)) {
          // The cards were matched by week and period scope alone; this narrows them to placements
          // on the same day whose teaching periods overlap.
          if (reference->weekday != fact->weekday || !fact_periods_overlap(*reference, *fact)) continue;
          // A placement has weeks of its own, so these are compared as well as those of its card.
          if (!share_any(effective_weeks(reference->week_mode), weeks)) continue;
          any = true;
          const std::optional<int> end = clock_minutes(reference->end);
          // One maximum is kept across all classes, so the slowest class decides: ends at 12:40
          // and 13:35 give 13:35. An end that cannot be read as a time is passed over.
          if (end && (!latest_end || *end > *latest_end)) {
            latest_end = end;
            latest_end_text = reference->end;
          }
        }
      }
      if (!any) empty_sources << class_id;
    }
    // A single class without lessons that day stops the check, even if the others have some,
    // because there is no last lesson to wait for in that class.
    if (!empty_sources.isEmpty()) {
      raise(fact, QStringLiteral("group_source_day_empty"),
            QStringLiteral("Az egyik forrásosztálynak ezen a napon nincs lezárt rendes órarendje."),
            {{QStringLiteral("source_class_ids"), sorted_distinct(empty_sources)}},
            static_cast<int>(empty_sources.size()));
      continue;
    }
    if (!slot_order) slot_order.emplace(project, true);
    const std::vector<const BellPeriod*>& lessons = slot_order->profile_slots(fact->profile_id);
    std::vector<int> after;  // positions of the slots that start once the references are over
    for (std::size_t index = 0; index < lessons.size(); ++index) {
      const std::optional<int> start = clock_minutes(lessons[index]->start_time);
      // A slot that starts exactly when the last reference lesson ends already counts as after it.
      if (start && latest_end && *start >= *latest_end) after.push_back(static_cast<int>(index));
    }
    // The buffer is the number of slots to leave free after the references. With positions 5, 6
    // and 7 after them, a buffer of 1 requires position 6, while a buffer of 3 leaves no slot and
    // gives null.
    const std::optional<int> required =
        buffer < static_cast<int>(after.size()) ? std::optional<int>(after[static_cast<std::size_t>(buffer)]) : std::nullopt;
    const std::optional<int> fact_start = clock_minutes(fact->start);
    const auto own = std::find(lessons.begin(), lessons.end(), fact->slot);
    // A slot outside the profile's list gets -1, which places it before the first position when
    // the distance is measured.
    const int own_position = own == lessons.end() ? -1 : static_cast<int>(own - lessons.begin());
    // Without a required slot or a readable start the lesson counts as too early; otherwise clock
    // times decide, not positions.
    const bool too_early =
        !required || !fact_start ||
        *fact_start < clock_minutes(lessons[static_cast<std::size_t>(*required)]->start_time).value_or(0);
    if (!too_early) continue;
    // With no slot left the requirement is set beyond the end of the day, so that the distance
    // still grows with the buffer. For 8 slots, a buffer of 1 and a lesson at position 6 the value
    // is 9 - 6 = 3.
    const int required_position = required ? *required : static_cast<int>(lessons.size()) + buffer;
    // The value is the number of positions the lesson would have to move, at least 1. The required
    // start is left empty when no slot satisfies the rule.
    raise(fact, QStringLiteral("group_before_source_classes_finished"),
          QStringLiteral("A csoportos foglalkozás a forrásosztályok utolsó rendes órája előtt kezdődne."),
          {{QStringLiteral("latest_reference_end"), latest_end_text},
           {QStringLiteral("required_start_time"),
            required ? lessons[static_cast<std::size_t>(*required)]->start_time : QString()},
           {QStringLiteral("buffer_periods"), buffer}},
          std::max(1, required_position - own_position));
  }
  return issues;
}

}  // namespace zorvek
