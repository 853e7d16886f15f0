#pragma once

#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QWidget>

#include <vector>

class QTableView;

namespace zorvek {

class KretaTimetableLessonsModel;

// The read-only lesson list of the timetable import's first tab. It only shows what it is
// given: the dialog hands it the lessons again whenever groups are left out or taken back.
class KretaTimetableLessonsPreview : public QWidget {
  Q_OBJECT

 public:
  explicit KretaTimetableLessonsPreview(QWidget* parent = nullptr);

  // Replaces the rows and fits the columns to them.
  void set_lessons(std::vector<KretaTimetableLesson> lessons);

  QTableView* lessons_table = nullptr;
  KretaTimetableLessonsModel* lessons_model = nullptr;
};

}  // namespace zorvek
