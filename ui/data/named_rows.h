#pragma once

#include "sorting/hungarian_natural_key.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace zorvek {

// The records of one of the project's maps as (name, id) rows in Hungarian name order, the
// rows of equal names in the map's order; with `active_only` the inactive records are left out.
template <class Records>
std::vector<std::pair<QString, QString>> rows_by_name(const Records& records, bool active_only = false) {
  std::vector<std::pair<QString, QString>> rows;
  for (const auto& [id, record] : records) {
    if (record.active || !active_only) rows.push_back({record.name, id});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return hungarian_natural_key(a.first) < hungarian_natural_key(b.first);
  });
  return rows;
}

}  // namespace zorvek
