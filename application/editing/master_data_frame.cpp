/*
 * Supplies the tests and the one removal that master data operations share when they check, edit
 * or delete a record. The tests only read the project, while the removal changes the one it is
 * given, so callers hand it a candidate copy.
 */
#include "application/editing/master_data_frame.h"

#include "domain/rule_catalog.h"

namespace zorvek::master_data {

bool same_folded(const QString& first, const QString& second) {
  return folded_text(first.trimmed()) == folded_text(second.trimmed());
}

bool targeted_by_rule(const ProjectAggregate& project, const QString& id, QStringList RuleTargets::*of) {
  for (const auto& entry : project.timetable_rules) {
    const TimetableRule& rule = entry.second;
    if (rule.rule_type != ROOM_PREFERENCE_RULE_TYPE && (rule.targets.*of).contains(id)) return true;
  }
  return false;
}

bool targeted_by_active_mapping(const ProjectAggregate& project, const QString& entity_type, const QString& id) {
  for (const auto& entry : project.import_mappings) {
    const ImportMappingEntry& mapping = entry.second;
    if (mapping.active && mapping.target_entity_type == entity_type && mapping.target_entity_id == id) return true;
  }
  return false;
}

void drop_from_room_preferences(ProjectAggregate& project, const QString& id, QStringList RuleTargets::*of) {
  // The ids are collected first, since erasing while iterating would disturb the loop. For id A, a
  // rule listing exactly {A} goes, while one listing {A, B} stays.
  std::vector<QString> owned;
  for (const auto& [rule_id, rule] : project.timetable_rules) {
    if (rule.rule_type == ROOM_PREFERENCE_RULE_TYPE && rule.targets.*of == QStringList{id}) owned.push_back(rule_id);
  }
  for (const QString& rule_id : owned) project.timetable_rules.erase(rule_id);
}

}  // namespace zorvek::master_data
