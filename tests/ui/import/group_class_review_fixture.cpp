/*
 * Builds a small school project, writes the group names into an xlsx workbook in a temporary
 * folder, and opens a review session over that workbook. The project is filled before the session
 * is created, because from_file matches the sheet against it. Tests then address a group by its
 * index through group_row, which must agree with the order in which the constructor writes the
 * names.
 */
#include "tests/ui/import/group_class_review_fixture.h"

#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

namespace zorvek::testing {

GroupReviewSchool::GroupReviewSchool(const QStringList& group_names) : project(test::school_project()) {
  class_9a = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"));
  class_9b = test::add_class(project, QStringLiteral("9.b"), QStringLiteral("9B"));
  class_10a = test::add_class(project, QStringLiteral("10.a"), QStringLiteral("10A"));
  const QString site = test::add_linked_site(project, QStringLiteral("Telephely"));
  class_far = test::add_class(project, QStringLiteral("11.c"), QStringLiteral("11C"), {}, test::first_branch(project), site);
  project.groups.insert_or_assign(QStringLiteral("g-regi"), Group{.id = QStringLiteral("g-regi"), .class_id = class_9a,
                                                                  .name = QStringLiteral("Régi csoport"),
                                                                  .code = QStringLiteral("REGI")});
  std::vector<QStringList> rows{{QStringLiteral("Csoport neve"), QStringLiteral("Csoport típusa")}};
  for (const QString& name : group_names) rows.push_back({name, QStringLiteral("Bontott csoport")});
  const QString path = folder.filePath(QStringLiteral("csoportok.xlsx"));
  test::write_xlsx(path, {{QStringLiteral("Csoportok"), rows}});
  session = std::make_unique<ImportReviewSession>(ImportReviewSession::from_file(path, project));
}

// Sheet rows count from 1 and the first holds the headings, so index 0 gives "Csoportok!2".
QString group_row(int index) { return QStringLiteral("Csoportok!%1").arg(index + 2); }

}  // namespace zorvek::testing
