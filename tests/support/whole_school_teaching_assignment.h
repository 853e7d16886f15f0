#pragma once

#include <QString>

#include <vector>

namespace zorvek::test {

// The teaching assignment of a whole Hungarian secondary school as KRÉTA's class-column export
// ("Kereszttáblás, osztályoszlopokkal") lays it out: five grades (9 to 13) of five classes,
// the ninth grade with its language-preparatory class 9.NY; under each class one column for
// the whole class, five columns of its own class splits and ten columns of the grade's
// shared groups, which the export repeats under every class of the grade with the same count
// in the same teacher row; 80 teachers; a totals row under the teachers. The figures that an
// import which reads every column and counts a shared lesson once must arrive at come with it.
struct WholeSchoolTeachingAssignment {
  struct Column {
    QString class_name{};
    QString group_name{};  // empty for the whole class
  };
  struct Row {
    QString teacher{};
    QString subject{};
    std::vector<int> weekly{};  // lessons a week, one per column; 0 leaves the cell empty
  };

  std::vector<Column> columns{};
  std::vector<Row> rows{};
  int class_count = 0;
  int teacher_count = 0;
  int weekly_lessons = 0;  // every lesson once, however many class columns repeat it
  int filled_cells = 0;    // the cells of the teacher rows, repeats included
};

WholeSchoolTeachingAssignment whole_school_teaching_assignment();

// Writes the workbook: class names in row 1, each merged over its columns; group names in
// row 2; the titles Tanár, Tantárgy and (over Osztály and Csoport) Összesen in row 3; the
// teacher rows from row 4, targets from column D, each row's sum in the total column; then
// the totals row "Összesen" with every column's sum. Raises std::runtime_error when the
// file cannot be written.
void write_whole_school_teaching_assignment(const QString& path, const WholeSchoolTeachingAssignment& school);

}  // namespace zorvek::test
