#pragma once

#include "application/upgrades/upgrade_context.h"

#include <QString>

namespace zorvek::upgrades {

// The verdict of a step's own integrity and foreign-key checks, carried past its commit.
// The transaction checked exactly what it commits, so once the commit is on disk the next
// validation of those bytes need not read the whole file again for the same verdict. The
// verdict is kept only when no other connection can have written the file in between.
class CheckedCommit {
 public:
  // Inside the write transaction, after the checks passed and before the commit.
  explicit CheckedCommit(Connection& connection);

  // After the commit, on the same connection: takes a read lock, so that no writer can
  // commit, confirms that none did since the transaction, and then remembers that the
  // file's content passed the integrity and foreign-key checks. A database error on the way
  // only means that the next validation runs those checks itself.
  void remember(Connection& connection, const UpgradeContext& context, const QString& path) const;

 private:
  qint64 data_version_;
};

}  // namespace zorvek::upgrades
