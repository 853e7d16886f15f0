#pragma once

#include "tests/importing/workbook_fixture.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek::test {

// A worksheet of a teaching-assignment workbook as KRÉTA lays it out: texts, numbers and
// formulas (Cell of the workbook fixture; an empty text leaves the cell out) and merged
// blocks in A1 form ("D1:F1").
struct AssignmentSheet {
  QString name{QStringLiteral("Tantárgyfelosztás")};
  std::vector<std::vector<Cell>> rows{};
  QStringList merges{};
};

// Writes the workbook with libxlsxwriter; a merged block keeps the text of its first cell.
void write_assignment_workbook(const QString& path, const std::vector<AssignmentSheet>& sheets);

// One target column of a class-column matrix: the class above, the group below (empty for a
// whole class).
struct MatrixTarget {
  QString class_name{};
  QString group_name{};
};
// One teacher row: the teacher, the subject and one weekly count per target ("" for none).
struct MatrixRow {
  QString teacher{};
  QString subject{};
  QStringList weekly{};
};

// The accepted export: class names in row 1 (one merged block over the columns of each class
// when it spans several), group names in row 2, the titles Tanár, Tantárgy and Összesen in
// row 3 (with Osztály and Csoport above Összesen), one row per teacher and subject from row 4.
// Targets start in column D; numbers are written as numbers.
AssignmentSheet class_column_matrix(const std::vector<MatrixTarget>& targets, const std::vector<MatrixRow>& rows);

}  // namespace zorvek::test
