/*
 * Brings a project into a standard form: empty ids become null, branch assignments without a class
 * are dropped, each room gets a site entry that agrees with its own site_id, and branch links are
 * sorted. normal_form runs the steps in turn on its own copy. The map steps look for a deviation
 * first and write only then, because a write to an OrderedMap clones storage that is shared.
 */
#include "domain/project_normal_form.h"

#include "domain/text_rules.h"

#include <algorithm>
#include <vector>

namespace zorvek {
namespace {

std::optional<QString> null_if_empty(const std::optional<QString>& id) {
  return id && id->isEmpty() ? std::nullopt : id;
}

// Orders links by branch, then primary before the others, then by site id.
bool link_less(const EducationBranchSite& left, const EducationBranchSite& right) {
  if (left.education_branch_id != right.education_branch_id) {
    return code_point_less(left.education_branch_id, right.education_branch_id);
  }
  if (left.is_primary != right.is_primary) return left.is_primary;
  return code_point_less(left.site_id, right.site_id);
}

// The ids of the records that differ from their normal form. Only those are rewritten, so
// that the maps of an aggregate that is already normal keep sharing their storage, and
// none is rewritten while its map is walked.
template <class V, class Predicate>
std::vector<QString> ids_where(const OrderedMap<QString, V>& map, Predicate not_normal) {
  std::vector<QString> ids;
  for (const auto& [id, record] : map) {
    if (not_normal(record)) ids.push_back(id);
  }
  return ids;
}

void normalize_groups(ProjectAggregate& project) {
  const auto not_normal = [](const Group& group) {
    // An id differs from its null_if_empty form only when it is present but empty; null stays null
    // and counts as normal.
    return group.source_class_ids.isEmpty() || null_if_empty(group.subject_id) != group.subject_id ||
           null_if_empty(group.teacher_id) != group.teacher_id;
  };
  for (const QString& id : ids_where(project.groups, not_normal)) {
    Group& group = project.groups.mutable_at(id);
    group.source_class_ids = group.class_ids();
    group.subject_id = null_if_empty(group.subject_id);
    group.teacher_id = null_if_empty(group.teacher_id);
  }
}

void normalize_cards(ProjectAggregate& project) {
  const auto not_normal = [](const LessonCard& card) {
    return null_if_empty(card.group_id) != card.group_id || null_if_empty(card.room_id) != card.room_id;
  };
  for (const QString& id : ids_where(project.lesson_cards, not_normal)) {
    LessonCard& card = project.lesson_cards.mutable_at(id);
    card.group_id = null_if_empty(card.group_id);
    card.room_id = null_if_empty(card.room_id);
  }
}

// Rebuilds the assignments in the order of the classes when at least one names an unknown class:
// classes A, B with assignments B, X, A end as A, B. Without such an orphan the map keeps its own
// order.
void normalize_class_branches(ProjectAggregate& project) {
  const bool orphans = std::any_of(project.class_branch_assignments.begin(), project.class_branch_assignments.end(),
                                   [&](const auto& entry) { return !project.classes.contains(entry.first); });
  if (!orphans) return;
  OrderedMap<QString, QString> branches;
  for (const auto& entry : project.classes) {
    if (const QString* branch = project.class_branch_assignments.find(entry.first)) {
      branches.insert_or_assign(entry.first, *branch);
    }
  }
  project.class_branch_assignments = std::move(branches);
}

}  // namespace

void normalize_room_sites(ProjectAggregate& project) {
  // Equal sizes plus an entry found for every room also prove that no entry belongs to an unknown
  // room.
  bool normal = project.room_site_assignments.size() == project.rooms.size();
  OrderedMap<QString, std::optional<QString>> sites;
  for (const auto& [id, room] : project.rooms) {
    // An assignment entry wins over the room's own site_id, so a null entry clears that field
    // below, and a room without an entry gets one from its site_id.
    const std::optional<QString> site = null_if_empty(project.room_site_id(id));
    const std::optional<QString>* entry = project.room_site_assignments.find(id);
    normal = normal && entry && *entry == site && room.site_id == site.value_or(QString());
    sites.insert_or_assign(id, site);
  }
  if (normal) return;
  // Walks the new map, not rooms, because mutable_at may replace the storage of rooms. The
  // comparison through at keeps rooms that already agree from causing a clone.
  for (const auto& [id, site] : sites) {
    if (project.rooms.at(id).site_id != site.value_or(QString())) {
      project.rooms.mutable_at(id).site_id = site.value_or(QString());
    }
  }
  project.room_site_assignments = std::move(sites);
}

ProjectAggregate normal_form(ProjectAggregate project) {
  if (project.institution) project.institution->om_identifier = project.institution->om_identifier.trimmed();
  normalize_class_branches(project);
  normalize_room_sites(project);
  normalize_groups(project);
  normalize_cards(project);
  // Links that tie on branch, primary flag and site keep their relative order and are not merged.
  if (!std::is_sorted(project.education_branch_sites.begin(), project.education_branch_sites.end(), link_less)) {
    std::stable_sort(project.education_branch_sites.begin(), project.education_branch_sites.end(), link_less);
  }
  return project;
}

}  // namespace zorvek
