/*
 * Removes from a canonical tree, in place and at any depth, the record members that change without
 * changing what the project means.
 */
#include "importing/fingerprints/semantic_project_data.h"

#include <algorithm>

namespace zorvek {
namespace {

void strip_change_times(CanonicalData& value, bool at_top) {
  if (CanonicalData::List* list = value.as_list()) {
    for (CanonicalData& item : *list) strip_change_times(item, false);
    return;
  }
  CanonicalData::Object* object = value.as_object();
  if (object == nullptr) return;
  // Map keys are data and may happen to equal one of these names, so only records lose members.
  // check_state goes only from the outermost value, since both lists and objects pass false
  // downwards.
  if (object->is_record) {
    std::erase_if(object->members, [at_top](const CanonicalData::Member& member) {
      return member.first == u"updated_at" || member.first == u"last_used_at" ||
             (at_top && member.first == u"check_state");
    });
  }
  for (CanonicalData::Member& member : object->members) strip_change_times(member.second, false);
}

}  // namespace

CanonicalData semantic_project_data(CanonicalData value) {
  strip_change_times(value, true);
  return value;
}

}  // namespace zorvek
