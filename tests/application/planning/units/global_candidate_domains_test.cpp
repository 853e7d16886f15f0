#include "application/planning/units/global_candidate_domains.h"

#include "application/planning/units/global_occupancy.h"
#include "tests/application/planning/global_placement_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::GlobalSchool;

bool share_any(const std::vector<GlobalToken>& first, const std::vector<GlobalToken>& second) {
  return std::any_of(first.begin(), first.end(),
                     [&](GlobalToken token) { return std::binary_search(second.begin(), second.end(), token); });
}

// The grid row of a lesson slot of profile "p" or "q".
int row_of(const PlanningWorkspace& session, const QString& profile, const QString& slot) {
  return *session.grid(profile).row_of_period(slot);
}

// A class that may have no gaps has a lesson at the first slot of Monday: a card of the class at
// the third slot would leave a gap that a later card may fill, and the exact model judges such
// holes over the whole combination, so the target stays in the card's domain; a clash does not.
TEST(GlobalCandidateDomains, ATargetThatOnlyALaterLessonCanMendStaysInTheDomain) {
  GlobalSchool school;
  school.add_card("fixed", {.teacher = "t2", .class_id = "k1"});
  school.place("fixed", "d1", "l1");
  school.add_card("free", {.teacher = "t1", .class_id = "k1"});
  school.add_rule("no_gaps", "class_daily_gaps_max", {.classes = {"k1"}}, "mandatory", {{"max_gaps_per_day", 0}});
  const auto session = school.workspace();
  const TimetablePrinciplesEvaluator principles(session->project());
  const GlobalCandidateDomains domains = global_candidate_domains(*session, {"free"}, 100, {}, {}, &principles);
  const auto offers = [&](const QString& slot, int column) {
    const GridCell cell{.row = row_of(*session, "p", slot), .column = column};
    return std::any_of(domains.atoms.begin(), domains.atoms.end(), [&](const GlobalLessonAtom& atom) {
      return std::any_of(atom.candidates.begin(), atom.candidates.end(),
                         [&](const GlobalCandidate& candidate) { return candidate.members.front().target == cell; });
    });
  };
  EXPECT_TRUE(offers("l3", 0)) << "a hole a later lesson may fill";
  EXPECT_TRUE(offers("l2", 0));
  EXPECT_FALSE(offers("l1", 0)) << "the class's lesson stands there";
}

TEST(GlobalCandidateDomains, FiveMinuteBucketsMeetOnlyWhenTheClockTimesOverlap) {
  EXPECT_EQ(five_minute_buckets(8 * 60, 8 * 60 + 45), std::make_pair(96, 105));  // 96..104
  const auto [first_from, first_to] = five_minute_buckets(8 * 60, 8 * 60 + 45);
  const auto [second_from, second_to] = five_minute_buckets(8 * 60 + 45, 9 * 60 + 30);
  EXPECT_LE(first_to, second_from);  // 08:00–08:45 and 08:45–09:30 share none
  const auto [late_from, late_to] = five_minute_buckets(8 * 60, 8 * 60 + 47);
  EXPECT_EQ(late_to - 1, 105);  // ending at 08:47 reaches bucket 105, where 08:45 starts
  EXPECT_EQ(second_from, 105);
  EXPECT_EQ(late_from, first_from);
}

TEST(GlobalCandidateDomains, TokensCollideAcrossProfilesByClockTimeAndOnlyWithinOneWeek) {
  GlobalSchool school;
  school.add_card("day", {.teacher = "t1", .class_id = "k1"});
  school.add_card("evening", {.teacher = "t1", .class_id = "k2"});
  school.add_card("week_a", {.teacher = "t2", .class_id = "k1", .week_mode = "A"});
  school.add_card("week_b", {.teacher = "t2", .class_id = "k3", .week_mode = "B"});
  const auto session = school.workspace();
  const TimetablePrinciplesEvaluator principles(session->project());
  GlobalOccupancy occupancy(*session, principles);
  const auto tokens = [&](const QString& card, const QString& profile, const QString& slot, int column,
                          const std::optional<QString>& period = std::nullopt) {
    return occupancy.member_tokens({.lesson_id = card,
                                    .profile_id = profile,
                                    .target = {.row = row_of(*session, profile, slot), .column = column},
                                    .teaching_period_id = period});
  };
  // "p" l2 runs 08:55–09:40, "q" m2 08:50–09:35 and m1 08:00–08:45: one teacher, two profiles
  // (each with a teaching period of its own, which cards of every period span).
  EXPECT_TRUE(share_any(tokens("day", "p", "l2", 0), tokens("evening", "q", "m2", 0)));
  EXPECT_FALSE(share_any(tokens("day", "p", "l2", 0), tokens("evening", "q", "m1", 0)));
  EXPECT_FALSE(share_any(tokens("day", "p", "l2", 0), tokens("evening", "q", "m2", 1)));
  EXPECT_FALSE(share_any(tokens("week_a", "p", "l1", 0), tokens("week_b", "p", "l1", 0)));
  // A card of every period occupies the profile's period, which a card of that period meets.
  EXPECT_TRUE(share_any(tokens("day", "p", "l1", 0), tokens("week_a", "p", "l1", 0, QString("year"))));
  // Spelled out: a card of every period is filed under every period of the project and under
  // the placeholder that two such cards share.
  QSet<QString> periods;
  for (const GlobalToken token : tokens("day", "p", "l1", 0)) {
    const QStringList described = occupancy.describe(token);
    ASSERT_EQ(described.size(), 6);
    EXPECT_EQ(described[2], "1");  // Monday
    periods.insert(described[3]);
  }
  EXPECT_EQ(periods, (QSet<QString>{"*", "year", "qyear"}));
  EXPECT_EQ(occupancy.describe(tokens("week_a", "p", "l1", 0, QString("year")).front())[3], "year");
}

TEST(GlobalCandidateDomains, CardsWithEqualDomainKeysShareTheirCandidatesUnderAtomsOfTheirOwn) {
  GlobalSchool school;
  school.add_card("x", {.teacher = "t1", .class_id = "k1"});
  school.add_card("y", {.teacher = "t1", .class_id = "k1"});
  school.add_card("z", {.teacher = "t2", .class_id = "k3", .subject = "art"});
  const auto session = school.workspace();
  const GlobalCandidateDomains domains = global_candidate_domains(*session, {"x", "y", "z"}, 12, {}, {});
  ASSERT_EQ(domains.atoms.size(), 3u);
  EXPECT_EQ(domains.atoms[0].key, "single:x");
  EXPECT_EQ(domains.atoms[1].key, "single:y");
  ASSERT_EQ(domains.atoms[0].candidates.size(), 12u);  // cut to the limit
  for (std::size_t index = 0; index < 12; ++index) {
    const GlobalCandidate& x = domains.atoms[0].candidates[index];
    const GlobalCandidate& y = domains.atoms[1].candidates[index];
    EXPECT_EQ(x.atom_id, "x");
    EXPECT_EQ(y.atom_id, "y");
    EXPECT_EQ(x.members[0].target, y.members[0].target);
    EXPECT_EQ(x.quality_cost, y.quality_cost);
    EXPECT_EQ(x.preservation_cost, 0);
  }
  EXPECT_TRUE(domains.domainless_lesson_ids.isEmpty());
  EXPECT_TRUE(session->project().placements.empty());
}

TEST(GlobalCandidateDomains, PreferredPlacementsPutTheKeptCellFirstAndAnInactiveDayCountsAsChanged) {
  GlobalSchool school;
  school.add_card("x", {.teacher = "t1", .class_id = "k1"});
  school.add_card("y", {.teacher = "t2", .class_id = "k3"});
  const std::map<QString, Placement> preferred{
      {"x", Placement{.id = "old-x", .lesson_card_id = "x", .teaching_day_id = "d3", .bell_period_id = "l4"}}};
  const auto session = school.workspace();
  const GlobalCandidateDomains domains = global_candidate_domains(*session, {"x", "y"}, 80, preferred, {});
  ASSERT_EQ(domains.atoms.size(), 2u);
  const GlobalCandidate& best = domains.atoms[0].candidates.front();
  EXPECT_EQ(best.members[0].target, (GridCell{.row = row_of(*session, "p", "l4"), .column = 2}));
  EXPECT_LT(best.preservation_cost, 1000);
  EXPECT_GE(domains.atoms[0].candidates[1].preservation_cost, 1'000'000);

  // The same preference on a day that is no longer active: changed, without displacement.
  school.project.teaching_days.mutable_at("d3").active = false;
  const auto later = school.workspace();
  const GlobalCandidate& any = domains.atoms[0].candidates.back();
  const GlobalPreferenceKey key = global_preference_key(*later, any, preferred);
  EXPECT_EQ(std::get<0>(key), 1);
  EXPECT_EQ(std::get<1>(key), 0);
}

TEST(GlobalCandidateDomains, PreparedDomainsMatchOnlyTheStateTheyWereBuiltFor) {
  GlobalSchool school;
  const QStringList ids = school.add_cards("a", "k1", "t1", 3);
  const std::map<QString, Placement> preferred{
      {"a00", Placement{.id = "old", .lesson_card_id = "a00", .teaching_day_id = "d1", .bell_period_id = "l2"}}};
  const auto session = school.workspace();
  const PreparedGlobalPlacementDomains prepared = prepare_global_placement_domains(*session, ids, 40, preferred);
  EXPECT_EQ(prepared.lesson_ids, ids);
  EXPECT_EQ(prepared.atoms.size(), 3u);
  const ProjectAggregate& project = session->project();
  EXPECT_TRUE(prepared.matches(project, {"a02", "a00", "a01", "a00"}, 40, preferred));
  EXPECT_TRUE(prepared.matches(project, ids, 20, preferred));  // a smaller limit is served as it stands
  EXPECT_FALSE(prepared.matches(project, ids, 41, preferred));
  EXPECT_FALSE(prepared.matches(project, ids.mid(0, 2), 40, preferred));
  EXPECT_FALSE(prepared.matches(project, ids, 40));
  ProjectAggregate changed = project;
  changed.teachers.mutable_at("t1").name = "Másik név";
  EXPECT_FALSE(prepared.matches(changed, ids, 40, preferred));
  // A limit below the minimum is raised.
  EXPECT_EQ(prepare_global_placement_domains(*session, ids, 3).candidate_limit, GLOBAL_MINIMUM_CANDIDATE_LIMIT);
}

TEST(GlobalCandidateDomains, ACancelledBuildStopsBeforeTheNextCard) {
  GlobalSchool school;
  const QStringList ids = school.add_cards("a", "k1", "t1", 4);
  const auto session = school.workspace();
  int asked = 0;
  const GlobalCandidateDomains domains =
      global_candidate_domains(*session, ids, 80, {}, [&] { return ++asked > 2; });
  EXPECT_EQ(domains.atoms.size(), 2u);
}

}  // namespace
}  // namespace zorvek
