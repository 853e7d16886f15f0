#pragma once

#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QAbstractTableModel>

#include <vector>

namespace zorvek {

// The lessons of a weekly timetable as read-only text: workbook row, week, day, lesson
// number, group (or class), subject, teacher and room. A model rather than a cell per item,
// since a timetable may hold tens of thousands of rows.
class KretaTimetableLessonsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit KretaTimetableLessonsModel(QObject* parent = nullptr);

  void set_lessons(std::vector<KretaTimetableLesson> lessons);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<KretaTimetableLesson> lessons_;
};

// The week of a lesson as the preview names it: "Minden héten", "Hét A" or "Hét B".
QString timetable_week_label(const QString& week_mode);

}  // namespace zorvek
