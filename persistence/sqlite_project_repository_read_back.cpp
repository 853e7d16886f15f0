/*
 * Brings the aggregate to normal form first, then replaces each rule's configuration in place.
 */
#include "persistence/sqlite_project_repository_read_back.h"

#include "domain/project_normal_form.h"
#include "persistence/rule_config_json.h"

namespace zorvek {

ProjectAggregate read_back_shape(ProjectAggregate project) {
  project = normal_form(std::move(project));
  for (const QString& id : project.timetable_rules.keys()) {
    TimetableRule& rule = project.timetable_rules.mutable_at(id);
    // The text just encoded is expected to decode; value() is taken unchecked.
    rule.config = decode_rule_config(encode_rule_config(rule.config)).value();
  }
  return project;
}

}  // namespace zorvek
