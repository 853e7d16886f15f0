/*
 * Runs solve_global_placement on small generated schools and checks both the result it returns and
 * the placements it leaves in the session. A test usually fills a GlobalSchool with cards, rules
 * and fixed lessons, calls workspace() for a session, solves on it, and then compares the result
 * with the session and often with the check service's verdict. The option helpers choose between a
 * model that may leave cards out and one that must place them all. Solves that are refused,
 * cancelled or rejected by the check must leave the session with the placements it had at entry.
 * Two tests call a helper directly instead: the gap positions and the progress text.
 */
#include "application/checks/check_service.h"
#include "application/planning/exact/global_placement_solver.h"

#include "application/planning/engine/finishing_phases.h"
#include "application/planning/units/global_candidate_domains.h"
#include "tests/application/planning/global_placement_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace zorvek {
namespace {

using testing::GlobalSchool;

// Solves in tests use one worker (the default) and the fixed seed of the solve, so that the
// solver's path is the same on every run.
// A partial solve runs to its limit (its lowest tiers are rarely proven optimal). The limit
// is on the solver's work, not the clock, so the solve ends in the same state on a loaded
// machine; it lies well beyond the point where the placed count settles.
GlobalPlacementOptions partial_options() {
  // The clock limit of 120 seconds stands behind the work limit of 4.0 as a ceiling. If the clock
  // ended the solve first, the placed count would depend on the machine's load.
  return {.construction_time_limit_s = 120.0, .deterministic_time_limit = 4.0};
}

// With allow_partial off the answer is all cards or none, and the first complete timetable ends
// the search. No work limit is set here, so the clock limit of 60 seconds is the one these options
// give.
GlobalPlacementOptions exact_options() {
  return {.construction_time_limit_s = 60.0, .allow_partial = false, .first_complete_only = true};
}

// The exact model in which no class day has a hole and each starts at its first usable lesson.
GlobalPlacementOptions gapless_exact_options() {
  // Built on the exact options because the tests read whole class days: a card left out could
  // itself look like a hole.
  GlobalPlacementOptions options = exact_options();
  // An allowance with no entries permits no hole in any class day, so the tests need no gap rule
  // in the project to forbid them.
  options.allowed_student_gap_positions = StudentGapAllowance{};
  options.require_first_period_start = true;
  return options;
}

// Counts members, not candidates, since one candidate can carry several cards placed together: a
// candidate of two parallel group cards adds 2. This gives a count taken from the candidates
// themselves, to hold against the result's own placed_count.
int placed_of(const GlobalPlacementResult& result) {
  int placed = 0;
  for (const GlobalCandidate& candidate : result.candidates) placed += static_cast<int>(candidate.members.size());
  return placed;
}

// The threshold is on distinct cards, so the test runs the same 31 cards twice: once plainly, and
// once with nine ids repeated. Counting the 40 ids instead of the cards would let the second list
// through.
TEST(GlobalPlacementSolver, AFrontierOfFewerThanThirtyTwoDistinctCardsIsLeftAlone) {
  GlobalSchool school;
  const QStringList cards = school.add_cards("a", "k1", "t1", 31);
  QStringList repeated = cards;
  repeated.append(cards.mid(0, 9));  // 40 ids naming 31 cards
  for (const QStringList& ids : {cards, repeated}) {
    // A new session for each list, so the second run cannot be affected by anything the first one
    // left behind.
    const auto session = school.workspace();
    int reports = 0;
    const GlobalPlacementResult result = solve_global_placement(
        *session, ids, [] { return false; }, {.progress = [&](int, int, const QString&) { ++reports; }});
    // Comparing with a default result covers all its compared fields at once, so a diagnostic or a
    // count set on this early way out would fail here too.
    EXPECT_EQ(result, GlobalPlacementResult{});
    EXPECT_TRUE(session->project().placements.empty());
    EXPECT_EQ(reports, 0);
  }
}

// With 32 cards the frontier is just large enough for the solver, so it is the cancellation that
// turns the solve away and not the size limit of the test above.
TEST(GlobalPlacementSolver, ACancellationAtEntryLeavesTheSessionUntouched) {
  GlobalSchool school;
  const QStringList ids = school.add_cards("a", "k1", "t1", 32);
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return true; });
  // A cancellation at entry reports the solver as not used; one that comes during the search
  // reports used as true, as a later test shows.
  EXPECT_FALSE(result.used);
  EXPECT_TRUE(session->project().placements.empty());
}

// The frontier holds more cards than can be placed, so the best answer is 50 cards and complete
// stays false. The solver must both report that answer and write it to the session.
TEST(GlobalPlacementSolver, ThePartialModelPlacesTheKnownMaximumAndAppliesIt) {
  GlobalSchool school;
  const QStringList ids = school.add_overfull_frontier();
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.used) << result.diagnostic.toStdString();
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.placed_count, 50);
  EXPECT_EQ(placed_of(result), 50);
  // The bound is an upper limit on what the model could place, so it can never lie below the 50
  // cards found. It may lie above when the work limit ends the solve before the proof.
  EXPECT_GE(result.objective_bound, 50);
  // Either status is accepted because reaching 50 cards and proving the whole objective optimal
  // are separate things, and the work limit may fall between them.
  EXPECT_TRUE(result.diagnostic == u"OPTIMAL" || result.diagnostic == u"FEASIBLE");
  EXPECT_EQ(session->project().placements.size(), 50u);
  // Together with the equal counts above, this ties the returned candidates to the applied
  // placements: the cards named in the result are the ones standing in the session.
  for (const GlobalCandidate& candidate : result.candidates) {
    for (const GlobalMemberAssignment& member : candidate.members) {
      EXPECT_TRUE(session->project().placements.contains(member.lesson_id));
    }
  }
  // Candidates come back ordered by atom_id, so callers can compare two results without sorting
  // them first.
  EXPECT_TRUE(std::is_sorted(result.candidates.begin(), result.candidates.end(),
                             [](const GlobalCandidate& a, const GlobalCandidate& b) { return a.atom_id < b.atom_id; }));
  EXPECT_TRUE(session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors.empty());
}

// Each class gets 25 cards for its 30 cells, 50 cards in all, so nothing needs to stay out. The
// partial model may leave cards out, but must not do so when there is room.
TEST(GlobalPlacementSolver, ThePartialModelPlacesEveryCardOfAFrontierThatFitsWhole) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(25);
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  EXPECT_EQ(result.placed_count, 50);
  // Here the bound must equal the count: all 50 cards are placed, and no model of 50 cards can
  // place more.
  EXPECT_EQ(result.objective_bound, 50) << result.objective_bound;
  EXPECT_EQ(session->project().placements.size(), 50u);
}

// Runs without a work limit and stops at the first complete answer. All 45 cards must be placed,
// since the exact model has no partial answer to fall back on.
TEST(GlobalPlacementSolver, TheExactModelFindsTheCompleteTimetableOfATightFrontier) {
  GlobalSchool school;
  const QStringList ids = school.add_tight_frontier();
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, exact_options());
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  EXPECT_EQ(result.placed_count, 45);
  EXPECT_EQ(result.objective_bound, 45);
  EXPECT_EQ(session->project().placements.size(), 45u);
  EXPECT_TRUE(session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors.empty());
}

// One school is solved in three ways, each on its own session: exact, partial, and partial with
// required cards. The 32 ordinary cards keep the frontier large enough, so the unplaceable card
// decides each outcome.
TEST(GlobalPlacementSolver, ADomainlessCardEndsTheExactModelButIsOnlyReportedByThePartialOne) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(16);
  // Seven periods do not fit in a day of six lessons, so the card has no possible start whatever
  // else is placed.
  school.add_card("long", {.teacher = "t3", .class_id = "k3", .duration = 7});  // longer than any day
  ids.push_back("long");
  {
    const auto session = school.workspace();
    // The value -1 is a marker that a built model would overwrite. Finding it unchanged afterwards
    // shows that the solve ended before any statistics were written.
    GlobalModelStatistics statistics{.atoms = -1};
    GlobalPlacementOptions options = exact_options();
    options.statistics = &statistics;
    const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, options);
    EXPECT_TRUE(result.used);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.diagnostic, "domainless");
    EXPECT_EQ(result.domainless_lesson_ids, QStringList{"long"});
    EXPECT_EQ(statistics.atoms, -1);  // no model was built
    EXPECT_TRUE(session->project().placements.empty());
  }
  {
    const auto session = school.workspace();
    const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.domainless_lesson_ids, QStringList{"long"});
    // All 32 ordinary cards are placed although one card has no start. That card is named in
    // domainless_lesson_ids and keeps complete at false.
    EXPECT_EQ(result.placed_count, 32);
  }
  {
    // A required card without an atom changes nothing.
    const auto session = school.workspace();
    GlobalPlacementOptions options = partial_options();
    // Of the two required cards, a00 has possible starts and "long" has none. One such card is
    // enough to refuse the whole solve, so a00 is not placed either, and only "long" is named.
    options.required_lesson_ids = {"long", "a00"};
    const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, options);
    EXPECT_EQ(result.diagnostic, "required-domainless");
    EXPECT_EQ(result.domainless_lesson_ids, QStringList{"long"});
    EXPECT_TRUE(session->project().placements.empty());
  }
}

// The fixed card has the teacher of one class's cards and the class of the others, so both halves
// of the frontier lose Monday's first lesson: k1's through t1, k3's through the class itself.
TEST(GlobalPlacementSolver, AFixedLessonBlocksTheCandidatesThatCollideWithIt) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(16);
  // A placed lesson of t1 outside the frontier, Monday's first lesson.
  school.add_card("fixed", {.teacher = "t1", .class_id = "k3", .subject = "art"});
  // The card is placed but its id is not added to ids. The solver must therefore work around it
  // and may not move it.
  school.place("fixed", "d1", "l1");
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  for (const QString& id : ids) {
    const Placement& placement = session->project().placements.at(id);
    const LessonCard& card = session->project().lesson_cards.at(id);
    // Checks by teacher or class and not by card id, because sharing either one with the fixed
    // lesson is what makes the cell unusable.
    if (card.teacher_id == u"t1" || card.class_id == u"k3") {
      EXPECT_FALSE(placement.teaching_day_id == u"d1" && placement.bell_period_id == u"l1") << id.toStdString();
    }
  }
}

// The exact model stops at its first complete timetable, and this frontier has many. That the
// answer matches all the preferred places shows that they steer the search, since nothing else in
// the school favours them.
TEST(GlobalPlacementSolver, TheExactModelKeepsThePreferredPlacementsItIsHinted) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(16);
  // Each card's preferred place: a fixed scatter over the week, legal as a whole.
  GlobalPlacementOptions options = exact_options();
  // Days go round with the index and the slot moves up one lesson after every five cards: index 7
  // gives d3 and l5, index 15 gives d1 and l3. The 16 cells of a class are distinct, and both
  // classes can use the same ones because their teachers differ.
  for (int index = 0; index < 16; ++index) {
    const QString day = QStringLiteral("d%1").arg(index % 5 + 1);
    const QString slot = QStringLiteral("l%1").arg(6 - index / 5);
    for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("c")}) {
      // The index is padded to two digits, so 7 becomes a07 and c07, matching the ids the fixture
      // gives its cards. A preference under an unpadded id would name no card of the frontier.
      const QString id = prefix + QStringLiteral("%1").arg(index, 2, 10, QChar(u'0'));
      options.preferred_placements.emplace(
          id, Placement{.id = "old-" + id, .lesson_card_id = id, .teaching_day_id = day, .bell_period_id = slot});
    }
  }
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, options);
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  // Only day and period are compared. The preferred placements carry ids starting with "old-",
  // which the applied placements need not keep.
  for (const auto& [id, preferred] : options.preferred_placements) {
    const Placement& placed = session->project().placements.at(id);
    EXPECT_EQ(placed.teaching_day_id, preferred.teaching_day_id) << id.toStdString();
    EXPECT_EQ(placed.bell_period_id, preferred.bell_period_id) << id.toStdString();
  }
  // The loop above showed that the cards stand where they were preferred, so this pins the cost of
  // a kept placement to below 1000.
  for (const GlobalCandidate& candidate : result.candidates) EXPECT_LT(candidate.preservation_cost, 1000);
}

// The solve must end without an answer and put the session back, even if the search had already
// found a timetable when the cancellation came.
TEST(GlobalPlacementSolver, ACancellationDuringTheSearchStopsItAndRestoresTheEntryPlacements) {
  GlobalSchool school;
  const QStringList ids = school.add_overfull_frontier();
  school.add_card("fixed", {.teacher = "t2", .class_id = "k1", .subject = "art"});
  // With a lesson already placed, the entry state is not empty. A solver that cleared the session
  // instead of restoring it would fail the last comparison.
  school.place("fixed", "d3", "l4");
  const auto session = school.workspace();
  const OrderedMap<QString, Placement> entry = session->placements();
  // Only the watcher's thread reports the cancellation, so the solve gets as far as the search.
  const std::thread::id solving = std::this_thread::get_id();
  // Both values are atomic because the watcher's thread writes them while the solving thread reads
  // the flag.
  std::atomic<bool> cancelled{false};
  std::atomic<int> watcher_polls{0};
  // Polls from the solving thread return false until another thread has polled once; from then on
  // both see the cancellation. Returning true to the solving thread at once would repeat the test
  // of a cancellation at entry.
  const auto is_cancelled = [&] {
    if (std::this_thread::get_id() != solving) {
      ++watcher_polls;
      cancelled = true;
    }
    return cancelled.load();
  };
  GlobalPlacementOptions options = partial_options();
  // The long clock limit keeps an elapsed time limit from being what ends this search.
  options.construction_time_limit_s = 600.0;
  const GlobalPlacementResult result = solve_global_placement(*session, ids, is_cancelled, options);
  EXPECT_GE(watcher_polls.load(), 1);
  EXPECT_TRUE(result.used);
  EXPECT_FALSE(result.complete);
  // A cancelled solve hands back no candidates, so a caller cannot apply half of an answer it gave
  // up.
  EXPECT_TRUE(result.candidates.empty());
  EXPECT_FALSE(result.diagnostic.isEmpty());
  EXPECT_EQ(session->placements(), entry);
}

// The before_search callback can refuse the costly part once the size of the model is known. The
// test runs it both ways: allowed, the solve goes on to the full timetable; refused, it must leave
// the session empty.
TEST(GlobalPlacementSolver, TheModelIsBuiltBeforeItsSearchIsAskedForAndARefusalLeavesNothing) {
  for (const bool search_allowed : {true, false}) {
    SCOPED_TRACE(search_allowed ? "allowed" : "refused");
    GlobalSchool school;
    const QStringList ids = school.add_tight_frontier();
    const auto session = school.workspace();
    GlobalModelStatistics statistics;
    GlobalPlacementOptions options = exact_options();
    options.statistics = &statistics;
    int asked = 0;
    options.before_search = [&] {
      ++asked;
      // The statistics object is shared with the solver through the options, so the callback can
      // read the size of the model when it decides. This needs the statistics to be filled before
      // the callback is asked.
      EXPECT_GT(statistics.candidate_variables, 0) << "the gate is asked once the model is built";
      return search_allowed;
    };
    const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, options);
    EXPECT_EQ(asked, 1);
    // A refusal still counts as used, because the model had been built by then; complete tells the
    // two cases apart.
    EXPECT_TRUE(result.used);
    EXPECT_EQ(result.complete, search_allowed) << result.diagnostic.toStdString();
    EXPECT_EQ(session->project().placements.size(), search_allowed ? 45u : 0u);
  }
}

// Unlike a cancellation, hard_stop lets the solver keep a solution it already holds. The result
// may therefore carry candidates, and the test accepts both outcomes as long as result and session
// agree.
TEST(GlobalPlacementSolver, TheHardLimitStopsTheSearchLikeItsTimeLimit) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(20);
  const auto session = school.workspace();
  GlobalPlacementOptions options = partial_options();
  options.construction_time_limit_s = 600.0;
  // True from the first poll, so the search is told to stop as early as it asks. The clock limit
  // of 600 seconds above plays no part in that.
  options.hard_stop = [] { return true; };
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, options);
  EXPECT_TRUE(result.used);
  // Stopped at once, the solver may or may not hold a solution; either way nothing is left half done.
  if (!result.candidates.empty()) {
    EXPECT_EQ(session->project().placements.size(), static_cast<std::size_t>(result.placed_count));
  } else {
    EXPECT_TRUE(session->project().placements.empty());
  }
}

// Seventeen lessons a class leave room in a week of 30 cells, so holes would be possible if the
// model did not forbid them.
TEST(GlobalPlacementSolver, AnEmptyGapAllowanceForbidsEveryHoleInTheExactModel) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(17);
  const auto session = school.workspace();
  const GlobalPlacementResult result =
      solve_global_placement(*session, ids, [] { return false; }, gapless_exact_options());
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  for (const auto& [day, positions] : testing::class_day_positions(*session)) {
    // Positions count from 0 in an ordered set, so a day without holes starts at 0 and its last
    // position plus one equals its size. Positions 0, 1, 2 give 3 and 3; positions 0, 1, 3 give 4
    // against 3 and fail.
    EXPECT_EQ(*positions.begin(), 0) << day.first.toStdString() << " " << day.second;
    EXPECT_EQ(*positions.rbegin() + 1, static_cast<int>(positions.size())) << day.first.toStdString();
  }
}

// The class's teacher never teaches the first lesson, so the class's days start at the second.
TEST(GlobalPlacementSolver, AClassDayStartsAtItsFirstUsableLessonWhenTheFirstCannotBeTaken) {
  GlobalSchool school;
  QStringList ids = school.add_two_class_frontier(17);
  // Each rule names a single weekday, so closing the first lesson of the whole week takes five
  // rules with ids of their own.
  for (int weekday = 1; weekday <= 5; ++weekday) {
    school.add_rule(QStringLiteral("early%1").arg(weekday), "teacher_unavailable_time", {.teachers = {"t1"}},
                    "mandatory", QJsonObject{{"weekday", weekday}, {"start_time", "08:00"}, {"end_time", "08:45"}});
  }
  const auto session = school.workspace();
  const GlobalPlacementResult result =
      solve_global_placement(*session, ids, [] { return false; }, gapless_exact_options());
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  for (const auto& [day, positions] : testing::class_day_positions(*session)) {
    // Only k1 is taught by t1, so only its days move to position 1; k3 must still start at 0. A
    // model that forced the first lesson for both classes could place nothing for k1.
    const int start = day.first == u"k1" ? 1 : 0;
    EXPECT_EQ(*positions.begin(), start) << day.first.toStdString() << " " << day.second;
    // The same test for holes, counted from the shifted start: positions 1, 2, 3 give 3 + 1 - 1 =
    // 3, which is the size of the set.
    EXPECT_EQ(*positions.rbegin() + 1 - start, static_cast<int>(positions.size())) << day.first.toStdString();
  }
}

// Fifteen single lessons are the most k1 can have with none side by side: three of six positions a
// day, such as 0, 2 and 4, on five days. The k3 cards bring the frontier above the 32 cards the
// solver needs.
TEST(GlobalPlacementSolver, AMandatoryConsecutiveAvoidanceKeepsTheClassLessonsApart) {
  GlobalSchool school;
  QStringList ids = school.add_cards("a", "k1", "t1", 15);
  school.add_card("double", {.teacher = "t3", .class_id = "k1", .duration = 2});
  ids.push_back("double");
  ids.append(school.add_cards("c", "k3", "t2", 17));
  school.add_rule("avoid", "consecutive_lessons_avoid", {.classes = {"k1"}}, "mandatory", QJsonObject{{"block_size", 2}});
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.used) << result.diagnostic.toStdString();
  // A lesson of two periods is a block of two by itself, so it breaks the rule wherever it stands
  // and must stay out.
  EXPECT_FALSE(session->project().placements.contains("double"));
  for (const auto& [day, positions] : testing::class_day_positions(*session)) {
    if (day.first != u"k1") continue;
    // Looking only one position ahead is enough, since each neighbouring pair is met from its
    // earlier lesson.
    for (const int position : positions) EXPECT_FALSE(positions.contains(position + 1)) << day.second;
  }
}

TEST(GlobalPlacementSolver, MandatoryClassUnavailabilitiesGiveTheGapPositionsOfTheirWeekday) {
  GlobalSchool school;
  // Tuesday 08:50–09:45 covers only the second lesson (08:55–09:40).
  school.add_rule("away", "teacher_unavailable_time", {.classes = {"k1"}}, "mandatory",
                  QJsonObject{{"weekday", 2}, {"start_time", "08:50"}, {"end_time", "09:45"}});
  // This rule and the next must add nothing: the first is only recommended, and the second has a
  // start time that cannot be read as a time. Both name k3 on weekday 3, so either one would show
  // up as an extra key.
  school.add_rule("soft", "teacher_unavailable_time", {.classes = {"k3"}}, "recommended",
                  QJsonObject{{"weekday", 3}, {"start_time", "08:00"}, {"end_time", "09:00"}});
  school.add_rule("broken", "teacher_unavailable_time", {.classes = {"k3"}}, "mandatory",
                  QJsonObject{{"weekday", 3}, {"start_time", "nyolc"}, {"end_time", "09:00"}});
  const auto positions = mandatory_student_gap_positions(school.valid_project());
  // Keys are profile, class and weekday; values are lesson positions counted from 0. In profile
  // "p" the window falls on position 1, the second lesson; under the bells of "q" the same times
  // fall on positions 1 and 2.
  const StudentGapPositions expected{{{"p", "k1", 2}, {1}},
                                                                            {{"q", "k1", 2}, {1, 2}}};
  EXPECT_EQ(positions, expected);
}

// Class k1 and an activity of its group g1 that a mandatory policy puts after the class's
// lessons of the day.
QStringList add_after_source_activity(GlobalSchool& school) {
  // The group belongs to k1, which makes k1 the source class whose lessons the activity must
  // follow. The caller has to append the returned id to its frontier, or the solver is never asked
  // to place the activity.
  school.add_group("g1", "G1", {"k1"});
  school.add_rule("after", "group_placement_policy", {.groups = {"g1"}}, "mandatory",
                  QJsonObject{{"mode", "after_source_classes"}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}}});
  school.add_card("activity", {.teacher = "t2", .class_id = "k1", .subject = "s1", .group = QString("g1")});
  return {"activity"};
}

// The lesson position of a placed card in profile "p".
int position_of(const PlanningWorkspace& session, const QString& card_id) {
  // The card must already be placed, in a period that is a lesson of profile "p", since both
  // lookups are dereferenced directly. The way goes from period to grid row and from row to lesson
  // position, because only positions can be compared as the order of lessons.
  const Placement& placement = session.project().placements.at(card_id);
  const ProfileGrid& grid = session.grid("p");
  return *grid.position_of_row(*grid.row_of_period(placement.bell_period_id));
}

TEST(GlobalPlacementSolver, AnAfterSourceActivityComesAfterEveryLessonOfItsClassThatDay) {
  GlobalSchool school;
  QStringList ids = school.add_cards("a", "k1", "t1", 20);
  ids.append(school.add_cards("c", "k3", "t3", 16));
  ids.append(add_after_source_activity(school));
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.complete) << result.diagnostic.toStdString();
  const QString day = session->project().placements.at("activity").teaching_day_id;
  int lessons_that_day = 0;
  for (const QString& id : ids) {
    const Placement& placement = session->project().placements.at(id);
    // The id "activity" also starts with the letter a, so it is excluded by name before the prefix
    // picks out the k1 lessons. Without that the activity would be compared with itself and fail.
    if (id == u"activity" || !id.startsWith(u'a') || placement.teaching_day_id != day) continue;
    ++lessons_that_day;
    EXPECT_LT(position_of(*session, id), position_of(*session, "activity")) << id.toStdString();
  }
  EXPECT_GT(lessons_that_day, 0);  // an activity never stands alone on its day
}

// The count alone would reward the wrong plan here. All 30 cells of k1 filled with lessons and the
// 4 cards of k3 make 34; giving up one lesson for the two activity cards would make 35. The rule
// must win over the higher count.
TEST(GlobalPlacementSolver, AnAfterSourceActivityStaysOutWhileALessonOfItsClassDoes) {
  // k1 has 32 lessons for its 30 cells, so two stay out. The activity is two parallel group
  // cards in one cell: taken instead of a lesson it would place one card more, but it must
  // wait for every lesson of its class.
  GlobalSchool school;
  QStringList ids = school.add_cards("a", "k1", "t1", 16);
  ids.append(school.add_cards("b", "k1", "t3", 16));
  ids.append(school.add_cards("c", "k3", "t2", 4));
  ids.append(add_after_source_activity(school));
  school.add_group("g2", "G2", {"k1"});
  school.add_rule("after2", "group_placement_policy", {.groups = {"g2"}}, "mandatory",
                  QJsonObject{{"mode", "after_source_classes"}, {"weekdays", QJsonArray{1, 2, 3, 4, 5}}});
  // Puts both activities in the same cell, which is possible because their groups and teachers
  // differ: t2 for the first, t1 for the second.
  school.add_rule("parallel", "parallel_groups_same_time", {.groups = {"g1", "g2"}});
  school.add_card("activity2", {.teacher = "t1", .class_id = "k1", .subject = "s2", .group = QString("g2")});
  ids.push_back("activity2");
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.used) << result.diagnostic.toStdString();
  // The activities do have possible starts. That they stay out is therefore due to the waiting
  // lessons of their class and not to a lack of places.
  EXPECT_TRUE(result.domainless_lesson_ids.isEmpty()) << result.domainless_lesson_ids.join(u' ').toStdString();
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.placed_count, 34);
  EXPECT_FALSE(session->project().placements.contains("activity"));
  EXPECT_FALSE(session->project().placements.contains("activity2"));
}

TEST(GlobalPlacementSolver, AnErrorTheModelDoesNotKnowRestoresTheEntryPlacementsAndNamesItsCheck) {
  // Every candidate is legal alone, but the model knows no weekly limit on a time window: t1,
  // who may teach the first lesson once a week, fills every first lesson to place the most
  // cards, the check after the apply finds the window full five times and the solve gives up.
  GlobalSchool school;
  // All 32 cards belong to t1, who has 30 cells in the week. The largest plan uses each of them,
  // the five first lessons included, while the window rule allows one.
  QStringList ids = school.add_cards("a", "k1", "t1", 16);
  ids.append(school.add_cards("c", "k3", "t1", 16));
  school.add_rule("window", "time_window_weekly_max", {.teachers = {"t1"}, .schedule_profiles = {"p"}}, "mandatory",
                  QJsonObject{{"period_ids", QJsonArray{"l1"}}, {"max_per_week", 1}, {"week_mode", "every"},
                              {"count_mode", "period"}});
  school.add_card("fixed", {.teacher = "t2", .class_id = "k1", .subject = "art"});
  school.place("fixed", "d1", "l1");
  const auto session = school.workspace();
  const OrderedMap<QString, Placement> entry = session->placements();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  EXPECT_TRUE(result.used);
  EXPECT_FALSE(result.complete);
  EXPECT_TRUE(result.candidates.empty());
  // The prefix says that the check after the apply turned the answer down, and the rest names the
  // type of check that did. Other tests look for this prefix to tell such a refusal from other
  // failures.
  EXPECT_EQ(result.diagnostic.toStdString(), "authoritative:teacher_time_window_limit_violation");
  // The fixed lesson makes the entry state differ from an empty session, so this shows that the
  // placements were restored and not merely removed.
  EXPECT_EQ(session->placements(), entry);
}

// The mandatory rules over several cards that the model states itself: an answer that broke
// one would be thrown away by the check after the apply, however many cards it placed.
TEST(GlobalPlacementSolver, TheModelHoldsTheTeacherLoadAndClassHoleRulesItselfAndItsAnswerStands) {
  // The type field is used twice: as the type of the rule added to the school, and as the check
  // type looked for among the errors afterwards.
  struct Case {
    const char* name;
    const char* type;
    RuleTargets targets;
    QJsonObject config;
  };
  // The limits leave out many of t1's 32 cards: two lessons a day allow 10 in a week, two teaching
  // days allow 12. A model that ignored the rule would gain by breaking it, and the check would
  // then refuse its answer.
  const Case cases[] = {
      {"two lessons a day", "teacher_daily_max", {.teachers = {"t1"}}, {{"max_lessons_per_day", 2}}},
      {"two teaching days", "teacher_weekly_days_max", {.teachers = {"t1"}}, {{"max_days_per_week", 2}}},
      {"no class holes", "class_daily_gaps_max", {.classes = {"k1"}}, {{"max_gaps_per_day", 0}}},
      {"two lessons in a row", "teacher_consecutive_max", {.teachers = {"t1"}}, {{"max_consecutive_lessons", 2}}},
  };
  for (const Case& rule_case : cases) {
    SCOPED_TRACE(rule_case.name);
    GlobalSchool school;
    QStringList ids = school.add_cards("a", "k1", "t1", 16);
    ids.append(school.add_cards("c", "k3", "t1", 16));
    school.add_rule("rule", rule_case.type, rule_case.targets, "mandatory", rule_case.config);
    const auto session = school.workspace();
    const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
    ASSERT_TRUE(result.used);
    // An empty plan breaks no rule, so the loop over the errors means something only if cards were
    // placed.
    EXPECT_FALSE(result.candidates.empty()) << result.diagnostic.toStdString();
    EXPECT_FALSE(result.diagnostic.startsWith("authoritative")) << result.diagnostic.toStdString();
    for (const CheckIssue& error :
         session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors) {
      EXPECT_NE(error.check_type, rule_case.type) << error.description.toStdString();
    }
  }
}

// A teacher's daily minimum: on a day the teacher teaches at all, at least that many lessons.
// Three lessons for three classes with a minimum of three all land on one day, which the
// spread of the classes' days alone would not choose.
TEST(GlobalPlacementSolver, ATeachersDailyMinimumGathersTheLessonsOnFewerDays) {
  GlobalSchool school;
  QStringList ids = school.add_cards("a", "k1", "t1", 16);
  ids.append(school.add_cards("c", "k3", "t1", 16));
  // Gives t2 six lessons, three in each class under the prefixes mk1 and mk3. With at least three
  // on a teaching day they can spread over two days at most.
  for (const char* class_id : {"k1", "k3"}) ids.append(school.add_cards(QStringLiteral("m") + class_id, class_id, "t2", 3));
  school.add_rule("minimum", "teacher_daily_min", {.teachers = {"t2"}}, "mandatory", {{"min_lessons_per_day", 3}});
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.used);
  EXPECT_FALSE(result.diagnostic.startsWith("authoritative")) << result.diagnostic.toStdString();
  EXPECT_FALSE(result.candidates.empty()) << result.diagnostic.toStdString();
  // Only days on which t2 teaches get an entry, which matches the rule: a day without lessons is
  // allowed and must not be counted as falling short of three.
  std::map<QString, int> lessons_by_day;
  for (const auto& [card_id, placement] : session->project().placements) {
    if (session->project().lesson_cards.at(card_id).teacher_id == "t2") ++lessons_by_day[placement.teaching_day_id];
  }
  for (const auto& [day, lessons] : lessons_by_day) EXPECT_GE(lessons, 3) << day.toStdString();
}

TEST(GlobalPlacementSolver, ATravelTimeLongerThanTheBreakKeepsATeachersLessonsAtTwoSitesApart) {
  // k3 is taught at a second site, 30 minutes away both ways; the breaks are 5 minutes, so t1
  // cannot go from a k1 lesson to the next lesson in k3, or back. Without the trips in the
  // model its answer would break the mandatory travel check and be thrown away.
  GlobalSchool school;
  testing::put(school.project.sites, Site{.id = "s2", .institution_id = "inst", .name = "Telephely"});
  school.project.education_branch_sites.push_back({.education_branch_id = "b", .site_id = "s2", .is_primary = false});
  school.project.classes.mutable_at("k3").site_id = "s2";
  // A travel time holds for one direction, so the way back needs a record of its own.
  for (const auto& [from, to] : {std::pair{"s1", "s2"}, std::pair{"s2", "s1"}}) {
    testing::put(school.project.site_travel_times,
                 SiteTravelTime{.id = QString(from) + to, .from_site_id = from, .to_site_id = to, .travel_minutes = 30});
  }
  // Each class has 20 lessons, 8 of them with t1, whose 16 lessons are the only ones divided
  // between the sites. The other teachers stay in one class, so travel concerns t1 alone.
  QStringList ids = school.add_cards("a", "k1", "t1", 8);
  ids.append(school.add_cards("b", "k1", "t2", 12));
  ids.append(school.add_cards("c", "k3", "t1", 8));
  ids.append(school.add_cards("d", "k3", "t3", 12));
  const auto session = school.workspace();
  const GlobalPlacementResult result = solve_global_placement(*session, ids, [] { return false; }, partial_options());
  ASSERT_TRUE(result.used);
  EXPECT_FALSE(result.diagnostic.startsWith("authoritative")) << result.diagnostic.toStdString();
  // All 40 cards fit once t1's lessons at the two sites are kept apart, so the travel rule may not
  // cost a single card.
  EXPECT_EQ(placed_of(result), 40) << result.diagnostic.toStdString();
  for (const CheckIssue& error : session->checks().evaluate_placement_snapshot(session->ordered_placements()).errors) {
    EXPECT_FALSE(error.check_type.contains(u"travel")) << error.description.toStdString();
  }
  // t1's lessons by (weekday, position): next to each other only in the same class.
  std::map<std::pair<int, int>, QString> taught;
  const ProjectAggregate& project = session->project();
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard& card = project.lesson_cards.at(card_id);
    if (card.teacher_id != "t1") continue;
    const ProfileGrid& grid = session->grid("p");
    const int position = *grid.position_of_row(*grid.row_of_period(placement.bell_period_id));
    taught[{project.teaching_days.at(placement.teaching_day_id).weekday_key, position}] = card.class_id;
  }
  // The map is keyed by weekday and position, so two lessons of t1 in one slot would fall
  // together. A size of 16 shows that all of t1's cards are placed, each in its own slot.
  EXPECT_EQ(taught.size(), 16u);
  for (const auto& [slot, class_id] : taught) {
    // The weekday is part of the key, so the last lesson of one day is never taken as the
    // neighbour of the next day's first. A k1 lesson at position 2 followed by k3 at 3 fails; k3
    // at 4 with 3 free passes.
    const auto next = taught.find({slot.first, slot.second + 1});
    if (next != taught.end()) {
      EXPECT_EQ(next->second, class_id) << "weekday " << slot.first << " position " << slot.second;
    }
  }
}

TEST(GlobalPlacementSolver, TheWatchersReportNamesTheWholeSecondsOfTheSearch) {
  // The text is shown to the user, so it is compared whole, with the seconds put in as a plain
  // whole number.
  EXPECT_EQ(global_search_progress_text(3),
            "A legnagyobb elhelyezhető órarend keresése folyamatban (3 másodperc); szükség esetén a tervezés "
            "automatikusan gyorsabb módszerre vált");
}

}  // namespace
}  // namespace zorvek
