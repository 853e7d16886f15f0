#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/order_counts.h"

#include <utility>
#include <vector>

namespace zorvek {

// What one bucket of a compactness model holds now and what it costs.
struct BucketState : OrderCounts {
  std::vector<std::pair<int, int>> spans{};  // (first, last) order of each lesson
  CompactnessMeasures cost{};
};

CompactnessMeasures added(CompactnessMeasures left, const CompactnessMeasures& right);
CompactnessMeasures subtracted(CompactnessMeasures left, const CompactnessMeasures& right);

// The buckets of a compactness model as lessons come and go: the searches on the compiled
// problem add and take away what a unit's start contributes and measure the buckets it
// touched, each measure counted as the plan's quality counts it.
class CompactnessTally {
 public:
  explicit CompactnessTally(const CompactnessModel& model) : model_(model), buckets_(model.buckets.size()) {}

  void add(const QualityContribution& contribution, int sign);
  // The bucket's cost from what it holds (a class week after its days' lessons).
  void measure(int bucket);
  const BucketState& state(int bucket) const { return buckets_[static_cast<std::size_t>(bucket)]; }
  const CompactnessMeasures& cost(int bucket) const { return state(bucket).cost; }
  std::size_t size() const { return buckets_.size(); }
  // The sum of every bucket's cost.
  CompactnessMeasures total() const;

 private:
  const CompactnessModel& model_;
  std::vector<BucketState> buckets_;
};

}  // namespace zorvek
