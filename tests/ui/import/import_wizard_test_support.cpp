/*
 * Supplies the input of the wizard tests: fixed teacher rows, and two writers that turn rows or a
 * list of teacher numbers into workbook files at a given path.
 */
#include "tests/ui/import/import_wizard_test_support.h"

#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/workbook_fixture.h"

namespace zorvek::testing {

std::vector<QStringList> teacher_rows() {
  return {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
          {QStringLiteral("Kovács Anna"), QStringLiteral("7000000001")},
          {QStringLiteral("Kiss Béla"), QStringLiteral("7000000002")},
          {QStringLiteral("Tóth Ede"), QStringLiteral("7000000003")}};
}

void write_teachers_workbook(const QString& path, const std::vector<QStringList>& rows) {
  test::write_xlsx(path, {{QStringLiteral("Tanárok"), rows}});
}

void write_assignment_matrix(const QString& path, const QList<int>& teachers) {
  std::vector<test::MatrixRow> rows;
  for (int index : teachers) {
    // The two cells follow the order of the class headers below, so each listed teacher adds 1 + 2
    // = 3 lessons. A number listed twice gives two equal rows.
    rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Tantárgy %1").arg(index), {"1", "2"}});
  }
  test::write_assignment_workbook(path, {test::class_column_matrix({{"9.b", ""}, {"10.a", ""}}, rows)});
}

}  // namespace zorvek::testing
