/*
 * Checks what ProjectService publishes when its project changes: which listeners hear of it, in
 * what order and under which revision. A Journal attached in SetUp writes each call down as
 * name@revision, and the tests compare the joined text, so a missing, extra or reordered call
 * fails. The other half of the tests makes sure that a rejected, empty or failed change leaves
 * project, revision and dirty flag as they should be. The expected texts are exact, so a change in
 * the notification order has to be made here too.
 */
#include "application/project/project_service.h"

#include "data/demo_project.h"
#include "domain/errors.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/support/live_project.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

// Records every listener call with the revision seen inside it.
struct Journal {
  QStringList calls;
  // Holding the handles keeps the callbacks registered; clearing this vector would silence the
  // journal.
  std::vector<ListenerHandle> listeners;

  // The callbacks capture this object and the service by address, so a Journal must not be moved
  // or copied once attached.
  void attach(ProjectService& service) {
    listeners.push_back(service.listeners().on_history_invalidation([this, &service] { note("history", service); }));
    listeners.push_back(service.listeners().on_placement_change([this, &service](const PlacementBatchDiff& batch) {
      // Written as placement:revision:count from the batch itself, so it can be compared with the
      // revision the service shows after the @ sign.
      note(QStringLiteral("placement:%1:%2").arg(batch.revision).arg(batch.changes.size()), service);
    }));
    listeners.push_back(service.listeners().on_domain_change([this, &service] { note("domain", service); }));
    listeners.push_back(service.listeners().on_state_change([this, &service] { note("state", service); }));
    listeners.push_back(service.listeners().on_project_replaced([this, &service] { note("replaced", service); }));
    listeners.push_back(
        service.listeners().on_project_replacement_committed([this, &service] { note("committed", service); }));
  }
  std::string text() const { return calls.join(u' ').toStdString(); }
  void note(const QString& what, const ProjectService& service) {
    // The revision is read during the call, which shows that it was already raised when the
    // listener ran.
    calls << QStringLiteral("%1@%2").arg(what).arg(service.domain_revision());
  }
};

class ProjectServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.attach(fixture.service); }

  // Only describes a move: the diff pairs the present placement with a copy at another stack
  // order, and the service's project is not touched.
  PlacementDiff move_of_first_placement(int stack_order) {
    const auto& [card_id, placement] = service().project().placements.nth(0);
    Placement moved = placement;
    moved.stack_order = stack_order;
    return {card_id, placement, moved};
  }
  ProjectService& service() { return fixture.service; }

  // Declared before the journal and therefore destroyed after it, so the handles are released
  // while the service still exists.
  testing::ServiceFixture fixture;
  Journal journal;
};

TEST_F(ProjectServiceTest, FreshServiceIsCleanWithoutFile) {
  EXPECT_EQ(service().domain_revision(), 0);
  EXPECT_FALSE(service().dirty());
  EXPECT_FALSE(service().is_file_backed());
  EXPECT_EQ(service().status_text(), "Nincs mentve");
}

TEST_F(ProjectServiceTest, DomainChangeRaisesRevisionAndNotifiesInOrder) {
  // A time far in the past, so that a freshly written stamp is certain to differ.
  testing::live_project(service()).metadata.updated_at = QStringLiteral("2000-01-01T00:00:00+00:00");
  service().mark_domain_changed();
  EXPECT_EQ(journal.text(), "history@1 domain@1 state@1");
  EXPECT_TRUE(service().dirty());
  EXPECT_NE(service().project().metadata.updated_at, "2000-01-01T00:00:00+00:00");
  EXPECT_EQ(service().status_text(), "Mentetlen módosítások");

  journal.calls.clear();
  // With false the history listeners are left out, but the revision still rises and the others are
  // told.
  service().mark_domain_changed(false);
  EXPECT_EQ(journal.text(), "domain@2 state@2");
}

TEST_F(ProjectServiceTest, PlacementBatchKeepsOnlyEffectiveDiffsAndPrecedesDomainListeners) {
  const auto& [card_id, placement] = service().project().placements.nth(0);
  // Old and new placement are equal, so this diff must not reach the listeners.
  const PlacementDiff no_op{card_id, placement, placement};
  PlacementBatchDiff received;
  const ListenerHandle receiving =
      service().listeners().on_placement_change([&](const PlacementBatchDiff& batch) { received = batch; });

  service().mark_placements_changed({no_op, move_of_first_placement(placement.stack_order + 1)});
  // Two diffs went in and the batch carries one: placement:1:1 is revision 1 with 1 change.
  EXPECT_EQ(journal.text(), "history@1 placement:1:1@1 domain@1 state@1");
  ASSERT_EQ(received.changes.size(), 1u);
  EXPECT_EQ(received.changes[0].new_placement->stack_order, placement.stack_order + 1);
  EXPECT_EQ(received.revision, 1);
}

TEST_F(ProjectServiceTest, BatchWithoutEffectiveDiffPublishesNothing) {
  const auto& [card_id, placement] = service().project().placements.nth(0);
  const QString stamp = service().project().metadata.updated_at;
  service().mark_placements_changed({});
  // Two kinds of empty diff: a card whose placement stays the same, and one that has no placement
  // before or after.
  service().mark_placements_changed({PlacementDiff{card_id, placement, placement},
                                     PlacementDiff{QStringLiteral("unplaced"), std::nullopt, std::nullopt}});
  EXPECT_TRUE(journal.calls.isEmpty());
  EXPECT_EQ(service().domain_revision(), 0);
  EXPECT_FALSE(service().dirty());
  EXPECT_EQ(service().project().metadata.updated_at, stamp);
}

TEST_F(ProjectServiceTest, ListenerAddedDuringAPassWaitsForTheNextPass) {
  int late_calls = 0;
  ListenerHandle late;
  const ListenerHandle adding = service().listeners().on_domain_change([&] {
    // Registers once only. Without the check the second pass would replace the handle, dropping
    // the waiting listener before its turn, and the count would stay at 0.
    if (!late.active()) late = service().listeners().on_domain_change([&] { ++late_calls; });
  });
  service().mark_domain_changed();
  EXPECT_EQ(late_calls, 0);
  service().mark_domain_changed();
  EXPECT_EQ(late_calls, 1);
}

TEST_F(ProjectServiceTest, CandidatePassingValidationIsSwappedIn) {
  ProjectAggregate candidate = service().project();
  candidate.metadata.notes = QStringLiteral("új megjegyzés");
  service().publish_candidate(candidate);
  EXPECT_EQ(service().project().metadata.notes, "új megjegyzés");
  // The same sequence as for mark_domain_changed: a swapped-in candidate counts as one ordinary
  // change.
  EXPECT_EQ(journal.text(), "history@1 domain@1 state@1");
}

TEST_F(ProjectServiceTest, InvalidCandidateChangesNothing) {
  const ProjectAggregate before = service().project();
  ProjectAggregate candidate = before;
  // An empty display name is enough to fail validation.
  candidate.metadata.display_name.clear();
  EXPECT_THROW(service().publish_candidate(candidate), ValidationError);
  EXPECT_EQ(service().project(), before);
  EXPECT_EQ(service().domain_revision(), 0);
  EXPECT_TRUE(journal.calls.isEmpty());
}

// A listener that fails in the middle of a publication: the previous project and dirty flag
// come back, and the listeners hear of the restored state under a new revision, so that no
// view goes on showing the discarded one.
TEST_F(ProjectServiceTest, FailingListenerRollsBackAndRetellsTheListeners) {
  const ProjectAggregate before = service().project();
  bool fail = true;
  // Throws on its first call only. The journal registered for this event earlier, so it notes the
  // placement before the exception is thrown.
  const ListenerHandle failing = service().listeners().on_placement_change([&](const PlacementBatchDiff&) {
    if (fail) {
      fail = false;
      throw std::runtime_error("view failed");
    }
  });
  ProjectAggregate candidate = before;
  const PlacementDiff move = move_of_first_placement(before.placements.nth(0).second.stack_order + 3);
  // The candidate must contain the same move that the diff describes, since both are handed over
  // together.
  candidate.placements.insert_or_assign(move.lesson_card_id, *move.new_placement);

  EXPECT_THROW(service().publish_placement_candidate(candidate, {move}), std::runtime_error);
  EXPECT_EQ(service().project(), before);
  EXPECT_FALSE(service().dirty());
  // The publication took revision 1 and the restoration took 2. The number does not go back, even
  // though the project does.
  EXPECT_EQ(service().domain_revision(), 2);
  // The exception cut the first round short after the placement, so domain and state listeners
  // hear only of the restored project, at revision 2.
  EXPECT_EQ(journal.text(), "history@1 placement:1:1@1 domain@2 state@2");
}

TEST(ProjectServiceReplacement, FreshServiceHoldsTheDemonstrationProject) {
  // Without a project argument the service starts from the demonstration project. The null
  // repository is enough, as nothing is loaded or saved here.
  const ProjectService service(nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")));
  EXPECT_EQ(service.project().metadata.display_name, demo_project().metadata.display_name);
  EXPECT_EQ(service.project().lesson_cards.size(), 35u);
  EXPECT_EQ(service.domain_revision(), 0);
  EXPECT_FALSE(service.dirty());
  EXPECT_EQ(service.status_text(), "Nincs mentve");
}

TEST_F(ProjectServiceTest, NewProjectReplacesTheOpenOneAndTellsEveryView) {
  service().new_project(QStringLiteral("  Példa Gimnázium "), QStringLiteral("Órarend"),
                        QStringLiteral("2025/2026"), 5, 6);
  // The spaces around the given name are trimmed away.
  EXPECT_EQ(service().project().metadata.institution_name, "Példa Gimnázium");
  EXPECT_TRUE(service().dirty());
  EXPECT_FALSE(service().is_file_backed());
  // A replacement tells state listeners first and domain listeners last, and neither history nor
  // committed listeners are called.
  EXPECT_EQ(journal.text(), "state@1 replaced@1 domain@1");

  journal.calls.clear();
  service().reset_demo();
  // The revision carries on from the project before instead of starting again at 0.
  EXPECT_EQ(journal.text(), "state@2 replaced@2 domain@2");
}

TEST_F(ProjectServiceTest, NewProjectRefusesBadTextsWithValidationErrors) {
  const ProjectAggregate before = service().project();
  // A name made up of spaces counts as missing.
  EXPECT_THROW(service().new_project(QStringLiteral(" "), QStringLiteral("Órarend"), QStringLiteral("2025/2026")),
               ValidationError);
  // The school year must span two consecutive years: 2025/2026 is accepted above, 2025/2027 is
  // not.
  EXPECT_THROW(service().new_project(QStringLiteral("Iskola"), QStringLiteral("Órarend"), QStringLiteral("2025/2027")),
               ValidationError);
  EXPECT_EQ(service().project(), before);
  EXPECT_EQ(service().domain_revision(), 0);
}

}  // namespace
}  // namespace zorvek
