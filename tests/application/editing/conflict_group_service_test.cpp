/*
 * Follows conflict groups through planning, applying and undoing. A plan carries the rule before
 * and after the change, the member and pair differences, and any contradictions with parallel
 * rules; making one writes nothing. Applying it stores the after state, and applying it with false
 * brings back the before state. Either direction is refused when the stored rule is no longer the
 * one the plan expects, so plans have to be applied and undone in step with the project. Refusals
 * run through open.refused, which also checks that project, revision and dirty flag stay the same.
 */
#include "application/editing/conflict_group_service.h"
#include "tests/application/editing/editing_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Expected in both directions: for a plan applied too late and for an undo whose result has since
// changed.
const QString STALE = "Az előnézet óta az ütközési csoport megváltozott; frissítsd az előnézetet.";

class ConflictGroupServiceTest : public OpenProjectTest {
 protected:
  // rule2 joins g1 and g2 as an active mandatory parallel rule.
  void keep_g1_and_g2_together() {
    // Call this before planning, because contradictions are worked out when the plan is made. The
    // change goes through a validated commit, so the project must still be valid with the rule
    // switched on.
    open.change([](ProjectAggregate& p) {
      TimetableRule& rule = p.timetable_rules.mutable_at("rule2");
      rule.active = true;
      rule.requirement_level = "mandatory";
    });
  }

  ConflictGroupService groups{open.writer};
};

TEST_F(ConflictGroupServiceTest, CreationSortsMembersAndListsTheCreatedPairs) {
  const ConflictGroupPlan plan = groups.plan_create(" Nyelvi sáv ", {"g3", "g1", "g2"}, " közös diákok ");
  ASSERT_TRUE(plan.after);
  EXPECT_FALSE(plan.before);
  EXPECT_TRUE(plan.changed());
  EXPECT_EQ(plan.after->targets.groups, (QStringList{"g1", "g2", "g3"}));
  EXPECT_EQ(plan.after->name, "Nyelvi sáv");
  EXPECT_EQ(plan.after->notes, "közös diákok");
  EXPECT_EQ(plan.delta.added, (QStringList{"g1", "g2", "g3"}));
  // Three members give 3 * 2 / 2 = 3 pairs, each with the smaller id first, whatever order the
  // members were given in.
  EXPECT_EQ(plan.delta.created_pairs,
            (QList<GroupPair>{{"g1", "g2"}, {"g1", "g3"}, {"g2", "g3"}}));
  EXPECT_TRUE(plan.contradictions.isEmpty());
  EXPECT_TRUE(project().timetable_rules.size() == 2) << "planning writes nothing";

  groups.apply(plan);
  EXPECT_EQ(project().timetable_rules.at(plan.rule_id), *plan.after);
  // The project now holds three rules, but only the conflict group is listed; the two that were
  // there already are of other kinds.
  EXPECT_EQ(groups.rules().size(), 1);
  // The plan has no before state, so undoing it removes the rule.
  groups.apply(plan, false);
  EXPECT_FALSE(project().timetable_rules.contains(plan.rule_id));
}

TEST_F(ConflictGroupServiceTest, MemberNameAndDuplicateRefusals) {
  // With g3 inactive and an active group of g1 and g2 stored, the cases below can reach the
  // inactive-member and duplicate checks.
  open.change([](ProjectAggregate& p) { p.groups.mutable_at("g3").active = false; });
  groups.create("Első", {"g1", "g2"});
  struct Case {
    std::function<void()> plan;
    QString message;
  };
  // Members are compared without regard to order, so g2, g1 counts as a duplicate of g1, g2. The
  // blank-name case plans an inactive group, because otherwise the inactive member g3 would be a
  // second reason to refuse. rule1 exists but is not a conflict group, so it gets the same answer
  // as an unknown id.
  const std::vector<Case> cases{
      {[&] { groups.plan_create("X", {"g1", "g1"}); }, "Egy csoport csak egyszer szerepelhet az ütközési csoportban."},
      {[&] { groups.plan_create("X", {"g1"}); }, "Az ütközési csoporthoz legalább két tag szükséges."},
      {[&] { groups.plan_create("X", {"g1", "ghost"}); }, "A kiválasztott ZORVEK-csoport nem található."},
      {[&] { groups.plan_create("X", {"g1", "g3"}); }, "Aktív ütközési csoporthoz csak aktív ZORVEK-csoport választható."},
      {[&] { groups.plan_create("X", {"g2", "g1"}); }, "Pontosan ilyen aktív ütközési csoport már létezik."},
      {[&] { groups.plan_create("  ", {"g1", "g3"}, {}, false); }, "Az „Ütközési csoport neve” mező nem lehet üres."},
      {[&] { groups.plan_edit("rule1", {}); }, "Az ütközési csoport nem található."},
      {[&] { groups.plan_delete("ghost"); }, "Az ütközési csoport nem található."},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused(test.plan), test.message);
  // The checks for active members and for duplicates apply to active groups only, so the same
  // member sets pass when the new group is inactive.
  EXPECT_NO_THROW(groups.plan_create("X", {"g1", "g3"}, {}, false));
  EXPECT_NO_THROW(groups.plan_create("X", {"g1", "g2"}, {}, false));
}

TEST_F(ConflictGroupServiceTest, ACopyIsInactiveAndCannotBeActivatedBesideItsSource) {
  const TimetableRule source = groups.create("Sáv", {"g1", "g2"}, "jegyzet");
  // The copy has the same members as its source, so it can only be stored inactive; an active one
  // would be a duplicate.
  const TimetableRule copy = groups.copy(source.id);
  EXPECT_EQ(copy.name, "Sáv másolata");
  EXPECT_FALSE(copy.active);
  EXPECT_EQ(copy.targets.groups, source.targets.groups);
  EXPECT_EQ(copy.notes, "jegyzet");
  // Only the active flag is set in this edit, so the name and members stay as stored, and the
  // duplicate is found during planning, before apply.
  EXPECT_EQ(open.refused([&] { groups.plan_edit(copy.id, {.active = true}); }),
            "Pontosan ilyen aktív ütközési csoport már létezik.");
}

TEST_F(ConflictGroupServiceTest, AnEditThatChangesNothingKeepsTheUpdateTime) {
  const TimetableRule stored = groups.create("Sáv", {"g1", "g2"});
  // Trimming turns " Sáv " into "Sáv" and sorting turns g2, g1 into g1, g2, so the edit equals the
  // stored rule. The update time must then stay too, as it is one of the fields the signature
  // covers.
  const ConflictGroupPlan plan = groups.plan_edit(stored.id, {.name = " Sáv ", .group_ids = QStringList{"g2", "g1"}});
  EXPECT_FALSE(plan.changed());
  EXPECT_EQ(plan.after->updated_at, stored.updated_at);
  EXPECT_EQ(plan.delta.kept, (QStringList{"g1", "g2"}));
  EXPECT_TRUE(plan.delta.created_pairs.isEmpty());
}

TEST_F(ConflictGroupServiceTest, AStalePlanIsRefusedAndUndoRestoresTheOldRule) {
  const TimetableRule stored = groups.create("Sáv", {"g1", "g2"});
  const ConflictGroupPlan rename = groups.plan_edit(stored.id, {.name = "Új sáv", .group_ids = QStringList{"g1", "g2", "g3"}});
  EXPECT_EQ(rename.delta.added, QStringList{"g3"});
  // Only pairs that involve the new member g3 are listed; g1 and g2 already formed a pair.
  EXPECT_EQ(rename.delta.created_pairs, (QList<GroupPair>{{"g1", "g3"}, {"g2", "g3"}}));
  // Both plans start from the same stored rule. Once this one is applied, the rename's before
  // state no longer matches, even though the two edits touch different fields.
  const ConflictGroupPlan other = groups.plan_edit(stored.id, {.notes = "közben"});
  groups.apply(other);
  EXPECT_EQ(open.refused([&] { groups.apply(rename); }), STALE);

  const ConflictGroupPlan deletion = groups.plan_delete(stored.id);
  const TimetableRule before_deletion = project().timetable_rules.at(stored.id);
  groups.apply(deletion);
  EXPECT_FALSE(project().timetable_rules.contains(stored.id));
  // Undoing this plan expects its after state to be stored, but the rule has been deleted
  // meanwhile.
  EXPECT_EQ(open.refused([&] { groups.apply(other, false); }), STALE);
  // The deletion plan keeps the full rule as its before state, so undo restores every field, the
  // id and timestamps included.
  groups.apply(deletion, false);
  EXPECT_EQ(project().timetable_rules.at(stored.id), before_deletion);
}

TEST_F(ConflictGroupServiceTest, MembersThatAParallelRuleKeepsTogetherAreListedAndRefused) {
  keep_g1_and_g2_together();
  const ConflictGroupPlan plan = groups.plan_create("Sáv", {"g1", "g2", "g3"});
  // Of the three pairs only g1 and g2 are held together by rule2. Planning lists the clash so that
  // it can be shown; the refusal comes only from apply.
  EXPECT_EQ(plan.contradictions,
            (QList<ParallelContradiction>{{.rule_id = "rule2", .pair = {"g1", "g2"}}}));
  EXPECT_EQ(open.refused([&] { groups.apply(plan); }), "Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak.");
  const ConflictGroupPlan inactive = groups.plan_create("Sáv", {"g1", "g2", "g3"}, {}, false);
  EXPECT_TRUE(inactive.contradictions.isEmpty());
  EXPECT_NO_THROW(groups.apply(inactive));
}

TEST_F(ConflictGroupServiceTest, TheSignatureCoversOnlyItsFields) {
  const TimetableRule stored = groups.create("Sáv", {"g1", "g2"});
  TimetableRule changed = stored;
  // Priority and creation time lie outside the signature, so changing them must not make a plan
  // stale.
  changed.priority = 5;
  changed.created_at = "2020-01-01T00:00:00+00:00";
  EXPECT_EQ(ConflictGroupService::signature(changed), ConflictGroupService::signature(stored));
  for (const auto& change : std::vector<std::function<void(TimetableRule&)>>{
           [](TimetableRule& r) { r.name += "x"; }, [](TimetableRule& r) { r.notes = "x"; },
           [](TimetableRule& r) { r.active = false; }, [](TimetableRule& r) { r.targets.groups.append("g3"); },
           [](TimetableRule& r) { r.updated_at = "2020-01-01T00:00:00+00:00"; }}) {
    // Each change starts from a fresh copy, so a field missing from the signature cannot hide
    // behind an earlier change.
    TimetableRule other = stored;
    change(other);
    EXPECT_NE(ConflictGroupService::signature(other), ConflictGroupService::signature(stored));
  }
  // A missing rule has a signature of its own, so "not stored" can be told from any stored state
  // in the same comparison.
  EXPECT_NE(ConflictGroupService::signature(std::nullopt), ConflictGroupService::signature(stored));
}

}  // namespace
}  // namespace zorvek
