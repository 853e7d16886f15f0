#pragma once

#include "domain/export_contracts.h"
#include "sorting/hungarian_natural_key.h"

#include <QString>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <numeric>
#include <optional>
#include <type_traits>
#include <vector>

namespace zorvek {

// The fields of a class, teacher, room or subject record that its place in a list depends on.
struct ScopeEntityFields {
  QString id;
  QString name;
  QString code;
  QString grade_label;
  qint64 sort_order = 0;
};

// The order of one record within an output scope. For classes: records with a grade first,
// by grade, the plain grade entry ("9.", "9. évfolyam") before the lettered classes, these
// by their suffix, then name; classes without a grade follow by name. For every other scope:
// name, code, sort order. Ties end at the id, so records with distinct ids never tie.
struct ScopeEntitySortKey {
  int without_grade = 0;
  DigitRunValue grade;
  int lettered = 0;
  HungarianSortKey primary;    // classes: the suffix after the grade; others: the name
  HungarianSortKey secondary;  // classes: the name; others: the code
  qint64 sort_order = 0;
  QString id;

  std::strong_ordering operator<=>(const ScopeEntitySortKey& other) const;
  bool operator==(const ScopeEntitySortKey& other) const = default;
};

ScopeEntitySortKey scope_entity_sort_key(TimetableScope scope, const ScopeEntityFields& item);

namespace scope_sort_detail {

template <class Field>
QString text_of(const Field& field) {
  if constexpr (requires { field.has_value(); }) {
    return field ? QString(*field) : QString();
  } else {
    return QString(field);
  }
}

template <class Record>
const auto& deref(const Record& record) {
  if constexpr (std::is_pointer_v<Record>) {
    return *record;
  } else {
    return record;
  }
}

}  // namespace scope_sort_detail

// Reads the sort fields of any record (or pointer to one) through the members it has;
// a member it lacks counts as empty text or 0.
template <class Record>
ScopeEntityFields scope_entity_fields(const Record& any_record) {
  using scope_sort_detail::text_of;
  const auto& record = scope_sort_detail::deref(any_record);
  ScopeEntityFields fields;
  if constexpr (requires { record.id; }) fields.id = text_of(record.id);
  if constexpr (requires { record.name; }) fields.name = text_of(record.name);
  if constexpr (requires { record.code; }) fields.code = text_of(record.code);
  if constexpr (requires { record.grade_label; }) fields.grade_label = text_of(record.grade_label);
  if constexpr (requires { record.sort_order; }) fields.sort_order = record.sort_order;
  return fields;
}

template <class Record>
  requires(!std::same_as<Record, ScopeEntityFields>)
ScopeEntitySortKey scope_entity_sort_key(TimetableScope scope, const Record& item) {
  return scope_entity_sort_key(scope, scope_entity_fields(item));
}

// The records in ascending order of their scope sort key; equal keys keep their given order.
template <class Record>
std::vector<Record> sorted_scope_entities(TimetableScope scope, const std::vector<Record>& values) {
  std::vector<ScopeEntitySortKey> keys;
  keys.reserve(values.size());
  for (const Record& value : values) keys.push_back(scope_entity_sort_key(scope, value));
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<Record> sorted;
  sorted.reserve(values.size());
  for (std::size_t index : order) sorted.push_back(values[index]);
  return sorted;
}

}  // namespace zorvek
