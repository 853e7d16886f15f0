// After the ejection chains and the walk, a teacher's week over her days limit gives up only
// her moved lessons on the days that cost the fewest of them; every other new error takes
// back all the moved cards it names, and one that names no moved card the run's own cards it
// names, never a card of the starting timetable.

#include "application/planning/engine/ejection_take_backs.h"

#include "domain/sorted_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

struct TakeBackCase {
  const char* name;
  QString check_type;
  int violation_value;
  std::map<QString, int> lessons_by_day;  // teaching day: her lessons there, cards <day>-<n>
  QStringList unmoved;                    // cards the search did not move
  QStringList expected;
  QStringList starting{};  // unmoved cards of the starting timetable, not the run's own
};

TEST(EjectionTakeBacksTest, AWeekOverItsDaysLimitGivesUpItsCheapestMovedDays) {
  const std::map<QString, int> week{{"d1", 3}, {"d2", 1}, {"d3", 2}};
  const std::vector<TakeBackCase> cases{
      {"one day too many: the day with one lesson", u"teacher_weekly_days_max"_s, 1, week, {}, {"d2-1"}},
      {"two days too many: the two lightest days", u"teacher_weekly_days_max"_s, 2, week, {}, {"d2-1", "d3-1", "d3-2"}},
      {"a day with a lesson that did not move stays taught",
       u"teacher_weekly_days_max"_s,
       1,
       week,
       {"d2-1"},
       {"d3-1", "d3-2"}},
      {"too few days to empty: every moved lesson",
       u"teacher_weekly_days_max"_s,
       2,
       week,
       {"d2-1", "d3-2"},
       {"d1-1", "d1-2", "d1-3", "d3-1"}},
      {"a late beginning too many: the lightest late day", u"target_late_start_violation"_s, 1, week, {}, {"d2-1"}},
      {"another error: every moved card it names",
       u"teacher_daily_max"_s,
       1,
       week,
       {"d1-1"},
       {"d1-2", "d1-3", "d2-1", "d3-1", "d3-2"}},
      {"an error of unmoved cards only: the run's own of them",
       u"target_late_start_violation"_s,
       1,
       {{"d1", 1}, {"d2", 2}},
       {"d1-1", "d2-1", "d2-2"},
       {"d2-1", "d2-2"},
       {"d1-1"}},
      {"a weekly days error of unmoved cards: the run's own of them",
       u"teacher_weekly_days_max"_s,
       1,
       {{"d1", 1}, {"d2", 1}},
       {"d1-1", "d2-1"},
       {"d2-1"},
       {"d1-1"}},
      {"an error of the starting timetable's cards alone: nothing",
       u"target_late_start_violation"_s,
       1,
       {{"d1", 2}},
       {"d1-1", "d1-2"},
       {},
       {"d1-1", "d1-2"}},
  };
  for (const TakeBackCase& test : cases) {
    OrderedMap<QString, Placement> placements;
    QStringList named;
    for (const auto& [day, count] : test.lessons_by_day) {
      for (int n = 1; n <= count; ++n) {
        const QString id = day + u'-' + QString::number(n);
        placements.insert_or_assign(id, Placement{.id = u"p-"_s + id,
                                                  .lesson_card_id = id,
                                                  .teaching_day_id = day,
                                                  .bell_period_id = u"l"_s + QString::number(n)});
        named.push_back(id);
      }
    }
    const CheckIssue issue{.check_type = test.check_type, .violation_value = test.violation_value};
    const QStringList cards =
        ejection_take_backs(issue, named, placements, [&](const QString& id) { return !test.unmoved.contains(id); },
                            [&](const QString& id) { return !test.starting.contains(id); });
    EXPECT_EQ(sorted_distinct(cards), test.expected) << test.name;
  }
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// A plan whose check names a new error until `cascade` rounds have taken something back each
// (every take-back leaves a gap in a students' day that names the next lesson), then is clean,
// names only cards the search did not move, or has had as many cards taken back as the search
// placed. A deep cascade still ends clean: the search that placed hundreds more cards is kept
// without the few the rounds took back.
TEST(EjectionTakeBacksTest, TheRoundsGoOnWhileEachTakesSomethingBackAndEndCleanOnlyWhenTheCheckIs) {
  struct Case {
    const char* name;
    int cascade;           // rounds that find a new error and take something back
    TakeBackRound ending;  // what the round after them finds
    std::size_t movable_units;
    bool clean;
    int rounds;
  };
  const Case cases[] = {
      {"a clean plan is checked once", 0, TakeBackRound::Clean, 10, true, 1},
      {"a short cascade", 3, TakeBackRound::Clean, 10, true, 4},
      {"a cascade deeper than a handful of rounds", 9, TakeBackRound::Clean, 10, true, 10},
      {"an error of unmoved cards keeps the plan out", 2, TakeBackRound::NothingToTakeBack, 10, false, 3},
      {"a plan that lost what the search gained is checked no more", 2, TakeBackRound::NoGainLeft, 10, false, 3},
      {"no more rounds than the units could take back", 20, TakeBackRound::Clean, 5, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int rounds = 0;
    const bool clean = take_back_until_clean(c.movable_units, [&] {
      ++rounds;
      if (rounds <= c.cascade) return TakeBackRound::TookBack;
      return c.ending;
    });
    EXPECT_EQ(clean, c.clean);
    EXPECT_EQ(rounds, c.rounds);
  }
}

}  // namespace
}  // namespace zorvek

