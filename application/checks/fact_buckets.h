#pragma once

#include "application/checks/placement_fact.h"

#include "domain/ordered_map.h"

#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorvek {

// The hash of a bucket key, a tuple of texts and numbers. The buckets keep their own order, so
// the index needs no order of its keys; comparing texts in an ordered tree cost more than the
// rules that fill the buckets.
struct FactBucketKeyHash {
  template <class... Parts>
  std::size_t operator()(const std::tuple<Parts...>& key) const noexcept {
    return std::apply(
        [](const Parts&... parts) {
          std::size_t hash = 0;
          ((hash = hash * 1'000'003 ^ OrderedMapHash<Parts>{}(parts)), ...);
          return hash;
        },
        key);
  }
};

// Facts in buckets by key, each bucket in the order in which it was first made, so that the
// issues raised bucket by bucket come out in the order of the facts.
template <class Key>
class FactBuckets {
 public:
  struct Bucket {
    Key key;
    std::vector<const PlacementFact*> facts;
  };

  void add(const Key& key, const PlacementFact* fact) {
    auto found = index_.find(key);
    if (found == index_.end()) {
      found = index_.emplace(key, buckets_.size()).first;
      buckets_.push_back({key, {}});
    }
    buckets_[found->second].facts.push_back(fact);
  }
  const std::vector<Bucket>& all() const { return buckets_; }
  std::vector<Bucket> take() { return std::move(buckets_); }

 private:
  std::unordered_map<Key, std::size_t, FactBucketKeyHash> index_;
  std::vector<Bucket> buckets_;
};

}  // namespace zorvek
