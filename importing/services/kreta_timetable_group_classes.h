#pragma once

#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace zorvek {

// Whose group each group name of a weekly timetable is. A row's "Osztály" names the class the
// group belongs to, so one name in the rows of several classes is one group of them all only
// where the file says so: the name lists those classes ("9.AB angol"), the program's own export
// recorded them, or every lesson of the group is given in each of them at once (one teacher,
// one time). Otherwise each class has a group of its own, renamed with the class in front
// ("9.A angol 1"); where neither reading holds, or the new name is taken, the group is asked.
struct KretaTimetableGroupReading {
  std::vector<std::pair<QString, QStringList>> group_class_names{};  // by sorted group name
  QStringList unresolved_groups{};                                     // sorted
  // Each group split by class, with (class, new name) pairs, by its name in the file.
  std::map<QString, std::vector<std::pair<QString, QString>>> split_groups{};
  QStringList ambiguous_groups{};  // named in several classes and asked, sorted
};

KretaTimetableGroupReading read_kreta_timetable_groups(const std::vector<KretaTimetableLesson>& lessons,
                                                       const QStringList& group_names, const QStringList& class_names,
                                                       const std::map<QString, QStringList>& recorded_classes);

// The lessons with the new names of the groups that the reading split by class.
void rename_split_groups(std::vector<KretaTimetableLesson>& lessons, const KretaTimetableGroupReading& reading);

// The warnings that say which groups were split and which are asked; none when neither.
QStringList group_reading_warnings(const KretaTimetableGroupReading& reading);

}  // namespace zorvek
