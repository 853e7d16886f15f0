/*
 * Chooses which named cards leave the grid for a check error, and drives the rounds of checking
 * and taking back. The choice narrows or widens by fallback: whole surplus days first, then the
 * movable named cards, then the run's own. The choosing functions only read the placements and
 * return card ids.
 */
#include "application/planning/engine/ejection_take_backs.h"

#include "domain/sorted_texts.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

QStringList named_where(const QStringList& named, const std::function<bool(const QString&)>& keeps) {
  QStringList cards;
  for (const QString& id : named) {
    if (keeps(id)) cards.push_back(id);
  }
  return cards;
}

// The moved cards that leave for the error: for a week over a days limit, the cheapest days
// whose named lessons all moved, where there are enough of them.
QStringList moved_take_backs(const CheckIssue& issue, const QStringList& named,
                             const OrderedMap<QString, Placement>& placements,
                             const std::function<bool(const QString&)>& movable) {
  if (!counts_days_over_limit(issue.check_type)) return named_where(named, movable);
  const QStringList days = surplus_day_take_backs(issue, named, placements, movable);
  return days.isEmpty() ? named_where(named, movable) : days;
}

}  // namespace

bool counts_days_over_limit(QStringView check_type) {
  return check_type == u"teacher_weekly_days_max" || check_type == u"target_late_start_violation";
}

QStringList surplus_day_take_backs(const CheckIssue& issue, const QStringList& named,
                                   const OrderedMap<QString, Placement>& placements,
                                   const std::function<bool(const QString&)>& removable) {
  // Per day: the named lessons there, and whether all of them may leave.
  std::map<QString, std::pair<QStringList, bool>> days;
  for (const QString& id : sorted_distinct(named)) {
    const Placement* placement = placements.find(id);
    // A named card without a placement has no day to empty, so it neither counts nor blocks one.
    if (placement == nullptr) continue;
    auto& [cards, all_leave] = days.try_emplace(placement->teaching_day_id, QStringList{}, true).first->second;
    cards.push_back(id);
    // One card that must stay rules out its whole day, since the day would still count.
    all_leave = all_leave && removable(id);
  }
  std::vector<std::pair<qsizetype, QString>> emptiable;
  for (const auto& [day, entry] : days) {
    if (entry.second) emptiable.emplace_back(entry.first.size(), day);
  }
  // A violation value of zero or less still asks for one day, so an empty answer means too few
  // days can be emptied.
  const std::size_t surplus = static_cast<std::size_t>(std::max(1, issue.violation_value));
  if (emptiable.size() < surplus) return {};
  // Sorts by card count, then day id, which settles ties the same way each time. With days of 3, 1
  // and 2 cards and a surplus of 2, the days of 1 and 2 go: three cards.
  std::sort(emptiable.begin(), emptiable.end());
  QStringList cards;
  for (std::size_t k = 0; k < surplus; ++k) cards += days.at(emptiable[k].second).first;
  return cards;
}

QStringList ejection_take_backs(const CheckIssue& issue, const QStringList& named,
                                const OrderedMap<QString, Placement>& placements,
                                const std::function<bool(const QString&)>& movable,
                                const std::function<bool(const QString&)>& run_own) {
  const QStringList moved = moved_take_backs(issue, named, placements, movable);
  return sorted_distinct(moved.isEmpty() ? named_where(named, run_own) : moved);
}

bool take_back_until_clean(std::size_t movable_units, const std::function<TakeBackRound()>& round) {
  // The bound is inclusive: with 3 movable units, three rounds may take back and a fourth can
  // still find the plan clean.
  for (std::size_t taken = 0; taken <= movable_units; ++taken) {
    const TakeBackRound found = round();
    if (found != TakeBackRound::TookBack) return found == TakeBackRound::Clean;
  }
  return false;
}

}  // namespace zorvek
