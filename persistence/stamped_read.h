#pragma once

#include "persistence/file_stamp.h"

#include <filesystem>
#include <functional>

namespace zorvek {

class Connection;
class FileOperations;

// Reads a project file so that the stamp returned belongs to what `read` saw: a save compares
// the file with that stamp, so a stamp of a later state would let it write over a change it
// never read. `read` runs on a read-only connection (project_file_for_reading.h) inside one
// read transaction, so another program's commit never lands between two of its statements.
// The file's stamp is taken before the read and again after it; when they differ (another
// program committed, or moved a new file over the name, meanwhile) the read is repeated. A
// file that keeps changing gives the last read with the stamp from before it, which any later
// state differs from: a save then is refused rather than lose that change. Failures of the
// read and of the stamp (filesystem_error for a file that cannot be examined) pass unchanged.
FileStamp read_with_stamp(const std::filesystem::path& file, FileOperations& files,
                          const std::function<void(Connection&)>& read);

}  // namespace zorvek
