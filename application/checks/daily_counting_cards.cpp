#include "application/checks/daily_counting_cards.h"

#include "application/checks/placement_fact.h"

namespace zorvek {

bool DailyCountingCards::Key::same_as(const ProjectAggregate& project) const {
  return rules.same_as(project.timetable_rules) && cards.same_as(project.lesson_cards) &&
         groups.same_as(project.groups) && subjects.same_as(project.subjects);
}

bool DailyCountingCards::counts(const ProjectAggregate& project, const LessonCard& card) {
  // A card that is not the project's own (a candidate of a card change) is judged as it is.
  if (project.lesson_cards.find(card.id) != &card) return counts_towards_class_daily_max(project, card);
  if (!key_ || !key_->same_as(project)) {
    key_ = Key{.rules = {project.timetable_rules},
               .cards = {project.lesson_cards},
               .groups = {project.groups},
               .subjects = {project.subjects}};
    by_card_.clear();
  }
  const auto known = by_card_.constFind(card.id);
  if (known != by_card_.constEnd()) return *known;
  const bool counts = counts_towards_class_daily_max(project, card);
  by_card_.insert(card.id, counts);
  return counts;
}

}  // namespace zorvek
