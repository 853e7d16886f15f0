#include "tests/importing/project_fixture.h"

#include "data/project_factory.h"
#include "domain/ids.h"

namespace zorvek::test {

namespace {
const QString STAMP = QStringLiteral("2025-09-01T08:00:00+00:00");

// A further site or branch like the blank project's first one, under its own name; its id.
template <class Entity>
QString add_copy_of_first(OrderedMap<QString, Entity>& entities, const QString& name) {
  Entity entity = entities.nth(0).second;
  entity.id = new_id();
  entity.name = name;
  entity.short_name = name.left(3);
  entity.sort_order = static_cast<int>(entities.size());
  entities.insert_or_assign(entity.id, entity);
  return entity.id;
}

}  // namespace

ProjectAggregate school_project() {
  ProjectAggregate project = blank_project(QStringLiteral("Próba Iskola"), QStringLiteral("Próba"), QStringLiteral("2025/2026"),
                                           {.timestamp = STAMP});
  project.import_mapping_state.created_at = STAMP;
  project.import_mapping_state.updated_at = STAMP;
  return project;
}

QString first_branch(const ProjectAggregate& project) { return project.education_branches.nth(0).first; }
QString first_site(const ProjectAggregate& project) { return project.sites.nth(0).first; }

QString add_linked_site(ProjectAggregate& project, const QString& name) {
  const QString site_id = add_copy_of_first(project.sites, name);
  project.education_branch_sites.push_back({.education_branch_id = first_branch(project), .site_id = site_id});
  return site_id;
}

QString add_branch(ProjectAggregate& project, const QString& name, const QString& site_id) {
  const QString branch_id = add_copy_of_first(project.education_branches, name);
  project.education_branch_sites.push_back({.education_branch_id = branch_id, .site_id = site_id});
  return branch_id;
}

QString add_class(ProjectAggregate& project, const QString& name, const QString& code, const QString& grade_label,
                  const QString& branch_id, const QString& site_id) {
  const QString id = new_id();
  project.classes.insert_or_assign(id, NamedEntity{.id = id,
                                                   .name = name,
                                                   .code = code,
                                                   .created_at = STAMP,
                                                   .updated_at = STAMP,
                                                   .sort_order = static_cast<int>(project.classes.size()),
                                                   .grade_label = grade_label,
                                                   .site_id = site_id,
                                                   .color_value = QStringLiteral("#336699")});
  project.class_branch_assignments.insert_or_assign(id, branch_id);
  return id;
}

QString add_class(ProjectAggregate& project, const QString& name, const QString& code, const QString& grade_label) {
  return add_class(project, name, code, grade_label, first_branch(project), first_site(project));
}

QString add_teacher(ProjectAggregate& project, const QString& name) {
  const QString id = new_id();
  project.teachers.insert_or_assign(id, Teacher{.id = id,
                                                .name = name,
                                                .created_at = STAMP,
                                                .updated_at = STAMP,
                                                .sort_order = static_cast<int>(project.teachers.size()),
                                                .color_value = QStringLiteral("#993366")});
  return id;
}

QString add_subject(ProjectAggregate& project, const QString& name, const QString& code) {
  const QString id = new_id();
  project.subjects.insert_or_assign(id, NamedEntity{.id = id,
                                                    .name = name,
                                                    .code = code,
                                                    .created_at = STAMP,
                                                    .updated_at = STAMP,
                                                    .sort_order = static_cast<int>(project.subjects.size()),
                                                    .color_value = QStringLiteral("#336699")});
  return id;
}

std::map<QString, QStringList> class_names_by_group(const ProjectAggregate& project) {
  std::map<QString, QStringList> classes;
  for (const auto& [id, group] : project.groups) {
    QStringList names;
    for (const QString& class_id : group.class_ids()) names.append(project.classes.at(class_id).name);
    names.sort();
    classes[group.name] = names;
  }
  return classes;
}

}  // namespace zorvek::test
