#include "application/planning/engine/compactness_model.h"

#include "application/checks/lesson_slot_order.h"
#include "application/checks/placement_fact.h"
#include "application/checks/rule_config.h"
#include "application/checks/rule_scope.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/checks/weekly_distribution_cards.h"
#include "application/planning/engine/compilation_inputs.h"
#include "application/planning/engine/order_counts.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/timetable_spans.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A lesson as the measures see it: its profile, weekday and orders (in the principles' lesson
// orders, and in the check's for the mandatory rules); the classes, teachers and subject it
// counts for.
struct LessonShape {
  int profile = 0;  // interned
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
  int earliest = 0;  // late-start limit: the active lesson order a day may begin at, latest
  bool weekly = false;  // a teacher's gap limit: over her whole week, not each day
  // Weekly distribution: what it measures, the weeks it judges and its lesson structures'
  // cards (none: its scope decides).
  QualityBucket::Spread spread = QualityBucket::Spread::DistinctDays;
  QStringList weeks{};
  QSet<QString> structure_cards{};
};

std::optional<QualityBucket::Spread> distribution_spread(const QString& metric) {
  if (metric == u"min_distinct_days") return QualityBucket::Spread::DistinctDays;
  if (metric == u"min_day_gap") return QualityBucket::Spread::DayGap;
  if (metric == u"daily_occurrence_max") return QualityBucket::Spread::DailyMax;
  return std::nullopt;
}

// The model visits hundreds of thousands of (start, bucket) pairs; the names of what a bucket
// counts (profiles, classes, teachers, weeks) are turned into numbers once, so that finding a
// bucket compares a few integers instead of formatting and hashing a text.
using IntKey = std::array<int, 6>;

struct IntKeyHash {
  std::size_t operator()(const IntKey& key) const noexcept { return qHashRange(key.begin(), key.end()); }
};

// Which kind of thing a bucket key names; each has its own fields after the tag.
enum KeyTag : int {
  SubjectDayKey,
  ClassWeekKey,
  ClassDayKey,
  TeacherDayKey,
  RuleWeekKey,
  RuleRunKey,
  RuleDayKey,
  LateWeekKey,
  LateDayKey,
  GapWeekKey
};

// What the measures read of a card in one profile, worked out once per card.
struct CardTerms {
  std::vector<int> weeks{};  // interned effective weeks
  QStringList target_names{};
  std::vector<int> targets{};  // interned student targets
  std::vector<int> teachers{};
  int subject = 0;
  int week_mode = 0;
  bool core = false;
  // Per whole-plan rule: the days' owners (interned) the card counts for; none: not yet asked.
  std::vector<std::optional<std::vector<int>>> entities{};
};

class ModelBuilder {
 public:
  ModelBuilder(CompilationInputs& inputs, CompactnessModel& model)
      : planner_(inputs),
        project_(inputs.session().project()),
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
      } else if (rule.rule_type == u"teacher_daily_gaps_max") {
        rules_.push_back({&rule, QualityBucket::Kind::TeacherGapLimitDay, config.integer(u"max_gaps_per_day")});
      } else if (rule.rule_type == u"teacher_weekly_gaps_max") {
        // No day of her week may hold more empty lessons than the whole week may, and her days
        // together no more than that either.
        rules_.push_back({.rule = &rule,
                          .kind = QualityBucket::Kind::TeacherGapLimitDay,
                          .limit = config.integer(u"max_gaps_per_week"),
                          .weekly = true});
      } else if (rule.rule_type == u"weekly_distribution") {
        const std::optional<QualityBucket::Spread> spread = distribution_spread(config.text_or(u"metric", {}));
        if (!spread) continue;
        WholePlanRule entry{.rule = &rule,
                            .kind = QualityBucket::Kind::DistributionWeek,
                            .limit = config.integer_or(u"value", 0),
                            .spread = *spread,
                            .weeks = config.configured_weeks()};
        entry.structure_cards = distribution_structure_cards(project_, rule);
        rules_.push_back(std::move(entry));
      } else if (rule.rule_type == u"late_start_days_max") {
        const BellPeriod* earliest = project_.bell_periods.find(config.text(u"earliest_period_id"));
        if (earliest == nullptr || !earliest->active || earliest->slot_type != u"lesson") continue;
        const std::optional<int> order = active_slot_order_.order(earliest->id);
        if (!order) continue;
        rules_.push_back({&rule, QualityBucket::Kind::LateStartDay, config.integer(u"max_days_per_week"), *order});
      }
    }
  }

  int intern(const QString& text) {
    const auto found = names_.constFind(text);
    if (found != names_.constEnd()) return *found;
    const int next = static_cast<int>(names_.size());
    names_.insert(text, next);
    texts_.push_back(text);
    return next;
  }

  // What the measures read of the card in the profile; the reference stays valid while the
  // builder lives.
  CardTerms& terms_of(const LessonCard& card, int profile) {
    const auto found = terms_.find({&card, profile});
    if (found != terms_.end()) return found->second;
    const TimetablePrinciplesEvaluator& principles = planner_.principles();
    CardTerms terms;
    for (const QString& week : TimetablePrinciplesEvaluator::effective_weeks(card.week_mode)) {
      terms.weeks.push_back(intern(week));
    }
    terms.target_names = principles.student_target_ids(card.id);
    for (const QString& target : terms.target_names) terms.targets.push_back(intern(target));
    for (const QString& teacher : card.all_teacher_ids()) terms.teachers.push_back(intern(teacher));
    terms.subject = intern(card.subject_id);
    terms.week_mode = intern(card.week_mode);
    terms.core = principles.is_student_core_lesson(card.id);
    terms.entities.resize(rules_.size());
    return terms_.emplace(std::pair{&card, profile}, std::move(terms)).first->second;
  }

  // Appends what a lesson of the card in the shape adds, in the order the buckets are met.
  void contributions(const LessonCard& card, CardTerms& terms, const LessonShape& shape,
                     std::vector<QualityContribution>& found) {
    if (shape.rule_orders != 0) {
      for (std::size_t index = 0; index < rules_.size(); ++index) rule_contributions(index, card, terms, shape, found);
    }
    if (shape.orders == 0) return;
    for (const int week : terms.weeks) {
      for (std::size_t t = 0; t < terms.targets.size(); ++t) {
        found.push_back({subject_day(shape, terms, t, card, week), shape.orders});
        if (terms.core)
          found.push_back({class_day(shape.profile, terms.targets[t], shape.weekday, week), shape.orders});
      }
      for (const int teacher : terms.teachers) {
        const int index = bucket({TeacherDayKey, shape.profile, teacher, shape.weekday, week, 0},
                                 [] { return QualityBucket{.kind = QualityBucket::Kind::TeacherDay}; });
        found.push_back({index, shape.orders});
      }
    }
  }

  // The shape of a lesson of the duration from the period on, in the profile.
  LessonShape shape_of(int profile, int weekday, const QString& period_id, int duration) {
    const IntKey key{intern(period_id), profile, duration, 0, 0, 0};
    auto found = shapes_.find(key);
    if (found == shapes_.end()) {
      const QString& profile_id = texts_[static_cast<std::size_t>(profile)];
      found = shapes_
                  .emplace(key, LessonShape{.profile = profile,
                                            .orders = orders_from(period_id, duration),
                                            .rule_orders = rule_orders_from(profile_id, period_id, duration),
                                            .active_orders = rule_orders_from(profile_id, period_id, duration,
                                                                              /*active_only=*/true)})
                  .first;
    }
    LessonShape shape = found->second;
    shape.weekday = weekday;
    return shape;
  }

 private:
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

  // The orders a lesson of the card covers from the period on, as bits; 0 when they do not fit.
  std::uint32_t orders_from(const QString& period_id, int duration) const {
    const std::optional<int> first = planner_.principles().lesson_order(period_id);
    if (!first || *first < 0 || *first + std::max(1, duration) > 32) return 0;
    std::uint32_t orders = 0;
    for (int k = 0; k < std::max(1, duration); ++k) orders |= std::uint32_t{1} << (*first + k);
    return orders;
  }

  static QString subject_key(const QString& profile, const QString& target, const QString& subject,
                             const QString& week) {
    return u"%1|%2|%3|%4"_s.arg(profile, target, subject, week);
  }

  const QString& text(int interned) const { return texts_[static_cast<std::size_t>(interned)]; }

  // The bucket of the key; a new one, made by make, is numbered on from the last.
  template <class Make>
  int bucket(const IntKey& key, Make&& make) {
    const auto found = buckets_.find(key);
    if (found != buckets_.end()) return found->second;
    const int index = static_cast<int>(model_.buckets.size());
    model_.buckets.push_back(make());
    buckets_.emplace(key, index);
    return index;
  }

  int subject_day(const LessonShape& shape, const CardTerms& terms, std::size_t target, const LessonCard& card,
                  int week) {
    return bucket({SubjectDayKey, shape.profile, terms.targets[target], terms.subject, week, shape.weekday}, [&] {
      const QString& profile_id = text(shape.profile);
      const int days = std::max(1, planner_.session().grid(profile_id).column_count());
      const auto units =
          weekly_units_.constFind(subject_key(profile_id, terms.target_names[target], card.subject_id, text(week)));
      const int cap = units == weekly_units_.constEnd() ? 1 : std::max(1, (*units + days - 1) / days);
      return QualityBucket{.kind = QualityBucket::Kind::SubjectDay, .daily_cap = cap};
    });
  }

  // A class's day, made with its week and every other active day of that week.
  int class_day(int profile, int target, int weekday, int week) {
    const IntKey week_key{ClassWeekKey, profile, target, week, 0, 0};
    if (!buckets_.contains(week_key)) {
      const QString& profile_id = text(profile);
      const int week_bucket = bucket(week_key, [] { return QualityBucket{.kind = QualityBucket::Kind::ClassWeek}; });
      const int first_regular = planner_.principles().first_regular_lesson_order(profile_id);
      QSet<int> weekdays;
      for (const TeachingDay* day : planner_.session().grid(profile_id).days()) {
        if (weekdays.contains(day->weekday_key)) continue;
        weekdays.insert(day->weekday_key);
        const int day_bucket = bucket({ClassDayKey, profile, target, day->weekday_key, week, 0}, [&] {
          return QualityBucket{
              .kind = QualityBucket::Kind::ClassDay, .first_regular_order = first_regular, .week = week_bucket};
        });
        model_.buckets[static_cast<std::size_t>(week_bucket)].days.push_back(day_bucket);
      }
    }
    // A weekday the profile's grid does not show: a day of its own, outside the week's balance.
    return bucket({ClassDayKey, profile, target, weekday, week, 0}, [&] {
      return QualityBucket{.kind = QualityBucket::Kind::ClassDay,
                           .first_regular_order = planner_.principles().first_regular_lesson_order(text(profile))};
    });
  }

  // The days' owners of the rule that a lesson of the card counts for, as the check judges
  // them.
  std::vector<int> rule_entities(const WholePlanRule& entry, const LessonCard& card, int profile) {
    const TimetableRule& rule = *entry.rule;
    PlacementFact fact;
    fact.card = &card;
    fact.profile_id = text(profile);
    fact.week_mode = card.week_mode;
    QStringList entities;
    if (entry.kind == QualityBucket::Kind::DistributionWeek) {
      // The rule spreads all its lessons together: one week of its own per week it judges.
      if (counts_for_distribution(project_, rule, entry.structure_cards, fact)) entities.push_back(QString());
    } else if (rule_matches_fact_scope(project_, rule, fact)) {
      if (entry.kind == QualityBucket::Kind::ClassDailyMaxDay) {
        if (counts_towards_class_daily_max(project_, card)) {
          for (const QString& id : fact_class_ids(project_, fact)) {
            if (rule.targets.classes.isEmpty() || rule.targets.classes.contains(id)) entities.push_back(id);
          }
        }
      } else if (entry.kind == QualityBucket::Kind::LateStartDay) {
        // The check's owners of a late start: the rule's classes among the card's and its
        // group's source classes, and its group.
        QStringList classes = card.all_class_ids();
        const Group* group = card.group_id ? project_.groups.find(*card.group_id) : nullptr;
        if (group != nullptr) classes += group->source_class_ids;
        for (const QString& id : classes) {
          if (rule.targets.classes.contains(id) && !entities.contains(id)) entities.push_back(id);
        }
        if (group != nullptr && rule.targets.groups.contains(group->id)) entities.push_back(group->id);
      } else if (entry.kind != QualityBucket::Kind::ClassGapLimitDay) {
        for (const QString& teacher : card.all_teacher_ids()) {
          if (rule.targets.teachers.isEmpty() || rule.targets.teachers.contains(teacher)) entities.push_back(teacher);
        }
      } else if (counts_towards_class_daily_max(project_, card)) {
        entities = student_partitions(project_, fact, rule);
      }
    }
    std::vector<int> interned;
    for (const QString& entity : entities) interned.push_back(intern(entity));
    return interned;
  }

  // What of the rule the lesson counts for, as the check judges it: a teacher's day under a
  // daily minimum or maximum (its units), a teacher's week under a weekly days maximum (its weekday), a
  // class's day under a daily maximum and a students' partition's day under a gap limit (its
  // orders).
  void rule_contributions(std::size_t index, const LessonCard& card, CardTerms& terms, const LessonShape& shape,
                          std::vector<QualityContribution>& found) {
    const WholePlanRule& entry = rules_[index];
    std::optional<std::vector<int>>& known = terms.entities[index];
    if (!known) known = rule_entities(entry, card, shape.profile);
    const auto record = [&] { return QualityBucket{.kind = entry.kind, .limit = entry.limit}; };
    const int rule = static_cast<int>(index);
    // The check counts a teacher's days and runs per week mode of the cards and her gaps per
    // week (every-week lessons in both), whatever the profile, the runs and gaps in the active
    // lesson slots' orders.
    if (entry.kind == QualityBucket::Kind::TeacherWeekDays) {
      if (shape.weekday < 0 || shape.weekday >= 32) return;
      for (const int entity : *known) {
        found.push_back(
            {bucket({RuleWeekKey, rule, entity, terms.week_mode, 0, 0}, record), std::uint32_t{1} << shape.weekday});
      }
      return;
    }
    if (entry.kind == QualityBucket::Kind::DistributionWeek) {
      if (shape.weekday < 0 || shape.weekday >= 32) return;
      for (const int entity : *known) {
        for (const int week : terms.weeks) {
          if (!entry.weeks.contains(text(week))) continue;
          found.push_back({bucket({RuleWeekKey, rule, entity, week, 0, 0},
                                  [&] {
                                    return QualityBucket{
                                        .kind = entry.kind, .limit = entry.limit, .spread = entry.spread};
                                  }),
                           std::uint32_t{1} << shape.weekday});
        }
      }
      return;
    }
    if (entry.kind == QualityBucket::Kind::TeacherConsecutiveDay) {
      if (shape.active_orders == 0) return;
      for (const int entity : *known) {
        found.push_back(
            {bucket({RuleRunKey, rule, entity, terms.week_mode, shape.weekday, 0}, record), shape.active_orders});
      }
      return;
    }
    // A late-start limit counts the late days of a week, each day by the active lesson order its
    // first lesson starts at.
    if (entry.kind == QualityBucket::Kind::LateStartDay) {
      if (shape.active_orders == 0) return;
      for (const int entity : *known) {
        for (const int week : terms.weeks) {
          found.push_back({late_start_day(rule, entry, entity, shape.weekday, week), shape.active_orders});
        }
      }
      return;
    }
    if (entry.kind == QualityBucket::Kind::TeacherGapLimitDay) {
      if (shape.active_orders == 0) return;
      for (const int entity : *known) {
        for (const int week : terms.weeks) {
          const IntKey day_key{RuleRunKey, rule, entity, week, shape.weekday, 0};
          const int day = entry.weekly ? gap_week_day(rule, entry, entity, week, day_key) : bucket(day_key, record);
          model_.buckets[static_cast<std::size_t>(day)].budget_owner = budget_owner(entry.kind, entity, week);
          found.push_back({day, shape.active_orders});
        }
      }
      return;
    }
    for (const int entity : *known) {
      for (const int week : terms.weeks) {
        const int day = bucket({RuleDayKey, rule, shape.profile, entity, shape.weekday, week}, record);
        if (entry.kind == QualityBucket::Kind::TeacherMinimumDay || entry.kind == QualityBucket::Kind::ClassGapLimitDay)
          model_.buckets[static_cast<std::size_t>(day)].budget_owner = budget_owner(entry.kind, entity, week);
        found.push_back({day, shape.rule_orders});
      }
    }
  }

  // The week whose lessons still off the grid may mend its limits: a teacher's (her daily
  // minimum and gap limits together) or a students' partition's, in one week mode.
  int budget_owner(QualityBucket::Kind kind, int entity, int week) {
    const QChar side = kind == QualityBucket::Kind::ClassGapLimitDay ? u'c' : (kind == QualityBucket::Kind::LateStartWeek ? u'l' : u't');
    return intern(QString(side) + u'\n' + text(entity) + u'\n' + text(week));
  }

  // A day of the late-start limit, made with its week.
  int late_start_day(int rule, const WholePlanRule& entry, int entity, int weekday, int week) {
    const IntKey day_key{LateDayKey, rule, entity, weekday, week, 0};
    if (const auto found = buckets_.find(day_key); found != buckets_.end()) return found->second;
    const int week_bucket = bucket({LateWeekKey, rule, entity, week, 0, 0}, [&] {
      return QualityBucket{.kind = QualityBucket::Kind::LateStartWeek,
                           .limit = entry.limit,
                           .first_regular_order = entry.earliest,
                           .budget_owner = budget_owner(QualityBucket::Kind::LateStartWeek, entity, week)};
    });
    const int day =
        bucket(day_key, [&] { return QualityBucket{.kind = QualityBucket::Kind::LateStartDay, .week = week_bucket}; });
    model_.buckets[static_cast<std::size_t>(week_bucket)].days.push_back(day);
    return day;
  }

  // A day of a teacher's weekly gap limit, made with her week.
  int gap_week_day(int rule, const WholePlanRule& entry, int entity, int week, const IntKey& day_key) {
    if (const auto found = buckets_.find(day_key); found != buckets_.end()) return found->second;
    const int week_bucket = bucket({GapWeekKey, rule, entity, week, 0, 0}, [&] {
      return QualityBucket{.kind = QualityBucket::Kind::TeacherGapWeek,
                           .limit = entry.limit,
                           .budget_owner = budget_owner(QualityBucket::Kind::TeacherGapWeek, entity, week)};
    });
    const int day = bucket(day_key, [&] {
      return QualityBucket{.kind = QualityBucket::Kind::TeacherGapLimitDay, .limit = entry.limit, .week = week_bucket};
    });
    model_.buckets[static_cast<std::size_t>(week_bucket)].days.push_back(day);
    return day;
  }

  struct CardInProfileHash {
    std::size_t operator()(const std::pair<const LessonCard*, int>& key) const noexcept {
      return qHashMulti(0, key.first, key.second);
    }
  };

  CompilationInputs& planner_;
  const ProjectAggregate& project_;
  CompactnessModel& model_;
  LessonSlotOrder slot_order_;
  LessonSlotOrder active_slot_order_;
  QHash<QString, int> names_{};
  std::vector<QString> texts_{};  // by interned number
  std::unordered_map<IntKey, int, IntKeyHash> buckets_{};
  std::unordered_map<IntKey, LessonShape, IntKeyHash> shapes_{};  // per period, profile and duration
  std::unordered_map<std::pair<const LessonCard*, int>, CardTerms, CardInProfileHash> terms_{};
  QHash<QString, int> weekly_units_{};
  std::vector<WholePlanRule> rules_{};
};

// A weekly distribution's week over distinct days judges the days its lessons can still make
// up: it holds the lessons that stand and one for each card of the units that may stand there
// (each unit's every start adds the same cards to the same buckets).
void count_distribution_lessons(CompactnessModel& model) {
  const auto count = [&](const std::vector<QualityContribution>& contributions) {
    for (const QualityContribution& contribution : contributions) {
      QualityBucket& bucket = model.buckets[static_cast<std::size_t>(contribution.bucket)];
      if (bucket.kind == QualityBucket::Kind::DistributionWeek) bucket.lessons_total += bit_count(contribution.orders);
    }
  };
  count(model.fixed);
  for (const auto& per_start : model.contributions) {
    if (!per_start.empty()) count(per_start.front());
  }
}

}  // namespace

CompactnessModel build_compactness_model(CompilationInputs& inputs, const CompiledPlanningProblem& problem) {
  CompactnessModel model;
  ModelBuilder builder(inputs, model);
  const ProjectAggregate& project = inputs.session().project();
  QSet<QString> movable;
  for (const CompiledUnit& unit : problem.units) {
    const ProfileGrid& grid = inputs.session().grid(unit.profile_id);
    const int profile = builder.intern(unit.profile_id);
    std::vector<std::pair<const LessonCard*, CardTerms*>> members;
    for (const QString& id : unit.lesson_ids) {
      movable.insert(id);
      const LessonCard& card = project.lesson_cards.at(id);
      members.emplace_back(&card, &builder.terms_of(card, profile));
    }
    std::vector<std::vector<QualityContribution>>& per_start = model.contributions.emplace_back();
    per_start.reserve(unit.starts.size());
    for (const CompiledStart& start : unit.starts) {
      std::vector<QualityContribution>& found = per_start.emplace_back();
      const std::optional<QString>& period = grid.rows()[static_cast<std::size_t>(start.cell.row)].period_id;
      const int weekday = grid.days()[static_cast<std::size_t>(start.cell.column)]->weekday_key;
      for (const auto& [card, terms] : members) {
        const LessonShape shape = period ? builder.shape_of(profile, weekday, *period, card->duration_units)
                                         : LessonShape{.profile = profile, .weekday = weekday};
        builder.contributions(*card, *terms, shape, found);
      }
    }
  }
  // Every other lesson of the timetable counts where it is.
  for (const auto& [id, placement] : project.placements) {
    if (movable.contains(id)) continue;
    const LessonCard* card = project.lesson_cards.find(id);
    const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
    if (card == nullptr || day == nullptr) continue;
    const int profile = builder.intern(card_profile_id(project, *card));
    const LessonShape shape =
        builder.shape_of(profile, day->weekday_key, placement.bell_period_id, card->duration_units);
    builder.contributions(*card, builder.terms_of(*card, profile), shape, model.fixed);
  }
  count_distribution_lessons(model);
  return model;
}

}  // namespace zorvek
