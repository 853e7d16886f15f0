/*
 * Pairs each BEGIN with a commit or rollback; open_ clears only after COMMIT returns, so one that
 * throws still rolls back.
 */
#include "persistence/sqlite/transaction.h"

namespace zorvek {

Transaction::Transaction(Connection& connection, Mode mode) : connection_(connection) {
  connection_.execute(mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

Transaction::~Transaction() {
  if (open_) connection_.rollback_quietly();
}

void Transaction::commit() {
  connection_.execute("COMMIT");
  open_ = false;
}

}  // namespace zorvek
