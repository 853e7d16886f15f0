// The check service keeps its compiled linked-lesson graph and parallel pairs while the
// placements change in place, as a planning run changes them, for as long as the cards whose
// pairing follows the timetable keep sharing the same cells. Its answers always equal a fresh
// compile's.

#include "application/checks/check_service.h"
#include "application/checks/parallel_pairing_cells.h"
#include "application/checks/placement_feasibility_index.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// An owner whose placements change in place under an unchanged revision, as a planning
// workspace's do.
class InPlaceOwner final : public ProjectReader {
 public:
  explicit InPlaceOwner(ProjectAggregate project) : project_(std::move(project)) {}

  const ProjectAggregate& project() const override { return project_; }
  int domain_revision() const override { return 1; }
  std::optional<std::uint64_t> placements_generation() const override { return generation; }
  ProjectAggregate& live() { return project_; }

  std::optional<std::uint64_t> generation;  // none: the owner cannot tell

 private:
  ProjectAggregate project_;
};

Placement in_cell(const QString& card_id, const QString& day, const QString& slot) {
  return Placement{.id = "p-" + card_id, .lesson_card_id = card_id, .teaching_day_id = day, .bell_period_id = slot};
}

struct PairingCase {
  std::string name;
  std::vector<Placement> changed;  // put over the starting placements
  std::vector<QString> removed;
  bool alike;
};

// a1 and b1 share cell (mon, 1), a2 and b2 share (mon, 2), c stands alone in (tue, 1).
TEST(ParallelPairingCellsTest, OnlyWhichOfTheCardsShareACellCounts) {
  const QStringList cards{"a1", "b1", "a2", "b2", "c"};
  OrderedMap<QString, Placement> start;
  for (const Placement& placement : {in_cell("a1", "mon", "1"), in_cell("b1", "mon", "1"), in_cell("a2", "mon", "2"),
                                     in_cell("b2", "mon", "2"), in_cell("c", "tue", "1"), in_cell("x", "mon", "1")}) {
    start.insert_or_assign(placement.lesson_card_id, placement);
  }
  const std::vector<PairingCase> cases{
      {"unchanged", {}, {}, true},
      {"another card moves", {in_cell("x", "wed", "3")}, {}, true},
      {"a pair moves together", {in_cell("a1", "wed", "3"), in_cell("b1", "wed", "3")}, {}, true},
      {"the pairs swap cells",
       {in_cell("a1", "mon", "2"), in_cell("b1", "mon", "2"), in_cell("a2", "mon", "1"), in_cell("b2", "mon", "1")},
       {},
       true},
      {"a lone card moves to a free cell", {in_cell("c", "fri", "5")}, {}, true},
      {"a card leaves its partner", {in_cell("a1", "wed", "3")}, {}, false},
      {"two cards swap partners", {in_cell("a1", "mon", "2"), in_cell("a2", "mon", "1")}, {}, false},
      {"a lone card joins a pair", {in_cell("c", "mon", "2")}, {}, false},
      {"a paired card is taken off", {}, {"b2"}, false},
      {"a paired card keeps its day without a slot",
       {Placement{.id = "p-b2", .lesson_card_id = "b2", .teaching_day_id = "mon"}}, {}, false},
  };
  for (const PairingCase& test : cases) {
    OrderedMap<QString, Placement> now = start;
    for (const Placement& placement : test.changed) now.insert_or_assign(placement.lesson_card_id, placement);
    for (const QString& card_id : test.removed) now.erase(card_id);
    ParallelPairingCells cells(cards, start);
    EXPECT_EQ(cells.pair_alike(now), test.alike) << test.name;
    // Cells taken as alike are the ones compared next.
    if (test.alike) {
      EXPECT_TRUE(cells.pair_alike(now) && cells.pair_alike(start)) << test.name;
    }
  }
}

class ParallelPairingCacheTest : public ::testing::Test {
 protected:
  ParallelPairingCacheTest() : owner(tight_school::build_tight_school(tight_school::tight_school_small()).planted) {}

  // What a service without a cache answers for the owner's project as it stands.
  void expect_fresh_answers(const std::string& step) {
    const DetachedProjectOwner copy(owner.project(), owner.domain_revision());
    CheckService fresh(copy);
    EXPECT_EQ(*checks.compound_graph(owner.project()), *fresh.compound_graph(copy.project())) << step;
    EXPECT_EQ(checks.parallel_card_pairs(owner.project()), fresh.parallel_card_pairs(copy.project())) << step;
  }

  void place(const QString& card_id, const Placement& cell) {
    Placement* placement = owner.live().placements.mutable_find(card_id);
    if (placement == nullptr) {
      owner.live().placements.insert_or_assign(card_id, in_cell(card_id, cell.teaching_day_id, cell.bell_period_id));
      return;
    }
    placement->teaching_day_id = cell.teaching_day_id;
    placement->bell_period_id = cell.bell_period_id;
  }

  InPlaceOwner owner;
  CheckService checks{owner};
};

TEST_F(ParallelPairingCacheTest, CachedPairsEqualAFreshCompileAfterEveryMove) {
  const QStringList pairing = checks.compound_graph(owner.project())->pairing_card_ids;
  ASSERT_GE(pairing.size(), 4);
  QStringList others;
  for (const auto& [id, placement] : owner.project().placements) {
    if (!pairing.contains(id)) others << id;
  }
  ASSERT_FALSE(others.isEmpty());
  QHash<QString, QStringList> pairing_by_group;
  for (const QString& id : pairing) pairing_by_group[*owner.project().lesson_cards.at(id).group_id] << id;
  QStringList groups_with_runs;
  for (auto it = pairing_by_group.cbegin(); it != pairing_by_group.cend(); ++it) {
    if (it.value().size() >= 2) groups_with_runs << it.key();
  }
  ASSERT_FALSE(groups_with_runs.isEmpty());
  std::vector<Placement> cells;
  for (const auto& [id, placement] : owner.project().placements) cells.push_back(placement);

  std::mt19937 random(17);
  const auto pick = [&random](const auto& items) { return items[static_cast<qsizetype>(random() % items.size())]; };
  int pairs_changed = 0;
  int graph_kept = 0;
  CardPairSet before = checks.parallel_card_pairs(owner.project());
  for (int step = 0; step < 48; ++step) {
    const std::shared_ptr<const CompoundPlanningGraph> graph = checks.compound_graph(owner.project());
    std::string move;
    switch (step % 4) {
      case 0: {  // a card that no pairing reads moves anywhere
        const QString card = pick(others);
        place(card, cells[random() % cells.size()]);
        move = "other " + card.toStdString();
        break;
      }
      case 1: {  // two runs of one parallel group swap their cells
        const QStringList& runs = pairing_by_group.value(pick(groups_with_runs));
        const QString first = pick(runs);
        const QString second = pick(runs);
        const Placement* a = owner.project().placements.find(first);
        const Placement* b = owner.project().placements.find(second);
        if (a == nullptr || b == nullptr) break;
        const Placement first_cell = *a;
        place(first, *b);
        place(second, first_cell);
        move = "swap " + first.toStdString() + " " + second.toStdString();
        break;
      }
      case 2: {  // a parallel lesson moves into the cell of another
        const QString card = pick(pairing);
        const Placement* target = owner.project().placements.find(pick(pairing));
        if (target == nullptr) break;
        place(card, *target);
        move = "join " + card.toStdString();
        break;
      }
      default: {  // a parallel lesson is taken off or put back
        const QString card = pick(pairing);
        if (!owner.live().placements.erase(card)) place(card, cells[random() % cells.size()]);
        move = "toggle " + card.toStdString();
        break;
      }
    }
    const std::string name = std::to_string(step) + " " + move;
    expect_fresh_answers(name);
    const CardPairSet after = checks.parallel_card_pairs(owner.project());
    if (after != before) ++pairs_changed;
    if (checks.compound_graph(owner.project()) == graph) ++graph_kept;
    before = after;
  }
  // The sequence must both change the pairing and leave it alone, or it proves nothing.
  EXPECT_GT(pairs_changed, 0);
  EXPECT_GE(graph_kept, 12);
}

// An owner that counts its placement changes, as a planning workspace does, spares the layout
// judge's many trials between two moves a walk over the pairing cells: while the count holds
// the pairs are not read again, and once it moves on they are a fresh compile's.
TEST_F(ParallelPairingCacheTest, ThePairingCellsAreReadAgainOnlyWhenThePlacementsGenerationMovesOn) {
  owner.generation = 1;
  const CardPairSet pairs = checks.parallel_card_pairs(owner.project());
  const QStringList pairing = checks.compound_graph(owner.project())->pairing_card_ids;
  // A parallel lesson that joins the cell of another changes the pairs.
  std::optional<std::string> breaking;
  for (qsizetype a = 0; a < pairing.size() && !breaking; ++a) {
    for (qsizetype b = 0; b < pairing.size() && !breaking; ++b) {
      const Placement* first = owner.project().placements.find(pairing[a]);
      const Placement* second = owner.project().placements.find(pairing[b]);
      if (a == b || first == nullptr || second == nullptr) continue;
      const Placement kept = *first;
      place(pairing[a], *second);
      const DetachedProjectOwner copy(owner.project(), owner.domain_revision());
      if (CheckService(copy).parallel_card_pairs(copy.project()) != pairs) {
        breaking = pairing[a].toStdString() + " joins " + pairing[b].toStdString();
      } else {
        place(pairing[a], kept);
      }
    }
  }
  ASSERT_TRUE(breaking) << "no move changes the pairs";
  EXPECT_EQ(checks.parallel_card_pairs(owner.project()), pairs) << *breaking << ", the count unchanged";
  owner.generation = 2;
  EXPECT_NE(checks.parallel_card_pairs(owner.project()), pairs) << *breaking;
  expect_fresh_answers(*breaking);
}

// A planning run places the graph's own units one after another on a cleared timetable: the
// cells of the parallel lessons change with every unit, the pairs they make do not, and the
// graph compiled before the first unit serves every later one.
TEST_F(ParallelPairingCacheTest, PlacingTheGraphsOwnUnitsKeepsTheCompiledGraph) {
  owner.live().placements = {};
  const std::shared_ptr<const CompoundPlanningGraph> cleared = checks.compound_graph(owner.project());
  const CardPairSet pairs = checks.parallel_card_pairs(owner.project());
  int placed_units = 0;
  for (const CompoundPlanningComponent& component : cleared->components) {
    if (!component.ready() || !component.relation_kinds.contains(u"parallel"_s)) continue;
    // Members that start together share a cell; a member that starts later, the slot after.
    for (qsizetype member = 0; member < component.card_ids.size(); ++member) {
      const Placement cell = in_cell(component.card_ids[member], QStringLiteral("d%1").arg(placed_units),
                                     QStringLiteral("s%1").arg(component.start_offsets[member]));
      place(component.card_ids[member], cell);
    }
    ++placed_units;
    const std::string step = "unit " + std::to_string(placed_units) + " " + component.card_ids.join(u' ').toStdString();
    EXPECT_EQ(checks.compound_graph(owner.project()).get(), cleared.get()) << step;
    EXPECT_EQ(checks.parallel_card_pairs(owner.project()), pairs) << step;
    expect_fresh_answers(step);
  }
  ASSERT_GE(placed_units, 4);
}

}  // namespace
}  // namespace zorvek
