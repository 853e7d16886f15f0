#pragma once

#include "application/timetable/site_travel.h"
#include "domain/project_aggregate.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// One placement resolved against its project and timed: the record that every check and
// preview reads. The card, day and slots point into the project the fact was built from, so
// a fact is valid only while that project is unchanged; users build new facts after a change.
struct PlacementFact {
  Placement placement{};
  const LessonCard* card = nullptr;     // null when the project has no card under the id
  const TeachingDay* day = nullptr;     // null when the day is missing
  const BellPeriod* slot = nullptr;     // the starting slot; null when missing
  QString profile_id{};                 // the day's profile; empty without a day
  std::optional<int> weekday{};         // the day's weekday key
  QString start{};                      // "HH:MM" of the starting slot; empty without a slot
  QString end{};                        // end of the last occupied slot, else of the starting slot
  // The lesson slots that the card's duration covers, from the starting slot on (breaks
  // between lessons are skipped); empty when the span does not fit or something is missing.
  std::vector<const BellPeriod*> occupied_slots{};
  bool invalid_span = false;            // the card exists and its span does not fit
  QString week_mode = QStringLiteral("every");  // the card's; "every" without a card
  QSet<QString> teaching_period_ids{};
  std::vector<DateRange> teaching_period_ranges{};  // a missing date is 0001-01-01 / 9999-12-31

  // Memo of fact_class_ids; written on its first call for the fact.
  mutable std::optional<QStringList> resolved_class_ids{};
  // Memo of the feasibility index: "class:" keys of those classes, then "group:" of the group.
  mutable std::optional<QStringList> class_resources{};

  bool has_card_day_and_slot() const { return card && day && slot; }
};

// One fact per placement of the project, in the order in which the project holds them.
std::vector<PlacementFact> placement_facts(const ProjectAggregate& project);
// The fact of one placement, real or hypothetical (a preview's candidate that is not stored).
PlacementFact placement_fact(const ProjectAggregate& project, const QString& card_id, const Placement& placement);

// The teaching periods in which a placement applies: its own period when it names one, else
// every period whose profile (its own, or the selected one when it has none) is the day's.
std::vector<const TeachingPeriod*> placement_periods(const ProjectAggregate& project, const Placement& placement);
QSet<QString> placement_period_ids(const ProjectAggregate& project, const Placement& placement);
std::vector<DateRange> placement_period_ranges(const ProjectAggregate& project, const Placement& placement);

// Whether two week modes can fall in the same week: either is "every", or both are equal.
bool weeks_overlap(const QString& first, const QString& second);
// Whether the clock intervals overlap; intervals that only touch do not.
bool facts_overlap(const PlacementFact& first, const PlacementFact& second);
// Whether some teaching-period date ranges of the two overlap, bounds included.
bool fact_periods_overlap(const PlacementFact& first, const PlacementFact& second);
// Clock interval, teaching periods and weeks all overlap: the two lessons meet.
bool facts_collide(const PlacementFact& first, const PlacementFact& second);

using FactsByGroup = std::map<QString, std::vector<const PlacementFact*>>;

// Whether all the groups meet in one common moment (weekday, clock interval, concrete week
// and dates), compared in real time so that groups of different profiles can meet.
bool groups_share_parallel_time(const FactsByGroup& facts_by_group);
// Whether exactly two groups alternate in one slot: one in week A, the other in week B.
bool groups_share_alternating_time(const FactsByGroup& facts_by_group);

// The classes a fact concerns: the card's classes and its group's source classes (or the
// group's class), ascending; empty without a card.
const QStringList& fact_class_ids(const ProjectAggregate& project, const PlacementFact& fact);

// Whether the card's lessons count towards its classes' daily maximum: not for cards that
// opt out, end-of-day activities, extracurricular subjects and groups placed after the lessons.
bool counts_towards_class_daily_max(const ProjectAggregate& project, const LessonCard& card);

}  // namespace zorvek
