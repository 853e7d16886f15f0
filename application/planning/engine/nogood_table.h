#pragma once

#include <QHash>
#include <QString>

#include <set>

namespace zorvek {

// The failed states of one shared-frontier search, each with the atoms to blame for it. The
// table is bounded: once full it keeps what it holds and takes nothing more, so that a long
// search cannot grow it without end, while its stored states still answer.
class NogoodTable {
 public:
  using Conflict = std::set<QString>;

  explicit NogoodTable(int capacity) : capacity_(capacity) {}

  // The stored conflict of the state, or null.
  const Conflict* find(const QString& state_key) const {
    const auto found = entries_.constFind(state_key);
    return found == entries_.constEnd() ? nullptr : &*found;
  }
  // Records the state unless the table is full.
  void remember(const QString& state_key, const Conflict& conflict) {
    if (entries_.size() < capacity_) entries_.insert(state_key, conflict);
  }
  int size() const noexcept { return static_cast<int>(entries_.size()); }
  int capacity() const noexcept { return capacity_; }

 private:
  int capacity_;
  QHash<QString, Conflict> entries_;
};

}  // namespace zorvek
