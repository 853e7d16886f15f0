#include "tests/application/planning/engine/straightforward_compactness_model.h"

#include "application/checks/lesson_slot_order.h"
#include "application/checks/placement_fact.h"
#include "application/checks/rule_config.h"
#include "application/checks/rule_scope.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/timetable_spans.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A lesson as the measures see it: its profile, weekday and orders (in the principles' lesson
// orders, and in the check's for the mandatory rules); the classes, teachers and subject it
// counts for.
struct LessonShape {
  QString profile_id{};
  int weekday = 0;
  std::uint32_t orders = 0;
  std::uint32_t rule_orders = 0;
  std::uint32_t active_orders = 0;  // in the orders of the active lesson slots alone
};

// A mandatory rule that only the whole plan can judge, with its limit.
struct WholePlanRule {
  const TimetableRule* rule = nullptr;
  QualityBucket::Kind kind = QualityBucket::Kind::TeacherMinimumDay;
  int limit = 0;
};

class ModelBuilder {
 public:
  ModelBuilder(IncrementalPlacementPlanner& planner, CompactnessModel& model)
      : planner_(planner),
        project_(planner.session().project()),
        model_(model),
        slot_order_(project_, false),
        active_slot_order_(project_, true) {
    // Weekly hours of a class in a subject, from the cards of whole classes: a day may hold
    // its share of them (rounded up) without crowding.
    for (const auto& [id, card] : project_.lesson_cards) {
      if (card.group_id || card.week_mode == u"pending") continue;
      const QString profile = card_profile_id(project_, card);
      for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card.week_mode)) {
        for (const QString& target : planner_.principles().student_target_ids(id)) {
          weekly_units_[subject_key(profile, target, card.subject_id, week)] += card.duration_units;
        }
      }
    }
    for (const TimetableRule& rule : planner_.session().active_rules()) {
      if (rule.requirement_level != u"mandatory") continue;
      const RuleConfig config(rule.config);
      if (rule.rule_type == u"teacher_daily_min") {
        const int minimum = config.integer(u"min_lessons_per_day");
        if (minimum > 1) rules_.push_back({&rule, QualityBucket::Kind::TeacherMinimumDay, minimum});
      } else if (rule.rule_type == u"teacher_daily_max") {
        rules_.push_back({&rule, QualityBucket::Kind::TeacherDailyMaxDay, config.integer(u"max_lessons_per_day")});
      } else if (rule.rule_type == u"teacher_consecutive_max") {
        rules_.push_back(
            {&rule, QualityBucket::Kind::TeacherConsecutiveDay, config.integer(u"max_consecutive_lessons")});
      } else if (rule.rule_type == u"teacher_weekly_days_max") {
        rules_.push_back({&rule, QualityBucket::Kind::TeacherWeekDays, config.integer(u"max_days_per_week")});
      } else if (rule.rule_type == u"class_daily_max") {
        rules_.push_back({&rule, QualityBucket::Kind::ClassDailyMaxDay, config.integer(u"max_lessons_per_day")});
      } else if (rule.rule_type == u"class_daily_gaps_max") {
        rules_.push_back({&rule, QualityBucket::Kind::ClassGapLimitDay, config.integer(u"max_gaps_per_day")});
      }
    }
  }

  std::vector<QualityContribution> contributions(const LessonCard& card, const LessonShape& shape) {
    std::vector<QualityContribution> found;
    const QStringList weeks = TimetablePrinciplesEvaluator::effective_weeks(card.week_mode);
    if (shape.rule_orders != 0) {
      for (std::size_t index = 0; index < rules_.size(); ++index) rule_contributions(index, card, shape, weeks, found);
    }
    if (shape.orders == 0) return found;
    const TimetablePrinciplesEvaluator& principles = planner_.principles();
    const bool core = principles.is_student_core_lesson(card.id);
    const QStringList targets = principles.student_target_ids(card.id);
    for (const QString& week : weeks) {
      for (const QString& target : targets) {
        found.push_back({subject_day(shape, target, card, week), shape.orders});
        if (core) found.push_back({class_day(shape.profile_id, target, shape.weekday, week), shape.orders});
      }
      for (const QString& teacher : card.all_teacher_ids()) {
        found.push_back({bucket(u"t|%1|%2|%3|%4"_s.arg(shape.profile_id, teacher, QString::number(shape.weekday), week),
                                {.kind = QualityBucket::Kind::TeacherDay}),
                         shape.orders});
      }
    }
    return found;
  }

  // The orders of the check's lesson slots that a lesson of the card covers from the period
  // on, as bits; 0 when they do not fit.
  std::uint32_t rule_orders_from(const QString& profile_id, const QString& period_id, int duration,
                                 bool active_only = false) const {
    const std::vector<BellPeriod> occupied = occupied_lesson_periods(project_, profile_id, period_id, duration);
    if (static_cast<int>(occupied.size()) != std::max(1, duration)) return 0;
    std::uint32_t orders = 0;
    for (const BellPeriod& slot : occupied) {
      const std::optional<int> order = (active_only ? active_slot_order_ : slot_order_).order(slot.id);
      if (!order || *order < 0 || *order >= 32) return 0;
      orders |= std::uint32_t{1} << *order;
    }
    return orders;
  }

  LessonShape shape_of(const QString& profile_id, int weekday, const QString& period_id, int duration) const {
    return {.profile_id = profile_id,
            .weekday = weekday,
            .orders = orders_from(period_id, duration),
            .rule_orders = rule_orders_from(profile_id, period_id, duration),
            .active_orders = rule_orders_from(profile_id, period_id, duration, /*active_only=*/true)};
  }

  // The orders a lesson of the card covers from the period on, as bits; 0 when they do not fit.
  std::uint32_t orders_from(const QString& period_id, int duration) const {
    const std::optional<int> first = planner_.principles().lesson_order(period_id);
    if (!first || *first < 0 || *first + std::max(1, duration) > 32) return 0;
    std::uint32_t orders = 0;
    for (int k = 0; k < std::max(1, duration); ++k) orders |= std::uint32_t{1} << (*first + k);
    return orders;
  }

 private:
  static QString subject_key(const QString& profile, const QString& target, const QString& subject,
                             const QString& week) {
    return u"%1|%2|%3|%4"_s.arg(profile, target, subject, week);
  }

  int bucket(const QString& key, QualityBucket record) {
    const auto found = buckets_.constFind(key);
    if (found != buckets_.constEnd()) return *found;
    const int index = static_cast<int>(model_.buckets.size());
    model_.buckets.push_back(std::move(record));
    buckets_.insert(key, index);
    return index;
  }

  int subject_day(const LessonShape& shape, const QString& target, const LessonCard& card, const QString& week) {
    const QString weekly = subject_key(shape.profile_id, target, card.subject_id, week);
    const int days = std::max(1, planner_.session().grid(shape.profile_id).column_count());
    const auto units = weekly_units_.constFind(weekly);
    const int cap = units == weekly_units_.constEnd() ? 1 : std::max(1, (*units + days - 1) / days);
    return bucket(u"s|%1|%2"_s.arg(weekly, QString::number(shape.weekday)),
                  {.kind = QualityBucket::Kind::SubjectDay, .daily_cap = cap});
  }

  // A class's day, made with its week and every other active day of that week.
  int class_day(const QString& profile_id, const QString& target, int weekday, const QString& week) {
    const QString week_key = u"w|%1|%2|%3"_s.arg(profile_id, target, week);
    if (!buckets_.contains(week_key)) {
      const int week_bucket = bucket(week_key, {.kind = QualityBucket::Kind::ClassWeek});
      const int first_regular = planner_.principles().first_regular_lesson_order(profile_id);
      QSet<int> weekdays;
      for (const TeachingDay* day : planner_.session().grid(profile_id).days()) {
        if (weekdays.contains(day->weekday_key)) continue;
        weekdays.insert(day->weekday_key);
        const int day_bucket =
            bucket(u"c|%1|%2|%3|%4"_s.arg(profile_id, target, QString::number(day->weekday_key), week),
                   {.kind = QualityBucket::Kind::ClassDay, .first_regular_order = first_regular, .week = week_bucket});
        model_.buckets[static_cast<std::size_t>(week_bucket)].days.push_back(day_bucket);
      }
    }
    const QString day_key = u"c|%1|%2|%3|%4"_s.arg(profile_id, target, QString::number(weekday), week);
    const auto found = buckets_.constFind(day_key);
    if (found != buckets_.constEnd()) return *found;
    // A weekday the profile's grid does not show: a day of its own, outside the week's balance.
    return bucket(day_key, {.kind = QualityBucket::Kind::ClassDay,
                            .first_regular_order = planner_.principles().first_regular_lesson_order(profile_id)});
  }

  // What of the rule the lesson counts for, as the check judges it: a teacher's day under a
  // daily minimum or maximum (its units), a teacher's week under a weekly days maximum (its weekday), a
  // class's day under a daily maximum and a students' partition's day under a gap limit (its
  // orders).
  void rule_contributions(std::size_t index, const LessonCard& card, const LessonShape& shape, const QStringList& weeks,
                          std::vector<QualityContribution>& found) {
    const WholePlanRule& entry = rules_[index];
    const TimetableRule& rule = *entry.rule;
    const QString key = QString::number(index) + u'|' + shape.profile_id + u'|' + card.id;
    auto known = entities_.constFind(key);
    if (known == entities_.constEnd()) {
      PlacementFact fact;
      fact.card = &card;
      fact.profile_id = shape.profile_id;
      fact.week_mode = card.week_mode;
      QStringList entities;
      if (rule_matches_fact_scope(project_, rule, fact)) {
        if (entry.kind == QualityBucket::Kind::ClassDailyMaxDay) {
          if (counts_towards_class_daily_max(project_, card)) {
            for (const QString& id : fact_class_ids(project_, fact)) {
              if (rule.targets.classes.isEmpty() || rule.targets.classes.contains(id)) entities.push_back(id);
            }
          }
        } else if (entry.kind != QualityBucket::Kind::ClassGapLimitDay) {
          for (const QString& teacher : card.all_teacher_ids()) {
            if (rule.targets.teachers.isEmpty() || rule.targets.teachers.contains(teacher)) entities.push_back(teacher);
          }
        } else if (counts_towards_class_daily_max(project_, card)) {
          entities = student_partitions(project_, fact, rule);
        }
      }
      known = entities_.insert(key, entities);
    }
    // The check counts a teacher's days and runs per week mode of the cards, whatever the
    // profile, the runs in the active lesson slots' orders.
    if (entry.kind == QualityBucket::Kind::TeacherWeekDays) {
      if (shape.weekday < 0 || shape.weekday >= 32) return;
      for (const QString& entity : *known) {
        const QString week_key = u"r|%1|%2|%3"_s.arg(QString::number(index), entity, card.week_mode);
        found.push_back(
            {bucket(week_key, {.kind = entry.kind, .limit = entry.limit}), std::uint32_t{1} << shape.weekday});
      }
      return;
    }
    if (entry.kind == QualityBucket::Kind::TeacherConsecutiveDay) {
      if (shape.active_orders == 0) return;
      for (const QString& entity : *known) {
        const QString day_key =
            u"r|%1|%2|%3|%4"_s.arg(QString::number(index), entity, card.week_mode, QString::number(shape.weekday));
        found.push_back({bucket(day_key, {.kind = entry.kind, .limit = entry.limit}), shape.active_orders});
      }
      return;
    }
    for (const QString& entity : *known) {
      for (const QString& week : weeks) {
        const QString day_key = u"r|%1|%2|%3|%4|%5"_s.arg(QString::number(index), shape.profile_id, entity,
                                                          QString::number(shape.weekday), week);
        const int day = bucket(day_key, {.kind = entry.kind, .limit = entry.limit});
        // A teacher's days under her daily minimum or gap limits, and a partition's days under a
        // gap limit, belong to their owner's week, whichever rule they come from.
        if (entry.kind == QualityBucket::Kind::TeacherMinimumDay || entry.kind == QualityBucket::Kind::ClassGapLimitDay ||
            entry.kind == QualityBucket::Kind::TeacherGapLimitDay) {
          const QChar side = entry.kind == QualityBucket::Kind::ClassGapLimitDay ? u'c' : u't';
          model_.buckets[static_cast<std::size_t>(day)].budget_owner = owner(QString(side) + u'|' + entity + u'|' + week);
        }
        found.push_back({day, shape.rule_orders});
      }
    }
  }

  int owner(const QString& key) {
    const auto found = owners_.constFind(key);
    if (found != owners_.constEnd()) return *found;
    const int next = static_cast<int>(owners_.size());
    owners_.insert(key, next);
    return next;
  }

  IncrementalPlacementPlanner& planner_;
  const ProjectAggregate& project_;
  CompactnessModel& model_;
  LessonSlotOrder slot_order_;
  LessonSlotOrder active_slot_order_;
  QHash<QString, int> buckets_{};
  QHash<QString, int> owners_{};
  QHash<QString, int> weekly_units_{};
  std::vector<WholePlanRule> rules_{};
  QHash<QString, QStringList> entities_{};  // per rule, profile and card: the days' owners it counts for
};

}  // namespace

CompactnessModel straightforward_compactness_model(IncrementalPlacementPlanner& planner,
                                                   const CompiledPlanningProblem& problem) {
  CompactnessModel model;
  ModelBuilder builder(planner, model);
  const ProjectAggregate& project = planner.session().project();
  QSet<QString> movable;
  for (const CompiledUnit& unit : problem.units) {
    const ProfileGrid& grid = planner.session().grid(unit.profile_id);
    std::vector<std::vector<QualityContribution>>& per_start = model.contributions.emplace_back();
    for (const QString& id : unit.lesson_ids) movable.insert(id);
    for (const CompiledStart& start : unit.starts) {
      std::vector<QualityContribution>& found = per_start.emplace_back();
      const std::optional<QString>& period = grid.rows()[static_cast<std::size_t>(start.cell.row)].period_id;
      const int weekday = grid.days()[static_cast<std::size_t>(start.cell.column)]->weekday_key;
      for (const QString& id : unit.lesson_ids) {
        const LessonCard& card = project.lesson_cards.at(id);
        const LessonShape shape = period ? builder.shape_of(unit.profile_id, weekday, *period, card.duration_units)
                                         : LessonShape{.profile_id = unit.profile_id, .weekday = weekday};
        const std::vector<QualityContribution> own = builder.contributions(card, shape);
        found.insert(found.end(), own.begin(), own.end());
      }
    }
  }
  // Every other lesson of the timetable counts where it is.
  for (const auto& [id, placement] : project.placements) {
    if (movable.contains(id)) continue;
    const LessonCard* card = project.lesson_cards.find(id);
    const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
    if (card == nullptr || day == nullptr) continue;
    const LessonShape shape = builder.shape_of(card_profile_id(project, *card), day->weekday_key,
                                               placement.bell_period_id, card->duration_units);
    const std::vector<QualityContribution> own = builder.contributions(*card, shape);
    model.fixed.insert(model.fixed.end(), own.begin(), own.end());
  }
  return model;
}

}  // namespace zorvek
