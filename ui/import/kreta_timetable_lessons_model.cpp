/*
 * Serves a list of lessons to a table view as display text, one row a lesson. Nothing is formatted
 * in advance: data() builds the text of a cell when the view asks for it. The column numbers in
 * data() follow the order of HEADERS, which also sets the column count, so the two must change
 * together. New lessons replace the old ones as a whole within a model reset.
 */
#include "ui/import/kreta_timetable_lessons_model.h"

#include "domain/kreta_timetable_names.h"

#include <array>

namespace zorvek {

namespace {

const std::array<QString, 8> HEADERS{QStringLiteral("Excel-sor"), QStringLiteral("Hét"),      QStringLiteral("Nap"),
                                     QStringLiteral("Óra"),       QStringLiteral("Osztály / csoport"),
                                     QStringLiteral("Tantárgy"),  QStringLiteral("Tanár"),    QStringLiteral("Terem")};

// Weekdays count from 1, so 1 reads the name at index 0. A number outside the list, such as 0, is
// shown as the number itself.
QString day_name(int weekday) {
  const auto& names = kreta_timetable::DAY_NAMES;
  if (weekday < 1 || weekday > static_cast<int>(names.size())) return QString::number(weekday);
  return names[static_cast<std::size_t>(weekday - 1)].toString();
}

}  // namespace

// Any value other than "A" or "B", an empty one included, reads as every week.
QString timetable_week_label(const QString& week_mode) {
  if (week_mode == u"A") return kreta_timetable::WEEK_A.toString();
  if (week_mode == u"B") return kreta_timetable::WEEK_B.toString();
  return kreta_timetable::EVERY_WEEK.toString();
}

KretaTimetableLessonsModel::KretaTimetableLessonsModel(QObject* parent) : QAbstractTableModel(parent) {}

void KretaTimetableLessonsModel::set_lessons(std::vector<KretaTimetableLesson> lessons) {
  // The swap must stay between the begin and end calls, which tell the views to drop their indexes
  // into the old rows.
  beginResetModel();
  lessons_ = std::move(lessons);
  endResetModel();
}

// A valid parent is a cell, and cells of a table have no child rows.
int KretaTimetableLessonsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lessons_.size());
}

int KretaTimetableLessonsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(HEADERS.size());
}

QVariant KretaTimetableLessonsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const KretaTimetableLesson& lesson = lessons_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case 0:
      return QString::number(lesson.row_number);
    case 1:
      return timetable_week_label(lesson.week_mode);
    case 2:
      return day_name(lesson.weekday);
    case 3:
      return QString::number(lesson.lesson_number);
    case 4:
      // A lesson of a group shows the group; the class name appears only when there is no group
      // name.
      return lesson.group_name.isEmpty() ? lesson.class_name : lesson.group_name;
    case 5:
      return lesson.subject_name;
    case 6:
      return lesson.teacher_name;
    case 7:
      return lesson.room_name;
    default:
      return {};
  }
}

QVariant KretaTimetableLessonsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers, other roles and sections out of range go to the base class, so the array is read
  // only with a valid index.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(HEADERS.size())) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return HEADERS[static_cast<std::size_t>(section)];
}

}  // namespace zorvek
