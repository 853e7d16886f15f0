#pragma once

#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compactness_tally.h"

#include <vector>

namespace zorvek {

// The limits of a compactness model that the construction never breaks (a teacher's days a
// week, lessons a day, lessons in a row and empty lessons a day, a class's lesson orders a
// day, a weekly distribution's spread over the days), counted as units come and go, so that a search that knows only clashes can tell which
// free start would break one. Aligned with the model's units and their starts; the fixed
// lessons count from the outset. A teacher's weekly gap limit counts over her days together.
class HardLimitTally {
 public:
  explicit HardLimitTally(const CompactnessModel& model);

  // How much more the limits are broken with the unit at the start, the unit being off the
  // grid now; a bucket that the start mends counts as none.
  int breaks_added(int unit, int start) const;
  void place(int unit, int start) { add(unit, start, +1); }
  void remove(int unit, int start) { add(unit, start, -1); }

  // How far the limits are broken now, every bucket and gap week together.
  int broken() const { return broken_; }
  // Whether the bucket breaks its limit now (or its teacher's gap week does, through a gap of
  // this day).
  bool breaks(int bucket) const;
  // The buckets that break their limit now, into the caller's buffer.
  void broken_buckets(std::vector<int>& buckets) const;
  // The tally's buckets that the unit's start adds to, each once, into the caller's buffer.
  void buckets_of(int unit, int start, std::vector<int>& buckets) const;
  // A placed unit's lessons in a bucket, one entry per lesson group the unit adds there.
  struct Holder {
    int unit;
    std::uint32_t orders;
  };
  const std::vector<Holder>& holders(int bucket) const { return holders_[static_cast<std::size_t>(bucket)]; }
  // Whether the bucket's orders are weekdays (a teacher's days a week, a weekly distribution),
  // so that what a day of it holds leaves together.
  bool counts_weekdays(int bucket) const {
    const QualityBucket::Kind kind = models_[static_cast<std::size_t>(bucket)].kind;
    return kind == QualityBucket::Kind::TeacherWeekDays || kind == QualityBucket::Kind::DistributionWeek;
  }

 private:
  struct Contribution {
    int bucket;  // into the tally's own buckets
    std::uint32_t orders;
  };

  void add(int unit, int start, int sign);
  void add_to(const Contribution& contribution, int sign);
  void hold(int bucket, Holder holder, int sign);
  int cost_of(int bucket, const OrderCounts& counts) const {
    return hard_limit_cost(models_[static_cast<std::size_t>(bucket)], counts);
  }

  // A teacher's week under a gap limit, made of her days among the tally's buckets.
  struct GapWeek {
    int limit = 0;
    int gaps = 0;  // her days' empty lessons now
    int excess() const { return gaps > limit ? gaps - limit : 0; }
  };

  std::vector<QualityBucket> models_{};
  std::vector<OrderCounts> counts_{};
  std::vector<int> week_of_{};  // per bucket: its gap week, or -1
  std::vector<GapWeek> weeks_{};
  std::vector<std::vector<std::vector<Contribution>>> contributions_{};  // per unit, per start
  std::vector<std::vector<Holder>> holders_{};                            // per bucket
  int broken_ = 0;
};

}  // namespace zorvek
