/*
 * Tests how timetable rules become lookups from an unordered pair of group ids to the rules that
 * join both groups. Small helpers build rules and groups that are valid by default, so a test can
 * change one property and see whether the rule still yields pairs. Conflict rules and parallel
 * rules go through separate builders, and the contradiction tests match a list of candidate groups
 * against the parallel ones. Expected values are lists, so the order of pairs and of rules is
 * checked as well as their presence.
 */
#include "domain/student_conflict_pairs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zorvek {
namespace {

// Fields not set here keep their defaults, and the tests count on those leaving a rule active,
// with no configuration and no targets but groups.
TimetableRule rule_of(const QString& id, QStringView type, const QStringList& groups,
                      const QString& level = QStringLiteral("mandatory")) {
  TimetableRule rule;
  rule.id = id;
  rule.name = QStringLiteral("Ütközés ") + id;
  rule.rule_type = type.toString();
  rule.requirement_level = level;
  rule.targets.groups = groups;
  return rule;
}

TimetableRule conflict(const QString& id, const QStringList& groups) {
  return rule_of(id, STUDENT_CONFLICT_GROUP_RULE_TYPE, groups);
}

TimetableRule parallel(const QString& id, const QStringList& groups,
                       const QString& level = QStringLiteral("mandatory")) {
  return rule_of(id, u"parallel_groups_same_time", groups, level);
}

// The id doubles as the name, so no group is nameless, and groups are active unless a test changes
// that.
OrderedMap<QString, Group> groups_of(const QStringList& ids) {
  OrderedMap<QString, Group> groups;
  for (const QString& id : ids) groups.insert_or_assign(id, Group{.id = id, .name = id});
  return groups;
}

// Builds keys through the canonical function, so the ids may come in either order but must differ
// and not be empty.
GroupPair pair(const char* first, const char* second) {
  return canonical_group_pair(QString::fromUtf8(first), QString::fromUtf8(second));
}

// Keeps the map's iteration order, so comparing the result also checks how the keys are sorted.
template <class Value>
QList<GroupPair> keys_of(const OrderedMap<GroupPair, Value>& map) {
  QList<GroupPair> keys;
  for (const auto& entry : map) keys.append(entry.first);
  return keys;
}

QStringList rule_ids(const QList<TimetableRule>& rules) {
  QStringList ids;
  for (const auto& rule : rules) ids.append(rule.id);
  return ids;
}

// The emoji begins with the UTF-16 unit 0xD83D, which is below 0xFB01, so comparing units would
// put it first. Equal or empty ids throw instead of giving a degenerate pair.
TEST(GroupPairs, CanonicalPairIgnoresTheOrderOfNaming) {
  EXPECT_EQ(canonical_group_pair("B", "A"), (GroupPair{"A", "B"}));
  EXPECT_EQ(canonical_group_pair("A", "B"), canonical_pair("B", "A"));
  // Code point order, not UTF-16 order: U+FB01 comes before U+1F600.
  EXPECT_EQ(canonical_group_pair(QString::fromUtf8("😀"), QString::fromUtf8("ﬁ")).first,
            QString::fromUtf8("ﬁ"));
  EXPECT_THROW(canonical_group_pair("A", "A"), std::logic_error);
  EXPECT_THROW(canonical_group_pair("A", ""), std::logic_error);
  EXPECT_THROW(canonical_group_pair("", "A"), std::logic_error);
}

TEST(GroupPairs, DirectPairsOfTheDistinctIdsInOrder) {
  // Dropping the second "A" leaves three ids, hence 3 * 2 / 2 = 3 pairs, sorted by first and then
  // second id.
  EXPECT_EQ(direct_group_pairs({"C", "A", "B", "A"}),
            (QList<GroupPair>{pair("A", "B"), pair("A", "C"), pair("B", "C")}));
  // One distinct id gives an empty list, not the exception that pairing "A" with itself directly
  // would raise.
  EXPECT_EQ(direct_pairs({"A", "A"}), QList<GroupPair>());
  EXPECT_EQ(direct_group_pairs({}), QList<GroupPair>());
}

TEST(StudentConflictLookup, JoinsOnlyPairsInsideOneRule) {
  // r3 and r4 share "E", but no rule holds both "D" and "F", so conflicts must not chain through a
  // common group. r2 stands before r1 to show that the rules of a pair come out by id.
  const QList<TimetableRule> rules{conflict("r2", {"B", "C"}), conflict("r1", {"A", "B", "C"}),
                                   conflict("r3", {"D", "E"}), conflict("r4", {"E", "F"})};
  const auto lookup =
      build_student_conflict_pair_lookup(rules, groups_of({"A", "B", "C", "D", "E", "F"}));
  EXPECT_EQ(keys_of(lookup), (QList<GroupPair>{pair("A", "B"), pair("A", "C"), pair("B", "C"),
                                               pair("D", "E"), pair("E", "F")}));
  EXPECT_EQ(rule_ids(lookup.at(pair("B", "C"))), (QStringList{"r1", "r2"}));
  EXPECT_EQ(rule_ids(lookup.at(pair("A", "B"))), QStringList{"r1"});
  EXPECT_FALSE(lookup.contains(pair("D", "F")));
}

TEST(StudentConflictLookup, AcceptsTheAggregateRuleMap) {
  OrderedMap<QString, TimetableRule> rules;
  rules.insert_or_assign("r9", conflict("r9", {"A", "B"}));
  rules.insert_or_assign("r1", conflict("r1", {"B", "A"}));
  const auto lookup = build_student_conflict_pair_lookup(rules, groups_of({"A", "B"}));
  EXPECT_EQ(rule_ids(lookup.at(pair("A", "B"))), (QStringList{"r1", "r9"}));
}

// Each case edits a valid rule or its groups in place, and that one edit must be enough to make
// the rule unusable.
struct UnusableCase {
  const char* label;
  std::function<void(TimetableRule&, OrderedMap<QString, Group>&)> spoil;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnusableCase.
void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.label; }

class UnusableConflictRuleTest : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableConflictRuleTest, ContributesNoPair) {
  TimetableRule rule = conflict("r1", {"A", "B"});
  auto groups = groups_of({"A", "B"});
  // Proves the starting point valid; otherwise a rule refused for some other reason would let
  // every case pass.
  ASSERT_TRUE(valid_student_conflict_rule(rule, groups));
  GetParam().spoil(rule, groups);
  EXPECT_FALSE(valid_student_conflict_rule(rule, groups));
  // An unusable rule is skipped without an exception, leaving the lookup empty.
  EXPECT_TRUE(build_student_conflict_pair_lookup(QList<TimetableRule>{rule}, groups).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, UnusableConflictRuleTest,
    testing::Values(
        UnusableCase{"inactive group", [](auto&, auto& g) { g.mutable_at("B").active = false; }},
        UnusableCase{"missing group", [](auto&, auto& g) { g.erase("B"); }},
        UnusableCase{"configuration", [](auto& r, auto&) { r.config.insert("x", 1); }},
        UnusableCase{"recommended", [](auto& r, auto&) { r.requirement_level = "recommended"; }},
        UnusableCase{"inactive", [](auto& r, auto&) { r.active = false; }},
        UnusableCase{"blank name", [](auto& r, auto&) { r.name = "  "; }},
        UnusableCase{"class target", [](auto& r, auto&) { r.targets.classes = {"c1"}; }},
        UnusableCase{"schedule profile target",
                     [](auto& r, auto&) { r.targets.schedule_profiles = {"p1"}; }},
        UnusableCase{"one group", [](auto& r, auto&) { r.targets.groups = {"A"}; }},
        UnusableCase{"repeated group", [](auto& r, auto&) { r.targets.groups = {"A", "A"}; }},
        UnusableCase{"other type",
                     [](auto& r, auto&) { r.rule_type = "parallel_groups_same_time"; }}),
    [](const auto& case_info) {
      // GoogleTest allows no spaces in test names and needs them unique, so "inactive group"
      // becomes "inactive_group" and labels must stay distinct.
      QString name = QString::fromUtf8(case_info.param.label);
      name.replace(' ', '_');
      return name.toStdString();
    });

TEST(PairLookup, RecordsTheRulesOfEachPair) {
  TimetableRule recommended = conflict("r3", {"A", "B"});
  recommended.requirement_level = "recommended";
  // The repeated "A" rules out the whole rule, so even the pair of "A" and "C" is absent below.
  TimetableRule repeated = conflict("r4", {"A", "A", "C"});
  const QList<TimetableRule> rules{conflict("r2", {"A", "B", "X"}), conflict("r1", {"A", "B"}),
                                   recommended, repeated, parallel("r5", {"A", "B"})};

  const ConflictPairLookup lookup = build_pair_lookup(rules);
  // Group existence is not tested here: "X" is unknown but counts.
  EXPECT_EQ(keys_of(lookup.provenance),
            (QList<GroupPair>{pair("A", "B"), pair("A", "X"), pair("B", "X")}));
  EXPECT_EQ(lookup.rules_for("B", "A"), (QStringList{"r1", "r2"}));
  EXPECT_TRUE(lookup.conflicts("X", "B"));
  EXPECT_FALSE(lookup.conflicts("A", "C"));
  // Equal or empty ids are answered with an empty list here, although canonical_group_pair throws
  // for them.
  EXPECT_EQ(lookup.rules_for("A", "A"), QStringList());
  EXPECT_EQ(lookup.rules_for("A", ""), QStringList());

  // Passing false admits the recommended r3, while r5 stays out because of its type.
  EXPECT_EQ(build_pair_lookup(rules, false).rules_for("A", "B"),
            (QStringList{"r1", "r2", "r3"}));
}

TEST(MandatoryParallelLookup, KeepsActiveMandatoryParallelRules) {
  TimetableRule inactive = parallel("p3", {"A", "B"});
  inactive.active = false;
  // Unlike in a conflict rule, a repeated group does no harm here: p2 still counts for "A" and
  // "B".
  const QList<TimetableRule> rules{parallel("p2", {"B", "A", "B"}), parallel("p1", {"A", "B", "C"}),
                                   inactive, parallel("p4", {"A", "B"}, "recommended"),
                                   conflict("c1", {"A", "B"})};
  const auto lookup = build_mandatory_parallel_pair_lookup(rules);
  EXPECT_EQ(keys_of(lookup), (QList<GroupPair>{pair("A", "B"), pair("A", "C"), pair("B", "C")}));
  EXPECT_EQ(rule_ids(lookup.at(pair("A", "B"))), (QStringList{"p1", "p2"}));
}

TEST(ParallelContradictions, NamesEachParallelRuleJoiningTwoCandidates) {
  // Results are ordered by pair and then by rule id, so p3 comes before p2. Its group "D" is no
  // candidate and adds nothing.
  const QList<TimetableRule> rules{parallel("p2", {"B", "C"}), parallel("p1", {"A", "B"}),
                                   parallel("p3", {"A", "B", "D"})};
  EXPECT_EQ(parallel_contradictions({"C", "B", "A"}, rules),
            (QList<ParallelContradiction>{{"p1", pair("A", "B")},
                                          {"p3", pair("A", "B")},
                                          {"p2", pair("B", "C")}}));
  // "A" and "C" are each parallel to "B" but share no rule, so nothing is reported.
  EXPECT_EQ(parallel_contradictions({"A", "C"}, rules), QList<ParallelContradiction>());
}

TEST(ParallelContradictions, IgnoresRecommendedParallelRules) {
  const QList<TimetableRule> mandatory{parallel("p1", {"A", "B"})};
  EXPECT_EQ(parallel_contradictions({"A", "B", "C"}, mandatory),
            (QList<ParallelContradiction>{{"p1", pair("A", "B")}}));
  const QList<TimetableRule> recommended{parallel("p1", {"A", "B"}, "recommended")};
  EXPECT_TRUE(parallel_contradictions({"A", "B", "C"}, recommended).isEmpty());
}

}  // namespace
}  // namespace zorvek
