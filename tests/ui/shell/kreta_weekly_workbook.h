#pragma once

#include "domain/kreta_timetable_names.h"
#include "exporting/excel/kreta_timetable.h"
#include "tests/importing/workbook_fixture.h"

#include <QString>
#include <QStringList>

namespace zorvek::testing {

// A weekly timetable as KRÉTA exports it, with two lessons: 9.A's mathematics on Monday and a
// German group's on Tuesday. Written at `path`, which it returns.
inline QString two_lesson_kreta_weekly_workbook(const QString& path) {
  QStringList headers;
  for (QStringView header : kreta_timetable::WEEKLY_HEADERS) headers.append(header.toString());
  const QString every = kreta_timetable::EVERY_WEEK.toString();
  const auto row = [&](const QString& day, const QString& number, const QString& class_name, const QString& group,
                       const QString& subject, const QString& teacher) {
    return QStringList{every, day, number, class_name, group, subject, teacher, QStringLiteral("12")};
  };
  test::write_xlsx(path, {{.name = kreta_timetable::WEEKLY_SHEET.toString(),
                           .rows = {headers,
                                    row(QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.A"), {},
                                        QStringLiteral("Matematika"), QStringLiteral("Kiss Anna")),
                                    row(QStringLiteral("Kedd"), QStringLiteral("2"), {}, QStringLiteral("Német 9"),
                                        QStringLiteral("Német"), QStringLiteral("Nagy Béla"))}}});
  return path;
}

}  // namespace zorvek::testing
