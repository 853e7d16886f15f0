#pragma once

#include "exporting/contracts.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zorvek {

// A name component that every Windows file system takes: forbidden characters become
// underscores, blanks and full stops leave both ends, white-space runs become one blank,
// a device name (CON, LPT1 …) gets an underscore in front, and the text is cut to `maximum`
// characters; never empty ("revozaz" stands in for nothing).
QString safe_filename_component(const QString& value, int maximum = 72);

// "ZORVEK_{project}_{scope}_{YYYY-MM-DD}_{week}.{extension}", each part made safe; without
// a date, today's local date.
QString suggested_output_name(const QString& project_name, const QString& scope_label, const QString& week_label,
                              const QString& extension, std::optional<QDate> today = std::nullopt);

// The file an output will really be written to: the name made safe in its folder (a name of
// more than 150 characters or 200 bytes before its extension is cut, keeping a short digest
// of the whole so that names that differ only after the cut never meet in one file), then the
// overwrite policy applied (an existing target is refused under FAIL, kept beside the first
// free "name (n).ext" under RENAME, replaced under REPLACE). Raises ValidationError for a path
// without a file name and OutputFileError (Exists) under FAIL.
QString resolve_output_path(const QString& path, OverwritePolicy policy);

}  // namespace zorvek
