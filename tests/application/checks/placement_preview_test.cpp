/*
 * Checks what a preview reports when a card is moved, edited, added or removed: only findings that
 * the change introduces or makes worse. The first tests feed hand-made findings to the summary and
 * the before-and-after comparison, the middle ones move single cards in a small school, and the
 * later ones preview changes to several cards. The last group works on the feasibility index
 * directly: its candidates, relevant rules, caches and clones. Facts and indexes point into the
 * project they were built from, and the index's revision has to match the owner's before a preview
 * relies on it.
 */
#include "application/checks/placement_feasibility_index.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/application/checks/detached_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace zorvek {
namespace {

using testing::CheckProject;

// Builds a finding whose fingerprint joins type, description and violation, so
// finding("teacher_daily_max", "error", "a", 1) gets "teacher_daily_maxa1". Teacher, lesson and
// weekday are fixed, which lets a test vary the description to get a new fingerprint for what is
// otherwise the same finding.
CheckIssue finding(const QString& type, const QString& severity, const QString& description, int violation = 0,
                   int penalty = 0) {
  return {.fingerprint = type + description + QString::number(violation), .check_type = type, .severity = severity,
          .description = description, .affected_ids = {"t1"}, .lesson_card_ids = {"a"}, .weekday_key = 1,
          .violation_value = violation, .quality_penalty = penalty};
}

// Gives each finding as its type, a slash and its affected ids, in the order received, so the
// expected lists also fix the order of the findings. A finding without affected ids ends in the
// bare slash.
QStringList types_of(const std::vector<CheckIssue>& issues) {
  QStringList types;
  for (const CheckIssue& issue : issues) types << issue.check_type + u'/' + issue.affected_ids.join(u',');
  return types;
}

// Walks one summary through its three states: no findings, warnings only, and errors together with
// warnings.
TEST(PlacementPreviewTest, StatusMessageAndPenaltyComeFromTheErrorsFirst) {
  const PlacementPreview empty;
  EXPECT_EQ(empty.status(), "allowed");
  EXPECT_TRUE(empty.allowed());
  EXPECT_EQ(empty.message(), "");

  // A suggestion counts as a warning here: its text joins the message and its penalty the sum, 3 +
  // 4 = 7.
  const PlacementPreview warned{.warnings = {finding("x", "warning", "W1.", 0, 3), finding("y", "suggestion", "W2.", 0, 4)}};
  EXPECT_EQ(warned.status(), "warning");
  EXPECT_EQ(warned.message(), "W1. W2.");
  EXPECT_EQ(warned.soft_quality_penalty(), 7);

  // Five errors with four distinct texts show both limits of the message. The repeated "E1."
  // appears once and the text stops after three, so "E4." is left out, and the warnings' texts do
  // not appear at all. The error penalty of 50 stays out of the sum.
  const PlacementPreview blocked{
      .errors = {finding("a", "error", "E1.", 0, 50), finding("b", "error", "E1."), finding("c", "error", "E2."),
                 finding("d", "error", "E3."), finding("e", "error", "E4.")},
      .warnings = warned.warnings};
  EXPECT_EQ(blocked.status(), "blocked");
  EXPECT_FALSE(blocked.allowed());
  EXPECT_EQ(blocked.message(), "E1. E2. E3.");
  EXPECT_EQ(blocked.soft_quality_penalty(), 7) << "errors never count towards the soft penalty";
}

// Each case compares one finding before a change with one after it. The descriptions differ in
// each pair, so no pair matches by fingerprint and the outcome depends on type, weekday and
// violation value.
TEST(PlacementPreviewTest, OnlyNewFindingsAndWorseAggregatesAreIntroduced) {
  struct Case {
    const char* name;
    CheckIssue before;
    CheckIssue after;
    bool reported;
  };
  // For an aggregate such as teacher_daily_max the violation value decides: 1 to 2 is reported, 1
  // to 1 is not. For teacher_unavailable_time even 1 to 5 is not new on the same weekday. The
  // weekday separates findings about a day but not those about a whole week, whose weekday merely
  // follows their first lesson.
  const std::vector<Case> cases{
      {"an aggregate that got worse", finding("teacher_daily_max", "error", "a", 1), finding("teacher_daily_max", "error", "b", 2), true},
      {"an aggregate as bad as before", finding("teacher_daily_max", "error", "a", 1), finding("teacher_daily_max", "error", "b", 1), false},
      {"any other type is new only once", finding("teacher_unavailable_time", "error", "a", 1),
       finding("teacher_unavailable_time", "error", "b", 5), false},
      {"the teacher daily minimum never", finding("other", "error", "a"), finding("teacher_daily_min", "warning", "b", 3), false},
      {"a finding on another weekday", finding("teacher_unavailable_time", "error", "a", 1),
       [] { CheckIssue moved = finding("teacher_unavailable_time", "error", "b", 1); moved.weekday_key = 3; return moved; }(), true},
      {"a weekly finding whose first lesson moved to another weekday", finding("teacher_weekly_gaps_max", "error", "a", 2),
       [] { CheckIssue moved = finding("teacher_weekly_gaps_max", "error", "b", 2); moved.weekday_key = 3; return moved; }(), false},
      {"a daily aggregate on another weekday", finding("teacher_daily_max", "error", "a", 1),
       [] { CheckIssue moved = finding("teacher_daily_max", "error", "b", 1); moved.weekday_key = 3; return moved; }(), true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Both sides hold a single finding and nothing is suppressed, so the result has one entry or
    // none.
    const std::vector<CheckIssue> kept = introduced_or_worsened_issues({test.before}, {test.after}, {});
    EXPECT_EQ(kept.size(), test.reported ? 1U : 0U);
  }
  OrderedMap<QString, IssueSuppression> suppressed;
  // Nothing stood before this warning, so only the suppression can keep it out of the result.
  // Suppressions are looked up by fingerprint, which is why the map key and the stored fingerprint
  // are the same.
  const CheckIssue warning = finding("subject_time_window", "warning", "w");
  suppressed.insert_or_assign(warning.fingerprint, IssueSuppression{.fingerprint = warning.fingerprint, .reason = "ok"});
  EXPECT_TRUE(introduced_or_worsened_issues({}, {warning}, suppressed).empty());
}

// A small school for moving one card. Lessons a and b share teacher t1 and class k1 but not their
// room, and stand one after the other on Monday. The card other-class shares only room r2 with b
// and starts unplaced, so a test can bring about a room clash without a teacher or class clash.
class SinglePlacementTest : public ::testing::Test {
 protected:
  SinglePlacementTest() {
    school.add_card("a", {.teacher = "t1", .room = QString("r1")});
    school.add_card("b", {.teacher = "t1", .room = QString("r2"), .subject = "art"});
    school.add_card("other-class", {.teacher = "t2", .class_id = "k2", .room = QString("r2")});
    school.add_class("k2");
    school.place("a", "d1", "l1");
    school.place("b", "d1", "l2");
  }

  // The preview of moving a card, and the full built-in check of the moved state.
  std::pair<PlacementPreview, std::vector<CheckIssue>> preview_and_full_run(const QString& card_id, const QString& day,
                                                                          const QString& slot) {
    // The preview runs on the school as it stands, while the full run gets its own copy with the
    // card already moved. Comparing the two shows whether the preview words a finding as the full
    // check would.
    DetachedChecks checks(school.project, 1);
    const Placement target{.id = "p-" + card_id, .lesson_card_id = card_id, .teaching_day_id = day, .bell_period_id = slot};
    const PlacementPreview preview = checks.service.preview_placement(card_id, target);
    ProjectAggregate moved = school.project;
    // Placements are keyed by card, so this replaces the card's old place and the moved state does
    // not hold the card twice.
    moved.placements.insert_or_assign(card_id, target);
    DetachedChecks moved_checks(std::move(moved), 2);
    // The moved aggregate has been handed over by now, so it is read back through the owner, and
    // the facts are taken from that same instance.
    const ProjectAggregate& moved_project = moved_checks.owner.project();
    return {preview, moved_checks.service.builtin_checks().builtins(moved_project, placement_facts(moved_project))};
  }

  CheckProject school;
};

// Moving b onto a's cell clashes for class k1 and teacher t1. The rooms are r1 and r2, so no room
// overlap is expected.
TEST_F(SinglePlacementTest, AnOverlapGetsTheFingerprintAndTextOfTheFullRun) {
  const auto [preview, full] = preview_and_full_run("b", "d1", "l1");
  EXPECT_EQ(types_of(preview.errors), QStringList({"class_or_group_time_overlap/class:k1", "teacher_time_overlap/t1"}));
  for (const CheckIssue& error : preview.errors) {
    // The full run may hold further findings, so each preview error is looked up by fingerprint.
    // The assertion comes before the description is read because the search may end without a
    // match.
    const auto same = std::find_if(full.begin(), full.end(), [&](const CheckIssue& issue) { return issue.fingerprint == error.fingerprint; });
    ASSERT_NE(same, full.end()) << error.check_type.toStdString();
    EXPECT_EQ(same->description, error.description);
  }
}

// A card put back where it stands must not clash with its own current lesson. A card id the
// project does not know gives an empty preview, even though the placement names neither a day nor
// a period.
TEST_F(SinglePlacementTest, TheCardsOwnPlaceAndAnUnknownCardRaiseNothing) {
  EXPECT_TRUE(preview_and_full_run("a", "d1", "l1").first.errors.empty());
  DetachedChecks checks(school.project, 1);
  const PlacementPreview unknown = checks.service.preview_placement("nobody", Placement{.id = "x", .lesson_card_id = "nobody"});
  EXPECT_EQ(unknown.status(), "allowed");
  EXPECT_EQ(unknown.message(), "");
  EXPECT_EQ(unknown.soft_quality_penalty(), 0);
}

// With l6 inactive, a double lesson starting at l5 would run into it and is refused, while one
// starting at l4 takes l4 and l5 and fits. A period id that does not exist is reported as a
// missing reference, not as a slot outside the profile.
TEST_F(SinglePlacementTest, SlotsAndReferencesAreJudgedOnTheTarget) {
  school.project.bell_periods.mutable_at("l6").active = false;
  school.add_card("double", {.teacher = "t2", .room = QString("r2"), .duration = 2});
  DetachedChecks checks(school.project, 1);
  const auto errors_at = [&](const QString& card, const QString& day, const QString& slot) {
    return types_of(checks.service.preview_placement(card, {.id = "n", .lesson_card_id = card, .teaching_day_id = day,
                                                            .bell_period_id = slot}).errors);
  };
  EXPECT_EQ(errors_at("a", "d1", "gone"), QStringList{"inactive_or_missing_required_reference/a"});
  EXPECT_EQ(errors_at("a", "d2", "l6"), QStringList{"placement_outside_active_profile_slot/a"});
  EXPECT_EQ(errors_at("double", "d2", "l5"), QStringList{"placement_outside_active_profile_slot/double"});
  EXPECT_TRUE(errors_at("double", "d2", "l4").empty());
}

// Both groups have teacher t2 and stand at the same time under a parallel rule. While they sit in
// r1 and r2 the teacher would have to be in two rooms, so that overlap remains; the class they
// share raises nothing.
TEST_F(SinglePlacementTest, DeclaredParallelCardsShareRoomsAndClassesButNotTheirTeacherWithoutACommonRoom) {
  school.add_group("g1", "Csoport 1");
  school.add_group("g2", "Csoport 2");
  LessonCard& first = school.add_card("g1-card", {.teacher = "t2", .room = QString("r1"), .group = QString("g1")});
  (void)first;
  school.add_card("g2-card", {.teacher = "t2", .room = QString("r2"), .group = QString("g2")});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g1", "g2"}});
  school.place("g1-card", "d3", "l1");
  DetachedChecks checks(school.project, 1);
  const PlacementPreview apart = checks.service.preview_placement(
      "g2-card", {.id = "n", .lesson_card_id = "g2-card", .teaching_day_id = "d3", .bell_period_id = "l1"});
  EXPECT_EQ(types_of(apart.errors), QStringList{"teacher_time_overlap/t2"});

  // Once both cards use r1, neither the room nor the teacher counts as a clash. The list of rooms
  // and the single room_id are changed together so that they agree.
  school.project.lesson_cards.mutable_at("g2-card").set_rooms({"r1"});
  school.project.lesson_cards.mutable_at("g2-card").room_id = "r1";
  DetachedChecks shared_checks(school.project, 1);
  EXPECT_TRUE(shared_checks.service.preview_placement(
      "g2-card", {.id = "n", .lesson_card_id = "g2-card", .teaching_day_id = "d3", .bell_period_id = "l1"}).errors.empty());
}

// The pending card and the week B card share teacher t2 but not their class, so a teacher overlap
// is the only clash possible. Choosing week A keeps them apart and choosing B brings them
// together, though card and target stay the same.
TEST_F(SinglePlacementTest, AChosenWeekOfAPendingCardDecidesTheOverlap) {
  school.add_card("pending", {.teacher = "t2", .week_mode = "pending"});
  school.add_card("b-week", {.teacher = "t2", .class_id = "k2", .week_mode = "B"});
  school.place("b-week", "d4", "l3");
  DetachedChecks checks(school.project, 1);
  const Placement target{.id = "n", .lesson_card_id = "pending", .teaching_day_id = "d4", .bell_period_id = "l3"};
  EXPECT_TRUE(checks.service.preview_placement("pending", target, {.week_mode = QString("A")}).errors.empty());
  EXPECT_EQ(types_of(checks.service.preview_placement("pending", target, {.week_mode = QString("B")}).errors),
            QStringList{"teacher_time_overlap/t2"});
}

// The index was built at revision 4, before other-class was placed, while the owner is at revision
// 5. Neighbours taken from it would lack other-class and the clash in r2 would go unreported; the
// current facts supply it instead. Teacher and class differ, so the room is the only overlap.
TEST_F(SinglePlacementTest, AnIndexBehindTheOwnersRevisionIsNotAskedForNeighbours) {
  const std::vector<PlacementFact> before = placement_facts(school.project);
  school.place("other-class", "d2", "l1");
  DetachedChecks checks(school.project, 5);
  const std::vector<PlacementFact> facts = placement_facts(checks.owner.project());
  PlacementFeasibilityIndex stale(4, before, &school.project);
  const Placement target{.id = "n", .lesson_card_id = "b", .teaching_day_id = "d2", .bell_period_id = "l1"};
  const PlacementPreview preview = checks.service.preview_placement("b", target, {.existing_facts = &facts, .index = &stale});
  EXPECT_EQ(types_of(preview.errors), QStringList{"room_time_overlap/r2"});
}

TEST_F(SinglePlacementTest, RulesAreNotJudgedOverAnIndexOfAnotherRevision) {
  school.add_rule("daily", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", {{"max_lessons_per_day", 1}});
  // b is taken out so that the old facts hold a alone. The daily limit is 1, so a baseline from
  // them finds no violation on Monday, whereas the current state with a and b already breaks the
  // limit by one.
  school.project.placements.erase("b");
  const std::vector<PlacementFact> before = placement_facts(school.project);
  // The index keeps referring to the project it was given, so it gets a copy of its own that stays
  // as it was when b is placed again below.
  const ProjectAggregate earlier = school.project;
  PlacementFeasibilityIndex stale(4, before, &earlier);
  school.place("b", "d1", "l2");
  DetachedChecks checks(school.project, 5);
  const std::vector<PlacementFact> facts = placement_facts(checks.owner.project());
  // b is already Monday's second lesson of t1: moving it within Monday adds nothing, which
  // an index that never saw b placed would get wrong.
  const Placement target{.id = "p-b", .lesson_card_id = "b", .teaching_day_id = "d1", .bell_period_id = "l3"};
  // Monday holds two lessons of t1 before and after the move from l2 to l3, so the violation does
  // not grow and nothing is reported. The second call must give the same answer with the outdated
  // index at hand.
  EXPECT_TRUE(checks.service.preview_placement("b", target, {.existing_facts = &facts}).errors.empty());
  EXPECT_TRUE(checks.service.preview_placement("b", target, {.existing_facts = &facts, .index = &stale}).errors.empty());
  EXPECT_TRUE(stale.baseline_issues_by_card.isEmpty()) << "nothing is kept in an index of another revision";
}

// The rule blocks Monday from 08:00 to 12:00 for t1. A lesson already inside that window can move
// within it without a new finding, but one coming from Tuesday raises it. In the last step b still
// stands on Monday with the same teacher, and that does not hide the violation a brings back.
TEST_F(SinglePlacementTest, AViolationKeptFromTheCurrentPlaceIsNotNewButAnotherDaysIs) {
  school.add_rule("away", "teacher_unavailable_time", {.teachers = {"t1"}, .schedule_profiles = {"p"}}, "mandatory",
                  {{"weekday", 1}, {"start_time", "08:00"}, {"end_time", "12:00"}});
  DetachedChecks checks(school.project, 1);
  const std::vector<PlacementFact> facts = placement_facts(checks.owner.project());
  PlacementFeasibilityIndex index(1, facts, &checks.owner.project());
  // The cast gives both list entries the same pointer type. Each pass asks twice, so with the
  // index the Tuesday target is judged after the Monday one has already used it.
  for (PlacementFeasibilityIndex* used : {static_cast<PlacementFeasibilityIndex*>(nullptr), &index}) {
    SCOPED_TRACE(used ? "with an index" : "without an index");
    const auto at = [&](const QString& day, const QString& slot) {
      return types_of(checks.service.preview_placement("a", {.id = "p-a", .lesson_card_id = "a", .teaching_day_id = day,
                                                             .bell_period_id = slot},
                                                       {.existing_facts = &facts, .index = used}).errors);
    };
    EXPECT_TRUE(at("d1", "l3").isEmpty()) << "still Monday morning, as before";
    EXPECT_TRUE(at("d2", "l3").isEmpty());
  }
  // Placing a on Tuesday changes what counts as its current place, so new checks are built from
  // the changed school for the way back.
  school.place("a", "d2", "l3");
  DetachedChecks moved_checks(school.project, 1);
  const PlacementPreview back = moved_checks.service.preview_placement(
      "a", {.id = "p-a", .lesson_card_id = "a", .teaching_day_id = "d1", .bell_period_id = "l3"});
  EXPECT_EQ(types_of(back.errors), QStringList{"teacher_unavailable_time/t1"});
}

// Reuses the same small school for previews that change several cards or the cards themselves,
// under a test name of its own.
class ProjectPreviewTest : public SinglePlacementTest {};

// The list of old card ids may name a card twice. The card that keeps the id a keeps its place,
// whereas a2 is new, has no placement and so cannot overlap anything.
TEST_F(ProjectPreviewTest, ATaskChangeKeepsThePlacementsOfTheCardsThatStay) {
  DetachedChecks checks(school.project, 1);
  LessonCard kept = school.project.lesson_cards.at("a");
  LessonCard added = kept;
  added.id = "a2";
  // The kept card stays at Monday 1 beside b's Monday 2; the new card is unplaced and clashes with nothing.
  EXPECT_TRUE(checks.service.preview_teaching_task_change({"a", "a"}, {kept, added}).errors.empty());
  // Moving b onto a's place by a snapshot is a clash.
  std::vector<Placement> snapshot{school.project.placements.at("a"), school.project.placements.at("b")};
  // Only the period changes. Both lessons are on Monday already, so b lands exactly on a's place.
  snapshot[1].bell_period_id = "l1";
  EXPECT_EQ(types_of(checks.service.preview_placement_snapshot(snapshot).errors),
            QStringList({"class_or_group_time_overlap/class:k1", "teacher_time_overlap/t1"}));
  // With no old ids given, the change adds a card and takes none away.
  EXPECT_TRUE(checks.service.preview_teaching_task_change({}, {added}).errors.empty());
}

// Edits are judged with the card left in its place. Changing b's teacher is harmless, a subject
// that does not exist is a missing reference, and taking a out of the timetable raises nothing.
TEST_F(ProjectPreviewTest, CardEditsAndRemovalsAreJudgedAgainstTheLiveFindings) {
  DetachedChecks checks(school.project, 1);
  LessonCard moved_room = school.project.lesson_cards.at("b");
  // The list of teachers and the single teacher_id are set together so that the edited card is
  // consistent.
  moved_room.set_teachers({"t2"});
  moved_room.teacher_id = "t2";
  EXPECT_TRUE(checks.service.preview_card_change("b", moved_room).errors.empty());
  LessonCard inactive_subject = school.project.lesson_cards.at("b");
  inactive_subject.subject_id = "missing";
  EXPECT_EQ(types_of(checks.service.preview_card_change("b", inactive_subject).errors),
            QStringList{"inactive_or_missing_required_reference/b"});
  // The id passed first decides which card is edited. The project does not know it, so the broken
  // subject in the new card is not reported.
  EXPECT_EQ(checks.service.preview_card_change("nobody", inactive_subject).status(), "allowed");
  // In a batch an unknown card is passed over and the others are still judged, which leaves the
  // one missing reference of b.
  EXPECT_EQ(checks.service.preview_card_changes({inactive_subject, LessonCard{.id = "nobody"}}).errors.size(), 1U);
  EXPECT_EQ(checks.service.preview_card_removal("a").status(), "allowed");
}

TEST_F(ProjectPreviewTest, TheAddOnlyPreviewNamesTheAddedCardsAndFallsBackOtherwise) {
  DetachedChecks checks(school.project, 1);
  const std::vector<PlacementFact> facts = placement_facts(checks.owner.project());
  PlacementFeasibilityIndex index(1, facts, &checks.owner.project());
  // The candidate is a separate copy. The checks still hold the school without the added lesson,
  // and the comparison needs both states.
  ProjectAggregate candidate = school.project;
  // The added lesson meets b on Monday in l2. They share r2 but neither teacher nor class, so one
  // room overlap is expected.
  candidate.placements.insert_or_assign(
      "other-class", Placement{.id = "n", .lesson_card_id = "other-class", .teaching_day_id = "d1", .bell_period_id = "l2"});
  // The same answer is required with an empty context and with facts and an index of the owner's
  // revision.
  for (const AddedPlacementContext& context :
       {AddedPlacementContext{}, AddedPlacementContext{.existing_facts = &facts, .index = &index}}) {
    // The fixture's school records no site, so the new lesson's site is unknown too.
    EXPECT_EQ(types_of(checks.service.preview_added_placement_issues(candidate, {"other-class"}, context)),
              QStringList({"room_time_overlap/r2", "lesson_site_unresolved/"}));
  }
  // "a" is already placed: the general comparison answers, and it reports b's clash too.
  candidate.placements.mutable_at("a").bell_period_id = "l2";
  // Moving a onto b's period makes this more than an addition, so the answer has to equal that of
  // the general comparison, finding for finding and in the same order.
  EXPECT_EQ(checks.service.preview_added_placement_issues(candidate, {"a", "other-class"}),
            checks.service.preview_project_issues(candidate));
}

// Follows card a out of the index and back in at another place, with b's fact as the fixed probe.
// The probe stays valid because b does not move.
TEST(PlacementFeasibilityIndexTest, ReplaceMovesACardAndEmptiesEveryCache) {
  CheckProject school;
  school.add_card("a", {.teacher = "t1", .room = QString("r1")});
  school.add_card("b", {.teacher = "t1", .room = QString("r1")});
  school.place("a", "d1", "l1");
  school.place("b", "d1", "l2");
  PlacementFeasibilityIndex index(1, placement_facts(school.project), &school.project);
  const PlacementFact probe = placement_fact(school.project, "b", school.project.placements.at("b"));
  // Candidates are lessons that may overlap, not ones that do: a stands in l1 and b in l2, yet a
  // is returned because they share the day. The probe's own card is left out, although the index
  // holds it.
  const PlacementFeasibilityIndex::Facts found = index.overlap_candidates(probe);
  ASSERT_EQ(found.size(), 1U) << "a shares teacher, room and class with b but is found once";
  EXPECT_EQ(found.front()->card->id, "a");

  // The entries are put in by hand and belong to b. Replacing a must drop them as well, because
  // another card's baseline findings can depend on where a stands.
  index.baseline_issues_by_card.insert({"b", "p"}, {});
  index.baseline_travel_issues_by_card.insert("b", {});
  index.replace("a", std::nullopt);
  EXPECT_EQ(index.fact_count(), 1U);
  EXPECT_TRUE(index.overlap_candidates(probe).empty());
  EXPECT_TRUE(index.baseline_issues_by_card.isEmpty());
  EXPECT_TRUE(index.baseline_travel_issues_by_card.isEmpty());

  // The first replacement removed a altogether, so this one adds it again and the count goes from
  // 1 back to 2.
  const Placement moved{.id = "p-a", .lesson_card_id = "a", .teaching_day_id = "d2", .bell_period_id = "l1"};
  index.replace("a", placement_fact(school.project, "a", moved));
  EXPECT_EQ(index.fact_count(), 2U);
  EXPECT_TRUE(index.overlap_candidates(probe).empty()) << "a is on Tuesday now";
  EXPECT_EQ(index.fact_of("a")->weekday, 2);
}

// The rules are asked for card a, with teacher t1 and class k1. The relation names only b and x,
// and one daily limit is for t2, so both are left out. The weekly distribution stays in because it
// targets a's class, whatever lesson structures it lists.
TEST(PlacementFeasibilityIndexTest, RulesAreRelevantOnlyWhereTheCardCanChangeThem) {
  CheckProject school;
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2"});
  school.place("a", "d1", "l1");
  school.add_rule("relation", "lesson_relation", {}, "mandatory",
                  {{"first_card_ids", QJsonArray{"b"}}, {"second_card_ids", QJsonArray{"x"}}});
  school.add_rule("daily", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", {{"max_lessons_per_day", 3}});
  school.add_rule("other-teacher", "teacher_daily_max", {.teachers = {"t2"}}, "mandatory", {{"max_lessons_per_day", 3}});
  school.add_rule("spread", "weekly_distribution", {.classes = {"k1"}}, "recommended",
                  {{"lesson_structure_ids", QJsonArray{"empty-structure"}}});
  PlacementFeasibilityIndex index(1, placement_facts(school.project), &school.project);
  QStringList ids;
  for (const TimetableRule& rule : index.relevant_rules(*index.fact_of("a"))) ids << rule.id;
  EXPECT_EQ(ids, QStringList({"daily", "spread"}));
}

// The rule pairs g1 with g2. Asking for c1 returns the facts of both sides, its own included,
// while g3 has no partner and the plain card has no group, so both get an empty answer.
TEST(PlacementFeasibilityIndexTest, ConflictFactsExistOnlyForGroupsWithAConflictPartner) {
  CheckProject school;
  school.add_group("g1", "Első");
  school.add_group("g2", "Második");
  school.add_group("g3", "Harmadik");
  school.add_card("c1", {.teacher = "t1", .group = QString("g1")});
  school.add_card("c2", {.teacher = "t2", .group = QString("g2")});
  school.add_card("c3", {.teacher = "t2", .group = QString("g3")});
  school.add_card("plain", {.teacher = "t1"});
  // All four lessons stand at the same time, so the time cannot be what separates the results;
  // only the rule and the groups can.
  for (const char* id : {"c1", "c2", "c3", "plain"}) school.place(id, "d1", "l1");
  school.add_rule("apart", "student_conflict_groups_not_same_time", {.groups = {"g1", "g2"}});
  PlacementFeasibilityIndex index(1, placement_facts(school.project), &school.project);
  QStringList partners;
  for (const PlacementFact* fact : index.student_conflict_facts_for_card("c1")) partners << fact->card->id;
  EXPECT_EQ(partners, QStringList({"c1", "c2"}));
  EXPECT_TRUE(index.student_conflict_facts_for_card("c3").empty()) << "not even its own group's facts";
  EXPECT_TRUE(index.student_conflict_facts_for_card("plain").empty());
}

// Cloning carries the revision over but ties each fact to the card in the given copy. A card
// missing from the copy gets no fact, and the cached baselines are left behind.
TEST(PlacementFeasibilityIndexTest, AClonePointsIntoTheCopyAndLeavesRemovedCardsOut) {
  CheckProject school;
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t1"});
  school.place("a", "d1", "l1");
  school.place("b", "d1", "l2");
  PlacementFeasibilityIndex index(7, placement_facts(school.project), &school.project);
  // Puts an entry into the original's cache, so that the clone's empty cache at the end proves
  // something.
  index.baseline_travel_issues_by_card.insert("a", {});
  ProjectAggregate copy = school.project;
  copy.lesson_cards.erase("b");
  copy.placements.erase("b");
  // The edit makes the copy's card differ from the original's. The pointer comparison below then
  // shows which of the two the clone refers to, which equal ids alone would not reveal.
  copy.lesson_cards.mutable_at("a").notes = "detached";
  const PlacementFeasibilityIndex clone = index.clone_for_project(copy);
  EXPECT_EQ(clone.revision(), 7);
  EXPECT_EQ(clone.fact_count(), 1U);
  EXPECT_EQ(clone.fact_of("b"), nullptr);
  EXPECT_EQ(clone.fact_of("a")->card, copy.lesson_cards.find("a"));
  EXPECT_TRUE(clone.baseline_travel_issues_by_card.isEmpty());
}

}  // namespace
}  // namespace zorvek
