#pragma once

#include "domain/export_contracts.h"
#include "exporting/snapshots.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zorvek {

// The proposed name of the KRÉTA workbook of one profile and validity period:
// "ZORVEK_{project}_{profile}_KRETA_{start}_{end}.xlsx", "REVOZAZ" for a profile that the
// snapshot does not hold.
QString kreta_output_file_name(const ExportSnapshot& snapshot, const QString& profile_id, const QDate& start,
                               const QDate& end);

// The proposed name of a printing-center PDF:
// "ZORVEK_{project}_{scope}_{entity}_{layout}_{week}_{paper}.pdf". A3 paper always names the
// aggregate form, A4 the individual one.
QString print_center_pdf_name(const ExportSnapshot& snapshot, TimetableScope scope, const QStringList& selected_ids,
                              const QString& aggregate_mode, WeekSelection week, const QString& paper_size);

// The path with the extension (".xlsx", ".pdf") in place of its own, or appended when it has
// none; an extension already right in any letter case stays as written.
QString with_output_extension(const QString& path, const QString& extension);

}  // namespace zorvek
