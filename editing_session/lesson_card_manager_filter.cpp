/*
 * Decides whether one card is listed by checking the card scope, the filters and the search text
 * in turn; the first failing check rejects the card. Values are compared as plain strings, and a
 * target filter is read as a kind and an id by matches_target.
 */
#include "editing_session/lesson_card_manager_filter.h"

namespace zorvek {

bool LessonCardManagerFilter::matches(const ProjectAggregate& project, const LessonCardViewRecord& record,
                                      const LessonCard& card) const {
  if (card_scope_ && !card_scope_->contains(record.card_id)) return false;
  if (location_filter_ == u"placed" && !record.placed) return false;
  if (location_filter_ == u"unplaced" && record.placed) return false;
  if (source_filter_ == u"imported" && !record.imported) return false;
  if (source_filter_ == u"manual" && record.imported) return false;
  if (subject_filter_ != u"all" && record.subject_id != subject_filter_) return false;
  if (teacher_filter_ != u"all" && !record.teacher_ids.contains(teacher_filter_)) return false;
  if (target_filter_ != u"all" && !matches_target(project, card, record)) return false;
  if (week_filter_ != u"all" && record.week_mode != week_filter_) return false;
  return query_.isEmpty() || record.searchable.contains(query_);
}

// A group card is listed under every source class of its group.
bool LessonCardManagerFilter::matches_target(const ProjectAggregate& project, const LessonCard& card,
                                             const LessonCardViewRecord& record) const {
  // The filter "class:7a" splits into kind "class" and id "7a"; without a colon the whole text is
  // the kind and the id is empty.
  const qsizetype colon = target_filter_.indexOf(QLatin1Char(':'));
  const QString kind = colon < 0 ? target_filter_ : target_filter_.left(colon);
  const QString id = colon < 0 ? QString() : target_filter_.mid(colon + 1);
  if (kind == u"class") {
    if (card.all_class_ids().contains(id)) return true;
    if (!card.group_id) return false;
    const Group* group = project.groups.find(*card.group_id);
    if (!group) return false;
    // Only a group without source classes falls back on its own class_id.
    return group->source_class_ids.isEmpty() ? group->class_id == id : group->source_class_ids.contains(id);
  }
  // A card without a group doesn't match, as an empty optional equals no string.
  if (kind == u"group") return card.group_id == id;
  return record.target_key == target_filter_;
}

}  // namespace zorvek
