/*
 * Sorts the findings of a placement preview by what a person may do about them. The judgements
 * read only the check types, rule ids and card ids of the issues passed in, so equal previews give
 * equal answers. The provisional-dependency test feeds the preview shown to a person, while the
 * overlap tests choose the override remark and the conflicting cards.
 */
#include "editing_session/placement_classifiers.h"

#include <algorithm>

namespace zorvek {
namespace {

template <std::size_t N>
bool listed(const std::array<QStringView, N>& types, QStringView type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

QStringList error_types(const PlacementPreview& preview) {
  QStringList types;
  for (const CheckIssue& issue : preview.errors) types << issue.check_type;
  return types;
}

}  // namespace

bool is_physical_overlap_type(QStringView check_type) { return listed(PHYSICAL_OVERLAP_TYPES, check_type); }

// The contains test also rejects an empty list, for which all_of alone would be true.
// "terminal_activity_before_source" alone gives false, together with
// "group_source_schedule_incomplete" true, and with "room_time_overlap" added false again.
bool is_provisional_source_dependency(const QStringList& types) {
  return types.contains(QStringLiteral("group_source_schedule_incomplete")) &&
         std::all_of(types.begin(), types.end(), [](const QString& type) {
           return type == u"group_source_schedule_incomplete" || type == u"terminal_activity_before_source";
         });
}

// The emptiness test keeps a preview without errors from counting as an ignorable conflict.
bool room_conflict_can_be_ignored(const PlacementPreview& preview) {
  return !preview.errors.empty() && std::all_of(preview.errors.begin(), preview.errors.end(), [](const CheckIssue& issue) {
    return issue.check_type == u"room_time_overlap";
  });
}

bool placement_overlap_can_be_ignored(const PlacementPreview& preview) {
  return !preview.errors.empty() && std::all_of(preview.errors.begin(), preview.errors.end(), [](const CheckIssue& issue) {
    return is_physical_overlap_type(issue.check_type);
  });
}

bool manual_placement_can_be_forced(const PlacementPreview& preview) { return !preview.errors.empty(); }

bool manual_provisional_dependency_only(const PlacementPreview& preview) {
  return is_provisional_source_dependency(error_types(preview));
}

// All errors go or none: one error outside the provisional pair returns the preview unchanged.
// Warnings stay in both cases.
PlacementPreview manual_placement_preview(const PlacementPreview& preview) {
  if (!manual_provisional_dependency_only(preview)) return preview;
  return PlacementPreview{.errors = {}, .warnings = preview.warnings};
}

// Any preview that is not purely room overlaps gets the general wording, even if a room overlap is
// among its errors.
QString placement_overlap_override_feedback(const PlacementPreview& preview) {
  const QString prefix = room_conflict_can_be_ignored(preview) ? QStringLiteral("Teremütközés figyelmen kívül hagyva")
                                                               : QStringLiteral("Órarendi ütközés kézzel engedélyezve");
  return prefix + QStringLiteral("; az ellenőrzések között továbbra is megjelenik.");
}

QStringList placement_conflict_ids(const QString& lesson_id, const PlacementPreview& preview) {
  QStringList ids;
  for (const CheckIssue& issue : preview.errors) {
    if (!is_physical_overlap_type(issue.check_type)) continue;
    for (const QString& id : issue.lesson_card_ids) {
      if (id != lesson_id && !ids.contains(id)) ids << id;
    }
  }
  return ids;
}

std::vector<CheckIssue> approval_warnings(const PlacementPreview& preview) {
  std::vector<CheckIssue> approval;
  for (const CheckIssue& issue : preview.warnings) {
    // A rule id that is present but empty counts as no rule.
    if (issue.check_type == u"teacher_site_travel_time_missing" || (issue.rule_id && !issue.rule_id->isEmpty())) {
      approval.push_back(issue);
    }
  }
  return approval;
}

}  // namespace zorvek
