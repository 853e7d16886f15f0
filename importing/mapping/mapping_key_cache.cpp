/*
 * A map answers lookups while a queue holds the same digests in the order of their first storing,
 * which tells store what to drop.
 */
#include "importing/mapping/mapping_key_cache.h"

#include <stdexcept>
#include <utility>

namespace zorvek {

MappingKeyCache::MappingKeyCache(std::size_t capacity) : capacity_(capacity) {
  if (capacity_ == 0) throw std::logic_error("MappingKeyCache needs room for one key");
}

std::optional<MappingKey> MappingKeyCache::find(const QByteArray& digest) const {
  const auto found = keys_.find(digest);
  if (found == keys_.end()) return std::nullopt;
  return found->second;
}

void MappingKeyCache::store(const QByteArray& digest, MappingKey key) {
  // A known digest keeps its place in the queue; queuing it twice would put queue and map out of
  // step.
  if (const auto found = keys_.find(digest); found != keys_.end()) {
    found->second = std::move(key);
    return;
  }
  while (keys_.size() >= capacity_) {
    keys_.erase(order_.front());
    order_.pop_front();
  }
  keys_.emplace(digest, std::move(key));
  order_.push_back(digest);
}

}  // namespace zorvek
