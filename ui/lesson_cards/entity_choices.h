#pragma once

// The orders in which the lesson forms list master records.

#include "domain/ordered_map.h"
#include "domain/text_rules.h"
#include "sorting/hungarian_natural_key.h"

#include <QString>

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {

// The records by sort order, then by Hungarian alphabetical name and id: for records whose
// order means something of its own, such as the teaching periods of a year.
template <typename Record>
std::vector<const Record*> by_sort_order(const OrderedMap<QString, Record>& records) {
  std::vector<std::tuple<int, HungarianSortKey, QString, const Record*>> keyed;
  for (const auto& [id, record] : records) {
    keyed.emplace_back(record.sort_order, hungarian_natural_key(record.name), id, &record);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
    if (std::get<0>(left) != std::get<0>(right)) return std::get<0>(left) < std::get<0>(right);
    if (std::get<1>(left) != std::get<1>(right)) return std::get<1>(left) < std::get<1>(right);
    return code_point_less(std::get<2>(left), std::get<2>(right));
  });
  std::vector<const Record*> sorted;
  for (const auto& entry : keyed) sorted.push_back(std::get<3>(entry));
  return sorted;
}

// The records in Hungarian alphabetical order of their names, then by id: the order in which a
// user looks for a teacher, subject, class, group or room by name.
template <typename Record>
std::vector<const Record*> by_name(const OrderedMap<QString, Record>& records) {
  std::vector<std::tuple<HungarianSortKey, QString, const Record*>> keyed;
  for (const auto& [id, record] : records) keyed.emplace_back(hungarian_natural_key(record.name), id, &record);
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
    if (std::get<0>(left) != std::get<0>(right)) return std::get<0>(left) < std::get<0>(right);
    return code_point_less(std::get<1>(left), std::get<1>(right));
  });
  std::vector<const Record*> sorted;
  for (const auto& entry : keyed) sorted.push_back(std::get<2>(entry));
  return sorted;
}

// "{name} (inaktív)" for an inactive record, else the name.
template <typename Record>
QString entry_text(const Record& record) {
  return record.active ? record.name : record.name + QStringLiteral(" (inaktív)");
}

}  // namespace zorvek
