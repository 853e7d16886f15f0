// The timetable rules judged against placement facts: the target filter, then one
// evaluation per rule type. The extended types, the group placement policies and the weekly
// room minimums have files of their own; the rest is here.

#include "application/checks/rule_checks.h"

#include "application/checks/check_derivation_cache.h"
#include "application/checks/clock_minutes.h"
#include "application/checks/extended_rules.h"
#include "application/checks/fact_buckets.h"
#include "application/checks/fact_issue.h"
#include "application/checks/group_placement_policy.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/room_minimums.h"
#include "application/checks/rule_config.h"
#include "application/checks/rule_scope.h"
#include "application/timetable/site_travel.h"
#include "domain/hungarian_article.h"
#include "domain/rule_catalog.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace zorvek {
namespace {

using Facts = std::vector<const PlacementFact*>;

// The category of findings about load: daily counts, the teacher measures and class gaps.
const QString LOAD = QStringLiteral("Terhelés");
// The category of findings about lessons tied together: consecutive and linked ones.
const QString PAIRING = QStringLiteral("Párosítás");

// Needs facts with a card. The list is sorted and free of repeats, so two buckets holding the same
// lessons in a different order give equal lists; the `raised` sets below depend on that to
// recognise one finding in week A and week B.
QStringList card_ids_of(const Facts& facts) {
  QStringList ids;
  for (const PlacementFact* fact : facts) ids << fact->card->id;
  return sorted_distinct(ids);
}

// Puts the rule's whole configuration into a finding's context, so the finding carries the
// settings it was judged by.
IssueMembers config_members(const QJsonObject& config) {
  IssueMembers members;
  for (auto entry = config.begin(); entry != config.end(); ++entry) members.emplace_back(entry.key(), entry.value());
  return members;
}

// One shared id is enough; false when either list is empty.
bool any_target(const QStringList& ids, const QStringList& targets) {
  return std::any_of(ids.begin(), ids.end(), [&targets](const QString& id) { return targets.contains(id); });
}

// The numbers of the lesson slots the facts occupy, ascending and without repeats, the form
// gap_count and longest_run need. Two lessons in one slot give one number, and a lesson over two
// slots gives two. A slot for which the order has no number is left out, so it neither fills a gap
// nor makes one.
std::vector<int> occupied_orders(const Facts& facts, const LessonSlotOrder& order) {
  std::set<int> orders;
  for (const PlacementFact* fact : facts) {
    for (const BellPeriod* slot : fact->occupied_slots) {
      if (const std::optional<int> number = order.order(slot->id)) orders.insert(*number);
    }
  }
  return {orders.begin(), orders.end()};
}

// Counts the numbers missing between the first and the last. For 1, 2, 5 this is 5 - 1 + 1 - 3 =
// 2, the free slots 3 and 4. Slots before the first or after the last lesson are no gaps. A
// repeated number would raise the size and hide a gap.
int gap_count(const std::vector<int>& orders) {
  // front() and back() may not be called on an empty vector, which arises when none of the day's
  // slots has a number.
  if (orders.empty()) return 0;
  return orders.back() - orders.front() + 1 - static_cast<int>(orders.size());
}

// The length of the longest stretch of numbers that follow one another. For 1, 2, 4, 5, 6 the run
// goes 1, 2, then starts again at 4 with 1, 2, 3, so the result is 3. Empty input gives 0.
int longest_run(const std::vector<int>& orders) {
  int longest = 0;
  int run = 0;
  for (std::size_t index = 0; index < orders.size(); ++index) {
    run = index > 0 && orders[index] == orders[index - 1] + 1 ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// Judges one rule over the lessons selected for it. evaluate_valid_rule picks the method by rule
// type, and refused_facts uses the two breach methods directly. The object keeps references to the
// project, rule, scope and counting cards, so it may not outlive them. What it remembers in sites_
// and placed_cards_ is valid for this project and selection only, so each evaluation builds its
// own.
class RuleEvaluation {
 public:
  // The selected facts must have come through complete_facts, as the methods read fact->card
  // without testing it. Only the level "mandatory" makes errors; any other level makes warnings.
  RuleEvaluation(const ProjectAggregate& project, const TimetableRule& rule, const RuleScopeMatcher& scope,
                 Facts selected, DailyCountingCards& daily_counting)
      : project_(project),
        daily_counting_(daily_counting),
        rule_(rule),
        scope_(scope),
        config_(rule.config),
        severity_(rule.requirement_level == u"mandatory" ? QStringLiteral("error") : QStringLiteral("warning")),
        selected_(std::move(selected)) {}

  const QString& severity() const { return severity_; }
  const Facts& selected() const { return selected_; }

  // Sorts the lessons into buckets of one entity, weekday, week and teaching period and holds each
  // bucket against the limit. A day without a selected lesson has no bucket, so a daily minimum
  // says nothing about a teacher's free day.
  std::vector<CheckIssue> daily_count() {
    const QString& type = rule_.rule_type;
    const bool for_class = type == u"class_daily_max";
    const bool minimum = type == u"teacher_daily_min";
    const int limit = config_.integer(minimum ? u"min_lessons_per_day" : u"max_lessons_per_day");
    using Key = std::tuple<QString, int, QString, QString>;  // entity, weekday, week, teaching period
    FactBuckets<Key> buckets;
    for (const PlacementFact* fact : selected_) {
      // Only the class maximum leaves out cards that do not count towards the day; the teacher
      // limits take each selected lesson.
      if (for_class && !daily_counting_.counts(project_, *fact->card)) continue;
      const QStringList entities = for_class ? scope_.judged_classes(fact_class_ids(project_, *fact))
                                             : scope_.judged_teachers(fact->card->all_teacher_ids());
      const QStringList periods = sorted_texts(fact->teaching_period_ids);
      for (const QString& entity : entities) {
        for (const QString& period : periods) {
          // An every-week lesson goes into both week A and week B, so the count of a week includes
          // the lessons particular to it. With two teaching periods, such a lesson lands in four
          // buckets for each entity.
          for (const QString& week : effective_weeks(fact->week_mode)) {
            buckets.add({entity, fact->weekday.value_or(0), week, period}, fact);
          }
        }
      }
    }
    // The key leaves out the week: if A and B hold the same lessons on a day, the second bucket
    // adds nothing. If one week has an extra lesson, the lists differ, and both weeks are reported
    // when both break the limit.
    std::set<std::tuple<QString, int, QString, QStringList>> raised;
    std::vector<CheckIssue> issues;
    for (const auto& bucket : buckets.all()) {
      const auto& [entity, weekday, week, period] = bucket.key;
      int units = 0;
      // A class is counted by distinct slots, a teacher by the units of her lessons. Two groups of
      // a class taught in the same slot fill 1 slot, not 2; lessons of 1 and 2 units give a
      // teacher 3.
      if (for_class) {
        QSet<QString> occupied;
        for (const PlacementFact* fact : bucket.facts) {
          for (const BellPeriod* slot : fact->occupied_slots) occupied.insert(slot->id);
        }
        units = static_cast<int>(occupied.size());
      } else {
        for (const PlacementFact* fact : bucket.facts) units += fact->card->duration_units;
      }
      // Reaching the limit exactly is no breach. With a limit of 6, a day of 7 breaks a maximum by
      // 1 and a day of 4 breaks a minimum by 2, and that distance becomes the violation value.
      if (minimum ? units >= limit : units <= limit) continue;
      if (!raised.insert({entity, weekday, period, card_ids_of(bucket.facts)}).second) continue;
      // The id stands in for the name when the project does not hold the entity.
      QString name = entity;
      if (for_class) {
        if (const NamedEntity* known = project_.classes.find(entity)) name = known->name;
      } else if (const Teacher* known = project_.teachers.find(entity)) {
        name = known->name;
      }
      const QString level = rule_.requirement_level == u"mandatory" ? QStringLiteral("kötelező")
                                                                     : QStringLiteral("ajánlott");
      issues.push_back(fact_issue(
          {.check_type = type,
           .severity = severity_,
           .category = LOAD,
           .description = QStringLiteral("%1: a napi óraszám %2, az %3 %4. A szabály: „%5” (%6).")
                              .arg(name, QString::number(units),
                                   minimum ? QStringLiteral("elvárt minimum") : QStringLiteral("megengedett maximum"),
                                   QString::number(limit), rule_.name, level),
           .facts = bucket.facts,
           .rule_id = rule_.id,
           .affected_ids = {entity},
           .context = {{QStringLiteral("limit"), limit},
                       {QStringLiteral("actual"), units},
                       {QStringLiteral("entity_name"), name},
                       {QStringLiteral("rule_name"), rule_.name},
                       {QStringLiteral("requirement_level"), rule_.requirement_level},
                       {QStringLiteral("teaching_period_id"), period}},
           .violation_value = std::abs(units - limit)}));
    }
    return issues;
  }

  // Judges six teacher measures from the same day buckets. A daily measure judges each bucket by
  // itself; a weekly one first adds up the buckets of one teacher, week and teaching period.
  std::vector<CheckIssue> teacher_aggregate() {
    const QString& type = rule_.rule_type;
    // The configuration key of the maximum, whether it applies to a week or a day, and the
    // Hungarian noun for the message. The noun is empty for the weekly days, whose message has its
    // own wording.
    struct Measure {
      QStringView key;
      bool weekly;
      QString description;
    };
    static const std::map<QString, Measure> MEASURES{
        {QStringLiteral("teacher_weekly_days_max"), {u"max_days_per_week", true, {}}},
        {QStringLiteral("teacher_consecutive_max"), {u"max_consecutive_lessons", false, QStringLiteral("egymást követő tanórák")}},
        {QStringLiteral("teacher_daily_gaps_max"), {u"max_gaps_per_day", false, QStringLiteral("napi lyukasórák")}},
        {QStringLiteral("teacher_daily_site_transitions_max"),
         {u"max_site_transitions_per_day", false, QStringLiteral("napi helyszínváltások")}},
        {QStringLiteral("teacher_weekly_gaps_max"), {u"max_gaps_per_week", true, QStringLiteral("heti lyukasórák")}},
        {QStringLiteral("teacher_weekly_site_transitions_max"),
         {u"max_site_transitions_per_week", true, QStringLiteral("heti helyszínváltások")}},
    };
    // at() throws for a type missing from the table, so a type that evaluate_valid_rule sends here
    // by its suffix must also have an entry.
    const Measure& measure = MEASURES.at(type);
    const int maximum = config_.integer(measure.key);
    const LessonSlotOrder order(project_, true);

    // The gaps are a teacher's day as she teaches it: in week A her every-week lessons and her
    // week-A ones, so that week-A lessons around every-week ones are no gaps and an every-week
    // day is judged once. The other measures count each week mode apart.
    const bool by_concrete_week = type.endsWith(u"_gaps_max");
    using DayKey = std::tuple<QString, QString, QString, int>;  // teacher, week (mode), teaching period, weekday
    FactBuckets<DayKey> days;
    for (const PlacementFact* fact : selected_) {
      const QStringList periods = sorted_texts(fact->teaching_period_ids);
      // Take every-week lessons in slots 1 and 3 and a week-A lesson in slot 2. Week A then holds
      // 1, 2, 3 with no gap and week B holds 1, 3 with one. Bucketed by week mode, the every-week
      // lessons would show a gap in week A that the teacher does not have.
      const QStringList weeks = by_concrete_week ? effective_weeks(fact->week_mode) : QStringList{fact->week_mode};
      for (const QString& teacher : scope_.judged_teachers(fact->card->all_teacher_ids())) {
        for (const QString& period : periods) {
          for (const QString& week : weeks) days.add({teacher, week, period, fact->weekday.value_or(0)}, fact);
        }
      }
    }
    // Week A's and week B's buckets of an every-week timetable are one finding.
    std::set<std::tuple<QString, QString, QStringList>> raised;
    // The value of one day. For the weekly days it is 0, since that measure counts the buckets and
    // not what is in them.
    const auto daily_value = [&](const Facts& facts) {
      if (type == u"teacher_consecutive_max") return longest_run(occupied_orders(facts, order));
      if (type.endsWith(u"_gaps_max")) return gap_count(occupied_orders(facts, order));
      if (type.endsWith(u"_site_transitions_max")) return transitions(facts);
      return 0;
    };
    // Reports a value above the maximum, with the excess as violation value.
    const auto raise = [&](const QString& teacher, const QString& period, const Facts& facts, int value,
                           std::vector<CheckIssue>& issues) {
      if (value <= maximum) return;
      // The set is touched only after the value has failed the limit. Weeks A and B can hold the
      // same lessons and still differ in weekly gaps, because unplaced lessons are deducted for
      // each week; a week that keeps the limit must not hide the finding of the other.
      if (by_concrete_week && !raised.insert({teacher, period, card_ids_of(facts)}).second) return;
      const QString description =
          type == u"teacher_weekly_days_max"
              ? QStringLiteral("A tanár %1 napon tanít, a megengedett maximum %2.").arg(QString::number(value), QString::number(maximum))
              : QStringLiteral("%1 %2 száma %3, a megengedett maximum %4.")
                    .arg(hungarian_article(measure.description, true), measure.description, QString::number(value),
                         QString::number(maximum));
      issues.push_back(fact_issue({.check_type = type,
                                            .severity = severity_,
                                            .category = LOAD,
                                            .description = description,
                                            .facts = facts,
                                            .rule_id = rule_.id,
                                            .affected_ids = {teacher},
                                            .context = {{QStringLiteral("maximum"), maximum},
                                                        {QStringLiteral("teaching_period_id"), period}},
                                            .violation_value = value - maximum}));
    };

    std::vector<CheckIssue> issues;
    if (!measure.weekly) {
      for (const auto& day : days.all()) {
        const auto& [teacher, week_mode, period, weekday] = day.key;
        raise(teacher, period, day.facts, daily_value(day.facts), issues);
      }
      return issues;
    }
    struct Week {
      QString teacher;
      QString period;
      QString week;  // the week mode, or for the gaps the concrete week
      Facts facts;
      int days = 0;
      int total = 0;
    };
    std::vector<Week> weeks;
    // Maps each key to a position in `weeks`, so the weeks stay in the order in which their first
    // day was met. Positions remain valid when the vector grows, as pointers would not.
    std::map<std::tuple<QString, QString, QString>, std::size_t> index;
    for (const auto& day : days.all()) {
      const auto& [teacher, week_mode, period, weekday] = day.key;
      const auto [found, made] = index.emplace(std::tuple{teacher, week_mode, period}, weeks.size());
      if (made) weeks.push_back({teacher, period, week_mode, {}, 0, 0});
      Week& week = weeks[found->second];
      week.facts.insert(week.facts.end(), day.facts.begin(), day.facts.end());
      // A bucket is one weekday of this teacher, week and period, so counting buckets counts the
      // days she teaches.
      week.days += 1;
      week.total += daily_value(day.facts);
    }
    for (const Week& week : weeks) {
      int value = type == u"teacher_weekly_days_max" ? week.days : week.total;
      // Each lesson slot still to place fills at most one empty lesson: a plan being built is
      // judged by the fewest gaps it can still end with.
      if (type == u"teacher_weekly_gaps_max" && value > maximum) {
        // With a maximum of 2 and 5 gaps, 2 units still to place leave 3 and a finding with excess
        // 1, while 4 units leave 1 and no finding. More units than gaps give 0, never a negative
        // number. The deduction is worked out only above the maximum because it walks every card
        // of the project.
        value = std::max(0, value - unplaced_units(week.teacher, week.week));
      }
      raise(week.teacher, week.period, week.facts, value, issues);
    }
    return issues;
  }

  // The lesson slots of the teacher's cards in the rule's scope that the plan does not place
  // yet but automatic planning may, in the week.
  int unplaced_units(const QString& teacher, const QString& week) {
    // Built on the first call and reused, since the method is asked again for other teachers,
    // weeks and periods over the same selection.
    if (!placed_cards_) {
      placed_cards_.emplace();
      for (const PlacementFact* fact : selected_) placed_cards_->insert(fact->card->id);
    }
    int units = 0;
    for (const auto& [id, card] : project_.lesson_cards) {
      if (!card.planning_enabled || placed_cards_->contains(id)) continue;
      if (!card.any_teacher_id([&](const QString& other) { return other == teacher; })) continue;
      // A week-A card cannot fill a gap of week B, while an every-week card counts in both.
      if (!effective_weeks(card.week_mode).contains(week)) continue;
      // The card has no placement to test, so the scope is asked with a fact that carries the card
      // alone.
      PlacementFact probe;
      probe.card = &card;
      if (!scope_.matches(project_, probe)) continue;
      units += card.duration_units;
    }
    return units;
  }

  // Counts the free slots between the first and last lesson of each student partition's day, per
  // week and teaching period. Cards that do not count towards the day are left out before the
  // buckets are made, so they cannot fill a gap either.
  std::vector<CheckIssue> class_daily_gaps() {
    const int maximum = config_.integer(u"max_gaps_per_day");
    const LessonSlotOrder order(project_, false);
    using Key = std::tuple<QString, int, QString, QString>;  // partition, weekday, week, teaching period
    FactBuckets<Key> buckets;
    for (const PlacementFact* fact : selected_) {
      if (!daily_counting_.counts(project_, *fact->card)) continue;
      const QStringList periods = sorted_texts(fact->teaching_period_ids);
      // One lesson enters the day of each partition the scope names for it, so it can belong to
      // several findings.
      for (const QString& partition : scope_.student_partitions(project_, *fact)) {
        for (const QString& period : periods) {
          for (const QString& week : effective_weeks(fact->week_mode)) {
            buckets.add({partition, fact->weekday.value_or(0), week, period}, fact);
          }
        }
      }
    }
    std::set<std::tuple<QString, QString, QStringList>> raised;
    std::vector<CheckIssue> issues;
    for (const auto& bucket : buckets.all()) {
      const auto& [partition, weekday, week, period] = bucket.key;
      const int gaps = gap_count(occupied_orders(bucket.facts, order));
      // Only a day above the maximum is remembered. The key has no week, so an every-week day
      // found in both A and B is reported once.
      if (gaps <= maximum || !raised.insert({partition, period, card_ids_of(bucket.facts)}).second) continue;
      issues.push_back(fact_issue(
          {.check_type = rule_.rule_type,
           .severity = severity_,
           .category = LOAD,
           .description = QStringLiteral("A tanórai lyukasórák száma %1, a megengedett maximum %2.")
               .arg(QString::number(gaps), QString::number(maximum)),
           .facts = bucket.facts,
           .rule_id = rule_.id,
           .affected_ids = {partition},
           .context = {{QStringLiteral("maximum"), maximum},
                       {QStringLiteral("student_partition"), partition},
                       {QStringLiteral("teaching_period_id"), period}},
           .violation_value = gaps - maximum}));
    }
    return issues;
  }

  // The selected lessons that fall into the rule's unavailable time.
  Facts unavailable_time_breaches() {
    const int weekday = config_.integer(u"weekday");
    const std::optional<int> from = clock_minutes(config_.text(u"start_time"));
    const std::optional<int> to = clock_minutes(config_.text(u"end_time"));
    // Without both clock times the rule cannot be judged. evaluate_rule turns the exception into a
    // single finding about the rule, and refused_facts into an empty list.
    if (!from || !to) throw DamagedRuleConfig(QStringLiteral("start_time"));
    // The exemption needs three things together: a teacher rule, at least one named class, and a
    // setting that limits it to ordinary lessons. Without the setting, the rule covers all
    // activities.
    const bool ordinary_only = rule_.rule_type == u"teacher_unavailable_time" && !rule_.targets.classes.isEmpty() &&
                               config_.text_or(u"applies_to", QStringLiteral("all_activities")) == u"ordinary_lessons";
    return clock_time_breaches([&](const PlacementFact& fact) { return fact.weekday == weekday; },
                               [&](const PlacementFact& fact, int start, int end) {
                                 if (ordinary_only && card_is_terminal_activity(project_, fact.card)) return false;
                                 // Overlap with open ends, in minutes: for a blocked time of 600
                                 // to 660, a lesson from 555 to 600 only touches it and passes,
                                 // while one from 655 to 700 starts before 660 and ends after 600,
                                 // so it breaks the rule.
                                 return start < *to && end > *from;
                               });
  }

  // The affected ids are the rule's own targets, the same for each finding; the lesson concerned
  // is in the finding's facts.
  std::vector<CheckIssue> unavailable_time() {
    const RuleTargets& targets = rule_.targets;
    return clock_time_issues(QStringLiteral("Elérhetőség"),
                             QStringLiteral("Az óra a megadott nem elérhető időszakba esik."),
                             targets.teachers + targets.classes + targets.groups + targets.rooms,
                             unavailable_time_breaches());
  }

  // The selected lessons that begin before or end after the rule's time window.
  Facts subject_time_window_breaches() {
    const std::optional<int> earliest = clock_minutes(config_.text(u"earliest_time"));
    const std::optional<int> latest = clock_minutes(config_.text(u"latest_time"));
    if (!earliest || !latest) throw DamagedRuleConfig(QStringLiteral("earliest_time"));
    return clock_time_breaches([](const PlacementFact&) { return true; }, [&](const PlacementFact&, int start, int end) {
      // The whole lesson must fit, and the limits themselves are allowed. In a window of 480 to
      // 720, a lesson from 675 to 720 passes and one from 690 to 735 breaks the rule.
      return start < *earliest || end > *latest;
    });
  }

  std::vector<CheckIssue> subject_time_window() {
    const RuleTargets& targets = rule_.targets;
    return clock_time_issues(QStringLiteral("Időablak"),
                             QStringLiteral("A tantárgyi óra a megadott időablakon kívülre esik."),
                             targets.subjects + targets.classes + targets.groups, subject_time_window_breaches());
  }

  // Serves two opposite rule types: one demands a run of at least `block` lessons in a day, the
  // other forbids it. Both look at the longest run in each bucket, so a day with one sufficient
  // run satisfies the first type even if it has single lessons besides.
  std::vector<CheckIssue> consecutive_lessons() {
    const int block = config_.integer(u"block_size");
    const bool required = rule_.rule_type == u"consecutive_lessons_required";
    const LessonSlotOrder order(project_, false);
    // partition, profile, weekday, week mode, teaching period
    using Key = std::tuple<QString, QString, int, QString, QString>;
    FactBuckets<Key> buckets;
    for (const PlacementFact* fact : selected_) {
      const QStringList periods = sorted_texts(fact->teaching_period_ids);
      for (const QString& partition : scope_.student_partitions(project_, *fact)) {
        for (const QString& period : periods) {
          // The key holds the week mode itself, not weeks A and B. An every-week lesson in slot 1
          // and a week-A lesson in slot 2 are therefore in different buckets and make two runs of
          // 1, not one of 2.
          buckets.add({partition, fact->profile_id, fact->weekday.value_or(0), fact->week_mode, period}, fact);
        }
      }
    }
    const RuleTargets& targets = rule_.targets;
    std::vector<CheckIssue> issues;
    for (const auto& bucket : buckets.all()) {
      const auto& [partition, profile, weekday, week_mode, period] = bucket.key;
      const int run = longest_run(occupied_orders(bucket.facts, order));
      // With a block of 3, a longest run of 1 breaks the requirement by 3 - 1 = 2. Where runs are
      // to be avoided, a run of 3 is a breach by 3 - 3 + 1 = 1 and a run of 4 by 2, so a finding
      // has a violation value of at least 1.
      if (required ? run >= block : run < block) continue;
      IssueMembers context = config_members(rule_.config);
      context.emplace_back(QStringLiteral("student_partition"), partition);
      context.emplace_back(QStringLiteral("teaching_period_id"), period);
      issues.push_back(fact_issue(
          {.check_type = rule_.rule_type,
           .severity = severity_,
           .category = PAIRING,
           .description = QStringLiteral("Az egymást követő órákra vonatkozó feltétel sérül."),
           .facts = bucket.facts,
           .rule_id = rule_.id,
           .affected_ids = targets.teachers + targets.subjects + targets.classes + targets.groups + QStringList{partition},
           .context = std::move(context),
           .violation_value = required ? block - run : run - block + 1}));
    }
    return issues;
  }

  // Judges the room of each selected lesson and, for a rule with weekly minimums, adds those
  // findings. It takes the complete facts as well, because a minimum must know whether each card
  // it counts is placed.
  std::vector<CheckIssue> room_preference(const Facts& complete) {
    const RuleTargets& targets = rule_.targets;
    const bool mandatory = rule_.requirement_level == u"mandatory";
    std::vector<CheckIssue> issues;
    for (const PlacementFact* fact : selected_) {
      const QStringList rooms = fact->card->all_room_ids();
      // A lesson without a room has nothing to compare and is passed over. Of several rooms, one
      // among the targets is enough.
      if (rooms.isEmpty() || any_target(rooms, targets.rooms)) continue;
      issues.push_back(fact_issue(
          {.check_type = rule_.rule_type,
           .severity = severity_,
           .category = QStringLiteral("Teremigény"),
           .description = mandatory ? QStringLiteral("Az óra terme nincs a kötelező teremkészletben.")
                                    : QStringLiteral("Az óra nem a megadott kedvelt termek egyikében van."),
           .facts = {fact},
           .rule_id = rule_.id,
           .affected_ids = targets.subjects + targets.teachers + targets.rooms,
           .context = {{QStringLiteral("allowed_room_ids"), targets.rooms}},
           .violation_value = 1}));
    }
    if (is_weekly_room_minimum_rule(rule_)) {
      std::vector<CheckIssue> weekly = weekly_room_minimums(complete);
      issues.insert(issues.end(), std::make_move_iterator(weekly.begin()), std::make_move_iterator(weekly.end()));
    }
    return issues;
  }

  // Turns the violations of the finer rule types into findings and gives the warnings a cost.
  std::vector<CheckIssue> extended() {
    std::vector<CheckIssue> issues;
    // A smaller priority number weighs more: priority 100 gives 900. From 999 upwards the weight
    // stays at 1, so a warning does not become free of cost.
    const int weight = std::max(1, 1000 - rule_.priority);
    for (FinerRuleViolation& violation : evaluate_finer_rule(project_, selected_, rule_)) {
      // Two kinds ignore the rule's level: an unknown lunch break is a warning even under a
      // mandatory rule, and an invalid configuration is an error even under a recommended one.
      const QString severity = violation.check_type == u"teacher_lunch_break_unknown"  ? QStringLiteral("warning")
                               : violation.check_type == u"rule_configuration_invalid" ? QStringLiteral("error")
                                                                                        : severity_;
      CheckIssue found = fact_issue({.check_type = violation.check_type,
                                              .severity = severity,
                                              .category = violation.category,
                                              .description = violation.description,
                                              .facts = std::move(violation.facts),
                                              .rule_id = rule_.id,
                                              .affected_ids = violation.affected_ids,
                                              .context = std::move(violation.context),
                                              .violation_value = violation.violation_value});
      if (severity == u"warning") {
        found.effective_weight = weight;
        // A violation value of 3 at weight 900 costs 2700; a value of 0 is taken as 1, so that it
        // still costs the weight. Errors get neither a weight nor a penalty here.
        found.quality_penalty = std::max(1, found.violation_value) * weight;
      }
      issues.push_back(std::move(found));
    }
    return issues;
  }

 private:
  // Each selected lesson whose clock times can be read and that `breaks` the rule, given the
  // lesson's start and end in minutes; a lesson that `may_break` rules out (another weekday)
  // is passed over before its clock times are read.
  template <class MayBreak, class Breaks>
  Facts clock_time_breaches(MayBreak&& may_break, Breaks&& breaks) const {
    Facts breaching;
    for (const PlacementFact* fact : selected_) {
      if (!may_break(*fact)) continue;
      const std::optional<int> start = clock_minutes(fact->start);
      const std::optional<int> end = clock_minutes(fact->end);
      if (start && end && breaks(*fact, *start, *end)) breaching.push_back(fact);
    }
    return breaching;
  }

  // One finding for each lesson that breaks the rule.
  std::vector<CheckIssue> clock_time_issues(const QString& category, const QString& description,
                                            const QStringList& affected_ids, const Facts& breaching) {
    std::vector<CheckIssue> issues;
    for (const PlacementFact* fact : breaching) {
      issues.push_back(fact_issue({.check_type = rule_.rule_type,
                                   .severity = severity_,
                                   .category = category,
                                   .description = description,
                                   .facts = {fact},
                                   .rule_id = rule_.id,
                                   .affected_ids = affected_ids,
                                   .context = config_members(rule_.config)}));
    }
    return issues;
  }

  // Neighbouring lessons of the day at two different known sites; an unknown site breaks
  // the chain rather than bridging it.
  int transitions(Facts facts) {
    // Works on its own copy, so the bucket keeps its order. Equal times fall back to the card id,
    // which makes the sequence, and so the count, independent of the order of the input.
    std::sort(facts.begin(), facts.end(), [](const PlacementFact* first, const PlacementFact* second) {
      if (first->start != second->start) return first->start < second->start;
      if (first->end != second->end) return first->end < second->end;
      return code_point_less(first->card->id, second->card->id);
    });
    int count = 0;
    for (std::size_t index = 1; index < facts.size(); ++index) {
      const QString before = site_of(*facts[index - 1]->card);
      const QString after = site_of(*facts[index]->card);
      // Sites X, Y, X count as 2 changes. X, unknown, Y counts as 0, because neither neighbouring
      // pair has two known sites.
      if (!before.isEmpty() && !after.isEmpty() && before != after) ++count;
    }
    return count;
  }

  // An unknown site is remembered as empty text, so it too is resolved only once per card.
  QString site_of(const LessonCard& card) {
    auto found = sites_.constFind(card.id);
    if (found == sites_.constEnd()) {
      found = sites_.insert(card.id, resolve_lesson_card_site(project_, card).site_id().value_or(QString()));
    }
    return *found;
  }

  // Compares the units taught in each configured room with its minimum, for each audience and
  // week. The cards come from matching_card_ids and not from selected_, so that cards without a
  // placement are noticed.
  std::vector<CheckIssue> weekly_room_minimums(const Facts& complete) {
    const QStringList matching = matching_card_ids(project_, rule_);
    if (matching.isEmpty()) return {};
    QHash<QString, Facts> facts_by_card;
    for (const PlacementFact* fact : complete) facts_by_card[fact->card->id].push_back(fact);
    std::vector<const LessonCard*> cards;
    for (const QString& id : matching) {
      const LessonCard* card = project_.lesson_cards.find(id);
      // One counted card without a placement or a room ends the judgement without a finding, as
      // the shortfall may still be made up. For the same reason a narrowed fact list that lacks
      // such a card keeps the minimum silent.
      if (!facts_by_card.contains(id) || card->all_room_ids().isEmpty()) return {};
      cards.push_back(card);
    }
    const QMap<QString, int> minimums = room_minimums(rule_);
    // Classes go before groups, as in rule_card_partitions. A rule that names neither has no
    // audience, and no minimum is raised for it.
    const QStringList audiences = rule_.targets.classes.isEmpty() ? rule_.targets.groups : rule_.targets.classes;
    std::vector<CheckIssue> issues;
    for (const QString& audience : audiences) {
      std::vector<const LessonCard*> own;
      for (const LessonCard* card : cards) {
        if (rule_card_partitions(project_, rule_, *card).contains(audience)) own.push_back(card);
      }
      QString target_name = audience;
      if (const NamedEntity* known = project_.classes.find(audience)) {
        target_name = known->name;
      } else if (const Group* group = project_.groups.find(audience)) {
        target_name = group->name;
      }
      for (const QString& week : configured_weeks(rule_)) {
        Facts week_facts;
        std::vector<const LessonCard*> week_cards;
        for (const LessonCard* card : own) {
          // An every-week card counts in week A and in week B, so each week has to reach the
          // minimum by itself.
          if (!card_counts_in_week(*card, week)) continue;
          week_cards.push_back(card);
          const Facts& facts = facts_by_card[card->id];
          week_facts.insert(week_facts.end(), facts.begin(), facts.end());
        }
        for (auto minimum = minimums.begin(); minimum != minimums.end(); ++minimum) {
          const QString& room_id = minimum.key();
          int actual = 0;
          for (const LessonCard* card : week_cards) {
            // A card with two rooms adds its full duration to each of them.
            if (card->all_room_ids().contains(room_id)) actual += card->duration_units;
          }
          // With a minimum of 3 and two cards of 1 unit in the room, actual is 2 and the violation
          // value 1. An audience with no card in the week has 0 and is reported too, with no
          // lessons attached.
          if (actual >= minimum.value()) continue;
          const Room* room = project_.rooms.find(room_id);
          const QString room_name = room && !room->name.isEmpty() ? room->name : room_id;
          issues.push_back(fact_issue(
              {.check_type = QStringLiteral("room_weekly_minimum"),
               .severity = severity_,
               .category = QStringLiteral("Teremigény"),
               .description = QStringLiteral("%1 %2 heti órái közül %3 %4 teremben legalább %5 óra szükséges, "
                                             "jelenleg %6 van.")
                                  .arg(target_name, week, hungarian_article(room_name), room_name,
                                       QString::number(minimum.value()), QString::number(actual)),
               .facts = week_facts,
               .rule_id = rule_.id,
               .affected_ids = {audience, room_id},
               .context = {{QStringLiteral("room_id"), room_id},
                           {QStringLiteral("target_id"), audience},
                           {QStringLiteral("effective_week"), week},
                           {QStringLiteral("minimum"), minimum.value()},
                           {QStringLiteral("actual"), actual}},
               .violation_value = minimum.value() - actual}));
        }
      }
    }
    return issues;
  }

  const ProjectAggregate& project_;
  // Belongs to the RuleChecks that started the evaluation and is shared by its evaluations.
  DailyCountingCards& daily_counting_;
  const TimetableRule& rule_;
  const RuleScopeMatcher& scope_;
  RuleConfig config_;
  QString severity_;
  Facts selected_;
  // Card id to site id, filled by site_of.
  QHash<QString, QString> sites_;
  // The ids of the selected cards, left unset until unplaced_units first needs them; only the
  // weekly gaps do.
  std::optional<QSet<QString>> placed_cards_{};
};

// Must come before any RuleEvaluation, whose methods read the card of a fact without a test. The
// order of the facts is kept.
Facts complete_facts(const Facts& facts) {
  Facts complete;
  complete.reserve(facts.size());
  for (const PlacementFact* fact : facts) {
    if (fact->has_card_day_and_slot()) complete.push_back(fact);
  }
  return complete;
}

// The scope the rule's evaluation over the facts asks about them; a room preference judges
// the rooms itself.
RuleScopeMatcher evaluation_scope(const TimetableRule& rule, const Facts& complete) {
  // If the scope judged rooms for a room preference, lessons in other rooms would not be selected,
  // and those are the ones the rule has to report. Hashing is requested only when there is more
  // than one fact to match.
  return RuleScopeMatcher(rule, {.judge_rooms = rule.rule_type != ROOM_PREFERENCE_RULE_TYPE, .hashed = complete.size() > 1});
}

Facts selected_facts(const ProjectAggregate& project, const Facts& complete, const RuleScopeMatcher& scope) {
  Facts selected;
  for (const PlacementFact* fact : complete) {
    if (scope.matches(project, *fact)) selected.push_back(fact);
  }
  return selected;
}

// A rule that cannot be judged as configured is itself an error of the rule, whatever the cause.
CheckIssue rule_configuration_issue(const TimetableRule& rule, const QString& description, IssueMembers context,
                                    int violation_value) {
  // The finding carries no facts and names the rule as the affected id, so no lesson is blamed for
  // a faulty setting.
  return fact_issue({.check_type = QStringLiteral("rule_configuration_invalid"),
                              .severity = QStringLiteral("error"),
                              .category = QStringLiteral("Szabálybeállítás"),
                              .description = description,
                              .rule_id = rule.id,
                              .affected_ids = {rule.id},
                              .context = std::move(context),
                              .violation_value = violation_value});
}

CheckIssue damaged_rule_issue(const TimetableRule& rule, const QString& key) {
  return rule_configuration_issue(
      rule,
      QStringLiteral("%1 „%2” szabály beállítása sérült („%3”), ezért a szabály nem értékelhető. "
                     "Nyisd meg és mentsd újra a szabályt.")
          .arg(hungarian_article(rule.name, true), rule.name, key),
      {{QStringLiteral("reason"), QStringLiteral("damaged_configuration")}, {QStringLiteral("key"), key}}, 1);
}

// The configuration keys that name bell periods: one id, or a list of them.
constexpr std::array<QStringView, 4> PERIOD_KEYS{u"period_id", u"earliest_period_id", u"period_ids",
                                                 u"allowed_period_ids"};

// The bell periods the rule's configuration names that the project does not hold, sorted. A
// rule edited before its periods were deleted, or carried over from another project, would
// otherwise go on judging the timetable as if those periods were not there, and say nothing.
QStringList missing_period_ids(const ProjectAggregate& project, const TimetableRule& rule) {
  QStringList missing;
  for (const QStringView key : PERIOD_KEYS) {
    // The value is either a text or a list: toArray() of a text is empty, and a list is no string,
    // so one of the two steps adds names. A key that is absent adds none, and list entries that
    // are not text are skipped.
    const QJsonValue value = rule.config.value(key);
    QStringList named;
    if (value.isString()) named << value.toString();
    for (const QJsonValue& id : value.toArray()) {
      if (id.isString()) named << id.toString();
    }
    for (const QString& id : named) {
      if (!id.isEmpty() && project.bell_periods.find(id) == nullptr) missing << id;
    }
  }
  // A period missing under two keys, or listed twice, is reported once. The number of ids left
  // becomes the violation value.
  return sorted_distinct_non_empty(missing);
}

CheckIssue missing_period_issue(const TimetableRule& rule, const QStringList& missing) {
  return rule_configuration_issue(
      rule,
      QStringLiteral("%1 „%2” szabály nem létező idősávra hivatkozik (%3), ezért ott nem érvényesül. "
                     "Nyisd meg a szabályt, és válassz a meglévő idősávok közül.")
          .arg(hungarian_article(rule.name, true), rule.name, missing.join(QStringLiteral(", "))),
      {{QStringLiteral("reason"), QStringLiteral("missing_period")},
       {QStringLiteral("period_ids"), missing}},
      static_cast<int>(missing.size()));
}

}  // namespace

// Also true for the one placement being judged, though the project does not hold it yet. The
// project is compared by address, so a copy with equal contents does not match and is asked for
// its own placements.
bool RuleChecks::places_card(const ProjectAggregate& project, const QString& card_id) const {
  if (judged_placement_ && judged_placement_->project == &project && judged_placement_->card_id == card_id) return true;
  return project.placements.contains(card_id);
}

// The pointers refer to the caller's vector and are used only during this call.
std::vector<CheckIssue> RuleChecks::evaluate_rule(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                                    const TimetableRule& rule, bool allow_incomplete_relations) {
  Facts pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);
  return evaluate_rule(project, pointers, rule, allow_incomplete_relations);
}

// The entry for judging one rule, which turns damaged settings into a finding. When a value cannot
// be read, that finding replaces everything, including findings already made and the one about
// missing periods.
std::vector<CheckIssue> RuleChecks::evaluate_rule(const ProjectAggregate& project, const Facts& facts,
                                                    const TimetableRule& rule, bool allow_incomplete_relations) {
  try {
    std::vector<CheckIssue> found = evaluate_valid_rule(project, facts, rule, allow_incomplete_relations);
    if (const QStringList missing = missing_period_ids(project, rule); !missing.isEmpty()) {
      // Put in front of the other findings. It is raised even when the evaluation itself found
      // nothing, since a rule naming absent periods may be silent for just that reason.
      found.insert(found.begin(), missing_period_issue(rule, missing));
    }
    return found;
  } catch (const DamagedRuleConfig& damaged) {
    return {damaged_rule_issue(rule, damaged.key())};
  }
}

// Gives the facts whose placements the rule objects to. The clock time rules are answered from
// their breaches directly, without building findings and their texts; other types are evaluated in
// full, and the facts are picked by the placement ids the findings name.
std::vector<const PlacementFact*> RuleChecks::refused_facts(const ProjectAggregate& project, const Facts& facts,
                                                            const TimetableRule& rule) {
  const QString& type = rule.rule_type;
  const bool unavailable_time = type == u"room_unavailable_time" || type == u"teacher_unavailable_time";
  if (unavailable_time || type == u"subject_time_window") {
    try {
      const Facts complete = complete_facts(facts);
      const RuleScopeMatcher scope = evaluation_scope(rule, complete);
      RuleEvaluation evaluation(project, rule, scope, selected_facts(project, complete, scope), daily_counting_);
      Facts refused =
          unavailable_time ? evaluation.unavailable_time_breaches() : evaluation.subject_time_window_breaches();
      // A fact without a placement id cannot be named as a refused placement. For the other types
      // below, the ids named by the findings decide.
      std::erase_if(refused, [](const PlacementFact* fact) { return fact->placement.id.isEmpty(); });
      return refused;
    } catch (const DamagedRuleConfig&) {
      return {};  // the rule's one finding names no placement
    }
  }
  QSet<QString> named;
  for (const CheckIssue& issue : evaluate_rule(project, facts, rule)) {
    for (const QString& id : issue.placement_ids) named.insert(id);
  }
  Facts refused;
  for (const PlacementFact* fact : facts) {
    // One finding may name several lessons, as a broken daily maximum does, and then each of them
    // is refused.
    if (named.contains(fact->placement.id)) refused.push_back(fact);
  }
  return refused;
}

// Filters the facts, selects those in the rule's scope and hands them to the judgement for the
// rule's type. The first matching branch wins, so the order counts if a type could fit two.
// DamagedRuleConfig passes through here to the caller.
std::vector<CheckIssue> RuleChecks::evaluate_valid_rule(const ProjectAggregate& project, const Facts& facts,
                                                          const TimetableRule& rule, bool allow_incomplete_relations) {
  const Facts complete = complete_facts(facts);
  const RuleScopeMatcher scope = evaluation_scope(rule, complete);
  RuleEvaluation evaluation(project, rule, scope, selected_facts(project, complete, scope), daily_counting_);
  const QString& type = rule.rule_type;
  if (type == u"group_placement_policy") {
    // The policy gets the complete facts beside the selected ones, and it asks places_card whether
    // a card is placed, so that the placement being judged counts too.
    return group_placement_policy_issues(project, complete, evaluation.selected(), rule, evaluation.severity(),
                                         [&](const QString& card_id) { return places_card(project, card_id); });
  }
  if (type == ROOM_PREFERENCE_RULE_TYPE) return evaluation.room_preference(complete);
  if (is_finer_rule_type(type)) return evaluation.extended();
  if (type == u"class_daily_max" || type == u"teacher_daily_max" || type == u"teacher_daily_min") {
    return evaluation.daily_count();
  }
  // Gaps, runs, days and site changes of a teacher share one method. The prefix test keeps
  // class_daily_gaps_max out, which ends in the same suffix but is judged by partition.
  if (type.startsWith(u"teacher_") && (type.endsWith(u"_gaps_max") || type.endsWith(u"_consecutive_max") ||
                                       type.endsWith(u"_days_max") || type.endsWith(u"_site_transitions_max"))) {
    return evaluation.teacher_aggregate();
  }
  if (type == u"class_daily_gaps_max") return evaluation.class_daily_gaps();
  if (type == u"room_unavailable_time" || type == u"teacher_unavailable_time") return evaluation.unavailable_time();
  if (type == u"subject_time_window") return evaluation.subject_time_window();
  if (type == u"parallel_groups_same_time") {
    return linked_lesson_issues(project, evaluation.selected(), rule, evaluation.severity(),
                                allow_incomplete_relations);
  }
  if (type == u"consecutive_lessons_required" || type == u"consecutive_lessons_avoid") {
    return evaluation.consecutive_lessons();
  }
  // A type without a branch here gives no finding.
  return {};
}

// Reports two things about a linked lesson rule: faults in how its lessons are linked, and linked
// lessons that do not meet in time. The links come from a planning graph whose relations name the
// rule they stem from.
std::vector<CheckIssue> RuleChecks::linked_lesson_issues(const ProjectAggregate& project, const Facts& selected,
                                                           const TimetableRule& rule, const QString& severity,
                                                           bool allow_incomplete_relations) {
  std::shared_ptr<const CompoundPlanningGraph> graph;
  if (rule.requirement_level == u"mandatory") {
    graph = derivations_.compound_graph(project);
  } else {
    // A rule that is not mandatory is compiled alone, as a copy raised to mandatory, so its links
    // do not mix with those of other rules. The findings keep the severity passed in, so they
    // remain warnings.
    TimetableRule alone = rule;
    alone.requirement_level = QStringLiteral("mandatory");
    graph = std::make_shared<const CompoundPlanningGraph>(
        compile_compound_planning_graph(project, RuleSequence(QList<TimetableRule>{alone})));
  }
  std::vector<CheckIssue> issues;
  for (const CompoundGraphIssue& setup : graph->issues) {
    // The graph may hold several rules; a fault of another rule is left to that rule's own
    // evaluation.
    if (!setup.rule_ids.contains(rule.id)) continue;
    issues.push_back(fact_issue({.check_type = rule.rule_type,
                            .severity = severity,
                            .category = PAIRING,
                            .description = setup.message_hu,
                            .rule_id = rule.id,
                            .affected_ids = setup.card_ids.isEmpty() ? rule.targets.groups : setup.card_ids,
                            .context = {{QStringLiteral("setup_issue"), setup.code}}}));
  }
  QHash<QString, Facts> facts_by_card;
  for (const PlacementFact* fact : selected) facts_by_card[fact->card->id].push_back(fact);
  for (const CompoundPlanningComponent& component : graph->components) {
    for (const CompoundRelation& relation : component.relations) {
      if (relation.rule_id != rule.id || (relation.kind != u"parallel" && relation.kind != u"alternating")) continue;
      FactsByGroup members;
      Facts placed;
      for (const QString& card_id : relation.card_ids) {
        const auto found = facts_by_card.constFind(card_id);
        if (found == facts_by_card.constEnd()) continue;
        members[card_id] = *found;
        placed.insert(placed.end(), found->begin(), found->end());
      }
      // None of the linked lessons is placed, so there is nothing to compare yet.
      if (members.empty()) continue;
      const bool all_placed = static_cast<qsizetype>(members.size()) == relation.card_ids.size();
      // With 2 of 3 lessons placed, a caller that allows incomplete relations gets no finding.
      // Otherwise it gets one even if the two share their time, because the test below also
      // requires all of them to be placed.
      if (allow_incomplete_relations && !all_placed) continue;
      const bool alternating = relation.kind == u"alternating";
      // Alternating lessons are held to the shared place of A and B weeks, parallel ones to the
      // same time, which is why each kind has its own test and message.
      const bool together = alternating ? groups_share_alternating_time(members) : groups_share_parallel_time(members);
      if (all_placed && together) continue;
      issues.push_back(fact_issue({.check_type = rule.rule_type,
                              .severity = severity,
                              .category = PAIRING,
                              .description = alternating
                                                 ? QStringLiteral("A váltott A/B-heti órák nem ugyanazt az órarendi helyet használják.")
                                                 : QStringLiteral("Az összekapcsolt órák nem ugyanabban az időpontban vannak."),
                              .facts = placed,
                              .rule_id = rule.id,
                              .affected_ids = relation.card_ids}));
    }
  }
  return issues;
}

}  // namespace zorvek
