#pragma once

#include "domain/ordered_map.h"
#include "domain/records/placement.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace zorvek {

// The cards that leave the grid for a new error after the ejection chains and the walk:
// `named` is every placed card the error names, `movable` says which of them the search moved,
// `run_own` which of them the run placed itself (a card of the starting timetable never leaves).
// A teacher's week over her days limit loses her lessons on the days with the fewest of them, as
// many days as the week has too many, among the days whose named lessons all moved: the rest of
// her week keeps its place, where taking back every lesson she has would leave a dozen lessons
// for the next rounds and holes in her classes' days for the check. Where such days are too
// few, and for every other error, all the moved named cards leave. An error that names no moved
// card was still made by the search, which moved a lesson away from beside them (a group's day
// that began with it now begins late): the run's own cards it names leave, a few cards, where
// the search's answer would otherwise be thrown away whole with the hundreds it placed.
QStringList ejection_take_backs(const CheckIssue& issue, const QStringList& named,
                                const OrderedMap<QString, Placement>& placements,
                                const std::function<bool(const QString&)>& movable,
                                const std::function<bool(const QString&)>& run_own);

// What one round of checking the plan and taking back what a new error names found.
enum class TakeBackRound { Clean, TookBack, NothingToTakeBack };

// The rounds of checking the plan and taking back what a new error names, until the check
// finds no new error (true) or a round has nothing it may take back (false). A take-back can
// open another error (a students' day with a gap where a lesson left), so the rounds go on as
// long as each takes something back: a search that placed hundreds more cards is not thrown
// away whole for the last few that a fixed number of rounds did not reach. Every round that
// takes back takes at least one of the `movable_units` off the grid, so at most that many
// rounds follow the first.
bool take_back_until_clean(std::size_t movable_units, const std::function<TakeBackRound()>& round);

}  // namespace zorvek
