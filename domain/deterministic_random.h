#pragma once

#include <cstdint>
#include <vector>

namespace zorvek {

// A small deterministic random source (SplitMix64). The standard distributions differ between
// library implementations, so every generated school and every randomised search draws from
// this one source with plain integer arithmetic: the same seed gives the same result on every
// platform.
class DeterministicRandom {
 public:
  explicit DeterministicRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A whole number from 0 to bound - 1; bound must be positive.
  int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

  // A whole number from low to high inclusive.
  int between(int low, int high) { return low + below(high - low + 1); }

  // True with the probability numerator / denominator.
  bool chance(int numerator, int denominator) { return below(denominator) < numerator; }

  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }
  }

 private:
  std::uint64_t state_;
};

// The seed of one randomised search among several run side by side: the base seed itself for
// the search numbered 0, so that a lone search draws exactly as it always has, and for every
// other number a seed that the base and the number both decide.
inline std::uint64_t mixed_seed(std::uint64_t base, std::uint64_t search) {
  if (search == 0) return base;
  return DeterministicRandom(base ^ (search * 0xD1B54A32D192ED03ULL)).next();
}

}  // namespace zorvek
