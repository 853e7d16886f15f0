#pragma once

#include "application/checks/lesson_slot_order.h"
#include "application/checks/placement_fact.h"
#include "application/planning/cpsat/cp_model.h"
#include "application/timetable/site_travel.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace zorvek {

// The mandatory rules over several cards that the final check judges and that the global
// model's resource tokens and ordering constraints do not cover: a teacher's daily maximum
// and minimum, longest run of lessons, daily and weekly gaps and weekly teaching days, a class's daily
// lessons, holes and late-beginning days, the weekly distribution of lessons over the days,
// and a teacher's trips between two sites. An answer that broke one of them would be
// thrown away by the check after the solve, however complete it was. Each candidate member
// and each placement that stays is judged as the checks judge it (its placement fact, the
// rule's targets, the same buckets), and the constraints are then stated over the
// candidates' variables.
class GlobalRuleConstraints {
 public:
  // `rules`: the effective planning rules; only the mandatory ones of the eleven kinds count.
  GlobalRuleConstraints(const ProjectAggregate& project, const QList<TimetableRule>& rules);

  // Whether anything is to be held: without a rule and without two sites to travel between
  // the facts need not be built at all.
  bool needed() const noexcept { return needed_; }

  void add_fixed(const PlacementFact& fact);
  void add_member(CpBoolVar variable, const PlacementFact& fact);

  struct Added {
    int constraints = 0;
    int auxiliary_variables = 0;
  };
  Added add_to(CpModel& model) const;

 private:
  // One literal's weight in a sum, the literals kept apart by their references.
  using Terms = std::map<int, std::int64_t>;
  struct Load {
    std::int64_t fixed = 0;
    Terms terms{};
  };
  // (rule index, teacher, weekday, week, teaching period).
  using DailyKey = std::tuple<int, QString, int, QString, QString>;
  // (rule index, teacher, card week mode, teaching period) → weekday → who teaches then.
  using WeekKey = std::tuple<int, QString, QString, QString>;
  // (rule index, student partition, weekday, week, teaching period) → slot order → occupants.
  using GapKey = std::tuple<int, QString, int, QString, QString>;
  // A slot or a day that a rule counts: filled by a placement that stays, or by any of the
  // candidates' literals.
  struct Cell {
    bool fixed = false;
    std::set<int> literals{};
  };
  // (rule index, teacher, card week mode, teaching period, weekday) → slot order → occupants.
  using RunKey = std::tuple<int, QString, QString, QString, int>;
  // (rule index, teacher, weekday, week, teaching period) → active slot order → occupants.
  using TeacherGapKey = std::tuple<int, QString, int, QString, QString>;
  // (rule index, teacher, week, teaching period) → weekday → active slot order → occupants.
  using TeacherGapWeekKey = std::tuple<int, QString, QString, QString>;
  // (rule index, class or group, week, teaching period) → weekday → active slot order of a
  // lesson's start → occupants.
  using LateStartKey = std::tuple<int, QString, QString, QString>;
  // (rule index, class, weekday, week, teaching period) → lesson slot → occupants.
  using ClassDayKey = std::tuple<int, QString, int, QString, QString>;
  // (teacher, weekday, week, teaching period) → (site, start, end) → literals.
  using TravelKey = std::tuple<QString, int, QString, QString>;
  using Stay = std::tuple<QString, int, int>;
  // (rule index, week, teaching period) → weekday → the lessons of the rule's cards that day,
  // and which of its cards stay placed or are candidates.
  using DistributionKey = std::tuple<int, QString, QString>;
  struct DistributionWeek {
    std::map<int, Load> days{};  // a lesson counts one, whatever its length
    QSet<QString> fixed_cards{};
    QSet<QString> candidate_cards{};
  };
  // A mandatory weekly distribution with what the check reads of it.
  struct Distribution {
    TimetableRule rule;
    QString metric{};
    int value = 0;
    QStringList weeks{};                     // the weeks the rule judges
    QSet<QString> structure_cards{};         // its lesson structures' cards; empty: its scope
    std::vector<const LessonCard*> cards{};  // what it spreads, placed or not (planned cards)
  };

  // A placement fact as each kind of rule reads it: a candidate's literal, or a placement that
  // stays.
  struct FactShape {
    const PlacementFact& fact;
    int weekday = 0;
    QStringList periods{};
    QStringList weeks{};
    std::optional<CpBoolVar> variable{};
    int literal = 0;

    void mark(Cell& cell) const {
      if (variable) {
        cell.literals.insert(literal);
      } else {
        cell.fixed = true;
      }
    }
  };
  // States the constraints and counts what it added.
  class Writer;

  void add(const std::optional<CpBoolVar>& variable, const PlacementFact& fact);
  void add_teacher_loads(const FactShape& shape);
  void add_teacher_days(const FactShape& shape);
  void add_class_days(const FactShape& shape);
  void add_stay(const FactShape& shape);
  void add_distribution_days(const FactShape& shape);
  void add_late_starts(const FactShape& shape);

  void limit_daily_maxima(Writer& writer) const;
  void hold_daily_minima(Writer& writer) const;
  void limit_weekly_days(Writer& writer) const;
  static int fixed_holes(const std::map<int, Cell>& day);
  static bool has_candidates(const std::map<int, Cell>& day);
  static void count_holes(Writer& writer, const std::map<int, Cell>& day, bool forbidden, CpLinearExpr& holes,
                          bool& any_hole);
  template <typename Key>
  void limit_holes(Writer& writer, const std::map<Key, std::map<int, Cell>>& days,
                   const std::vector<TimetableRule>& rules) const;
  void limit_class_holes(Writer& writer) const;
  void limit_teacher_holes(Writer& writer) const;
  void limit_teacher_weekly_holes(Writer& writer) const;
  void limit_teacher_runs(Writer& writer) const;
  void limit_class_loads(Writer& writer) const;
  void forbid_short_trips(Writer& writer) const;
  void spread_distributions(Writer& writer) const;
  void limit_late_starts(Writer& writer) const;
  const std::optional<QString>& site_of(const LessonCard& card);

  const ProjectAggregate& project_;
  std::vector<TimetableRule> daily_max_;
  std::vector<TimetableRule> daily_min_;
  std::vector<TimetableRule> weekly_days_;
  std::vector<TimetableRule> consecutive_max_;
  std::vector<TimetableRule> class_daily_max_;
  std::vector<TimetableRule> class_gaps_;
  std::vector<TimetableRule> teacher_gaps_;
  std::vector<TimetableRule> teacher_weekly_gaps_;
  std::vector<std::pair<TimetableRule, int>> late_starts_;  // with the latest start order a day keeps
  std::vector<Distribution> distributions_;
  bool travel_ = false;
  bool needed_ = false;
  LessonSlotOrder slot_order_;
  LessonSlotOrder active_slot_order_;  // the numbering the teachers' runs are judged by
  DirectionalSiteTravelResolver travel_times_;
  QHash<QString, std::optional<QString>> sites_;

  std::map<DailyKey, Load> daily_loads_;
  std::map<DailyKey, Load> daily_minimum_loads_;
  std::map<WeekKey, std::map<int, Cell>> weeks_;
  std::map<GapKey, std::map<int, Cell>> class_days_;
  std::map<RunKey, std::map<int, Cell>> teacher_runs_;
  std::map<TeacherGapKey, std::map<int, Cell>> teacher_gap_days_;
  std::map<TeacherGapWeekKey, std::map<int, std::map<int, Cell>>> teacher_gap_weeks_;
  std::map<ClassDayKey, std::map<QString, Cell>> class_loads_;
  std::map<TravelKey, std::map<Stay, std::set<int>>> stays_;
  std::map<DistributionKey, DistributionWeek> distribution_weeks_;
  std::map<LateStartKey, std::map<int, std::map<int, Cell>>> late_start_weeks_;
};

}  // namespace zorvek
