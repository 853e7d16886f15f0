/*
 * Words the Hungarian warning for a row whose written total differs from the sum of its cells.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_row_totals.h"

#include "domain/hungarian_article.h"

namespace zorvek {

namespace {

// Half lessons as the sheet writes lessons: "8", "8,5".
QString lessons_text(qint64 half_units) {
  // The division drops the half and the remainder restores it: 17 gives 8 and then "8,5".
  QString text = QString::number(half_units / 2);
  if (half_units % 2 != 0) text += QStringLiteral(",5");
  return text;
}

}  // namespace

// One arg call fills all the places in a single pass, so a "%2" within a teacher's name stays
// plain text.
QString row_total_warning(const TeachingAssignmentRowTotal& row) {
  const QString number = QStringLiteral("%1.").arg(row.row_number);
  return QStringLiteral("%1 %2 sor (%3, %4) Összesen cellája (%5) %6 órát ír, de a sor cellái együtt %7 órát adnak. Az "
                        "import a cellákat olvassa: javítsd a fájlban a cellákat vagy az összeget, és importáld újra.")
      .arg(hungarian_article(number, true), number, row.teacher_name, row.subject_name, row.source_cell_id,
           lessons_text(row.total_half_units), lessons_text(row.cell_half_units));
}

}  // namespace zorvek
