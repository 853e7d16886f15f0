#pragma once

// The orders in which the lesson forms list master records.

#include "domain/ordered_map.h"
#include "domain/text_rules.h"
#include "sorting/hungarian_natural_key.h"

#include <QString>

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <vector>

namespace zorvek {

// The records by the key that `key_of` gives each, ties broken by id in code-point order.
template <typename Record, typename KeyOf>
std::vector<const Record*> sorted_by_key(const OrderedMap<QString, Record>& records, KeyOf key_of) {
  using Key = std::invoke_result_t<KeyOf, const Record&>;
  std::vector<std::tuple<Key, QString, const Record*>> keyed;
  for (const auto& [id, record] : records) keyed.emplace_back(key_of(record), id, &record);
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
    if (std::get<0>(left) != std::get<0>(right)) return std::get<0>(left) < std::get<0>(right);
    return code_point_less(std::get<1>(left), std::get<1>(right));
  });
  std::vector<const Record*> sorted;
  for (const auto& entry : keyed) sorted.push_back(std::get<2>(entry));
  return sorted;
}

// The records by sort order, then by Hungarian alphabetical name and id: for records whose
// order means something of its own, such as the teaching periods of a year.
template <typename Record>
std::vector<const Record*> by_sort_order(const OrderedMap<QString, Record>& records) {
  return sorted_by_key(records, [](const Record& record) {
    return std::tuple(record.sort_order, hungarian_natural_key(record.name));
  });
}

// The records in Hungarian alphabetical order of their names, then by id: the order in which a
// user looks for a teacher, subject, class, group or room by name.
template <typename Record>
std::vector<const Record*> by_name(const OrderedMap<QString, Record>& records) {
  return sorted_by_key(records, [](const Record& record) { return hungarian_natural_key(record.name); });
}

// "{name} (inaktív)" for an inactive record, else the name.
template <typename Record>
QString entry_text(const Record& record) {
  return record.active ? record.name : record.name + QStringLiteral(" (inaktív)");
}

}  // namespace zorvek
