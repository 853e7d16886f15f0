/*
 * Keeps two derived pictures of the placements in step with edits: the session's own facts with
 * their index, and a self-contained snapshot for a worker. Each can be patched batch by batch, but
 * only while cards stay as they are, since facts point into card, day and period records. When a
 * batch touches a card, the baseline rebuilds itself, while the snapshot refuses and leaves it to
 * its caller to take a new one.
 */
#include "editing_session/check_baseline.h"

#include <algorithm>

namespace zorvek {
namespace {

bool changes_cards(const std::vector<PlacementDiff>& changes) {
  return std::any_of(changes.begin(), changes.end(), [](const PlacementDiff& change) {
    return change.old_card.has_value() || change.new_card.has_value();
  });
}

// The facts are copied by value, yet the pointers inside them still lead into the project the
// index is bound to, so the result must not outlive that project.
std::vector<PlacementFact> copied_facts(const PlacementFeasibilityIndex& index) {
  std::vector<PlacementFact> facts;
  for (const PlacementFact* fact : index.facts()) facts.push_back(*fact);
  return facts;
}

}  // namespace

void PlacementCheckBaseline::rebuild(const ProjectAggregate& project, int revision) {
  cards_ = project.lesson_cards;
  days_ = project.teaching_days;
  periods_ = project.bell_periods;
  facts_.rebuild(project, revision);
}

bool PlacementCheckBaseline::holds_records_of(const ProjectAggregate& project) const {
  const auto same = [](const auto& held, const auto& live) {
    // Equal records in other storage count as different, because the facts would still point into
    // the old storage.
    return held.shares_storage_with(live) && held.size() == live.size();
  };
  return same(cards_, project.lesson_cards) && same(days_, project.teaching_days) &&
         same(periods_, project.bell_periods);
}

void PlacementCheckBaseline::patch(const ProjectAggregate& project, int revision,
                                   const std::vector<PlacementDiff>& changes) {
  if (!facts_.holds_facts() || changes_cards(changes) || !holds_records_of(project)) {
    rebuild(project, revision);
    return;
  }
  facts_.patch(project, revision, changes);
}

std::shared_ptr<PreviewWorkerSnapshot> PreviewWorkerSnapshot::take(const ProjectAggregate& project,
                                                                   const PlacementFeasibilityIndex& live_index,
                                                                   int revision) {
  auto snapshot = std::make_shared<PreviewWorkerSnapshot>();
  snapshot->project = project;
  // The clone is bound to the snapshot's own project, so that copy must be filled first and must
  // stay at this address.
  snapshot->index = std::make_unique<PlacementFeasibilityIndex>(live_index.clone_for_project(snapshot->project));
  snapshot->index->set_revision(revision);
  snapshot->facts = copied_facts(*snapshot->index);
  snapshot->revision = revision;
  return snapshot;
}

bool PreviewWorkerSnapshot::patch(const ProjectAggregate& live, int next_revision,
                                  const std::vector<PlacementDiff>& changes) {
  // Only placements are copied in: the facts point into the copy's cards, days and slots,
  // which therefore never change while the snapshot lives.
  if (changes_cards(changes) || !index) return false;
  // All placements are copied in before the first fact is derived, because placement_fact is given
  // the whole project. Reading the live state instead of the diff's new side makes a card listed
  // twice end the same.
  for (const PlacementDiff& change : changes) {
    const QString& card_id = change.lesson_card_id;
    if (const Placement* placement = live.placements.find(card_id)) {
      project.placements.insert_or_assign(card_id, *placement);
    } else {
      project.placements.erase(card_id);
    }
  }
  index->set_revision(next_revision);
  for (const PlacementDiff& change : changes) {
    const QString& card_id = change.lesson_card_id;
    const Placement* placement = project.placements.find(card_id);
    // No fact is kept for a removed placement, nor for one whose card the project lacks.
    if (placement == nullptr || !project.lesson_cards.contains(card_id)) {
      index->replace(card_id, std::nullopt);
    } else {
      index->replace(card_id, placement_fact(project, card_id, *placement));
    }
  }
  facts = copied_facts(*index);
  revision = next_revision;
  return true;
}

}  // namespace zorvek
