#pragma once

#include "domain/ordered_map.h"
#include "domain/records/placement.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace zorvek {

// Whether an error of the check type counts days of a week over a limit (a teacher's teaching
// days, a class's late-beginning days): emptying a day of the lessons the error names takes
// one day off the count, whichever lessons the other days hold.
bool counts_days_over_limit(QStringView check_type);

// For an error that counts days over a limit: the named cards of as many of its days as the
// week has too many, the days with the fewest named cards among those whose named cards all
// may leave (`removable`); empty when such days are too few. Taking every named card back
// would empty every day the error counts, where one lesson on the lightest day may be enough.
QStringList surplus_day_take_backs(const CheckIssue& issue, const QStringList& named,
                                   const OrderedMap<QString, Placement>& placements,
                                   const std::function<bool(const QString&)>& removable);

// The cards that leave the grid for a new error after the ejection chains and the walk:
// `named` is every placed card the error names, `movable` says which of them the search moved,
// `run_own` which of them the run placed itself (a card of the starting timetable never leaves).
// A week over a days limit (a teacher's teaching days, a class's late beginnings) loses the
// lessons on the days with the fewest of them, as many days as the week has too many, among the
// days whose named lessons all moved: the rest of the week keeps its place, where taking back
// every lesson of it would leave a dozen lessons for the next rounds and holes in the classes'
// days for the check. Where such days are too few, and for every other error, all the moved
// named cards leave. An error that names no moved card was still made by the search, which
// moved a lesson away from beside them (a group's day that began with it now begins late): the
// run's own cards it names leave, a few cards, where the search's answer would otherwise be
// thrown away whole with the hundreds it placed.
QStringList ejection_take_backs(const CheckIssue& issue, const QStringList& named,
                                const OrderedMap<QString, Placement>& placements,
                                const std::function<bool(const QString&)>& movable,
                                const std::function<bool(const QString&)>& run_own);

// What one round of checking the plan and taking back what a new error names found. A round
// whose take-backs leave no more cards placed than the search began with ends the rounds as
// a lost one: take-backs only take cards off, so no later round could make the answer worth
// keeping, and each would cost a check of the whole plan.
enum class TakeBackRound { Clean, TookBack, NothingToTakeBack, NoGainLeft };

// The rounds of checking the plan and taking back what a new error names, until the check
// finds no new error (true) or a round has nothing it may take back or no gain left (false).
// A take-back can open another error (a students' day with a gap where a lesson left), so the
// rounds go on as long as each takes something back: a search that placed hundreds more cards is not thrown
// away whole for the last few that a fixed number of rounds did not reach. Every round that
// takes back takes at least one of the `movable_units` off the grid, so at most that many
// rounds follow the first.
bool take_back_until_clean(std::size_t movable_units, const std::function<TakeBackRound()>& round);

}  // namespace zorvek
