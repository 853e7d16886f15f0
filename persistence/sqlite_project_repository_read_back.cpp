#include "persistence/sqlite_project_repository_read_back.h"

#include "domain/text_rules.h"
#include "persistence/rule_config_json.h"

#include <algorithm>

namespace zorvek {
namespace {

void sort_ids(QStringList& ids) { std::sort(ids.begin(), ids.end(), code_point_less); }

}  // namespace

ProjectAggregate read_back_shape(ProjectAggregate project) {
  std::sort(project.education_branch_sites.begin(), project.education_branch_sites.end(),
            [](const EducationBranchSite& left, const EducationBranchSite& right) {
              if (left.education_branch_id != right.education_branch_id) {
                return code_point_less(left.education_branch_id, right.education_branch_id);
              }
              if (left.is_primary != right.is_primary) return left.is_primary;
              return code_point_less(left.site_id, right.site_id);
            });

  for (const QString& id : project.timetable_rules.keys()) {
    TimetableRule& rule = project.timetable_rules.mutable_at(id);
    for (QStringList* targets : {&rule.targets.teachers, &rule.targets.classes, &rule.targets.groups,
                                 &rule.targets.subjects, &rule.targets.rooms,
                                 &rule.targets.schedule_profiles}) {
      sort_ids(*targets);
    }
    rule.config = decode_rule_config(encode_rule_config(rule.config));
  }

  for (const QString& id : project.groups.keys()) {
    Group& group = project.groups.mutable_at(id);
    if (group.source_class_ids.isEmpty()) group.source_class_ids = {group.class_id};
  }

  OrderedMap<QString, std::optional<QString>> room_sites;
  for (const QString& id : project.rooms.keys()) {
    const std::optional<QString> site = project.room_site_id(id);
    const std::optional<QString> stored = site && !site->isEmpty() ? site : std::nullopt;
    project.rooms.mutable_at(id).site_id = stored.value_or(QString());
    room_sites.insert_or_assign(id, stored);
  }
  project.room_site_assignments = std::move(room_sites);
  return project;
}

}  // namespace zorvek
