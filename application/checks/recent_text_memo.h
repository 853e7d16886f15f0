#pragma once

#include "application/checks/bounded_lru_cache.h"

#include <QString>

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace zorvek {

// The values of the texts used most recently, at most `capacity` of them, for a text function
// that many threads call with the same few texts. The value is computed outside the lock, so
// two threads may compute the same text's value at once; both get the same value.
template <class Value>
class RecentTextMemo {
 public:
  explicit RecentTextMemo(std::size_t capacity) : cache_(static_cast<int>(capacity)) {}

  template <class Compute>
  Value get(const QString& text, Compute compute) {
    {
      const std::lock_guard lock(mutex_);
      if (std::optional<Value> kept = cache_.get(text)) return *std::move(kept);
    }
    Value computed = compute(text);
    const std::lock_guard lock(mutex_);
    cache_.put(text, computed);
    return computed;
  }

  std::size_t size() {
    const std::lock_guard lock(mutex_);
    return cache_.size();
  }

 private:
  std::mutex mutex_;
  BoundedLruCache<QString, Value> cache_;
};

}  // namespace zorvek
