#pragma once

#include "persistence/sqlite/connection.h"

namespace zorvek {

// One transaction on a connection: committed by `commit`, rolled back when the object
// goes away without a commit (also while an exception unwinds).
class Transaction {
 public:
  enum class Mode { Deferred, Immediate };

  explicit Transaction(Connection& connection, Mode mode = Mode::Deferred);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace zorvek
