#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zorvek {

// A small map that keeps at most `maximum_entries` values and forgets the least recently
// used one first: the editing session's store of recent drag previews.
template <class Key, class Value>
class BoundedLruCache {
 public:
  explicit BoundedLruCache(int maximum_entries = 8) : maximum_entries_(maximum_entries) {
    if (maximum_entries <= 0) throw std::logic_error("maximum_entries must be positive");
  }

  // The value, which becomes the most recently used; none when the key is not kept.
  std::optional<Value> get(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    entries_.splice(entries_.end(), entries_, found->second);
    return found->second->second;
  }

  // Stores (or overwrites) the value as the most recently used, then forgets the least
  // recently used entries beyond the capacity.
  void put(const Key& key, Value value) {
    const auto found = index_.find(key);
    if (found != index_.end()) {
      found->second->second = std::move(value);
      entries_.splice(entries_.end(), entries_, found->second);
    } else {
      entries_.emplace_back(key, std::move(value));
      index_.emplace(key, std::prev(entries_.end()));
    }
    while (entries_.size() > static_cast<std::size_t>(maximum_entries_)) {
      index_.erase(entries_.front().first);
      entries_.pop_front();
    }
  }

  void clear() {
    index_.clear();
    entries_.clear();
  }
  std::size_t size() const noexcept { return entries_.size(); }
  int maximum_entries() const noexcept { return maximum_entries_; }

 private:
  using Entries = std::list<std::pair<Key, Value>>;
  int maximum_entries_;
  Entries entries_;  // least recently used first
  std::map<Key, typename Entries::iterator> index_;
};

}  // namespace zorvek
