#pragma once

#include <QString>

namespace zorvek {

// The program's data folder: the value of LOCALAPPDATA when it is set and not empty,
// otherwise the home folder's "AppData/Local"; then "ZORVEK V2". Nothing is created. It lives
// with the diagnostics log, whose files are the first the program writes there, so that the
// log needs nothing above it and every library can log.
QString default_data_folder();

// The data folder's "recovery" folder, home of the recovery snapshot and the autosave
// backups. Nothing is created.
QString default_recovery_directory();

}  // namespace zorvek
