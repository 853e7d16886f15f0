/*
 * Finds which cards must leave a day that has more empty lessons than its limit. The finding's
 * cards become ranges of lesson orders, each pair of them is tried as the two ends of a stretch to
 * keep, and the best-scored removal wins. The project is only read; the answer is a list of card
 * ids, which falls back to all removable cards of the finding when no stretch fits.
 */
#include "application/planning/engine/class_gap_window.h"

#include "domain/sorted_texts.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace zorvek {
namespace {

struct DayLesson {
  QString card_id{};
  int first = 0;
  int last = 0;
};

int gaps_of(const std::set<int>& orders) {
  if (orders.empty()) return 0;
  return *orders.rbegin() - *orders.begin() + 1 - static_cast<int>(orders.size());
}

}  // namespace

QStringList cards_outside_gap_window(const ProjectAggregate& project, const LessonSlotOrder& order,
                                     const CheckIssue& issue, const QSet<QString>& removable,
                                     const RemovalCost& cost, const LeavingCost& leaving_cost) {
  QStringList all_removable;
  std::vector<DayLesson> lessons;
  bool readable = true;
  for (const QString& id : sorted_distinct(issue.lesson_card_ids)) {
    if (removable.contains(id)) all_removable.push_back(id);
    const Placement* placement = project.placements.find(id);
    const LessonCard* card = project.lesson_cards.find(id);
    const std::optional<int> start = placement ? order.order(placement->bell_period_id) : std::nullopt;
    if (card == nullptr || !start) {
      // One card without a known place leaves the day's gaps uncountable. The loop still runs on,
      // so that the early return names all the removable cards.
      readable = false;
      continue;
    }
    lessons.push_back({.card_id = id, .first = *start, .last = *start + std::max(1, card->duration_units) - 1});
  }
  if (!readable || lessons.empty()) return all_removable;
  std::set<int> day;
  for (const DayLesson& lesson : lessons) {
    for (int k = lesson.first; k <= lesson.last; ++k) day.insert(k);
  }
  // The finding says by how much the day is over its limit.
  const int maximum = gaps_of(day) - issue.violation_value;
  // With one-order lessons at 1, 2, 5 and 6, a violation of 1 and unit costs, the day has 2 gaps
  // and may keep 1. {1, 2} and {5, 6} both cost 2 and keep 2, so the earlier start wins.
  std::optional<std::tuple<int, int, int>> best;  // (−removal cost, kept lessons, −window start)
  QStringList best_removed = all_removable;
  for (const DayLesson& low : lessons) {
    for (const DayLesson& high : lessons) {
      if (high.last < low.first) continue;
      std::set<int> kept_orders;
      QStringList removed;
      int removal_cost = 0;
      int kept = 0;
      bool holds_fixed = true;
      for (const DayLesson& lesson : lessons) {
        if (lesson.first >= low.first && lesson.last <= high.last) {
          for (int k = lesson.first; k <= lesson.last; ++k) kept_orders.insert(k);
          ++kept;
        } else if (removable.contains(lesson.card_id)) {
          removed.push_back(lesson.card_id);
          removal_cost += cost ? cost(lesson.card_id) : 1;
        } else {
          // A card that may not leave lies outside this stretch, which rules the stretch out
          // whatever it costs.
          holds_fixed = false;
        }
      }
      if (!holds_fixed || gaps_of(kept_orders) > maximum) continue;
      if (leaving_cost) removal_cost += leaving_cost(removed);
      const std::tuple<int, int, int> score{-removal_cost, kept, -low.first};
      if (!best || score > *best) {
        best = score;
        best_removed = removed;
      }
    }
  }
  return best_removed;
}

}  // namespace zorvek
