#pragma once

// The rules that every family of the master data service shares: listing order, uniqueness
// among active records, colour normalisation, lookups and reference tests of rules and import
// mappings. The families (teachers, subjects, and the ones that join later) build their
// operations from these pieces.

#include "domain/colors.h"
#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/ordered_map.h"
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zorvek::master_data {

// Two names or codes clash when they are equal once stripped and case-folded.
bool same_folded(const QString& first, const QString& second);

// The record of the id, or std::out_of_range naming the kind: an id that names nothing is the
// caller's fault and never makes a record appear.
template <class Record>
const Record& existing(const OrderedMap<QString, Record>& records, const QString& id, const char* kind) {
  const Record* record = records.find(id);
  if (record == nullptr) {
    throw std::out_of_range(std::string(kind) + " not found: " + id.toStdString());
  }
  return *record;
}

// The records (only the active ones unless include_inactive) by sort_order, then case-folded
// name; records that tie on both keep the aggregate's order.
template <class Record>
std::vector<Record> listed_by_sort_order(const OrderedMap<QString, Record>& records, bool include_inactive) {
  struct Keyed {
    int sort_order;
    QString folded_name;
    const Record* record;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(records.size());
  for (const auto& entry : records) {
    if (include_inactive || entry.second.active) {
      keyed.push_back({entry.second.sort_order, folded_text(entry.second.name), &entry.second});
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    return code_point_less(a.folded_name, b.folded_name);
  });
  std::vector<Record> listed;
  listed.reserve(keyed.size());
  for (const Keyed& entry : keyed) listed.push_back(*entry.record);
  return listed;
}

// One value that must not repeat among active records, with the message of a clash.
template <class Record>
struct UniqueValue {
  QString Record::*of;
  QString wanted;
  QString clash_message;
};

// Visits the active records other than exclude_id in the aggregate's order and raises
// ValidationError with the message of the first clash; on each record the values are compared
// in the order given (name before code). `in_scope` narrows the records compared.
template <class Record>
void check_unique_among_active(const OrderedMap<QString, Record>& records, const std::optional<QString>& exclude_id,
                               const std::vector<UniqueValue<Record>>& values,
                               const std::function<bool(const Record&)>& in_scope = {}) {
  for (const auto& [id, record] : records) {
    if (!record.active || (exclude_id && id == *exclude_id)) continue;
    if (in_scope && !in_scope(record)) continue;
    for (const UniqueValue<Record>& value : values) {
      if (same_folded(record.*value.of, value.wanted)) throw ValidationError(value.clash_message);
    }
  }
}

// The colours of the records of a kind, but for the one whose id is exclude_id.
template <class Record>
QStringList colors_in_use(const OrderedMap<QString, Record>& records, const std::optional<QString>& exclude_id) {
  QStringList colors;
  for (const auto& [id, record] : records) {
    if (!exclude_id || id != *exclude_id) colors.append(record.color_value);
  }
  return colors;
}

// The colour given in a form, normalised, or the suggested one when the form left it blank.
template <class Suggest>
QString given_or_suggested_color(const std::optional<QString>& given, Suggest&& suggest) {
  return given && !given->trimmed().isEmpty() ? normalize_hex_color(*given) : suggest();
}

// Whether a rule other than a room preference names the id among the targets that `of` picks.
bool targeted_by_rule(const ProjectAggregate& project, const QString& id,
                      QStringList RuleTargets::*of);
// Whether an active import mapping points at the entity: the project refuses such a mapping
// without its target, so it holds the entity like any other reference.
bool targeted_by_active_mapping(const ProjectAggregate& project, const QString& entity_type, const QString& id);

// Removes the room-preference rules whose targets of one kind are exactly this entity (its
// room pool and its weekly room minimums): they belong to the entity and go with it.
void drop_from_room_preferences(ProjectAggregate& project, const QString& id, QStringList RuleTargets::*of);

}  // namespace zorvek::master_data
