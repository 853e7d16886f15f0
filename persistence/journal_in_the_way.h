#pragma once

#include <filesystem>

namespace zorvek {

// What a project file's "-journal" must allow for the next step on the file.
enum class JournalUse {
  Read,   // SQLite looks into a journal it finds, to see whether a save was interrupted
  Write,  // a save creates, writes and finally removes the journal
};

// Raises JournalInTheWayError, naming the file and what is wrong with it, when what stands
// under the name of the database's "-journal" keeps SQLite from that use: a folder, a link
// to nothing (for a write), or another user's file that this process may not read (for a
// read of a journal that is not empty), overwrite, or remove from a sticky folder (for a
// write). A journal that SQLite can use, or none, passes; what it holds is the business of
// the recovery of an interrupted save (interrupted_save_recovery.h).
void refuse_journal_in_the_way(const std::filesystem::path& database, JournalUse use);

}  // namespace zorvek
