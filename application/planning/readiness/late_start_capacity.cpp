// The late-start room check of the readiness test. A mandatory late-start limit counts every
// day on which a class (or group) starts after the rule's earliest period; a day on which no
// lesson of it can start that early — its own or all its teachers' unavailable times close
// those periods — is a late start as soon as it holds any lesson. With a limit of M such days
// a week, only the early-open days and the M roomiest closed ones can be used (on a class's
// day without gaps, only the run of periods from its early start): when those hold fewer
// periods than its lessons need, no plan keeps the rule, and the run would only search until
// its time ran out.
#include "application/planning/readiness/late_start_capacity.h"

#include "application/checks/clock_minutes.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/placement_fact.h"
#include "application/checks/rule_config.h"
#include "application/planning/readiness/capacity_weeks.h"
#include "domain/hungarian_article.h"
#include "domain/sorted_texts.h"
#include "domain/weekday_names.h"
#include "sorting/hungarian_natural_key.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

struct LateStartTarget {
  QString kind{};  // "class" or "group"
  QString id{};
  QString name{};
};

// One week's room of one target under one rule.
struct WeekRoom {
  int room = 0;
  int required = 0;
  QList<int> closed_weekdays{};  // ascending
  QStringList card_ids{};        // the counted cards, sorted
  QStringList cause_rule_ids{};  // the time rules that close the early periods, sorted
  QStringList shape_rule_ids{};  // the daily rules that narrow a day, sorted
};

// The mandatory daily rules of a class that every lesson counted under the late-start rule
// also counts: the fewest gaps a day and the fewest lessons a day they allow. A day that must
// start early and may have no gap holds only the run of periods from its start.
struct DayShape {
  std::optional<int> gaps{};
  std::optional<int> lessons{};
  std::vector<std::pair<int, int>> numbered_slots{};  // the profile's numbered slots in order, as clock minutes
  QStringList rule_ids{};
};

class LateStartCapacityCheck {
 public:
  explicit LateStartCapacityCheck(PlanningTestTerms& terms)
      : terms_(terms), project_(terms.project()), order_(terms.project(), true) {}

  std::vector<PlanningTestFinding> run() {
    std::vector<PlanningTestFinding> findings;
    for (const TimetableRule* rule : terms_.mandatory_rules()) {
      if (rule->rule_type != u"late_start_days_max") continue;
      // A rule narrowed to teachers, subjects, rooms or profiles counts only some lessons of
      // the class, and through its rooms ones that the run decides; it is left to the run.
      const RuleTargets& targets = rule->targets;
      if (!targets.teachers.isEmpty() || !targets.subjects.isEmpty() || !targets.rooms.isEmpty() ||
          !targets.schedule_profiles.isEmpty()) {
        continue;
      }
      const RuleConfig config(rule->config);
      const BellPeriod* earliest = project_.bell_periods.find(config.text(u"earliest_period_id"));
      if (earliest == nullptr || !earliest->active || earliest->slot_type != u"lesson") continue;
      const std::optional<int> earliest_order = order_.order(earliest->id);
      if (!earliest_order) continue;
      const int maximum = config.integer(u"max_days_per_week");
      QStringList weeks;
      for (const QString& week : capacity_weeks(project_)) {
        if (config.configured_weeks().contains(week)) weeks.push_back(week);
      }
      for (const LateStartTarget& target : rule_targets(*rule)) {
        if (std::optional<PlanningTestFinding> finding = judge(*rule, *earliest, *earliest_order, maximum, weeks, target)) {
          findings.push_back(std::move(*finding));
        }
      }
    }
    return findings;
  }

 private:
  std::vector<LateStartTarget> rule_targets(const TimetableRule& rule) const {
    std::vector<LateStartTarget> targets;
    for (const QString& id : rule.targets.classes) {
      if (const auto* school_class = project_.classes.find(id)) {
        targets.push_back({.kind = u"class"_s, .id = id, .name = school_class->name});
      }
    }
    for (const QString& id : rule.targets.groups) {
      if (const Group* group = project_.groups.find(id)) targets.push_back({.kind = u"group"_s, .id = id, .name = group->name});
    }
    return targets;
  }

  // Whether the rule counts the card's lessons as the target's, as the late-start check does.
  bool counted_by_rule(const LessonCard& card, const LateStartTarget& target) const {
    if (target.kind == u"group") return card.group_id && *card.group_id == target.id;
    QStringList classes = card.all_class_ids();
    if (card.group_id) {
      if (const Group* group = project_.groups.find(*card.group_id)) classes += group->source_class_ids;
    }
    return classes.contains(target.id);
  }

  // Whether the card holds the target's time, so that no two such lessons share a moment.
  bool holds_target(const LessonCard& card, const LateStartTarget& target) const {
    if (target.kind == u"group") return card.group_id && *card.group_id == target.id;
    return terms_.card_class_ids(card).contains(target.id);
  }

  // The slot keys of the card's profile up to the earliest period, on every weekday.
  std::set<PlanningSlotKey> early_keys(const LessonCard& card, int earliest_order) const {
    std::set<PlanningSlotKey> keys;
    const QString profile = terms_.profile_id(card);
    for (const BellPeriod* slot : order_.profile_slots(profile)) {
      const std::optional<int> order = order_.order(slot->id);
      const std::optional<int> start = clock_minutes(slot->start_time);
      const std::optional<int> end = clock_minutes(slot->end_time);
      if (!order || *order > earliest_order || !start || !end) continue;
      for (const auto& [day_id, day] : project_.teaching_days) {
        if (day.schedule_profile_id == profile && day.active) {
          keys.insert({.weekday = day.weekday_key, .start_minute = *start, .end_minute = *end});
        }
      }
    }
    return keys;
  }

  // A class sits each ready linked unit once, for as long as its longest member it attends.
  int required_periods(const QStringList& counted) const {
    int total = 0;
    std::map<QString, int> longest_of_unit;
    for (const QString& id : counted) {
      const LessonCard& card = project_.lesson_cards.at(id);
      if (const CompoundPlanningComponent* unit = terms_.ready_unit(id)) {
        int& longest = longest_of_unit[unit->identifier];
        longest = std::max(longest, card.duration_units);
      } else {
        total += card.duration_units;
      }
    }
    for (const auto& [unit, longest] : longest_of_unit) total += longest;
    return total;
  }

  // Only where the counted lessons are all the class has in the week, of one profile, and
  // every one of them is a lesson the rules count, so that a day's gaps and lessons are those
  // of these lessons: another lesson of the class could fill a gap they leave.
  DayShape day_shape(const LateStartTarget& target, const std::vector<const LessonCard*>& ruled,
                     const QStringList& counted, const QString& week) const {
    DayShape shape;
    if (target.kind != u"class" || ruled.size() != static_cast<std::size_t>(counted.size())) return shape;
    const QSet<QString> counted_ids(counted.begin(), counted.end());
    for (const QStringList* ids : {&terms_.selection(), &terms_.fixed_card_ids()}) {
      for (const QString& id : *ids) {
        const LessonCard* card = project_.lesson_cards.find(id);
        if (card && holds_target(*card, target) && PlanningTestTerms::counts_in_week(*card, week) &&
            !counted_ids.contains(id)) {
          return shape;
        }
      }
    }
    const QString profile = terms_.profile_id(project_.lesson_cards.at(counted.front()));
    for (const QString& id : counted) {
      if (terms_.profile_id(project_.lesson_cards.at(id)) != profile) return shape;
    }
    for (const TimetableRule* rule : terms_.mandatory_rules()) {
      const bool gaps = rule->rule_type == u"class_daily_gaps_max";
      if (!gaps && rule->rule_type != u"class_daily_max") continue;
      const RuleTargets& targets = rule->targets;
      if (!targets.classes.contains(target.id) || !targets.teachers.isEmpty() || !targets.groups.isEmpty() ||
          !targets.subjects.isEmpty() || !targets.rooms.isEmpty() || !targets.schedule_profiles.isEmpty()) {
        continue;
      }
      const bool counts_all = std::all_of(counted.begin(), counted.end(), [&](const QString& id) {
        const LessonCard& card = project_.lesson_cards.at(id);
        return counts_towards_class_daily_max(project_, card) && terms_.rule_matches_card(*rule, card);
      });
      if (!counts_all) continue;
      const RuleConfig config(rule->config);
      std::optional<int>& limit = gaps ? shape.gaps : shape.lessons;
      const int value = config.integer(gaps ? u"max_gaps_per_day" : u"max_lessons_per_day");
      limit = limit ? std::min(*limit, value) : value;
      shape.rule_ids.push_back(rule->id);
    }
    shape.rule_ids = sorted_distinct(shape.rule_ids);
    if (shape.gaps) {
      // Gaps are counted over every numbered slot, the inactive ones too.
      const LessonSlotOrder every_slot(project_, false);
      for (const BellPeriod* slot : every_slot.profile_slots(profile)) {
        shape.numbered_slots.emplace_back(clock_minutes(slot->start_time).value_or(-1), clock_minutes(slot->end_time).value_or(-1));
      }
    }
    return shape;
  }

  // The most periods one day can hold: its usable slots, on a day of few gaps only those of
  // the best run that begins at one of `starts`, and no more than the daily maximum.
  static int day_room(int weekday, const std::set<PlanningSlotKey>& usable, const std::set<PlanningSlotKey>& starts,
                      const DayShape& shape) {
    int room = static_cast<int>(usable.size());
    if (shape.gaps) {
      const auto key = [&](std::size_t index) {
        return PlanningSlotKey{
            .weekday = weekday, .start_minute = shape.numbered_slots[index].first, .end_minute = shape.numbered_slots[index].second};
      };
      room = 0;
      for (std::size_t first = 0; first < shape.numbered_slots.size(); ++first) {
        if (!starts.contains(key(first)) || !usable.contains(key(first))) continue;
        int held = 0;
        int empty = 0;
        for (std::size_t index = first; index < shape.numbered_slots.size(); ++index) {
          if (usable.contains(key(index))) {
            ++held;
          } else if (++empty > *shape.gaps) {
            break;
          }
        }
        room = std::max(room, held);
      }
    }
    return shape.lessons ? std::min(room, *shape.lessons) : room;
  }

  std::optional<WeekRoom> week_room(const TimetableRule& rule, const LateStartTarget& target, int earliest_order,
                                    int maximum, const QString& week) {
    std::vector<const LessonCard*> ruled;
    QStringList counted;
    for (const QString& id : terms_.selection()) {
      const LessonCard& card = project_.lesson_cards.at(id);
      if (!counted_by_rule(card, target) || !PlanningTestTerms::counts_in_week(card, week)) continue;
      ruled.push_back(&card);
      if (holds_target(card, target) && terms_.rule_matches_card(rule, card)) counted.push_back(id);
    }
    if (counted.isEmpty()) return std::nullopt;

    std::map<int, std::set<PlanningSlotKey>> usable_by_weekday;
    for (const QString& id : counted) {
      for (const PlanningSlotKey& key : terms_.allowed_slot_keys(project_.lesson_cards.at(id))) {
        usable_by_weekday[key.weekday].insert(key);
      }
    }
    std::set<int> early_weekdays;
    std::set<PlanningSlotKey> early_everywhere;
    for (const LessonCard* card : ruled) {
      const std::set<PlanningSlotKey> early = early_keys(*card, earliest_order);
      early_everywhere.insert(early.begin(), early.end());
      for (const PlanningSlotKey& key : terms_.allowed_slot_keys(*card)) {
        if (early.contains(key)) early_weekdays.insert(key.weekday);
      }
    }

    const DayShape shape = day_shape(target, ruled, counted, week);
    WeekRoom found{.required = required_periods(counted), .card_ids = sorted_distinct(counted)};
    // An open day holds its early-started room; each of the few late starts allowed adds what
    // starting late gains on one day, all of a closed day's room.
    std::vector<int> late_gains;
    int whole_week = 0;
    for (const auto& [weekday, keys] : usable_by_weekday) {
      const int late_room = day_room(weekday, keys, keys, shape);
      whole_week += late_room;
      if (early_weekdays.contains(weekday)) {
        const int early_room = day_room(weekday, keys, early_everywhere, shape);
        found.room += early_room;
        late_gains.push_back(late_room - early_room);
      } else {
        late_gains.push_back(late_room);
        found.closed_weekdays.push_back(weekday);
      }
    }
    std::sort(late_gains.begin(), late_gains.end(), std::greater<>());
    for (std::size_t index = 0; index < late_gains.size() && static_cast<int>(index) < maximum; ++index) {
      found.room += late_gains[index];
    }
    found.shape_rule_ids = shape.rule_ids;
    // Lessons that the whole week cannot hold are the weekly capacity's finding, not the rule's.
    if (found.required <= found.room || found.required > whole_week) return std::nullopt;
    found.cause_rule_ids = closing_rule_ids(ruled, early_everywhere, found.closed_weekdays);
    return found;
  }

  // The mandatory unavailable times and subject windows of the lessons that take an early
  // period of a closed day away from one of them.
  QStringList closing_rule_ids(const std::vector<const LessonCard*>& ruled, const std::set<PlanningSlotKey>& early,
                               const QList<int>& closed_weekdays) const {
    QStringList ids;
    for (const TimetableRule* rule : terms_.mandatory_rules()) {
      const bool unavailable = rule->rule_type == u"teacher_unavailable_time";
      if (!unavailable && rule->rule_type != u"subject_time_window") continue;
      if (unavailable && !closed_weekdays.contains(rule->config.value(u"weekday"_s).toInt())) continue;
      const bool matches = std::any_of(ruled.begin(), ruled.end(), [&](const LessonCard* card) {
        return terms_.rule_matches_card(*rule, *card);
      });
      if (!matches) continue;
      // An unavailable time closes the periods it overlaps; a window, those outside it.
      const std::optional<int> start =
          clock_minutes(rule->config.value(unavailable ? u"start_time"_s : u"earliest_time"_s).toString());
      const std::optional<int> end =
          clock_minutes(rule->config.value(unavailable ? u"end_time"_s : u"latest_time"_s).toString());
      const bool closes = std::any_of(early.begin(), early.end(), [&](const PlanningSlotKey& key) {
        if (!closed_weekdays.contains(key.weekday)) return false;
        if (!unavailable) return (start && *start > key.start_minute) || (end && *end < key.end_minute);
        return rule->config.value(u"weekday"_s).toInt() == key.weekday && start && end &&
               PlanningTestTerms::overlaps(*start, *end, key.start_minute, key.end_minute);
      });
      if (closes) ids.push_back(rule->id);
    }
    return sorted_distinct(ids);
  }

  std::optional<PlanningTestFinding> judge(const TimetableRule& rule, const BellPeriod& earliest, int earliest_order,
                                           int maximum, const QStringList& weeks, const LateStartTarget& target) {
    // A lesson that stays where it is may start the day early and keep it open; such a target
    // is left to the run.
    for (const QString& id : terms_.fixed_card_ids()) {
      if (const LessonCard* card = project_.lesson_cards.find(id); card && counted_by_rule(*card, target)) {
        return std::nullopt;
      }
    }
    std::optional<WeekRoom> worst;
    QString worst_week;
    for (const QString& week : weeks) {
      std::optional<WeekRoom> room = week_room(rule, target, earliest_order, maximum, week);
      if (room && (!worst || room->required - room->room > worst->required - worst->room)) {
        worst = std::move(room);
        worst_week = week;
      }
    }
    if (!worst) return std::nullopt;
    QStringList day_names;
    for (const int weekday : worst->closed_weekdays) day_names.push_back(weekday_name(weekday));
    // "az 1. órában", or the period's clock time where it has no number.
    const QString by_earliest =
        earliest.lesson_number ? u"%1 %2. órában"_s.arg(hungarian_article(QString::number(*earliest.lesson_number)),
                                                        QString::number(*earliest.lesson_number))
                               : earliest.start_time + u"-kor"_s;
    const QString quoted = u"„"_s + rule.name + u"”"_s;
    const QString the_rule = hungarian_article(quoted) + u' ' + quoted;
    QString detail = u"%1 %2 kötelező késői kezdés szabálya mellett (hetente legfeljebb %3 késői kezdés) "
                     u"legfeljebb %4 óra fér el, %5 kellene%6."_s.arg(
                         target.name, the_rule, QString::number(maximum), QString::number(worst->room),
                         QString::number(worst->required), capacity_week_note(project_, worst_week));
    if (!day_names.isEmpty()) {
      detail += u" %1 napon (%2) egyik órája sem kezdődhet legkésőbb %3, így ezek a napok késői kezdésnek "
                u"számítanak."_s.arg(QString::number(day_names.size()), day_names.join(u", "_s), by_earliest);
    }
    if (!worst->shape_rule_ids.isEmpty()) {
      detail += u" A napokat ezek a kötelező napi szabályok is szűkítik: %1."_s.arg(
          quoted_names(worst->shape_rule_ids).join(u", "_s));
    }
    const QString the_target = hungarian_article(target.name) + u' ' + target.name;
    const QString guidance =
        day_names.isEmpty()
            ? u"Tedd ajánlottá %1 szabályt, engedj több késői kezdést, vagy ellenőrizd %2 napi szabályait és "
              u"elérhetőségét a nap elején."_s.arg(the_rule, the_target)
            : u"Tedd ajánlottá %1 szabályt, engedj több késői kezdést, vagy ellenőrizd %2 és tanárai "
              u"elérhetőségét ezeken a napokon a nap elején."_s.arg(the_rule, the_target);
    return PlanningTestFinding{
        .category = u"Osztályok"_s,
        .level = PlanningTestLevel::Red,
        .title_hu = u"A késői kezdések korlátja miatt nem fér el minden óra"_s,
        .detail_hu = detail,
        .guidance_hu = guidance,
        .card_ids = worst->card_ids,
        .rule_ids = sorted_distinct(QStringList{rule.id} + worst->cause_rule_ids + worst->shape_rule_ids),
        .target_kind = target.kind,
        .target_id = target.id};
  }

  // The rules' names in quotes, in alphabetical order.
  QStringList quoted_names(const QStringList& rule_ids) const {
    QStringList names;
    for (const QString& id : rule_ids) names.push_back(project_.timetable_rules.at(id).name);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      return hungarian_natural_key(a) < hungarian_natural_key(b);
    });
    for (QString& name : names) name = u"„"_s + name + u"”"_s;
    return names;
  }

  PlanningTestTerms& terms_;
  const ProjectAggregate& project_;
  const LessonSlotOrder order_;
};

}  // namespace

std::vector<PlanningTestFinding> late_start_capacity_findings(PlanningTestTerms& terms) {
  return LateStartCapacityCheck(terms).run();
}

}  // namespace zorvek
