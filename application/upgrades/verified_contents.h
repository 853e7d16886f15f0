#pragma once

#include <QString>

#include <functional>
#include <set>
#include <utility>

namespace zorvek::upgrades {

// The whole-file checks that an upgrade runs on a database's content.
enum class ContentCheck {
  IntegrityAndReferences,  // PRAGMA integrity_check and foreign_key_check
  MigrationLoad,           // the tolerant whole-project load with its validation
};

// The contents that passed a check during one upgrade. An upgrade validates the same content
// again and again: the source, its backup copy, the backup under its own name, a restore copy
// and the next step's source are copies of one database. Checks on the whole project are
// costly and their outcome depends on the content alone, so a content that passed a check is
// not put through it again; the version and format checks, which are cheap, always run.
class VerifiedContents {
 public:
  // The content key of a database file: its size and two hashes of its bytes with the
  // header's change counters and schema cookie left out (an online backup copy differs from
  // its source only there). Empty when SQLite keeps a journal or log beside the file, whose
  // content the bytes do not show, or when the file cannot be read whole.
  static QString key_of(const QString& path);

  // Runs `check` unless the content of `path` already passed it, and remembers a pass.
  void check_once(const QString& path, ContentCheck check, const std::function<void()>& run);

  // Remembers that the content of `path` passed `check`, which its writer ran before it
  // wrote the content.
  void record_pass(const QString& path, ContentCheck check);

 private:
  std::set<std::pair<QString, ContentCheck>> passed_;
};

}  // namespace zorvek::upgrades
