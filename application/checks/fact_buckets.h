#pragma once

#include "application/checks/placement_fact.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace zorvek {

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
  std::map<Key, std::size_t> index_;
  std::vector<Bucket> buckets_;
};

}  // namespace zorvek
