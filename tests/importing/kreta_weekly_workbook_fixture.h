#pragma once

#include "domain/kreta_timetable_names.h"
#include "tests/importing/workbook_fixture.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek::test {

// A weekly timetable as KRÉTA exports it: the header row, then `rows`; with `class_names`, the
// class list sheet beside it, one name a row. Written at `path`, which it returns.
inline QString write_kreta_weekly_workbook(const QString& path, const std::vector<QStringList>& rows,
                                           const QStringList& class_names = {}) {
  QStringList headers;
  for (QStringView header : kreta_timetable::WEEKLY_HEADERS) headers.append(header.toString());
  std::vector<QStringList> sheet{headers};
  sheet.insert(sheet.end(), rows.begin(), rows.end());
  std::vector<WrittenSheet> sheets{{.name = kreta_timetable::WEEKLY_SHEET.toString(), .rows = sheet}};
  if (!class_names.isEmpty()) {
    std::vector<QStringList> names;
    for (const QString& name : class_names) names.push_back({name});
    sheets.push_back({.name = kreta_timetable::CLASS_SHEET.toString(), .rows = names});
  }
  write_xlsx(path, sheets);
  return path;
}

}  // namespace zorvek::test
