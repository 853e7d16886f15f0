#pragma once

// The orders in which the lesson forms list master records.

#include "domain/ordered_map.h"
#include "domain/text_rules.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace zorvek {

// The records by sort order, case-folded name and id.
template <typename Record>
std::vector<const Record*> by_sort_order(const OrderedMap<QString, Record>& records) {
  std::vector<const Record*> sorted;
  for (const auto& [id, record] : records) sorted.push_back(&record);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Record* left, const Record* right) {
    if (left->sort_order != right->sort_order) return left->sort_order < right->sort_order;
    const QString left_name = case_folded(left->name);
    const QString right_name = case_folded(right->name);
    if (left_name != right_name) return code_point_less(left_name, right_name);
    return code_point_less(left->id, right->id);
  });
  return sorted;
}

// The records by case-folded name and id.
template <typename Record>
std::vector<const Record*> by_name(const OrderedMap<QString, Record>& records) {
  std::vector<const Record*> sorted;
  for (const auto& [id, record] : records) sorted.push_back(&record);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Record* left, const Record* right) {
    const QString left_name = case_folded(left->name);
    const QString right_name = case_folded(right->name);
    if (left_name != right_name) return code_point_less(left_name, right_name);
    return code_point_less(left->id, right->id);
  });
  return sorted;
}

// "{name} (inaktív)" for an inactive record, else the name.
template <typename Record>
QString entry_text(const Record& record) {
  return record.active ? record.name : record.name + QStringLiteral(" (inaktív)");
}

}  // namespace zorvek
