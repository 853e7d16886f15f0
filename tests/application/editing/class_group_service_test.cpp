/*
 * Exercises the class and group editing service on an in-memory project, covering both what a
 * write stores and what it refuses. A write goes from the service through MasterDataService and
 * the project writer into ProjectService, and the assertions read the result back from that
 * service's project. Refusals mostly run through expect_refused, which compares the whole project,
 * its revision and the dirty flag before and after, so a matching message also means nothing was
 * written. GoogleTest builds the fixture anew for each test, so changes made in one do not reach
 * the next.
 */
#include "application/editing/class_group_service.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::LiveProject;

// Classes of the rich project: 9.A (k1) and 9.B (k2) in branch b1 (sites s1 and s2), 9.A (k3)
// in branch b2 (site s1), and an inactive 9.a (k4) in b1.
class ClassGroupServiceTest : public ::testing::Test {
 protected:
  // Site s1 belongs to both branches, so a caller can switch the branch alone and still have a
  // valid class.
  static ClassValues new_class(const QString& name, const QString& code, const QString& branch = "b1") {
    return {.name = name, .code = code, .grade_label = "10", .branch_id = branch, .site_id = "s1"};
  }
  // Starts an edit from the stored values, because an edit replaces the values as a whole instead
  // of merging them. The id must name a stored class that has a branch, since the branch id is
  // dereferenced without a check.
  ClassEdit current_class(const QString& id) const {
    const NamedEntity& c = live.service.project().classes.at(id);
    return {.name = c.name, .code = c.code, .grade_label = c.grade_label,
            .branch_id = *live.service.project().class_branch_id(id), .site_id = c.site_id,
            .homeroom_teacher_id = c.homeroom_teacher_id, .student_count = c.student_count, .notes = c.notes};
  }
  // The code is the first six characters of the name, so "9.A angol 1" gets the code "9.A an".
  static GroupValues new_group(const QString& name, const QStringList& sources) {
    return {.name = name, .code = name.left(6), .group_type = "Bontott csoport", .source_class_ids = sources};
  }

  // Declaration order matters: master_data is built on live.owner and service on master_data, so
  // each must exist before the next and outlive it.
  LiveProject live;
  MasterDataService master_data{live.owner};
  ClassGroupService service{master_data};
};

TEST_F(ClassGroupServiceTest, ClassNamesAreUniqueWithinTheirBranchOnly) {
  const NamedEntity added = service.add_class(new_class(" 10.A ", "10A", "b2"));
  EXPECT_EQ(added.name, "10.A");
  EXPECT_EQ(live.service.project().class_branch_id(added.id), "b2");
  EXPECT_FALSE(added.color_value.isEmpty());
  // The same name and code pass here because the class added above lies in b2, and uniqueness is
  // checked per branch.
  EXPECT_NO_THROW(service.add_class(new_class("10.A", "10A", "b1")));
  // The name differs from "10.A" only in case and the code is new, so only the case-insensitive
  // name check can refuse it. The next call turns this round: a new name with the code "10a"
  // against "10A".
  live.expect_refused([&] { service.add_class(new_class("10.a", "X", "b1")); },
                      "Ebben az intézményegységben már létezik aktív osztály ezzel a névvel.");
  live.expect_refused([&] { service.add_class(new_class("10.C", "10a", "b1")); },
                      "Ebben az intézményegységben már létezik aktív osztály ezzel a rövidítéssel.");
  // Site s2 belongs to b1 only, so pairing it with b2 is refused although both ids exist.
  ClassValues elsewhere = new_class("10.D", "10D", "b2");
  elsewhere.site_id = "s2";
  live.expect_refused([&] { service.add_class(elsewhere); },
                      "A feladatellátási hely nem tartozik a kiválasztott intézménytípushoz.");
  ClassValues negative = new_class("10.E", "10E");
  negative.student_count = -1;
  live.expect_refused([&] { service.add_class(negative); }, "A létszám nem lehet negatív.");
}

TEST_F(ClassGroupServiceTest, AnEditReplacesEveryValueAndAnUnchangedEditPublishesNothing) {
  const int revision = live.service.domain_revision();
  service.edit_class("k1", current_class("k1"));
  EXPECT_EQ(live.service.domain_revision(), revision);
  ClassEdit cleared = current_class("k1");
  cleared.homeroom_teacher_id.reset();
  service.edit_class("k1", cleared);
  EXPECT_FALSE(live.service.project().classes.at("k1").homeroom_teacher_id);
  // The revision was read before both edits, so a rise of exactly one shows that the unchanged
  // edit added nothing.
  EXPECT_EQ(live.service.domain_revision(), revision + 1);
}

TEST_F(ClassGroupServiceTest, AnEditThatWouldBreakAStoredRecordIsRefusedByTheProjectCheck) {
  // Room r1 at site s1 is the home room of 9.A: moving 9.A to site s2 would strand it.
  ClassEdit moved = current_class("k1");
  moved.site_id = "s2";
  // The text comes from the project check and is not pinned here. The refusal helper does not
  // compare the project either, so the stored site is asserted separately below.
  const QString message = testing::refusal([&] { service.edit_class("k1", moved); });
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(live.service.project().classes.at("k1").site_id, "s1");
}

TEST_F(ClassGroupServiceTest, ReferencedClassesAndGroupsAreOnlyDeactivated) {
  EXPECT_TRUE(service.is_class_referenced("k1"));
  live.expect_refused([&] { service.delete_class("k1"); },
                      "Az osztályhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható.");
  // A new class has no group or lesson card yet, so it may be deleted. Its branch is kept in a
  // separate map, and that entry has to go with the class.
  const NamedEntity spare = service.add_class(new_class("11.A", "11A"));
  EXPECT_FALSE(service.is_class_referenced(spare.id));
  service.delete_class(spare.id);
  EXPECT_FALSE(live.service.project().class_branch_assignments.contains(spare.id));

  EXPECT_EQ(service.group_usage_count("g1"), 1);
  live.expect_refused([&] { service.delete_group("g1"); }, "A csoporthoz órakártyák kapcsolódnak, ezért csak inaktiválható.");
  // Usage blocks deletion only; the group with a lesson card can still be switched off.
  service.set_group_active("g1", false);
  EXPECT_FALSE(live.service.project().groups.at("g1").active);
}

TEST_F(ClassGroupServiceTest, GroupsKeepTheirSourceOrderAndAreUniqueWithinTheirBranchScope) {
  // A repeated source is dropped at its second place and the order is kept, not sorted: k2, k1, k2
  // becomes k2, k1. The first source left becomes class_id.
  const Group added = service.add_group(new_group("Angol haladó", {"k2", "k1", "k2"}));
  EXPECT_EQ(added.source_class_ids, (QStringList{"k2", "k1"}));
  EXPECT_EQ(added.class_id, "k2");
  // g1 "9.A angol 1" draws from k1 (branch b1); g3 of the same name from k3 (branch b2).
  live.expect_refused([&] { service.add_group(new_group("9.a ANGOL 1", {"k2"})); },
                      "Ebben az intézményegység-hatókörben már létezik aktív csoport ezzel a névvel.");
  // The scope is the set of branches that the sources cover. This group covers b1 and b2 together,
  // which equals neither g1's scope (b1) nor g3's (b2), so the name is free.
  EXPECT_NO_THROW(service.add_group(new_group("9.A angol 1", {"k1", "k3"})));

  // Group types are matched exactly: a trailing space or a lower-case first letter is refused. The
  // later cases leave the type at its default so that they get past that check to their own. A
  // group without sources is refused even when inactive, only with a different message.
  const std::vector<std::pair<GroupValues, const char*>> cases{
      {{.name = "X", .code = "X", .group_type = "Egyéb ", .source_class_ids = {"k1"}}, "Válassz érvényes csoporttípust."},
      {{.name = "X", .code = "X", .group_type = "egyéb", .source_class_ids = {"k1"}}, "Válassz érvényes csoporttípust."},
      {{.name = "X", .code = "X"}, "Aktív csoporthoz legalább egy forrásosztályt válassz."},
      {{.name = "X", .code = "X", .active = false}, "A csoporthoz forrásosztály szükséges."},
      {{.name = "X", .code = "X", .source_class_ids = {"nope"}}, "A kiválasztott forrásosztály nem található."},
      {{.name = "X", .code = "X", .source_class_ids = {"k1"}, .subject_id = QString("nope")},
       "A kiválasztott tantárgy nem található."},
      {{.name = "X", .code = "X", .source_class_ids = {"k1"}, .teacher_id = QString("nope")},
       "A kiválasztott tanár nem található."},
  };
  for (const auto& [values, message] : cases) live.expect_refused([&] { service.add_group(values); }, message);
}

TEST_F(ClassGroupServiceTest, ListsFollowTheHungarianNaturalOrder) {
  service.add_class(new_class("10.A", "10A"));
  QStringList names;
  for (const NamedEntity& c : service.classes()) names << c.name;
  // Numbers compare by value, so 9 comes before 10; a plain character comparison would put "10.A"
  // first because '1' sorts before '9'.
  EXPECT_EQ(names.first(), "9.A");
  EXPECT_EQ(names.last(), "10.A");
  QStringList groups;
  for (const Group& g : service.class_groups("k2")) groups << g.id;
  EXPECT_EQ(groups, QStringList{"g2"});
}

}  // namespace
}  // namespace zorvek
