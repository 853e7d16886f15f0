#pragma once

#include "application/checks/compound_planning_graph.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <compare>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zorvek {

// A lesson slot as the readiness checks compare them: slots of different profiles on the same
// weekday with the same clock times are one. Ordered by weekday, start and end.
struct PlanningSlotKey {
  int weekday = 0;
  int start_minute = 0;
  int end_minute = 0;

  auto operator<=>(const PlanningSlotKey&) const = default;
};

// Where a placed card that stays put starts: its day's weekday and profile and its starting
// bell period.
struct PlanningFixedStart {
  const LessonCard* card = nullptr;
  const Placement* placement = nullptr;
  QString profile_id{};  // the teaching day's profile
  int weekday = 0;
  int start_minute = 0;  // of the starting period
  int end_minute = 0;
};

// The shared terms of the readiness checks over one project, one selection and the compound
// graph of its preflight: weeks and classes of a card, the slot keys a card's mandatory time
// rules allow, the ready linked units and the placed cards that stay where they are. It keeps
// what it derives for the life of one test; the project is only read.
class PlanningTestTerms {
 public:
  PlanningTestTerms(const ProjectAggregate& project, const QStringList& selection, const CompoundPlanningGraph& graph);

  const ProjectAggregate& project() const { return project_; }
  const QStringList& selection() const { return selection_; }
  bool is_selected(const QString& card_id) const { return selected_.contains(card_id); }

  // "A" and "B" for every week, the week itself for "A" or "B"; none while pending.
  static QStringList weeks(const LessonCard& card);
  static bool counts_in_week(const LessonCard& card, const QString& week);
  // Either is "every", or both are equal.
  static bool week_overlaps(const QString& first, const QString& second);
  // Whether [start1, end1) and [start2, end2) share a moment; touching ones do not.
  static bool overlaps(int start1, int end1, int start2, int end2) { return start1 < end2 && start2 < end1; }

  // The card's classes and its existing group's source classes (or the group's class).
  QStringList card_class_ids(const LessonCard& card) const;
  QString profile_id(const LessonCard& card) const;

  // The active mandatory rules, in project order.
  const std::vector<const TimetableRule*>& mandatory_rules() const { return mandatory_rules_; }
  // Every non-empty target list of the rule admits the card (rooms play no part).
  bool rule_matches_card(const TimetableRule& rule, const LessonCard& card) const;

  // The slot keys of the profile's active teaching days and active lesson periods, ascending;
  // periods whose clock times cannot be read are left out.
  const std::vector<PlanningSlotKey>& profile_slot_keys(const QString& profile_id);
  // The slot keys of the card's profile that its mandatory unavailable-time and subject
  // time-window rules leave open.
  const std::set<PlanningSlotKey>& allowed_slot_keys(const LessonCard& card);
  // The slot keys that every member allows; empty for no members.
  std::set<PlanningSlotKey> common_allowed_slot_keys(const QStringList& member_ids);

  // The sorted ids of the active mandatory subject time windows and unavailable times that
  // match at least one existing card of the list.
  QStringList matching_mandatory_time_rule_ids(const QStringList& card_ids) const;

  // The ready linked unit of a card, if any.
  const CompoundPlanningComponent* ready_unit(const QString& card_id) const;

  // Placed cards that stay put: outside the selection or locked, by card id.
  const QStringList& fixed_card_ids() const { return fixed_card_ids_; }
  // Where a placed card starts, when its card, placement, day and period exist; none otherwise.
  std::optional<PlanningFixedStart> placed_start(const QString& card_id) const;
  // The fixed starts whose cards share a teacher or a class with one of the cards, by card
  // id; the cards themselves are left out, so that a unit is never blocked by its own member.
  std::vector<const PlanningFixedStart*> fixed_starts_sharing_people(const QStringList& card_ids);

 private:
  // A mandatory unavailable time or subject time window with its clock times read once: the
  // slot test runs for every card, slot and rule.
  struct TimeRule {
    const TimetableRule* rule = nullptr;
    bool unavailable = false;  // else a subject time window
    int weekday = 0;
    std::optional<int> start{};  // of the unavailable time, or the window's earliest time
    std::optional<int> end{};    // of the unavailable time, or the window's latest time
  };
  static bool slot_allowed_by(const std::vector<const TimeRule*>& rules, const PlanningSlotKey& key);

  const ProjectAggregate& project_;
  QStringList selection_;
  QSet<QString> selected_;
  std::vector<const TimetableRule*> mandatory_rules_;
  std::vector<TimeRule> time_rules_;  // in project order
  QHash<QString, const CompoundPlanningComponent*> ready_units_;
  QStringList fixed_card_ids_;
  std::map<QString, std::vector<PlanningSlotKey>> profile_slots_;
  std::map<QString, std::set<PlanningSlotKey>> allowed_slots_;
  // Built on first use: every fixed start, and per teacher and per class the indexes of the
  // starts of its cards.
  void index_fixed_starts();
  bool fixed_indexed_ = false;
  std::vector<PlanningFixedStart> fixed_starts_;
  QHash<QString, std::vector<std::size_t>> fixed_by_teacher_;
  QHash<QString, std::vector<std::size_t>> fixed_by_class_;
};

}  // namespace zorvek
