#pragma once

#include <QString>

namespace zorvek {

class FileOperations;

// A process that dies in the middle of a save leaves a hot journal beside the file: the
// pages as they were before the save began. SQLite rolls such a journal back on the next
// read-write open, but it cannot tell whether the journal belongs to the file: a stale
// journal of another file would be written into an intact project and destroy it. So the
// journal is never rolled back into the file itself.
//
// When a read-only connection finds a hot journal beside `path`, the file and its journal
// are copied to a temporary file beside it and SQLite rolls the journal back into the copy.
// The copy replaces the file in one atomic step, and the journal is removed, only when the
// copy passes integrity_check, is a project file of a supported version and holds the
// project that the file holds (compared where the file's own project row can still be
// read), and neither the file nor the journal changed meanwhile. Otherwise the file and the
// journal stay untouched and InvalidProjectFileError "A projektfájl mellett egy félbeszakadt
// mentés naplója van, amely nem állítható vissza biztonságosan; a fájl és a napló változatlan
// maradt." is raised, with the reason as its cause.
//
// Something in the journal's place that keeps SQLite from looking into it is refused first
// (refuse_journal_in_the_way, for a read). Without a hot journal nothing happens. A missing file is left to the caller.
void recover_interrupted_save(const QString& path, FileOperations& files);

}  // namespace zorvek
