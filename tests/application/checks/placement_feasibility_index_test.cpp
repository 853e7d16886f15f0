// An index that follows a run of moves, card by card, describes the timetable as an index
// built afresh from where the cards stand at the end: the same facts, the same buckets, and
// for every lesson the same lessons that may overlap it.

#include "application/checks/placement_fact.h"
#include "application/checks/placement_feasibility_index.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace zorvek {
namespace {

QStringList overlapping_cards(const PlacementFeasibilityIndex& index, const PlacementFact& fact) {
  QStringList ids;
  for (const PlacementFact* other : index.overlap_candidates(fact)) ids << other->card->id;
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(PlacementFeasibilityIndexTest, AnIndexFollowingMovesMatchesAFreshOne) {
  ProjectAggregate project = tight_school::build_tight_school(tight_school::tight_school_small()).planted;
  QStringList card_ids;
  std::vector<Placement> cells;
  for (const auto& [id, placement] : project.placements) {
    card_ids << id;
    cells.push_back(placement);
  }
  const std::vector<PlacementFact> initial = placement_facts(project);
  PlacementFeasibilityIndex followed(0, initial, &project);

  std::mt19937 random(0x1dea);
  OrderedMap<QString, Placement> now = project.placements;
  for (int step = 0; step < 150; ++step) {
    const QString& card_id = card_ids[std::uniform_int_distribution<qsizetype>(0, card_ids.size() - 1)(random)];
    // A card leaves the grid now and then and otherwise takes the cell of some lesson of the
    // week, often one whose teachers and classes differ, so that buckets empty and fill.
    if (step % 4 == 3) {
      now.erase(card_id);
      followed.replace(card_id, std::nullopt);
      continue;
    }
    const Placement& cell = cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(random)];
    Placement moved = project.placements.find(card_id) ? *project.placements.find(card_id) : Placement{};
    moved.teaching_day_id = cell.teaching_day_id;
    moved.bell_period_id = cell.bell_period_id;
    now.insert_or_assign(card_id, moved);
    followed.replace(card_id, placement_fact(project, card_id, moved));
  }

  ProjectAggregate moved_project = project;
  moved_project.placements = now;
  const std::vector<PlacementFact> final_facts = placement_facts(moved_project);
  const PlacementFeasibilityIndex fresh(0, final_facts, &moved_project);
  ASSERT_EQ(followed.fact_count(), fresh.fact_count());
  EXPECT_EQ(followed.bucket_count(), fresh.bucket_count());
  for (const PlacementFact& fact : final_facts) {
    ASSERT_NE(followed.fact_of(fact.card->id), nullptr) << fact.card->id.toStdString();
    EXPECT_EQ(overlapping_cards(followed, fact), overlapping_cards(fresh, fact)) << fact.card->id.toStdString();
  }
}

}  // namespace
}  // namespace zorvek
