#pragma once

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/units/global_placement_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

// The five-minute intervals of the day that a lesson from start to end (clock minutes)
// touches: [start ÷ 5, (end + 4) ÷ 5). A lesson 08:00–08:45 covers 96 to 104, so it shares
// nothing with one from 08:45, while one ending at 08:47 shares 105 with it.
std::pair<int, int> five_minute_buckets(int start_minute, int end_minute);

// What one resource is used for at one moment: kind ("teacher", "room", "class", "group",
// "student-conflict" or "physical-education-day"), resource id (a conflict pair is its two
// group ids sorted and joined by "|"), weekday key, teaching period id, week and the
// five-minute bucket (0 for a physical-education day). Kept encoded as one integer; the
// occupancy that made it spells it out.
using GlobalToken = std::uint64_t;

// (profile, student target, period id, week, weekday key) → lesson positions.
using StudentDayKey = std::tuple<QString, QString, QString, QString, int>;
using StudentDayPositions = std::map<StudentDayKey, std::set<int>>;
// (profile, student target, subject, period id, week, weekday key) → lesson positions.
using StudentSubjectKey = std::tuple<QString, QString, QString, QString, QString, int>;
using StudentSubjectPositions = std::map<StudentSubjectKey, std::set<int>>;

// The model variable that selects a candidate: (atom key, candidate index in the atom).
using GlobalVariableKey = std::pair<QString, int>;

// One class-day occurrence of a candidate member, compared by the ordering and
// consecutive-lesson constraints of the global model.
struct GlobalScheduleFact {
  GlobalVariableKey variable_key{};
  QString lesson_id{};
  QString profile_id{};
  QString class_id{};  // one source class of the card
  std::optional<QString> group_id{};
  QString subject_id{};
  int weekday_key = 0;
  QString teaching_period_id{};  // one period id of the member
  QString week_mode{};           // one week of the card
  std::vector<int> occupied_positions{};
  int start_minute = 0;
  int end_minute = 0;
  bool regular_lesson = false;  // a student core lesson that is not a terminal activity
  bool after_source = false;    // of an after-source group, or a terminal activity
  bool terminal = false;

  bool operator==(const GlobalScheduleFact&) const = default;
};

// The groups that a mandatory "after the source classes" placement policy governs, among the
// effective planning rules of the workspace's active rules.
QSet<QString> global_after_source_group_ids(const PlanningWorkspace& session);

// What candidates and the placements that stay occupy: resource tokens, physical-education
// day tokens, student day and subject positions and schedule facts. It reads the workspace's
// project at each call and never changes it; it keeps the few derived tables (conflict pairs,
// lesson spans, interned ids) for the life of one build or solve.
class GlobalOccupancy {
 public:
  GlobalOccupancy(PlanningWorkspace& session, const TimetablePrinciplesEvaluator& principles);

  // Per group id, the conflict pair tokens ("a|b") of its direct student-conflict pairs.
  const QHash<QString, QStringList>& conflict_resources() const noexcept { return conflict_resources_; }

  // Sorted and distinct.
  std::vector<GlobalToken> member_tokens(const GlobalMemberAssignment& member);
  std::vector<GlobalToken> candidate_tokens(const GlobalCandidate& candidate);
  std::set<GlobalToken> fixed_occupancy_tokens(const QSet<QString>& solved_ids);

  std::vector<GlobalToken> member_physical_education_day_tokens(const GlobalMemberAssignment& member);
  std::set<GlobalToken> fixed_physical_education_day_tokens(const QSet<QString>& solved_ids);

  StudentDayPositions student_day_positions(const GlobalMemberAssignment& member, bool include_non_core = false);
  StudentSubjectPositions student_subject_positions(const GlobalMemberAssignment& member,
                                                    bool include_non_core = false);
  StudentDayPositions fixed_student_day_positions(const QSet<QString>& solved_ids, bool include_non_core = false);
  StudentSubjectPositions fixed_student_subject_positions(const QSet<QString>& solved_ids,
                                                          bool include_non_core = false);

  std::vector<GlobalScheduleFact> member_schedule_facts(const GlobalMemberAssignment& member,
                                                        const GlobalVariableKey& variable_key,
                                                        const QSet<QString>& after_source_groups);

  // The six text fields of a token, for diagnostics and tests.
  QStringList describe(GlobalToken token) const;

  // The card's classes and, for a group card, the group's source classes (or its class).
  QStringList source_class_ids(const LessonCard& card) const;
  // The number of lesson rows of the profile.
  int profile_size(const QString& profile_id) const;

 private:
  // Where and when a member (or a placement that stays) sits.
  struct Span {
    bool occupies = false;
    int weekday = 0;
    int start_minute = 0;
    int end_minute = 0;
    std::vector<int> positions{};  // distinct lesson positions, ascending
    QStringList period_ids{};
    QStringList weeks{};
    bool every_period = false;  // placed without a teaching period
  };
  Span member_span(const GlobalMemberAssignment& member);
  Span placement_span(const LessonCard& card, const QString& profile_id, const QString& teaching_day_id,
                      const QString& bell_period_id, const std::optional<QString>& teaching_period_id);
  QStringList period_ids_of(const QString& profile_id, const std::optional<QString>& teaching_period_id);
  // The period ids under which a span's resource tokens are filed.
  QStringList token_period_ids(const Span& span) const;
  std::vector<GlobalToken> span_tokens(const LessonCard& card, const Span& span);
  std::vector<GlobalToken> span_pe_tokens(const LessonCard& card, const Span& span);
  bool counted_student_lesson(const LessonCard& card, bool include_non_core) const;
  // Calls visit(target, period id, week) for each student target of the card in each period
  // and week of the span: the cells the student load and compactness counts are keyed by.
  template <class Visit>
  void for_each_student_day(const LessonCard& card, const Span& span, Visit&& visit) const;
  // The placements outside the solved set whose start lies in their card's grid.
  template <class Visit>
  void for_each_fixed(const QSet<QString>& solved_ids, Visit&& visit);

  int intern_resource(const QString& kind_and_id);
  int intern_period(const QString& period_id);
  GlobalToken encode(int kind, int resource, int weekday, int period, const QString& week, int bucket);

  PlanningWorkspace& session_;
  const TimetablePrinciplesEvaluator& principles_;
  QHash<QString, QStringList> conflict_resources_;
  QHash<QString, int> resource_ids_;
  std::vector<QString> resources_;
  QHash<QString, int> period_indexes_;
  std::vector<QString> periods_;
  QHash<QString, QStringList> profile_periods_;
  QStringList every_period_token_ids_;
  // (profile, start bell period, duration) → the occupied slots' (start, end, positions).
  struct SlotRun {
    bool fits = false;
    int start_minute = 0;
    int end_minute = 0;
    std::vector<int> positions{};
  };
  std::map<std::tuple<QString, QString, int>, SlotRun> slot_runs_;
  const SlotRun& slot_run(const QString& profile_id, const QString& bell_period_id, int duration);
};

}  // namespace zorvek
