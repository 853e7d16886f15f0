#pragma once

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zorvek {

// The full view's columns that the cards of a running placement batch left or took, so that
// the batch's end projects each of them once however many of its cards it holds. A layout that
// cannot be patched by column asks for a whole rebuild instead.
class PlacementBatchColumns {
 public:
  void add(int column) { columns_.insert(column); }
  void require_rebuild() { rebuild_ = true; }

  // What the batch left to do, and the batch emptied: no value for a whole rebuild, otherwise
  // the touched columns in ascending order (none when the batch moved nothing on screen).
  std::optional<std::vector<int>> take() {
    std::set<int> columns = std::exchange(columns_, {});
    if (std::exchange(rebuild_, false)) return std::nullopt;
    return std::vector<int>(columns.begin(), columns.end());
  }

 private:
  std::set<int> columns_;
  bool rebuild_ = false;
};

}  // namespace zorvek
