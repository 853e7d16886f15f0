#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "domain/export_contracts.h"
#include "exporting/snapshots.h"

namespace zorvek {

// Lookups into a snapshot's sorted record lists, shared by the outputs that read them.

// The records by id, for the many lookups of one output; the pointers live as long as the
// snapshot.
template <class Record>
QHash<QString, const Record*> index_by_id(const std::vector<Record>& records) {
  QHash<QString, const Record*> index;
  index.reserve(static_cast<qsizetype>(records.size()));
  for (const Record& record : records) index.insert(record.id, &record);
  return index;
}

// The record with the id, by a linear search for the few lookups that an index does not pay
// for; null when there is none.
template <class Record>
const Record* find_by_id(const std::vector<Record>& records, const QString& id) {
  const auto found =
      std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.id == id; });
  return found == records.end() ? nullptr : &*found;
}

inline QString name_or_empty(const SnapshotEntity* entity) { return entity ? entity->name : QString(); }

// A stored id list, or the one id it stands for when it lists none.
inline QStringList or_single(const QStringList& ids, const QString& single) {
  return ids.isEmpty() ? QStringList{single} : ids;
}

// The entities whose timetables a scope prints; null for the current view, which has none.
inline const std::vector<SnapshotEntity>* scope_entities(const ExportSnapshot& snapshot, TimetableScope scope) {
  switch (scope) {
    case TimetableScope::Classes:
      return &snapshot.classes;
    case TimetableScope::Teachers:
      return &snapshot.teachers;
    case TimetableScope::Rooms:
      return &snapshot.rooms;
    case TimetableScope::Subjects:
      return &snapshot.subjects;
    case TimetableScope::CurrentView:
      break;
  }
  return nullptr;
}

}  // namespace zorvek
