/*
 * Checks the planning and applying of edits to the directed travel times between sites. A plan
 * call works out the full record lists before and after the edit and leaves the project alone;
 * apply_snapshot then swaps one list for the other, provided the stored records still equal the
 * expected "before" list. Undo is the same call with the lists exchanged. The tests change the
 * live project directly to prepare a state, which does not count as an edit of the service.
 */
#include "application/project/site_travel_time_edit.h"
#include "domain/errors.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/support/live_project.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::message_of;
using testing::ServiceFixture;

// A fixed stamp far in the past, so a refreshed updated_at is bound to differ from it.
const QString OLD_STAMP = QStringLiteral("2020-01-01T00:00:00+00:00");

// The rich project's sites s1 and s2 with s1 → s2 (10) and s2 → s1 (12), and a third site s3.
struct TravelFixture : ServiceFixture {
  SiteTravelTimeEditService edits{service};
  TravelFixture() {
    // These writes go past the service, so its domain revision is still 0 when a test begins.
    testing::live_project(service).sites.insert_or_assign("s3", Site{.id = "s3", .institution_id = "i1", .name = "Tanműhely"});
    testing::live_project(service).site_travel_times.mutable_at("tt1").updated_at = OLD_STAMP;
  }
  // Keyed by direction, so the order and ids of the records do not matter. Two records of one
  // direction would collapse into the later one, so this view cannot show duplicates.
  std::map<std::pair<QString, QString>, int> minutes(const std::vector<SiteTravelTime>& records) const {
    std::map<std::pair<QString, QString>, int> result;
    for (const SiteTravelTime& travel : records) result[{travel.from_site_id, travel.to_site_id}] = travel.travel_minutes;
    return result;
  }
};

using Trips = std::map<std::pair<QString, QString>, int>;

TEST(SiteTravelTimeEditTest, SettingANewDirectionAddsOneRecordWithoutTouchingTheProject) {
  TravelFixture fixture;
  const ProjectAggregate before = fixture.service.project();
  // Without the fourth argument just s1 → s3 is set; no s3 → s1 record appears in the result.
  const SiteTravelEditPlan plan = fixture.edits.plan_set("s1", "s3", 20);
  EXPECT_TRUE(plan.changed());
  EXPECT_EQ(plan.title, u"Utazási idő szerkesztése");
  EXPECT_EQ(fixture.minutes(plan.after), (Trips{{{"s1", "s2"}, 10}, {{"s1", "s3"}, 20}, {{"s2", "s1"}, 12}}));
  EXPECT_EQ(plan.before, SiteTravelTimeEditService::snapshot(before));
  EXPECT_TRUE(fixture.service.project() == before);
  EXPECT_EQ(fixture.service.domain_revision(), 0);
}

TEST(SiteTravelTimeEditTest, SettingTheSameMinutesStillRefreshesTheRecord) {
  TravelFixture fixture;
  // The minutes equal the stored 10, yet the plan counts as changed because updated_at is renewed.
  // The id and created_at stay, so the record is updated and not replaced by a new one.
  const SiteTravelEditPlan plan = fixture.edits.plan_set("s1", "s2", 10);
  EXPECT_TRUE(plan.changed());
  ASSERT_EQ(plan.after.size(), 2u);
  EXPECT_EQ(plan.after[0].id, u"tt1");
  EXPECT_NE(plan.after[0].updated_at, OLD_STAMP);
  EXPECT_EQ(plan.after[0].created_at, plan.before[0].created_at);
}

TEST(SiteTravelTimeEditTest, CopyingToTheReverseSetsAndClearsBothDirections) {
  TravelFixture fixture;
  // With true as the last argument the value goes to both directions: the stored 10 and 12 both
  // become 25.
  SiteTravelEditPlan plan = fixture.edits.plan_set("s1", "s2", 25, true);
  EXPECT_EQ(plan.title, u"Oda- és visszaút utazási ideje");
  EXPECT_EQ(fixture.minutes(plan.after), (Trips{{{"s1", "s2"}, 25}, {{"s2", "s1"}, 25}}));
  // No minutes means removal. Together with the reverse flag both records go, which empties the
  // list.
  plan = fixture.edits.plan_set("s1", "s2", std::nullopt, true);
  EXPECT_TRUE(plan.after.empty());
  EXPECT_FALSE(fixture.edits.plan_set("s1", "s3", std::nullopt).changed());  // nothing to clear
}

TEST(SiteTravelTimeEditTest, RefusesSameSitesUnknownSitesAndMinutesOutOfRange) {
  TravelFixture fixture;
  const auto refusal = [&](const QString& from, const QString& to, std::optional<int> minutes) {
    return message_of<ValidationError>([&] { fixture.edits.plan_set(from, to, minutes); });
  };
  // The site "gone" does not exist either, so this message shows that the same-site check comes
  // before the lookup.
  EXPECT_EQ(refusal("gone", "gone", 5), u"Azonos helyszínhez nem kell utazási időt megadni.");
  EXPECT_EQ(refusal("s1", "gone", 5), u"A kiválasztott helyszín nem található.");
  testing::live_project(fixture.service).sites.mutable_at("s3").active = false;  // inactive sites may be edited
  EXPECT_EQ(refusal("s1", "s3", 480), u"(no error)");
  // The values just outside the range; 480 above and 0 below show that both limits are themselves
  // accepted.
  for (int minutes : {481, -1}) {
    EXPECT_EQ(refusal("s1", "s2", minutes), u"Az utazási idő 0 és 480 perc közötti egész szám legyen.");
  }
  EXPECT_EQ(refusal("s1", "s2", 0), u"(no error)");
}

TEST(SiteTravelTimeEditTest, FillingAddsTheMissingWaysBackOnly) {
  TravelFixture fixture;
  EXPECT_FALSE(fixture.edits.plan_fill_missing_reverse().changed());  // s1 and s2 have both ways
  // Leaves s1 → s2 (10) without a way back; tt3 then adds a second one-way pair, s2 → s3 (5).
  testing::live_project(fixture.service).site_travel_times.erase("tt2");
  testing::live_project(fixture.service).site_travel_times.insert_or_assign(
      "tt3", SiteTravelTime{.id = "tt3", .from_site_id = "s2", .to_site_id = "s3", .travel_minutes = 5});
  const SiteTravelEditPlan plan = fixture.edits.plan_fill_missing_reverse();
  EXPECT_EQ(plan.title, u"Hiányzó visszautak kitöltése");
  // A missing way back copies the minutes of the existing way, so s2 → s1 gets 10 and not the 12
  // of the erased record.
  EXPECT_EQ(fixture.minutes(plan.after),
            (Trips{{{"s1", "s2"}, 10}, {{"s2", "s1"}, 10}, {{"s2", "s3"}, 5}, {{"s3", "s2"}, 5}}));
}

TEST(SiteTravelTimeEditTest, ApplyingAndUndoingReplaceTheWholeSet) {
  TravelFixture fixture;
  testing::live_project(fixture.service).site_travel_times.erase("tt2");
  int history = 0;
  const ListenerHandle counting = fixture.service.listeners().on_history_invalidation([&] { ++history; });
  const SiteTravelEditPlan plan = fixture.edits.plan_fill_missing_reverse();
  fixture.edits.apply_snapshot(plan.before, plan.after);
  EXPECT_EQ(SiteTravelTimeEditService::snapshot(fixture.service.project()), plan.after);
  EXPECT_EQ(fixture.service.domain_revision(), 1);
  EXPECT_EQ(history, 1);
  // The stored set now equals plan.after, so it passes as the expected state. Undo is an edit like
  // any other: the revision goes on to 2 and does not return to 0.
  fixture.edits.apply_snapshot(plan.after, plan.before);  // undo
  EXPECT_EQ(SiteTravelTimeEditService::snapshot(fixture.service.project()), plan.before);
  EXPECT_EQ(fixture.service.domain_revision(), 2);
}

TEST(SiteTravelTimeEditTest, AStalePlanOrAnInvalidSetChangesNothing) {
  TravelFixture fixture;
  const SiteTravelEditPlan plan = fixture.edits.plan_set("s1", "s3", 20);
  // The stored tt1 now has 11 minutes while plan.before still says 10, so the plan must be
  // refused.
  testing::live_project(fixture.service).site_travel_times.mutable_at("tt1").travel_minutes = 11;  // another edit
  const ProjectAggregate before = fixture.service.project();
  EXPECT_EQ(message_of<ValidationError>([&] { fixture.edits.apply_snapshot(plan.before, plan.after); }),
            u"Az utazási idők az előnézet óta megváltoztak.");
  std::vector<SiteTravelTime> broken = SiteTravelTimeEditService::snapshot(before);
  // The id is new but the direction s1 → s2 already belongs to tt1: duplicates are judged by
  // direction, not by id.
  broken.push_back(SiteTravelTime{.id = "tt9", .from_site_id = "s1", .to_site_id = "s2", .travel_minutes = 3});
  EXPECT_EQ(message_of<ValidationError>([&] {
              fixture.edits.apply_snapshot(SiteTravelTimeEditService::snapshot(before), broken);
            }),
            u"Ismétlődő irányított helyszínpár.");
  // Compared with the copy taken after the direct edit, so the 11 minutes must survive both
  // refusals.
  EXPECT_TRUE(fixture.service.project() == before);
  EXPECT_EQ(fixture.service.domain_revision(), 0);
  EXPECT_FALSE(fixture.service.dirty());
}

}  // namespace
}  // namespace zorvek
