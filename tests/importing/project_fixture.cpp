/*
 * Builds small school projects for the import tests. school_project() gives the starting point,
 * and the add functions extend that project in place and return the new record's id, which later
 * calls can take as a branch, site or mapping target. Further sites and branches are copies of the
 * first one, while classes, teachers and subjects are built from a few fields and fixed stamps.
 */
#include "tests/importing/project_fixture.h"

#include "data/project_factory.h"
#include "domain/ids.h"

#include <utility>

namespace zorvek::test {

namespace {
// A fixed time keeps the stamps independent of the clock; the ids are still new on each run.
const QString STAMP = QStringLiteral("2025-09-01T08:00:00+00:00");

// A further site or branch like the blank project's first one, under its own name; its id.
template <class Entity>
QString add_copy_of_first(OrderedMap<QString, Entity>& entities, const QString& name) {
  // Copied by value, so the first entity stays as it is. The container must not be empty, and
  // fields not set below keep the first one's values.
  Entity entity = entities.nth(0).second;
  entity.id = new_id();
  entity.name = name;
  entity.short_name = name.left(3);
  // The size before the insertion is the next position: with one entity present, the new one gets
  // 1.
  entity.sort_order = static_cast<int>(entities.size());
  entities.insert_or_assign(entity.id, entity);
  return entity.id;
}

// A new record in `records`, with a new id, the fixture's stamps and the next sort order; its id.
template <class Record>
QString add_stamped(OrderedMap<QString, Record>& records, Record record) {
  record.id = new_id();
  record.created_at = STAMP;
  record.updated_at = STAMP;
  record.sort_order = static_cast<int>(records.size());
  // Saved before the record is moved into the container, since the moved record's id may no longer
  // be read.
  const QString id = record.id;
  records.insert_or_assign(id, std::move(record));
  return id;
}

}  // namespace

ProjectAggregate school_project() {
  ProjectAggregate project = blank_project(QStringLiteral("Próba Iskola"), QStringLiteral("Próba"), QStringLiteral("2025/2026"),
                                           {.timestamp = STAMP});
  // The mapping ledger has stamps of its own, which are set here to the same fixed time.
  project.import_mapping_state.created_at = STAMP;
  project.import_mapping_state.updated_at = STAMP;
  return project;
}

QString first_branch(const ProjectAggregate& project) { return project.education_branches.nth(0).first; }
QString first_site(const ProjectAggregate& project) { return project.sites.nth(0).first; }

QString add_linked_site(ProjectAggregate& project, const QString& name) {
  const QString site_id = add_copy_of_first(project.sites, name);
  // A site does not know its branch: the link is a separate record, without which the new site
  // would belong to none.
  project.education_branch_sites.push_back({.education_branch_id = first_branch(project), .site_id = site_id});
  return site_id;
}

QString add_branch(ProjectAggregate& project, const QString& name, const QString& site_id) {
  const QString branch_id = add_copy_of_first(project.education_branches, name);
  // The new branch gets this one link; the links of the branch it was copied from are not taken
  // over.
  project.education_branch_sites.push_back({.education_branch_id = branch_id, .site_id = site_id});
  return branch_id;
}

QString add_class(ProjectAggregate& project, const QString& name, const QString& code, const QString& grade_label,
                  const QString& branch_id, const QString& site_id) {
  const QString id = add_stamped(project.classes, NamedEntity{.name = name,
                                                               .code = code,
                                                               .grade_label = grade_label,
                                                               .site_id = site_id,
                                                               .color_value = QStringLiteral("#336699")});
  // The branch of a class is kept in a map beside the class, under the id that add_stamped() has
  // just given.
  project.class_branch_assignments.insert_or_assign(id, branch_id);
  return id;
}

QString add_class(ProjectAggregate& project, const QString& name, const QString& code, const QString& grade_label) {
  return add_class(project, name, code, grade_label, first_branch(project), first_site(project));
}

QString add_teacher(ProjectAggregate& project, const QString& name) {
  return add_stamped(project.teachers, Teacher{.name = name, .color_value = QStringLiteral("#993366")});
}

QString add_subject(ProjectAggregate& project, const QString& name, const QString& code) {
  return add_stamped(project.subjects,
                     NamedEntity{.name = name, .code = code, .color_value = QStringLiteral("#336699")});
}

std::map<QString, QStringList> class_names_by_group(const ProjectAggregate& project) {
  std::map<QString, QStringList> classes;
  for (const auto& [id, group] : project.groups) {
    QStringList names;
    for (const QString& class_id : group.class_ids()) names.append(project.classes.at(class_id).name);
    // Sorted so that expectations do not depend on the order in which a group holds its classes.
    names.sort();
    // Group names are expected to be unique: a later group of the same name replaces the earlier
    // entry.
    classes[group.name] = names;
  }
  return classes;
}

}  // namespace zorvek::test
