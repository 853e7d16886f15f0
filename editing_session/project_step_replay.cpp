/*
 * Merges one undo or redo step into a project that may have changed since. replay_project_step
 * goes through the aggregate part by part: metadata first, then record maps key by key through
 * replay_map and other fields whole through replay_field. The helpers compare the step's two sides
 * to find what it changed, and check live against expected only there. A single refusal makes the
 * whole replay return null; live itself is only read.
 */
#include "editing_session/project_step_replay.h"

#include "fingerprints/project_canonical_data.h"
#include "fingerprints/semantic_project_data.h"

#include <QSet>

namespace zorvek {
namespace {

// Equal apart from change times and import-mapping use times, which every publication and
// every flag write stamps anew.
template <class T>
bool same_meaning(const T& left, const T& right) {
  // Exact equality settles the common case without building canonical data and JSON for both
  // sides.
  if (left == right) return true;
  return semantic_project_data(CanonicalData(left)).json() == semantic_project_data(CanonicalData(right)).json();
}

// One field that the step replaces whole when it changed it.
template <class T>
bool replay_field(const T& live, const T& expected, const T& replacement, T& result) {
  // A field the step left alone is not checked against live at all, so a later change to it
  // neither blocks the step nor gets lost.
  if (expected == replacement) {
    result = live;
    return true;
  }
  if (!same_meaning(live, expected)) return false;
  result = replacement;
  return true;
}

// Compares keys only, position by position; the size check first keeps nth(index) in range on the
// right side.
bool same_order(const auto& left, const auto& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    if (left.nth(index).first != right.nth(index).first) return false;
  }
  return true;
}

// One record map, record by record.
template <class V>
bool replay_map(const OrderedMap<QString, V>& live, const OrderedMap<QString, V>& expected,
                const OrderedMap<QString, V>& replacement, OrderedMap<QString, V>& result) {
  if (live.shares_storage_with(expected)) {
    // Nothing has written this map since the step's side was published.
    result = replacement;
    return true;
  }
  // The order is tested as well, so a step that only turns A, B into B, A is not mistaken for no
  // change. Such a step touches no key, so it cannot be refused, and the merge below puts live's
  // records in the new order.
  if (expected == replacement && same_order(expected, replacement)) {
    result = live;
    return true;
  }
  // The keys the step adds, removes or alters. Example: expected {A:1, B:2, C:3} and replacement
  // {A:1, B:5, D:4} touch B, C and D. With live {A:9, B:2, C:3, E:7} the check passes and the
  // merge gives A:9, B:5, D:4, E:7.
  QSet<QString> touched;
  for (const auto& [key, value] : expected) {
    const V* other = replacement.find(key);
    if (other == nullptr || !(*other == value)) touched.insert(key);
  }
  for (const auto& [key, value] : replacement) {
    if (!expected.contains(key)) touched.insert(key);
  }
  for (const QString& key : touched) {
    const V* held = live.find(key);
    const V* wanted = expected.find(key);
    // Absent on both sides counts as a match, which is the normal case for a record the step adds.
    // Present on one side only is a conflict, for example when live already has a record under
    // that key.
    if ((held == nullptr) != (wanted == nullptr)) return false;
    if (held != nullptr && !same_meaning(*held, *wanted)) return false;
  }
  OrderedMap<QString, V> merged;
  for (const auto& [key, value] : replacement) {
    if (touched.contains(key)) {
      merged.insert_or_assign(key, value);
    } else if (const V* held = live.find(key)) {
      // An untouched record keeps live's value; one that live has since lost stays out, so the
      // step does not bring it back.
      merged.insert_or_assign(key, *held);
    }
  }
  // Appends the records added since, in live's order. Touched keys are skipped because one missing
  // from replacement is a record the step removes.
  for (const auto& [key, value] : live) {
    if (!touched.contains(key) && !replacement.contains(key)) merged.insert_or_assign(key, value);
  }
  result = std::move(merged);
  return true;
}

// Every publication stamps the metadata's update time, so that time alone is no change.
ProjectMetadata unstamped(ProjectMetadata metadata) {
  metadata.updated_at.clear();
  return metadata;
}

}  // namespace

std::optional<ProjectAggregate> replay_project_step(const ProjectAggregate& live, const ProjectAggregate& expected,
                                                    const ProjectAggregate& replacement) {
  // Starting from a copy of live means that a field not named below keeps live's value, so a field
  // added to the aggregate needs its own line in the chain or the step will not carry it.
  ProjectAggregate result = live;
  // When the two sides differ in the update time alone, live's metadata stays, including its own
  // time.
  if (unstamped(expected.metadata) != unstamped(replacement.metadata)) {
    if (!same_meaning(live.metadata, expected.metadata)) return std::nullopt;
    result.metadata = replacement.metadata;
  }
  // Every other field of the aggregate, in declaration order.
  const bool held =
      replay_field(live.institution, expected.institution, replacement.institution, result.institution) &&
      replay_map(live.sites, expected.sites, replacement.sites, result.sites) &&
      replay_map(live.site_travel_times, expected.site_travel_times, replacement.site_travel_times,
                 result.site_travel_times) &&
      replay_map(live.education_branches, expected.education_branches, replacement.education_branches,
                 result.education_branches) &&
      replay_field(live.education_branch_sites, expected.education_branch_sites, replacement.education_branch_sites,
                   result.education_branch_sites) &&
      replay_map(live.schedule_profiles, expected.schedule_profiles, replacement.schedule_profiles,
                 result.schedule_profiles) &&
      replay_map(live.teaching_periods, expected.teaching_periods, replacement.teaching_periods,
                 result.teaching_periods) &&
      replay_field(live.selected_schedule_profile_id, expected.selected_schedule_profile_id,
                   replacement.selected_schedule_profile_id, result.selected_schedule_profile_id) &&
      replay_map(live.class_branch_assignments, expected.class_branch_assignments,
                 replacement.class_branch_assignments, result.class_branch_assignments) &&
      replay_map(live.room_site_assignments, expected.room_site_assignments, replacement.room_site_assignments,
                 result.room_site_assignments) &&
      replay_map(live.teachers, expected.teachers, replacement.teachers, result.teachers) &&
      replay_map(live.classes, expected.classes, replacement.classes, result.classes) &&
      replay_map(live.groups, expected.groups, replacement.groups, result.groups) &&
      replay_map(live.subjects, expected.subjects, replacement.subjects, result.subjects) &&
      replay_map(live.rooms, expected.rooms, replacement.rooms, result.rooms) &&
      replay_map(live.teaching_days, expected.teaching_days, replacement.teaching_days, result.teaching_days) &&
      replay_map(live.bell_periods, expected.bell_periods, replacement.bell_periods, result.bell_periods) &&
      replay_map(live.lesson_cards, expected.lesson_cards, replacement.lesson_cards, result.lesson_cards) &&
      replay_map(live.placements, expected.placements, replacement.placements, result.placements) &&
      replay_map(live.lesson_structures, expected.lesson_structures, replacement.lesson_structures,
                 result.lesson_structures) &&
      replay_map(live.lesson_structure_occurrences, expected.lesson_structure_occurrences,
                 replacement.lesson_structure_occurrences, result.lesson_structure_occurrences) &&
      replay_map(live.timetable_rules, expected.timetable_rules, replacement.timetable_rules,
                 result.timetable_rules) &&
      replay_map(live.issue_suppressions, expected.issue_suppressions, replacement.issue_suppressions,
                 result.issue_suppressions) &&
      replay_field(live.check_state, expected.check_state, replacement.check_state, result.check_state) &&
      replay_field(live.import_mapping_state, expected.import_mapping_state, replacement.import_mapping_state,
                   result.import_mapping_state) &&
      replay_map(live.import_mappings, expected.import_mappings, replacement.import_mappings,
                 result.import_mappings);
  // The chain stops at the first refusal, when earlier fields of result may already be replaced;
  // that half-merged copy is dropped here.
  if (!held) return std::nullopt;
  return result;
}

}  // namespace zorvek
