/*
 * Exercises adding, editing, deactivating and deleting education branches and sites, together with
 * the links between them. Edits go through BranchSiteService, which works on top of
 * MasterDataService and the live project, and results are read back from the live project or
 * through the service's own queries. Refusals are matched by their Hungarian message, which also
 * reveals which rule is checked first when several apply. The tests mostly use the fixture's rich
 * project, while the last one starts from a blank project to reach the state with a single branch
 * and site.
 */
#include "application/editing/branch_site_service.h"
#include "data/project_factory.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::LiveProject;

// Branches of the rich project: b1 (profile pr1, sites s1 primary and s2) and b2 (pr2, s1).
class BranchSiteServiceTest : public ::testing::Test {
 protected:
  // Copies the stored branch into an edit request. An edit takes a complete set of values, so a
  // test starts from this and changes only the field it is about; a field left out would be sent
  // as its default.
  BranchValues current_branch(const QString& id) const {
    const EducationBranch& b = live.service.project().education_branches.at(id);
    return {.name = b.name, .short_name = b.short_name, .branch_type = b.branch_type, .grade_from = b.grade_from,
            .grade_to = b.grade_to, .grade_label = b.grade_label, .site_ids = service.branch_site_ids(id),
            .profile_id = b.schedule_profile_id, .notes = b.notes};
  }
  // The active flag is not copied and stays at the default of SiteValues, so a test that
  // deactivates a site sets it explicitly.
  SiteValues current_site(const QString& id) const {
    const Site& s = live.service.project().sites.at(id);
    return {.name = s.name, .short_name = s.short_name, .address = s.address, .branch_ids = service.site_branch_ids(id),
            .notes = s.notes};
  }
  // False means either that the link exists but is not primary or that there is no such link.
  // Where the difference matters, the linked ids are checked as well.
  bool primary(const QString& branch, const QString& site) const {
    const auto& links = live.service.project().education_branch_sites;
    return std::any_of(links.begin(), links.end(), [&](const EducationBranchSite& link) {
      return link.education_branch_id == branch && link.site_id == site && link.is_primary;
    });
  }

  // Declaration order matters: members are initialised from top to bottom, master_data needs
  // live.owner, and service needs master_data.
  LiveProject live;
  MasterDataService master_data{live.owner};
  BranchSiteService service{master_data};
};

TEST_F(BranchSiteServiceTest, ABranchLinksItsSitesInTheOrderGivenWithTheFirstPrimary) {
  const EducationBranch added = service.add_education_branch(
      {.name = "Technikum", .site_ids = {"s2", "s1", "s2"}, .profile_id = "pr1"});
  // The repeated s2 is dropped and its first position kept, so s2, s1, s2 becomes s2, s1.
  EXPECT_EQ(service.branch_site_ids(added.id), (QStringList{"s2", "s1"}));
  EXPECT_TRUE(primary(added.id, "s2"));
  EXPECT_FALSE(primary(added.id, "s1"));
  // 81 characters, one above the limit of 80.
  BranchValues long_type{.name = "Szakgimnázium", .branch_type = QString(81, u'x'), .site_ids = {"s1"}, .profile_id = "pr1"};
  live.expect_refused([&] { service.add_education_branch(long_type); },
                      "Az „Intézménytípus” legfeljebb 80 karakter lehet.");
  // The overlong type is still in place, so expecting the grade message for 12 to 9 also shows
  // that the grade range is checked before the length.
  long_type.grade_from = 12;
  long_type.grade_to = 9;
  live.expect_refused([&] { service.add_education_branch(long_type); },
                      "Az évfolyamtartomány kezdete nem lehet nagyobb a végénél.");
}

TEST_F(BranchSiteServiceTest, AnUnchangedBranchEditStillPublishes) {
  const int revision = live.service.domain_revision();
  service.edit_education_branch("b1", current_branch("b1"));
  // Saving identical values is not skipped as a no-op: the revision still rises by exactly one.
  EXPECT_EQ(live.service.domain_revision(), revision + 1);
  EXPECT_TRUE(primary("b1", "s1"));
  BranchValues without_s2 = current_branch("b1");
  without_s2.site_ids = {"s1"};
  // 9.B of b1 sits at s2.
  live.expect_refused([&] { service.edit_education_branch("b1", without_s2); },
                      "Az osztály helyszíne nem tartozik a kiválasztott intézménytípushoz.");
}

TEST_F(BranchSiteServiceTest, BranchesWithActiveClassesStayActiveAndReferencedBranchesStay) {
  live.expect_refused([&] { service.set_education_branch_active("b1", false); },
                      "Aktív osztályt tartalmazó intézménytípus nem inaktiválható.");
  // Changes the class directly in the live project, bypassing the service, to remove what blocks
  // the deactivation of b2. The class still refers to the branch, so deletion is refused
  // afterwards even though deactivation succeeds.
  live.owner.live_project().classes.mutable_at("k3").active = false;
  service.set_education_branch_active("b2", false);
  EXPECT_FALSE(live.service.project().education_branches.at("b2").active);
  live.expect_refused([&] { service.delete_education_branch("b2"); },
                      "Az intézménytípushoz osztály kapcsolódik, ezért csak inaktiválható.");
}

TEST_F(BranchSiteServiceTest, ASiteEditKeepsThePrimaryFlagOfTheLinksThatStay) {
  const Site annex = service.add_site({.name = "Tagintézmény", .branch_ids = {"b2"}});
  EXPECT_EQ(service.site_branch_ids(annex.id), QStringList{"b2"});
  SiteValues values = current_site("s1");
  values.address = "Fő utca 1.";
  // The request names the same branches as before. Links that stay must keep their primary flag
  // and their position, which the checks on b1 and b2 below confirm.
  service.edit_site("s1", values);
  EXPECT_TRUE(primary("b1", "s1"));
  EXPECT_TRUE(primary("b2", "s1"));
  EXPECT_EQ(service.branch_site_ids("b1"), (QStringList{"s1", "s2"}));
  EXPECT_EQ(live.service.project().sites.at("s1").address, "Fő utca 1.");
}

TEST_F(BranchSiteServiceTest, UsedSitesStayActiveAndReferencedSitesStay) {
  SiteValues off = current_site("s1");
  off.active = false;
  // Dropping the branch links in the same request does not get the deactivation through; s1 still
  // counts as used.
  off.branch_ids = {};
  live.expect_refused([&] { service.edit_site("s1", off); },
                      "Aktív intézménytípus, osztály vagy terem által használt helyszín nem inaktiválható.");
  // Surrounding spaces do not make a name new, so the padded text still collides with an existing
  // active site.
  live.expect_refused([&] { service.add_site({.name = " főépület "}); }, "Már létezik aktív helyszín ezzel a névvel.");
  live.expect_refused([&] { service.add_site({.name = "Új", .branch_ids = {"nope"}}); },
                      "A kiválasztott intézménytípus nem található.");
  // Created without branches, so nothing refers to it and it can be deleted, unlike s2.
  const Site lonely = service.add_site({.name = "Kert"});
  EXPECT_FALSE(service.is_site_referenced(lonely.id));
  live.expect_refused([&] { service.delete_site("s2"); },
                      "A helyszínhez intézménytípus, osztály, terem vagy utazási idő kapcsolódik.");
  service.delete_site(lonely.id);
  EXPECT_FALSE(live.service.project().sites.contains(lonely.id));
}

// A new project has one branch, used by no class, and one site. The guards come before the
// other refusals: without them the branch could simply go.
TEST(BranchSiteLastOneTest, TheLastBranchAndTheLastSiteCannotBeDeleted) {
  LiveProject live(blank_project("Iskola", "Órarend", "2026/2027", {.project_id = "p"}));
  MasterDataService master_data{live.owner};
  BranchSiteService service{master_data};
  // The ids are held as QString values, not references into the project, so they remain usable
  // after the branch itself is deleted further down.
  const QString first_branch = live.service.project().education_branches.nth(0).first;
  const QString first_site = live.service.project().sites.nth(0).first;
  // Rules out the reference check as the source of the refusal below, leaving the guard for the
  // last branch.
  ASSERT_FALSE(service.is_education_branch_referenced(first_branch));

  live.expect_refused([&] { service.delete_education_branch(first_branch); },
                      "A projekt utolsó intézménytípusa nem törölhető.");
  live.expect_refused([&] { service.delete_site(first_site); }, "A projekt utolsó helyszíne nem törölhető.");

  // With a second one beside it either may go, and the one left is the last again.
  const EducationBranch second_branch = service.add_education_branch(
      {.name = "Technikum", .site_ids = {first_site}, .profile_id = live.service.project().selected_schedule_profile_id});
  // Linked to no branch, so once it is no longer the last site nothing prevents its deletion.
  const Site second_site = service.add_site({.name = "Kert"});
  service.delete_education_branch(first_branch);
  service.delete_site(second_site.id);
  EXPECT_EQ(live.service.project().education_branches.size(), 1U);
  EXPECT_EQ(live.service.project().sites.size(), 1U);
  live.expect_refused([&] { service.delete_education_branch(second_branch.id); },
                      "A projekt utolsó intézménytípusa nem törölhető.");
  // The second branch is linked to this site, so the refusal for referenced sites would fit too.
  // Expecting the last-site message fixes the order of the two checks.
  live.expect_refused([&] { service.delete_site(first_site); }, "A projekt utolsó helyszíne nem törölhető.");
}

}  // namespace
}  // namespace zorvek
