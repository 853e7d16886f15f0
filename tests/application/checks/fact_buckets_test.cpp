// The buckets that the rules fill come out in the order of their first fact, whatever order
// their keys have among themselves, and each holds its facts in the order they came: the
// order of the findings that the rules raise bucket by bucket follows from it.

#include "application/checks/fact_buckets.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace zorvek {
namespace {

using Key = std::tuple<QString, int, QString, QString>;

// The plain answer: a key's bucket is where the key first came, found by a linear search.
std::vector<std::pair<Key, std::vector<const PlacementFact*>>> plain_buckets(
    const std::vector<std::pair<Key, const PlacementFact*>>& added) {
  std::vector<std::pair<Key, std::vector<const PlacementFact*>>> buckets;
  for (const auto& [key, fact] : added) {
    auto found = std::find_if(buckets.begin(), buckets.end(), [&](const auto& bucket) { return bucket.first == key; });
    if (found == buckets.end()) found = buckets.insert(buckets.end(), {key, {}});
    found->second.push_back(fact);
  }
  return buckets;
}

TEST(FactBuckets, BucketsFollowTheirFirstFactOnRandomKeys) {
  const std::vector<PlacementFact> facts(400);
  for (const unsigned seed : {1u, 7u, 42u}) {
    std::mt19937 random(seed);
    // Few distinct texts, so that keys repeat and differ in one part only.
    const auto text = [&](const char* prefix) {
      return QString::fromLatin1(prefix) + QString::number(std::uniform_int_distribution<int>(0, 4)(random));
    };
    std::vector<std::pair<Key, const PlacementFact*>> added;
    FactBuckets<Key> buckets;
    for (const PlacementFact& fact : facts) {
      const Key key{text("t"), std::uniform_int_distribution<int>(1, 5)(random), text("w"), text("p")};
      added.emplace_back(key, &fact);
      buckets.add(key, &fact);
    }
    const auto expected = plain_buckets(added);
    ASSERT_EQ(buckets.all().size(), expected.size()) << "seed " << seed;
    for (std::size_t b = 0; b < expected.size(); ++b) {
      EXPECT_EQ(buckets.all()[b].key, expected[b].first) << "seed " << seed << " bucket " << b;
      EXPECT_EQ(buckets.all()[b].facts, expected[b].second) << "seed " << seed << " bucket " << b;
    }
  }
}

TEST(FactBuckets, AKeyThatSortsFirstButCameLastStaysLast) {
  const std::vector<PlacementFact> facts(3);
  FactBuckets<std::tuple<QString, QString, QString, int>> buckets;
  buckets.add({u"zz"_qs, u"B"_qs, u"p"_qs, 5}, &facts[0]);
  buckets.add({u"aa"_qs, u"A"_qs, u"p"_qs, 1}, &facts[1]);
  buckets.add({u"zz"_qs, u"B"_qs, u"p"_qs, 5}, &facts[2]);
  const std::vector<FactBuckets<std::tuple<QString, QString, QString, int>>::Bucket> taken = buckets.take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(std::get<0>(taken[0].key), u"zz");
  EXPECT_EQ(taken[0].facts, (std::vector<const PlacementFact*>{&facts[0], &facts[2]}));
  EXPECT_EQ(std::get<0>(taken[1].key), u"aa");
}

}  // namespace
}  // namespace zorvek
