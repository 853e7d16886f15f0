#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "tools/tight_school/rule_mixture_school.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorvek::tight_school {
namespace {

struct WeekShape {
  int classes;
  int days;
  int periods;
};

// Small schools on a five-day and a six-day week, so that every mixture is checked on both.
constexpr WeekShape SHAPES[] = {{4, 5, 6}, {4, 6, 5}, {3, 5, 9}};
constexpr std::uint64_t SEEDS[] = {0x11, 0x2f0, 0xbeef};

MixtureSchoolRecipe recipe_of(const RuleMixture& mixture, const WeekShape& shape, std::uint64_t seed) {
  return {.key = QStringLiteral("mixture-test-%1").arg(seed),
          .seed = seed,
          .mixture = mixture,
          .classes = shape.classes,
          .days = shape.days,
          .periods = shape.periods};
}

// The rule type, and for a weekly distribution its measure, that each kind is written as.
std::pair<QString, QString> rule_kind_of(const TimetableRule& rule) {
  if (rule.rule_type == u"weekly_distribution") return {rule.rule_type, rule.config.value(u"metric").toString()};
  return {rule.rule_type, QString()};
}

std::pair<QString, QString> written_as(MandatoryKind kind) {
  switch (kind) {
    case MandatoryKind::UnavailableTimes:
      return {QStringLiteral("teacher_unavailable_time"), QString()};
    case MandatoryKind::DistinctDays:
      return {QStringLiteral("weekly_distribution"), QStringLiteral("min_distinct_days")};
    case MandatoryKind::DaysApart:
      return {QStringLiteral("weekly_distribution"), QStringLiteral("min_day_gap")};
    case MandatoryKind::TeacherDaysMax:
      return {QStringLiteral("teacher_weekly_days_max"), QString()};
    case MandatoryKind::TeacherDailyGaps:
      return {QStringLiteral("teacher_daily_gaps_max"), QString()};
    case MandatoryKind::TeacherWeeklyGaps:
      return {QStringLiteral("teacher_weekly_gaps_max"), QString()};
    case MandatoryKind::TeacherDailyMin:
      return {QStringLiteral("teacher_daily_min"), QString()};
    case MandatoryKind::ClassNoGaps:
      return {QStringLiteral("class_daily_gaps_max"), QString()};
    case MandatoryKind::LateStarts:
      return {QStringLiteral("late_start_days_max"), QString()};
    case MandatoryKind::DailyMax:
      return {QStringLiteral("class_daily_max"), QString()};
  }
  return {};
}

// The planted week passes the program's own full check: a generator that writes a rule its
// own week breaks would hand the benchmark a school that may have no complete timetable.
TEST(RuleMixtureSchoolTest, EveryMixturesPlantedWeekPassesTheFullCheck) {
  for (const RuleMixture& mixture : rule_mixtures()) {
    for (const WeekShape& shape : SHAPES) {
      for (const std::uint64_t seed : SEEDS) {
        SCOPED_TRACE(QStringLiteral("%1 %2x%3 seed %4").arg(mixture.name).arg(shape.days).arg(shape.periods).arg(seed).toStdString());
        const MixtureSchool school = build_rule_mixture_school(recipe_of(mixture, shape, seed));
        ASSERT_FALSE(school.planted.lesson_cards.empty());
        EXPECT_EQ(school.planted.placements.size(), school.planted.lesson_cards.size());
        EXPECT_TRUE(school.cleared.placements.empty());
        const DetachedProjectOwner owner(school.planted, 1);
        CheckService checks(owner);
        std::map<QString, int> errors;
        for (const CheckIssue& issue : checks.run()) {
          if (issue.severity != u"error") continue;
          if (++errors[issue.check_type] <= 2) {
            ADD_FAILURE() << qPrintable(issue.check_type) << ": " << qPrintable(issue.description);
          }
        }
      }
    }
  }
}

// Each kind of a mixture is there as a mandatory rule, and no kind outside it: a school
// without the kind it is named for measures nothing of it.
TEST(RuleMixtureSchoolTest, AMixtureWritesEachOfItsKindsAndNoOther) {
  std::set<std::pair<QString, QString>> every_kind;
  for (const RuleMixture& mixture : rule_mixtures()) {
    for (const MandatoryKind kind : mixture.kinds) every_kind.insert(written_as(kind));
  }
  for (const RuleMixture& mixture : rule_mixtures()) {
    SCOPED_TRACE(mixture.name.toStdString());
    const MixtureSchool school = build_rule_mixture_school(recipe_of(mixture, {6, 5, 8}, 0x5eed));
    std::set<std::pair<QString, QString>> written;
    for (const auto& [id, rule] : school.planted.timetable_rules) {
      EXPECT_EQ(rule.requirement_level, u"mandatory");
      written.insert(rule_kind_of(rule));
    }
    std::set<std::pair<QString, QString>> wanted;
    for (const MandatoryKind kind : mixture.kinds) wanted.insert(written_as(kind));
    for (const auto& kind : every_kind) {
      EXPECT_EQ(written.contains(kind), wanted.contains(kind)) << qPrintable(kind.first) << " " << qPrintable(kind.second);
    }
  }
}

// The same recipe gives the same school, so that a benchmark line can be run again; another
// seed gives another week.
TEST(RuleMixtureSchoolTest, TheSameSeedGivesTheSameSchoolAndAnotherSeedAnother) {
  const RuleMixture& mixture = rule_mixtures().back();
  const MixtureSchool first = build_rule_mixture_school(recipe_of(mixture, {5, 5, 7}, 0x77));
  const MixtureSchool again = build_rule_mixture_school(recipe_of(mixture, {5, 5, 7}, 0x77));
  EXPECT_TRUE(first.planted.lesson_cards == again.planted.lesson_cards);
  EXPECT_TRUE(first.planted.placements == again.planted.placements);
  EXPECT_TRUE(first.planted.timetable_rules == again.planted.timetable_rules);
  MixtureSchoolRecipe other = recipe_of(mixture, {5, 5, 7}, 0x78);
  other.key = QStringLiteral("mixture-test-119");
  const MixtureSchool different = build_rule_mixture_school(other);
  EXPECT_FALSE(different.planted.placements == first.planted.placements);
}

int check_errors(const ProjectAggregate& project) {
  const DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  int errors = 0;
  for (const CheckIssue& issue : checks.run()) errors += issue.severity == u"error" ? 1 : 0;
  return errors;
}

// A mixture whose limits are all exactly what the planted week has: each upper limit lowered
// by one, alone, is broken by the planted week, and each lower limit raised by one as well.
// A generator that wrote looser limits than it claims would hand the benchmark easier schools.
TEST(RuleMixtureSchoolTest, ATightMixturesLimitsAreWhatThePlantedWeekHas) {
  const auto tight = std::find_if(rule_mixtures().begin(), rule_mixtures().end(),
                                  [](const RuleMixture& mixture) { return mixture.tight_percent == 100; });
  ASSERT_NE(tight, rule_mixtures().end());
  const MixtureSchool school = build_rule_mixture_school(recipe_of(*tight, {6, 5, 8}, 0x71));
  ASSERT_EQ(check_errors(school.planted), 0);
  // (rule type, limit key, step that makes the limit stricter)
  const std::tuple<const char*, const char*, int> limits[] = {
      {"teacher_weekly_gaps_max", "max_gaps_per_week", -1}, {"teacher_daily_gaps_max", "max_gaps_per_day", -1},
      {"late_start_days_max", "max_days_per_week", -1},     {"teacher_weekly_days_max", "max_days_per_week", -1},
      {"class_daily_max", "max_lessons_per_day", -1},       {"teacher_daily_max", "max_lessons_per_day", -1},
      {"teacher_daily_min", "min_lessons_per_day", 1}};
  for (const auto& [type, key, step] : limits) {
    int stricter_rules = 0;
    for (const auto& [id, rule] : school.planted.timetable_rules) {
      if (rule.rule_type != QLatin1String(type)) continue;
      const int limit = rule.config.value(QLatin1String(key)).toInt();
      if (limit + step < 0) continue;
      SCOPED_TRACE(rule.name.toStdString());
      ProjectAggregate stricter = school.planted;
      TimetableRule changed = rule;
      changed.config.insert(QLatin1String(key), limit + step);
      stricter.timetable_rules.insert_or_assign(id, changed);
      EXPECT_GT(check_errors(stricter), 0);
      ++stricter_rules;
    }
    EXPECT_GT(stricter_rules, 0) << type;
  }
}

}  // namespace
}  // namespace zorvek::tight_school
