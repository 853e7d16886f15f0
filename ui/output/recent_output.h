#pragma once

#include "exporting/contracts.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvek {

// One file produced while the program runs, as the output center lists it. The list lives in
// memory only, with the page.
struct RecentOutput {
  QString path{};  // the file actually written
  ExportKind kind = ExportKind::KretaTimetableXlsx;
  QDateTime completed_at{};  // local time with its offset from UTC
  qint64 size_bytes = 0;
  QString sha256{};
  int pages = 0;
  int sheets = 0;
  int rows = 0;
  std::optional<QDate> validity_start{};
  std::optional<QDate> validity_end{};
  QString status = QStringLiteral("Elkészült");

  bool operator==(const RecentOutput& other) const = default;
};

// The record of a successful output with a real file. Raises ValidationError "Csak sikeres,
// tényleges fájlkimenet vehető fel." for any other result. Without a completion time the
// current local time is taken.
RecentOutput recent_output_from_result(const ExportResult& result, ExportKind kind,
                                       std::optional<QDateTime> completed_at = {},
                                       std::optional<QDate> validity_start = {},
                                       std::optional<QDate> validity_end = {});

}  // namespace zorvek
