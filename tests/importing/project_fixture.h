#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <map>

namespace zorvek::test {

// A valid blank project of the school year 2025/2026 with one site, one profile and one
// education branch taught at that site.
ProjectAggregate school_project();

// The ids of the project's first branch, site and schedule profile.
QString first_branch(const ProjectAggregate& project);
QString first_site(const ProjectAggregate& project);

// A second site linked to the first branch.
QString add_linked_site(ProjectAggregate& project, const QString& name);
// A second branch of the same profile, taught at the given site.
QString add_branch(ProjectAggregate& project, const QString& name, const QString& site_id);

// Adds an active class in that branch and site and gives its id.
QString add_class(ProjectAggregate& project, const QString& name, const QString& code, const QString& grade_label,
                  const QString& branch_id, const QString& site_id);
QString add_class(ProjectAggregate& project, const QString& name, const QString& code, const QString& grade_label = {});

QString add_teacher(ProjectAggregate& project, const QString& name);
// Adds an active subject with the code given and gives its id.
QString add_subject(ProjectAggregate& project, const QString& name, const QString& code);

// Each group's name with the sorted names of its classes.
std::map<QString, QStringList> class_names_by_group(const ProjectAggregate& project);

}  // namespace zorvek::test
