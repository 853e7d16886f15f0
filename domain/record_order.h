#pragma once

#include "domain/folded_text.h"
#include "domain/text_rules.h"

#include <QString>

namespace zorvek {

// Where an entity stands among the project's entities of its kind: ascending manual order,
// then the case-folded name by code point, then the id.
struct EntityOrderKey {
  int sort_order = 0;
  QString folded_name;
  QString id;
};

// The key of any record with a sort order, a name and an id.
template <class Record>
EntityOrderKey entity_order_key(const Record& record) {
  return {record.sort_order, folded_text(record.name), record.id};
}

bool entity_order_less(const EntityOrderKey& left, const EntityOrderKey& right);

// Bell periods, or their snapshots, in the order of the day: by start time text (by code
// point, as the project file compares it), then sort order, then id.
template <class Slot>
bool slot_time_less(const Slot& left, const Slot& right) {
  if (left.start_time != right.start_time) return code_point_less(left.start_time, right.start_time);
  if (left.sort_order != right.sort_order) return left.sort_order < right.sort_order;
  return code_point_less(left.id, right.id);
}

}  // namespace zorvek
