#pragma once

// The real school's KRÉTA weekly timetable beside the repository (never copied into it), for
// the tests and benchmarks of the timetable import: the file, and the classes of each group as
// a planner answers them when the import asks ("group-classes.tsv": a group's name, a tab,
// its classes joined by "|").
#include "importing/services/kreta_timetable_import_service.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <optional>

namespace zorvek::test {

struct RealSchoolTimetable {
  QString workbook;
  std::map<QString, QStringList> group_classes;
};

// The school's files under "../shared/real-schools/{school}/kreta/" from the repository root,
// or nothing when they are not there.
inline std::optional<RealSchoolTimetable> real_school_timetable(const QString& repository_root, const QString& school) {
  const QString folder = QStringLiteral("%1/../shared/real-schools/%2/kreta/").arg(repository_root, school);
  RealSchoolTimetable found{.workbook = folder + QStringLiteral("tt-spec.xlsx"), .group_classes = {}};
  QFile answers(folder + QStringLiteral("group-classes.tsv"));
  if (!QFileInfo::exists(found.workbook) || !answers.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream lines(&answers);
  while (!lines.atEnd()) {
    const QStringList fields = lines.readLine().split(u'\t');
    if (fields.size() == 2 && !fields[0].isEmpty()) found.group_classes[fields[0]] = fields[1].split(u'|');
  }
  return found;
}

// The school's timetable built into a placed project as the import's review would build it.
inline ProjectAggregate imported_real_school(const RealSchoolTimetable& school) {
  const KretaTimetableImportService service;
  return service.build_project(service.preview(school.workbook),
                               {.institution_name = QStringLiteral("Valódi iskola"),
                                .display_name = QStringLiteral("Heti órarend"),
                                .school_year = QStringLiteral("2026/2027"),
                                .group_classes = school.group_classes});
}

}  // namespace zorvek::test
