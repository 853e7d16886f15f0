#include "application/planning/engine/left_card_ruin.h"

#include "application/planning/engine/construction_phases.h"
#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/incremental_planner.h"
#include "domain/sorted_texts.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace zorvek {

namespace {

// The most cards left out for which a stalled run takes a neighbourhood apart: around more,
// the neighbourhoods would cover most of the timetable, and the chains place many cards
// faster than the construction places them again.
constexpr int RUIN_MOST_LEFT_CARDS = 10;

// The classes and teachers whose days a left card needs room in, with its linked partners'.
struct LeftCardResources {
  QSet<QString> classes;
  QSet<QString> teachers;

  bool shared_by(const LessonCard& card) const {
    const QStringList card_classes = card.all_class_ids();
    const QStringList card_teachers = card.all_teacher_ids();
    return std::any_of(card_classes.begin(), card_classes.end(),
                       [&](const QString& id) { return classes.contains(id); }) ||
           std::any_of(card_teachers.begin(), card_teachers.end(),
                       [&](const QString& id) { return teachers.contains(id); });
  }
};

}  // namespace

// With a floor, a day is taken apart only while the time left holds the construction on that
// day and the round after it: a short run's rounds would otherwise walk the same day until the
// deadline, where a deeper run would start from the cards left.
bool LeftCardRuin::few_cards_left_to_ruin_around(const ConstructionRunContext& context) const {
  const int left = context.left_count();
  if (left <= 0 || left > RUIN_MOST_LEFT_CARDS) return false;
  if (!least_time_s_) return true;
  const std::optional<double> remaining = time_left_s(planner_);
  return remaining && *remaining >= *least_time_s_;
}

// With a few cards left after a round, the chains tend to walk the same crowded days again and
// the check to take back what they squeeze in. One day of the left cards' classes and teachers
// is taken back whole, with the linked units it touches; the construction places the left
// cards first on the freed day and then the cards taken back, and the round that follows
// places what it could not. Each attempt takes the next day. Returns whether anything was
// taken back; the caller keeps the plan only when its round ends with more cards placed.
bool LeftCardRuin::ruin_around_left_cards(ConstructionRunContext& context, int attempt) {
  if (!few_cards_left_to_ruin_around(context) || planner_.stop_requested()) return false;
  ConstructionState& state = context.state;
  const ProjectAggregate& project = session_.project();
  QStringList left;
  for (const QString& id : context.schedulable_ids) {
    if (!state.completed.contains(id)) left.push_back(id);
  }
  LeftCardResources resources;
  for (const QString& id : left) {
    QStringList members{id};
    if (const CompoundPlanningComponent* component = context.component_of.value(id)) members = component->card_ids;
    for (const QString& member : members) {
      const LessonCard& card = project.lesson_cards.at(member);
      for (const QString& class_id : card.all_class_ids()) resources.classes.insert(class_id);
      for (const QString& teacher_id : card.all_teacher_ids()) resources.teachers.insert(teacher_id);
    }
  }
  // The run's own placed cards that share a class or teacher with the left ones, by day.
  std::map<QString, QStringList> sharing_by_day;
  for (const PlannedAssignment& assignment : state.assignments) {
    const Placement* placement = project.placements.find(assignment.lesson_id);
    if (placement == nullptr || !resources.shared_by(project.lesson_cards.at(assignment.lesson_id))) continue;
    sharing_by_day[placement->teaching_day_id].push_back(assignment.lesson_id);
  }
  if (sharing_by_day.empty()) return false;
  auto day = sharing_by_day.begin();
  std::advance(day, attempt % static_cast<int>(sharing_by_day.size()));
  QSet<QString> assigned;
  for (const PlannedAssignment& assignment : state.assignments) assigned.insert(assignment.lesson_id);
  QStringList ruined;
  for (const QString& id : day->second) {
    const CompoundPlanningComponent* component = context.component_of.value(id);
    for (const QString& member : component ? component->card_ids : QStringList{id}) {
      if (assigned.contains(member)) ruined.push_back(member);
    }
  }
  ruined = sorted_distinct(ruined);
  for (const QString& id : ruined) {
    const auto found = std::find_if(state.assignments.begin(), state.assignments.end(),
                                    [&](const PlannedAssignment& entry) { return entry.lesson_id == id; });
    planner_.remove_assignment(*found);
    state.assignments.erase(found);
    state.completed.remove(id);
  }
  // The phases below defer again what they cannot place.
  const QStringList replanned = sorted_distinct(left + ruined);
  for (const QString& id : replanned) context.deferred_by_profile.remove(id);
  std::erase_if(state.deferrals,
                [&](const PlanningDeferral& deferral) { return replanned.contains(deferral.lesson_id); });
  ConstructionPhases(planner_).run_frontier_phase(context, left);
  ConstructionPhases(planner_).run_frontier_phase(context, ruined);
  for (const QString& id : replanned) {
    if (!state.completed.contains(id) && !context.deferred_by_profile.contains(id)) {
      context.deferred_by_profile.add(context.profile_of.value(id), id);
    }
  }
  return true;
}

}  // namespace zorvek
