// The finer timetable rules: weekly limits in a time window, lunch breaks, afternoon load,
// daily balance, late lessons and starts, weekly distribution, relations between lesson
// cards and the block rules.

#include "application/checks/extended_rules.h"
#include "domain/sorted_texts.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/fact_buckets.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/rule_config.h"
#include "application/checks/weekly_distribution_cards.h"
#include "application/timetable/site_travel.h"
#include "application/timetable/timetable_layout.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace zorvek {
namespace {

// For findings that concern the rule as a whole: they name all its targeted teachers, classes and
// groups, whichever of them the lesson at hand belongs to.
QStringList target_names(const TimetableRule& rule) {
  return sorted_distinct_non_empty(rule.targets.teachers + rule.targets.classes + rule.targets.groups);
}

// (entity, week, teaching period, weekday); the weekday is 0 in weekly buckets.
using BucketKey = std::tuple<QString, QString, QString, int>;

using Buckets = FactBuckets<BucketKey>;

// Everything one evaluation reads more than once.
class Evaluation {
 public:
  // Keeps references to the project and the rule and pointers to the facts, so all of them must
  // outlive the evaluation. The returned violations are built from the same fact pointers.
  Evaluation(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts,
             const TimetableRule& rule)
      : project_(project), rule_(rule), config_(rule.config), order_(project, true) {
    for (const PlacementFact* fact : facts) {
      // The rule methods read fact->card and fact->slot without a null check and rely on this
      // filter.
      if (fact->has_card_day_and_slot()) facts_.push_back(fact);
    }
  }

  // Picks the one method that fits the rule type; each of them appends to found_ through add(). A
  // type that matches no branch leaves the result empty.
  std::vector<FinerRuleViolation> run() {
    const QString& type = rule_.rule_type;
    if (type == u"time_window_weekly_max") time_window();
    else if (type == u"teacher_lunch_break_min") lunch_break();
    else if (type == u"afternoon_load_limit") afternoon_load();
    else if (type == u"daily_load_balance") daily_balance();
    else if (type == u"isolated_late_lesson") isolated_late();
    else if (type == u"target_latest_period") latest_period();
    else if (type == u"late_start_days_max") late_starts();
    else if (type == u"weekly_distribution") weekly_distribution();
    else if (type == u"lesson_relation") lesson_relation();
    else if (type == u"block_start_window") block_start_window();
    else if (type == u"block_forbidden_break") block_forbidden_break();
    // Moves the result out, so an evaluation is good for one run only.
    return std::move(found_);
  }

 private:
  // The targeted entities of a fact: its target teachers, target classes among its classes
  // and its group's listed source classes, and its group when targeted.
  QStringList entity_ids(const PlacementFact& fact) const {
    // Teachers, classes and groups go into one list, so a fact counts separately for each targeted
    // entity it touches. A group's lesson thereby also loads the targeted classes that its pupils
    // come from.
    QStringList ids;
    for (const QString& teacher : fact.card->all_teacher_ids()) {
      if (rule_.targets.teachers.contains(teacher)) ids << teacher;
    }
    QStringList classes = fact.card->all_class_ids();
    if (fact.card->group_id) {
      if (const Group* group = project_.groups.find(*fact.card->group_id)) classes += group->source_class_ids;
    }
    for (const QString& class_id : classes) {
      if (rule_.targets.classes.contains(class_id)) ids << class_id;
    }
    if (fact.card->group_id && rule_.targets.groups.contains(*fact.card->group_id)) ids << *fact.card->group_id;
    // A class can be both on the card and among the group's source classes. Without removing the
    // repeat, the fact would enter that class's bucket twice and double its load.
    return sorted_distinct_non_empty(ids);
  }

  // Puts each fact into one bucket per targeted entity, effective week and teaching period, and
  // per weekday when daily. A lesson held in weeks A and B for two targeted classes in one
  // teaching period lands in four buckets if both weeks are configured. A fact without a targeted
  // entity lands in none.
  std::vector<Buckets::Bucket> grouped(bool daily, const std::vector<const PlacementFact*>& facts) const {
    const QStringList configured = config_.configured_weeks();
    Buckets buckets;
    for (const PlacementFact* fact : facts) {
      const QStringList entities = entity_ids(*fact);
      const QStringList periods = sorted_texts(fact->teaching_period_ids);
      const int weekday = daily ? fact->weekday.value_or(0) : 0;
      for (const QString& entity : entities) {
        for (const QString& week : effective_weeks(fact->week_mode)) {
          // Weeks outside the project's configuration would otherwise produce findings for weeks
          // that the timetable does not have.
          if (!configured.contains(week)) continue;
          for (const QString& period : periods) buckets.add({entity, week, period, weekday}, fact);
        }
      }
    }
    return buckets.take();
  }
  std::vector<Buckets::Bucket> grouped(bool daily) const { return grouped(daily, facts_); }

  // The order of a profile's afternoon threshold, or null when it has no usable one.
  std::optional<int> threshold(const QString& profile_id) const {
    const ScheduleProfile* profile = project_.schedule_profiles.find(profile_id);
    if (profile == nullptr || !profile->afternoon_start_period_id) return std::nullopt;
    const BellPeriod* period = project_.bell_periods.find(*profile->afternoon_start_period_id);
    // The threshold has to be an active lesson slot; an inactive period or a break counts as no
    // threshold at all, which afternoon_load() reports as a configuration finding.
    if (period == nullptr || !period->active || period->slot_type != u"lesson") return std::nullopt;
    return order_.order(period->id);
  }

  // The orders of the fact's slots at or after its own profile's threshold, empty when the profile
  // has none. With the threshold at order 7, a lesson over orders 6, 7 and 8 gives 7 and 8, so a
  // lesson that straddles the threshold counts only with its later part.
  std::vector<int> afternoon_orders(const PlacementFact& fact) const {
    std::vector<int> orders;
    const std::optional<int> limit = threshold(fact.profile_id);
    if (!limit) return orders;
    for (const BellPeriod* slot : fact.occupied_slots) {
      const std::optional<int> order = order_.order(slot->id);
      if (order && *order >= *limit) orders.push_back(*order);
    }
    return orders;
  }

  // The single way into found_. The value is the size of the breach, and callers reach this point
  // only after deciding that there is one.
  void add(QString check_type, QString category, QString description, std::vector<const PlacementFact*> facts,
           QStringList affected, IssueMembers context, int value) {
    found_.push_back({.check_type = std::move(check_type),
                      .category = std::move(category),
                      .description = std::move(description),
                      .facts = std::move(facts),
                      .affected_ids = std::move(affected),
                      .context = std::move(context),
                      .violation_value = value});
  }

  // Judges each entity's week as a whole: adds up what falls into the listed periods and reports
  // the excess over the maximum.
  void time_window() {
    const QStringList listed = config_.ids(u"period_ids");
    const QSet<QString> period_ids(listed.begin(), listed.end());
    const int maximum = config_.integer(u"max_per_week");
    // Chooses what is counted: occupied slots inside the window, or distinct cards that touch it.
    // A double lesson with both slots inside and a single one make 3 by period but 2 by card.
    const bool by_period = config_.text(u"count_mode") == u"period";
    for (const Buckets::Bucket& bucket : grouped(false)) {
      std::vector<const PlacementFact*> matched;
      int periods = 0;
      QSet<QString> cards;
      for (const PlacementFact* fact : bucket.facts) {
        // Counts slot by slot, so a lesson that is only partly in the window adds just the part
        // inside.
        const auto inside = std::count_if(fact->occupied_slots.begin(), fact->occupied_slots.end(),
                                          [&](const BellPeriod* slot) { return period_ids.contains(slot->id); });
        if (inside == 0) continue;
        matched.push_back(fact);
        periods += static_cast<int>(inside);
        // A set, so a card with several placements in the week counts once when cards are counted.
        cards.insert(fact->card->id);
      }
      const int value = by_period ? periods : static_cast<int>(cards.size());
      if (value <= maximum) continue;
      const auto& [entity, week, period, weekday] = bucket.key;
      add(QStringLiteral("teacher_time_window_limit_violation"), QStringLiteral("Terhelés"),
          QStringLiteral("A kijelölt időablak heti terhelése %1, a megengedett maximum %2.")
              .arg(QString::number(value), QString::number(maximum)),
          std::move(matched), {entity},
          {{QStringLiteral("week"), week}, {QStringLiteral("teaching_period_id"), period},
           {QStringLiteral("actual"), value}, {QStringLiteral("maximum"), maximum}},
          value - maximum);
    }
  }

  // Finds, for each teacher and day, the longest stretch of the window free of lessons and of
  // travel between sites. Lessons are clipped to the window and sorted, then the gaps between
  // neighbours are measured. A travel time that cannot be resolved turns the answer into
  // "unknown".
  void lunch_break() {
    const std::optional<int> window_start = clock_minutes(config_.text(u"start_time"));
    const std::optional<int> window_end = clock_minutes(config_.text(u"end_time"));
    // Without both ends there is no window to measure, so the rule is rejected by an exception
    // instead of passing as if it were kept.
    if (!window_start || !window_end) throw DamagedRuleConfig(QStringLiteral("start_time"));
    const int minimum = config_.integer(u"min_free_minutes");
    const QList<int> weekdays = config_.integers(u"weekdays");
    const bool only_between = config_.boolean(u"only_if_before_and_after");
    const DirectionalSiteTravelResolver travel(project_);
    QHash<QString, std::optional<QString>> sites;
    // Resolves each card's site once per evaluation, since the same card can come up in several
    // weeks and teaching periods. A card without a site is remembered too, as an empty value.
    const auto site_of = [&](const LessonCard& card) {
      auto found = sites.constFind(card.id);
      if (found == sites.constEnd()) found = sites.insert(card.id, resolve_lesson_card_site(project_, card).site_id());
      return *found;
    };

    for (const Buckets::Bucket& bucket : grouped(true)) {
      const auto& [entity, week, period, weekday] = bucket.key;
      if (!weekdays.contains(weekday)) continue;
      // The part of a lesson inside the window, in minutes. A null fact marks an edge of the
      // window instead of a lesson.
      struct Stretch {
        int start;
        int end;
        const PlacementFact* fact;
      };
      std::vector<const PlacementFact*> teacher_facts;
      std::vector<Stretch> stretches;
      bool before = false;
      bool after = false;
      for (const PlacementFact* fact : bucket.facts) {
        // The buckets also hold targeted classes and groups. Only facts that the entity itself
        // teaches are taken, so such a bucket ends up empty and is skipped below.
        if (!fact->card->all_teacher_ids().contains(entity)) continue;
        teacher_facts.push_back(fact);
        const std::optional<int> start = clock_minutes(fact->start);
        const std::optional<int> end = clock_minutes(fact->end);
        if (!start || !end) continue;
        // A lesson that ends exactly when the window opens counts as before it, and one that
        // starts exactly when it closes counts as after it.
        before = before || *end <= *window_start;
        after = after || *start >= *window_end;
        // Strict on both sides, so a lesson that merely touches the window takes nothing from it.
        // With a window from 11:30 to 14:00, a lesson from 11:15 to 12:00 is kept as 11:30 to
        // 12:00.
        if (*start < *window_end && *end > *window_start) {
          stretches.push_back({std::max(*start, *window_start), std::min(*end, *window_end), fact});
        }
      }
      if (teacher_facts.empty()) continue;
      // With this setting a teacher needs a break only on a day with lessons on both sides of the
      // window; lessons inside it do not count for either side.
      if (only_between && !(before && after)) continue;
      // The card id breaks ties between equal times, so the order does not depend on the order of
      // the facts.
      std::sort(stretches.begin(), stretches.end(), [](const Stretch& first, const Stretch& second) {
        if (first.start != second.start) return first.start < second.start;
        if (first.end != second.end) return first.end < second.end;
        return code_point_less(first.fact->card->id, second.fact->card->id);
      });
      // Empty stretches at both edges let the loop below also measure the time before the first
      // lesson and after the last. On a day with no lesson in the window they leave its full
      // length as the break. They must be added after the sort, whose comparison may dereference
      // the fact pointer.
      stretches.insert(stretches.begin(), Stretch{*window_start, *window_start, nullptr});
      stretches.push_back({*window_end, *window_end, nullptr});
      int best = 0;
      bool uncertain = false;
      for (std::size_t index = 0; index + 1 < stretches.size(); ++index) {
        const Stretch& first = stretches[index];
        const Stretch& second = stretches[index + 1];
        int free_from = first.end;
        // Travel is taken off only between two lessons. Next to an edge of the window there is no
        // other site to travel from or to.
        if (first.fact && second.fact) {
          const std::optional<QString> from = site_of(*first.fact->card);
          const std::optional<QString> to = site_of(*second.fact->card);
          const TravelLookup trip = from && to ? travel.resolve(*from, *to) : TravelLookup{};
          if (trip.status == TravelLookupStatus::Resolved && trip.travel_minutes) {
            free_from += *trip.travel_minutes;
          } else {
            // One unresolved trip makes the teacher's whole day uncertain, even when another gap
            // is long enough by itself.
            uncertain = true;
          }
        }
        // Lessons ending at 12:00 and starting at 12:50 with 15 minutes of travel leave 35
        // minutes. Overlapping lessons, or travel longer than the gap, would go negative and count
        // as 0.
        best = std::max(best, std::max(0, second.start - free_from));
      }
      // A long enough break settles the matter only if all the trips were known. An uncertain day
      // is reported under its own type, so it can be told from a proven breach.
      if (best >= minimum && !uncertain) continue;
      add(uncertain ? QStringLiteral("teacher_lunch_break_unknown") : QStringLiteral("teacher_lunch_break_violation"),
          QStringLiteral("Tanári ebédszünet"),
          uncertain ? QStringLiteral("Az ebédszünet nem igazolható, mert egy szükséges utazási idő hiányzik.")
                    : QStringLiteral("A leghosszabb használható ebédszünet %1 perc, az elvárt minimum %2 perc.")
                          .arg(QString::number(best), QString::number(minimum)),
          teacher_facts, {entity},
          {{QStringLiteral("week"), week},
           {QStringLiteral("weekday"), weekday},
           {QStringLiteral("teaching_period_id"), period},
           {QStringLiteral("actual"), best},
           {QStringLiteral("minimum"), minimum},
           {QStringLiteral("unknown_travel"), uncertain}},
          std::max(1, minimum - best));
    }
  }

  // Counts afternoon lessons by one of three measures: periods per day, or days or periods per
  // week. The daily measure is judged bucket by bucket, the weekly ones after all the days have
  // been added up.
  void afternoon_load() {
    const QString metric = config_.text(u"metric");
    const int maximum = config_.integer(u"maximum");
    // Profiles without a usable threshold share a single configuration finding that names the
    // profiles and no lessons. The evaluation then goes on, and lessons on those profiles add
    // nothing to the load.
    QStringList missing;
    for (const PlacementFact* fact : facts_) {
      if (!threshold(fact->profile_id)) missing << fact->profile_id;
    }
    missing = sorted_distinct_non_empty(missing);
    if (!missing.isEmpty()) {
      add(QStringLiteral("rule_configuration_invalid"), QStringLiteral("Szabálybeállítás"),
          QStringLiteral("Az aktív délutáni szabály egyik profilján nincs érvényes délutáni küszöb."), {}, missing,
          {{QStringLiteral("reason"), QStringLiteral("missing_afternoon_threshold")}}, 1);
    }
    // The teacher's own type applies only to the weekly day count of a rule that targets teachers.
    // The choice is made once for the rule, not for each entity.
    const QString check_type = metric == u"weekly_days" && !rule_.targets.teachers.isEmpty()
                                   ? QStringLiteral("teacher_afternoon_day_limit_violation")
                                   : QStringLiteral("target_afternoon_load_violation");
    // Common end of the daily and the weekly measures, so both compare and report in the same way.
    const auto raise = [&](const std::vector<const PlacementFact*>& relevant, const QString& entity,
                           const QString& week, int value) {
      if (value <= maximum) return;
      add(check_type, QStringLiteral("Délutáni terhelés"),
          QStringLiteral("A délutáni terhelés %1, a megengedett maximum %2.")
              .arg(QString::number(value), QString::number(maximum)), relevant,
          {entity},
          {{QStringLiteral("metric"), metric}, {QStringLiteral("actual"), value},
           {QStringLiteral("maximum"), maximum}, {QStringLiteral("week"), week}},
          value - maximum);
    };
    struct Week {
      QString entity;
      QString week;
      std::vector<const PlacementFact*> relevant;
      int days = 0;
      int periods = 0;
    };
    // The vector keeps the weeks in the order in which they first appear, which is the order of
    // the findings; the map only tells where a week stands in it.
    std::vector<Week> weeks;
    std::map<std::tuple<QString, QString, QString>, std::size_t> week_index;
    for (const Buckets::Bucket& bucket : grouped(true)) {
      const auto& [entity, week, period, weekday] = bucket.key;
      std::vector<const PlacementFact*> relevant;
      int periods = 0;
      for (const PlacementFact* fact : bucket.facts) {
        const std::size_t late = afternoon_orders(*fact).size();
        // A lesson wholly before the threshold neither counts nor is named in the finding.
        if (late == 0) continue;
        relevant.push_back(fact);
        periods += static_cast<int>(late);
      }
      if (metric == u"daily_periods") {
        raise(relevant, entity, week, periods);
        continue;
      }
      // Offers the next free position as the index. If the key is already there, emplace keeps the
      // old position and nothing is appended.
      const auto [found, made] = week_index.emplace(std::tuple{entity, week, period}, weeks.size());
      if (made) weeks.push_back({entity, week, {}, 0, 0});
      Week& total = weeks[found->second];
      total.relevant.insert(total.relevant.end(), relevant.begin(), relevant.end());
      // A day counts once however many afternoon lessons it has. Two late periods on Monday and
      // one on Wednesday make 2 days and 3 periods.
      total.days += relevant.empty() ? 0 : 1;
      total.periods += periods;
    }
    for (const Week& total : weeks) {
      raise(total.relevant, total.entity, total.week, metric == u"weekly_days" ? total.days : total.periods);
    }
  }

  // Compares the busiest and the lightest of the configured weekdays in each entity's week. Load
  // is counted in occupied slots, so a double lesson weighs 2. An entity with no lesson on those
  // weekdays has no entry and is not judged.
  void daily_balance() {
    const QList<int> weekdays = config_.integers(u"weekdays");
    const int allowed = config_.integer(u"max_difference");
    const bool include_empty = config_.boolean(u"include_empty_days");
    struct Week {
      BucketKey key;
      std::map<int, std::vector<const PlacementFact*>> days;
    };
    std::vector<Week> weeks;
    std::map<BucketKey, std::size_t> index;
    for (const Buckets::Bucket& bucket : grouped(true)) {
      const auto& [entity, week, period, weekday] = bucket.key;
      if (!weekdays.contains(weekday)) continue;
      // Weekday 0 in the key brings the separate daily buckets of one week together.
      const BucketKey key{entity, week, period, 0};
      const auto [found, made] = index.emplace(key, weeks.size());
      if (made) weeks.push_back({key, {}});
      std::vector<const PlacementFact*>& day = weeks[found->second].days[weekday];
      day.insert(day.end(), bucket.facts.begin(), bucket.facts.end());
    }
    for (const Week& total : weeks) {
      std::vector<int> loads;
      std::vector<const PlacementFact*> facts;
      // Runs over the configured weekdays, not the stored ones, because a day without lessons has
      // no entry in the map and would otherwise go unnoticed.
      for (const int weekday : weekdays) {
        const auto day = total.days.find(weekday);
        int load = 0;
        if (day != total.days.end()) {
          for (const PlacementFact* fact : day->second) load += static_cast<int>(fact->occupied_slots.size());
          facts.insert(facts.end(), day->second.begin(), day->second.end());
        }
        // Daily loads of 6, 0 and 4 differ by 6 when empty days count and by 2 when they do not.
        if (load > 0 || include_empty) loads.push_back(load);
      }
      // With no loads there is no largest or smallest element to dereference, so the difference is
      // taken as 0. A single load gives 0 as well.
      const int difference =
          loads.empty() ? 0 : *std::max_element(loads.begin(), loads.end()) - *std::min_element(loads.begin(), loads.end());
      if (difference <= allowed) continue;
      const auto& [entity, week, period, unused] = total.key;
      add(rule_.targets.teachers.isEmpty() ? QStringLiteral("target_daily_balance_violation")
                                           : QStringLiteral("teacher_daily_balance_violation"),
          QStringLiteral("Terhelés"),
          QStringLiteral("A napi terhelések legnagyobb eltérése %1, a megengedett %2.")
              .arg(QString::number(difference), QString::number(allowed)),
          std::move(facts), {entity},
          {{QStringLiteral("week"), week}, {QStringLiteral("teaching_period_id"), period},
           {QStringLiteral("difference"), difference}},
          difference - allowed);
    }
  }

  // Measures the hole before the day's first afternoon period. Holes between later afternoon
  // periods are not looked at.
  void isolated_late() {
    const int minimum_gap = config_.integer(u"min_gap_periods");
    for (const Buckets::Bucket& bucket : grouped(true)) {
      // Ordered sets: the first late period is simply the first element, and two lessons in the
      // same period count as one.
      std::set<int> occupied;
      std::set<int> late;
      for (const PlacementFact* fact : bucket.facts) {
        for (const BellPeriod* slot : fact->occupied_slots) {
          if (const std::optional<int> order = order_.order(slot->id)) occupied.insert(*order);
        }
        for (const int order : afternoon_orders(*fact)) late.insert(order);
      }
      if (late.empty()) continue;
      const int first_late = *late.begin();
      // lower_bound stops at the first late period itself, so the element before it is the last
      // earlier lesson. With orders 1, 2, 3 and 7 occupied and 7 late, the gap is 7 - 3 - 1 = 3.
      // With nothing earlier that day the gap is 0.
      const auto previous = occupied.lower_bound(first_late);
      const int gap = previous == occupied.begin() ? 0 : first_late - *std::prev(previous) - 1;
      if (gap < minimum_gap) continue;
      std::vector<const PlacementFact*> facts;
      // Only the afternoon lessons are named, not the earlier ones that bound the gap.
      for (const PlacementFact* fact : bucket.facts) {
        const std::vector<int> orders = afternoon_orders(*fact);
        if (!orders.empty()) facts.push_back(fact);
      }
      const auto& [entity, week, period, weekday] = bucket.key;
      add(QStringLiteral("isolated_late_lesson_violation"), QStringLiteral("Késői foglalkozás"),
          QStringLiteral("A késői blokk előtt %1 tanítási periódusnyi lyuk van.").arg(gap), std::move(facts), {entity},
          {{QStringLiteral("week"), week}, {QStringLiteral("weekday"), weekday}, {QStringLiteral("gap_periods"), gap}},
          gap);
    }
  }

  // Looks at each lesson by itself, without buckets, so a lesson past the limit gives one finding
  // however many weeks or targets it touches.
  void latest_period() {
    const QString limit_id = config_.text(u"period_id");
    const QString mode = config_.text(u"limit_mode");
    const BellPeriod* limit = project_.bell_periods.find(limit_id);
    // A limit that is missing, inactive or not a lesson slot gives no findings at all.
    if (limit == nullptr || !limit->active || limit->slot_type != u"lesson") return;
    const std::optional<int> limit_order = order_.order(limit->id);
    if (!limit_order) return;
    for (const PlacementFact* fact : facts_) {
      // The limit belongs to one schedule profile; lessons on other profiles are left out instead
      // of being compared with a period of a different bell schedule.
      if (fact->profile_id != limit->schedule_profile_id) continue;
      // In "finish" mode the last occupied slot counts, otherwise the starting one. With the limit
      // at order 6, a double lesson that starts there passes by its start but fails by its finish,
      // at order 7.
      const BellPeriod* relevant =
          mode == u"finish" && !fact->occupied_slots.empty() ? fact->occupied_slots.back() : fact->slot;
      const std::optional<int> order = order_.order(relevant->id);
      if (!order || *order <= *limit_order) continue;
      add(QStringLiteral("target_latest_period_violation"), QStringLiteral("Időkorlát"),
          QStringLiteral("A foglalkozás a megengedett legkésőbbi periódus után kezdődik vagy fejeződik be."), {fact},
          target_names(rule_),
          {{QStringLiteral("limit_period_id"), limit_id}, {QStringLiteral("limit_mode"), mode}}, 1);
    }
  }

  // Counts the days on which an entity's first lesson starts after the given period, then compares
  // the count with the weekly maximum.
  void late_starts() {
    const QString earliest_id = config_.text(u"earliest_period_id");
    const int maximum = config_.integer(u"max_days_per_week");
    const BellPeriod* earliest = project_.bell_periods.find(earliest_id);
    // An earliest period that is missing, inactive or not a lesson slot leaves this empty, and
    // then no day counts as late.
    const std::optional<int> earliest_order =
        earliest && earliest->active && earliest->slot_type == u"lesson" ? order_.order(earliest_id) : std::nullopt;
    struct Week {
      BucketKey key;
      int days = 0;
      std::vector<const PlacementFact*> facts;
    };
    std::vector<Week> weeks;
    std::map<BucketKey, std::size_t> index;
    for (const Buckets::Bucket& bucket : grouped(true)) {
      int first = 10000;
      for (const PlacementFact* fact : bucket.facts) first = std::min(first, order_.order(fact->slot->id).value_or(10000));
      const auto& [entity, week, period, weekday] = bucket.key;
      const BucketKey key{entity, week, period, 0};
      const auto [found, made] = index.emplace(key, weeks.size());
      if (made) weeks.push_back({key, 0, {}});
      // Starting exactly in the given period is still on time. With it at order 2, days that start
      // at 1, 3 and 4 give two late starts; a maximum of 1 is then exceeded by 1.
      if (!earliest_order || first <= *earliest_order) continue;
      Week& total = weeks[found->second];
      total.days += 1;
      // Takes all the lessons of the late day, not only the first, so the finding shows everything
      // that could be moved.
      total.facts.insert(total.facts.end(), bucket.facts.begin(), bucket.facts.end());
    }
    for (Week& total : weeks) {
      if (total.days <= maximum) continue;
      const auto& [entity, week, period, unused] = total.key;
      add(QStringLiteral("target_late_start_violation"), QStringLiteral("Késői kezdés"),
          QStringLiteral("A késői kezdésű napok száma %1, a megengedett maximum %2.")
              .arg(QString::number(total.days), QString::number(maximum)),
          std::move(total.facts), {entity},
          {{QStringLiteral("week"), week}, {QStringLiteral("teaching_period_id"), period},
           {QStringLiteral("actual"), total.days}, {QStringLiteral("maximum"), maximum}},
          total.days - maximum);
    }
  }

  // The cards with an active occurrence in one of the structures.
  QSet<QString> structure_cards(const QStringList& structure_ids) const {
    // Inactive occurrences do not tie a card to a structure. The callers treat an empty set
    // differently: weekly_distribution() then applies no filter, while the block rules match
    // nothing.
    QSet<QString> cards;
    for (const auto& [id, occurrence] : project_.lesson_structure_occurrences) {
      if (occurrence.active && structure_ids.contains(occurrence.structure_id)) cards.insert(occurrence.lesson_card_id);
    }
    return cards;
  }

  // The rule's cards that the plan does not place yet but a planner still may: a plan being
  // built is judged by what it can still become. Only the spread over distinct days asks for
  // them, as the one measure of the rule that a further lesson can mend rather than worsen;
  // without them the first lesson of a subject that must meet on two days would break the
  // rule for standing alone, and a planner placing one lesson at a time could place none.
  std::vector<const LessonCard*> unplaced_cards() const {
    QSet<QString> placed;
    // One placement is enough for a card to count as placed.
    for (const PlacementFact* fact : facts_) placed.insert(fact->card->id);
    std::vector<const LessonCard*> unplaced = weekly_distribution_cards(project_, rule_);
    std::erase_if(unplaced, [&](const LessonCard* card) { return placed.contains(card->id); });
    return unplaced;
  }

  // One further day at most for each card still to place in the week and teaching period.
  static int days_still_open(const std::vector<const LessonCard*>& unplaced, const QString& week,
                             const QString& teaching_period_id) {
    return static_cast<int>(std::count_if(unplaced.begin(), unplaced.end(), [&](const LessonCard* card) {
      return lessons_in_distribution_bucket(*card, week, teaching_period_id);
    }));
  }

  // Sorts the rule's lessons by week and teaching period, without splitting them by entity, and
  // measures each bucket by the chosen metric. A week without any of these lessons has no bucket
  // and so gives no finding.
  void weekly_distribution() {
    const QString metric = config_.text(u"metric");
    const int value = config_.integer(u"value");
    const QSet<QString> cards = structure_cards(config_.ids(u"lesson_structure_ids"));
    const QStringList configured = config_.configured_weeks();
    std::map<std::pair<QString, QString>, std::size_t> index;
    std::vector<std::pair<std::pair<QString, QString>, std::vector<const PlacementFact*>>> buckets;
    for (const PlacementFact* fact : facts_) {
      if (!cards.isEmpty() && !cards.contains(fact->card->id)) continue;
      for (const QString& week : effective_weeks(fact->week_mode)) {
        if (!configured.contains(week)) continue;
        for (const QString& period : sorted_texts(fact->teaching_period_ids)) {
          const auto [found, made] = index.emplace(std::pair{week, period}, buckets.size());
          if (made) buckets.push_back({{week, period}, {}});
          buckets[found->second].second.push_back(fact);
        }
      }
    }
    QStringList affected = target_names(rule_);
    affected += rule_.targets.subjects;
    // Worked out only when a bucket first falls short of its days, then reused for the later
    // buckets.
    std::optional<std::vector<const LessonCard*>> unplaced;
    for (const auto& [key, facts] : buckets) {
      std::map<int, int> per_day;
      // Counts lessons, not periods: a double lesson adds 1 to its day. The map keeps the weekdays
      // in ascending order, which the gap check below needs.
      for (const PlacementFact* fact : facts) per_day[fact->weekday.value_or(0)] += 1;
      int amount = 0;
      if (metric == u"min_distinct_days") {
        // With 3 days required and lessons on days 1 and 3, one day is missing. A single unplaced
        // card for this week and teaching period brings that to 0, and no finding is made.
        amount = std::max(0, value - static_cast<int>(per_day.size()));
        if (amount > 0) {
          if (!unplaced) unplaced = unplaced_cards();
          amount = std::max(0, amount - days_still_open(*unplaced, key.first, key.second));
        }
      } else if (metric == u"min_day_gap") {
        // The days are in order, so comparing neighbours is enough to find the closest pair. The
        // loop ends before the last day, which has no successor.
        for (auto day = per_day.begin(); day != per_day.end() && std::next(day) != per_day.end(); ++day) {
          // Counts the free days in between. With a value of 1, lessons on days 1 and 2 leave 0
          // free days and miss by 1, while days 1 and 3 satisfy it.
          amount = std::max(amount, value - (std::next(day)->first - day->first - 1));
        }
      } else if (metric == u"daily_occurrence_max") {
        for (const auto& [weekday, count] : per_day) amount = std::max(amount, count - value);
      }
      if (amount <= 0) continue;
      add(QStringLiteral("weekly_distribution_violation"), QStringLiteral("Heti elosztás"),
          QStringLiteral("A foglalkozások heti elosztása nem felel meg a beállított feltételnek."), facts, affected,
          {{QStringLiteral("metric"), metric}, {QStringLiteral("value"), value},
           {QStringLiteral("week"), key.first}, {QStringLiteral("teaching_period_id"), key.second}},
          amount);
    }
  }

  // True when the two lessons have at least one effective week in common, so that they can meet in
  // the same actual week.
  static bool share_week(const PlacementFact& first, const PlacementFact& second) {
    const QStringList weeks = effective_weeks(second.week_mode);
    const QStringList own = effective_weeks(first.week_mode);
    return std::any_of(own.begin(), own.end(), [&weeks](const QString& week) { return weeks.contains(week); });
  }

  // Looks for a partner among the second cards for each placed lesson of the first cards, and
  // reports each first lesson that finds none. A second lesson without a partner is not reported
  // for itself.
  void lesson_relation() {
    const QString relation = config_.text(u"relation");
    const QStringList first_ids = config_.ids(u"first_card_ids");
    const QStringList second_ids = config_.ids(u"second_card_ids");
    const QStringList affected = sorted_distinct_non_empty(first_ids + second_ids);
    std::vector<const PlacementFact*> firsts;
    std::vector<const PlacementFact*> seconds;
    for (const PlacementFact* fact : facts_) {
      if (first_ids.contains(fact->card->id)) firsts.push_back(fact);
      if (second_ids.contains(fact->card->id)) seconds.push_back(fact);
    }
    const IssueMembers context{{QStringLiteral("relation"), relation}};
    if (relation == u"alternating_same_time") {
      for (const PlacementFact* first : firsts) {
        const bool partnered = std::any_of(seconds.begin(), seconds.end(), [&](const PlacementFact* second) {
          // As a set, the modes may come in either order. Two lessons of the same week collapse to
          // one element and fail the comparison, and so does a lesson with any mode other than A
          // or B.
          const QSet<QString> modes{first->week_mode, second->week_mode};
          return modes == QSet<QString>{QStringLiteral("A"), QStringLiteral("B")} &&
                 first->weekday == second->weekday && first->start == second->start && first->end == second->end &&
                 fact_periods_overlap(*first, *second);
        });
        if (partnered) continue;
        // Names the second lessons as well, since the finding is about where they stand relative
        // to the first one.
        std::vector<const PlacementFact*> named{first};
        named.insert(named.end(), seconds.begin(), seconds.end());
        add(QStringLiteral("lesson_relation_violation"), QStringLiteral("Órakapcsolat"),
            QStringLiteral("A váltott A/B-heti órák nem ugyanazt az órarendi helyet használják."), std::move(named),
            affected, context, 1);
      }
      return;
    }
    if (relation == u"same_time") {
      for (const PlacementFact* first : firsts) {
        const bool partnered = std::any_of(seconds.begin(), seconds.end(), [&](const PlacementFact* second) {
          // Unlike the alternating relation, the two lessons must share a week here as well as the
          // day, the times and a teaching period.
          return share_week(*first, *second) && first->weekday == second->weekday && first->start == second->start &&
                 first->end == second->end && fact_periods_overlap(*first, *second);
        });
        if (partnered) continue;
        std::vector<const PlacementFact*> named{first};
        named.insert(named.end(), seconds.begin(), seconds.end());
        add(QStringLiteral("lesson_relation_violation"), QStringLiteral("Órakapcsolat"),
            QStringLiteral("Az összekapcsolt órák nem ugyanabban az időpontban vannak."), std::move(named), affected,
            context, 1);
      }
      return;
    }
    // Read only after the two same-slot relations have returned, because those do not use these
    // settings.
    const int minimum_periods = config_.integer(u"minimum_periods");
    const int minimum_minutes = config_.integer(u"minimum_minutes");
    const bool directed = config_.boolean(u"directed");
    const bool same_day = config_.boolean(u"same_day");
    const QStringList breaks = config_.ids(u"allowed_break_ids");
    const QSet<QString> allowed_breaks(breaks.begin(), breaks.end());
    for (const PlacementFact* first : firsts) {
      std::vector<const PlacementFact*> candidates;
      bool satisfied = false;
      for (const PlacementFact* second : seconds) {
        if (!share_week(*first, *second) || !fact_periods_overlap(*first, *second)) continue;
        const bool on_day = first->weekday == second->weekday;
        if (same_day && !on_day) continue;
        // Collected before the relation is tested, so that a finding can name the lessons that
        // came into question and failed.
        candidates.push_back(second);
        if (!on_day || satisfied) continue;
        // Decided from clock times and the follower's profile, so this relation also works between
        // lessons of different profiles. The gap relations below require a common one.
        if (relation == u"immediately_follows") {
          satisfied = lesson_start_immediately_follows(project_, {.first_end_time = first->end,
                                                                  .follower_profile_id = second->profile_id,
                                                                  .follower_start_time = second->start,
                                                                  .allowed_break_ids = allowed_breaks});
          continue;
        }
        if (second->profile_id != first->profile_id) continue;
        // The gap starts at the end of the first lesson, so a multi-period lesson is measured from
        // its last slot.
        const BellPeriod* last = first->occupied_slots.empty() ? first->slot : first->occupied_slots.back();
        // Taking off 1 makes adjacent periods a gap of 0: a lesson ending at order 3 and one
        // starting at order 5 leave 1 period between them.
        int period_gap = order_.order(second->slot->id).value_or(0) - order_.order(last->id).value_or(0) - 1;
        const std::optional<int> first_end = clock_minutes(first->end);
        const std::optional<int> second_start = clock_minutes(second->start);
        if (!first_end || !second_start) continue;
        int minute_gap = *second_start - *first_end;
        if (!directed) {
          period_gap = std::abs(period_gap);
          minute_gap = std::abs(minute_gap);
        }
        // The minimum gap has to hold in periods and in minutes alike. With required minimums of 1
        // period and 30 minutes, a free period of only 20 minutes fails. The remaining relation
        // asks only that the period gap is not 0.
        satisfied = relation == u"minimum_gap" ? period_gap >= minimum_periods && minute_gap >= minimum_minutes
                                               : period_gap != 0;
      }
      if (satisfied) continue;
      std::vector<const PlacementFact*> named{first};
      named.insert(named.end(), candidates.begin(), candidates.end());
      add(QStringLiteral("lesson_relation_violation"), QStringLiteral("Órakapcsolat"),
          QStringLiteral("A kapcsolódó foglalkozások időbeli feltétele nem teljesül."), std::move(named), affected,
          context, 1);
    }
  }

  // Checks only where a block begins. It covers cards of the listed structures whose length is
  // among the listed durations.
  void block_start_window() {
    const QSet<QString> cards = structure_cards(config_.ids(u"lesson_structure_ids"));
    const QList<int> durations = config_.integers(u"durations");
    const QStringList allowed = sorted_distinct_non_empty(config_.ids(u"allowed_period_ids"));
    for (const PlacementFact* fact : facts_) {
      if (!cards.contains(fact->card->id) || !durations.contains(fact->card->duration_units)) continue;
      if (allowed.contains(fact->slot->id)) continue;
      // Affects the card itself, not the rule's targets, because the misplaced block is the thing
      // to move.
      add(QStringLiteral("block_start_window_violation"), QStringLiteral("Blokkszabály"),
          QStringLiteral("A dupla vagy tripla blokk nem megengedett periódusban kezdődik."), {fact}, {fact->card->id},
          {{QStringLiteral("allowed_period_ids"), allowed}}, 1);
    }
  }

  // Reports the listed breaks that lie inside a block, with one finding per block however many
  // breaks it crosses.
  void block_forbidden_break() {
    const QSet<QString> cards = structure_cards(config_.ids(u"lesson_structure_ids"));
    const QList<int> durations = config_.integers(u"durations");
    const QStringList break_ids = config_.ids(u"break_ids");
    for (const PlacementFact* fact : facts_) {
      if (!cards.contains(fact->card->id) || !durations.contains(fact->card->duration_units)) continue;
      const std::optional<int> start = clock_minutes(fact->start);
      const std::optional<int> end = clock_minutes(fact->end);
      if (!start || !end) continue;
      QStringList crossed;
      for (const QString& id : break_ids) {
        const BellPeriod* period = project_.bell_periods.find(id);
        // Break times belong to a bell schedule, so only breaks of the block's own profile are
        // compared with it.
        if (period == nullptr || period->schedule_profile_id != fact->profile_id) continue;
        const std::optional<int> from = clock_minutes(period->start_time);
        const std::optional<int> to = clock_minutes(period->end_time);
        // The break must lie strictly inside the block. A block from 8:00 to 9:40 crosses a break
        // from 8:45 to 8:55, but not one that starts at 9:40.
        if (from && to && *start < *from && *to < *end) crossed << id;
      }
      if (crossed.isEmpty()) continue;
      add(QStringLiteral("block_crosses_forbidden_break"), QStringLiteral("Blokkszabály"),
          QStringLiteral("A blokk kijelölt szüneten halad át."), {fact}, {fact->card->id},
          {{QStringLiteral("break_ids"), sorted_distinct_non_empty(crossed)}}, 1);
    }
  }

  const ProjectAggregate& project_;
  const TimetableRule& rule_;
  RuleConfig config_;
  // The common scale for comparing periods: the afternoon threshold, the gaps and the earliest and
  // latest limits all compare orders taken from here.
  LessonSlotOrder order_;
  std::vector<const PlacementFact*> facts_;
  std::vector<FinerRuleViolation> found_;
};

}  // namespace

bool is_finer_rule_type(QStringView rule_type) {
  return std::find(FINER_RULE_TYPES.begin(), FINER_RULE_TYPES.end(), rule_type) != FINER_RULE_TYPES.end();
}

std::vector<FinerRuleViolation> evaluate_finer_rule(const ProjectAggregate& project,
                                          const std::vector<const PlacementFact*>& facts,
                                          const TimetableRule& rule) {
  // Checked first, so that no slot order is built and no configuration is read for a rule that is
  // not evaluated here.
  if (!is_finer_rule_type(rule.rule_type)) return {};
  return Evaluation(project, facts, rule).run();
}

}  // namespace zorvek
