/*
 * Removes the volatile members from a canonical tree by walking it recursively and editing it in
 * place; the public function takes its argument by value, so the caller's tree is untouched.
 */
#include "fingerprints/semantic_project_data.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

void strip_change_times(CanonicalData& value, bool at_top) {
  static const QString UPDATED_AT = u"updated_at"_s;
  static const QString LAST_USED_AT = u"last_used_at"_s;
  static const QString CHECK_STATE = u"check_state"_s;
  if (CanonicalData::List* list = value.as_list()) {
    for (CanonicalData& item : *list) strip_change_times(item, false);
    return;
  }
  CanonicalData::Object* object = value.as_object();
  if (object == nullptr) return;
  // A map with the key `updated_at` keeps that entry; only records lose members.
  if (object->is_record) {
    // Erasing before descending means dropped subtrees are not walked.
    std::erase_if(object->members, [at_top](const CanonicalData::Member& member) {
      return member.first == UPDATED_AT || member.first == LAST_USED_AT ||
             (at_top && member.first == CHECK_STATE);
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
