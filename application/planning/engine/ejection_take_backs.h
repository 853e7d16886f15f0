#pragma once

#include "domain/ordered_map.h"
#include "domain/records/placement.h"
#include "domain/rule_records.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvek {

// The cards that leave the grid for a new error after the ejection chains and the walk:
// `named` is every placed card the error names, `movable` says which of them the search moved
// (only those may leave). A teacher's week over her days limit loses her lessons on the days
// with the fewest of them, as many days as the week has too many, among the days whose
// named lessons all moved: the rest of her week keeps its place, where taking back every
// lesson she has would leave a dozen lessons for the next rounds and holes in her classes'
// days for the check. Where such days are too few, and for every other error, all the moved
// named cards leave.
QStringList ejection_take_backs(const CheckIssue& issue, const QStringList& named,
                                const OrderedMap<QString, Placement>& placements,
                                const std::function<bool(const QString&)>& movable);

}  // namespace zorvek
