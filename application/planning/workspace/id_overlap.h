#pragma once

#include <QString>

#include <algorithm>

namespace zorvek {

// Whether any id of the list is also in the other collection (a list or a set): the test
// behind "does this card touch these teachers, rooms, classes or weeks". A template so that
// the search loops that call it for every candidate pay no more than the loop it spells out.
template <typename Ids, typename Wanted>
bool shares_any(const Ids& ids, const Wanted& wanted) {
  return std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return wanted.contains(id); });
}

}  // namespace zorvek
