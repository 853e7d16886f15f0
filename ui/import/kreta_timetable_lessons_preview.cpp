/*
 * Puts the lessons model behind a table view that cannot be edited; new lessons go through the
 * widget to the model, and the view then refits its columns.
 */
#include "ui/import/kreta_timetable_lessons_preview.h"

#include "ui/import/kreta_timetable_lessons_model.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace zorvek {

KretaTimetableLessonsPreview::KretaTimetableLessonsPreview(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  lessons_model = new KretaTimetableLessonsModel(this);
  lessons_table = new QTableView(this);
  lessons_table->setModel(lessons_model);
  lessons_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lessons_table->setAlternatingRowColors(true);
  // The view's own running row numbers would stand next to the workbook rows of the first column.
  lessons_table->verticalHeader()->hide();
  layout->addWidget(lessons_table);
}

void KretaTimetableLessonsPreview::set_lessons(std::vector<KretaTimetableLesson> lessons) {
  lessons_model->set_lessons(std::move(lessons));
  // Must follow the model's update, as the widths are measured from the rows it holds at that
  // moment.
  lessons_table->resizeColumnsToContents();
}

}  // namespace zorvek
