/*
 * Closes holes in the days of classes and teachers by moving single cards of a batch within their
 * column. Candidate moves are ranked from the batch items alone, then each is tried on the
 * workspace and judged on the whole plan. A move stays when no metric, error or warning gets worse
 * and a gap or workday count falls; otherwise the saved placements come back. The workspace and
 * the items are changed together, so both describe the same plan between tries.
 */
#include "application/planning/engine/batch_local_quality.h"

#include "application/planning/engine/stage_texts.h"
#include "domain/card_class_ids.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "application/checks/check_service.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

namespace {

// Both limits span the whole call, not one round, and rejected tries use up attempts too.
constexpr int MAXIMUM_ACCEPTED = 8;
constexpr int MAXIMUM_ATTEMPTS = 64;

// Free positions between the first and last one taken: {1, 2, 5} gives 5 - 1 + 1 - 3 = 2. Fewer
// than two positions enclose nothing, and the early return also keeps an empty set from being
// dereferenced.
int gaps_of(const std::set<int>& positions) {
  if (positions.size() < 2) return 0;
  return *positions.rbegin() - *positions.begin() + 1 - static_cast<int>(positions.size());
}

// One state of the plan in comparable form. Errors and warnings are kept as fingerprints, so
// findings that existed before a move can be told from new ones.
struct StateJudgement {
  BatchQualityMetrics metrics{};
  QSet<QString> errors{};
  QSet<QString> warnings{};
};

StateJudgement judge(PlanningWorkspace& detached) {
  StateJudgement judgement{.metrics = batch_quality_metrics(detached)};
  const PlacementPreview evaluation = detached.checks().evaluate_placement_snapshot(detached.ordered_placements());
  for (const CheckIssue& issue : evaluation.errors) judgement.errors.insert(issue.fingerprint);
  for (const CheckIssue& issue : evaluation.warnings) judgement.warnings.insert(issue.fingerprint);
  return judgement;
}

// An empty candidate set passes; a candidate may lose findings but not bring in one that the
// current state lacks.
bool contained(const QSet<QString>& candidate, const QSet<QString>& current) {
  return std::all_of(candidate.begin(), candidate.end(), [&](const QString& id) { return current.contains(id); });
}

// No metric may rise, so a gain for a class cannot be paid for by a teacher's longer gaps or the
// reverse.
bool monotonic(const BatchQualityMetrics& candidate, const BatchQualityMetrics& current) {
  return candidate.class_gaps <= current.class_gaps && candidate.teacher_gaps <= current.teacher_gaps &&
         candidate.teacher_workdays <= current.teacher_workdays &&
         candidate.maximum_teacher_day_load <= current.maximum_teacher_day_load &&
         candidate.maximum_class_day_spread <= current.maximum_class_day_spread &&
         candidate.same_subject_repeats <= current.same_subject_repeats;
}

// Only gaps and workdays count as progress; a lower peak load, spread or repeat count alone does
// not justify a move. Together with the monotonic test this means that accepted moves cannot lead
// back to an earlier state.
bool strictly_better(const BatchQualityMetrics& candidate, const BatchQualityMetrics& current) {
  return candidate.class_gaps < current.class_gaps || candidate.teacher_gaps < current.teacher_gaps ||
         candidate.teacher_workdays < current.teacher_workdays;
}

}  // namespace

BatchQualityMetrics batch_quality_metrics(const PlanningWorkspace& detached) {
  const ProjectAggregate& project = detached.project();
  const ProfileGrid& grid = detached.viewed_grid();
  using Key = std::pair<QString, int>;  // (class or teacher, column)
  std::map<Key, std::set<int>> class_rows, teacher_rows;
  std::map<Key, int> class_load, teacher_load;
  std::map<std::tuple<QString, QString, int>, int> subject_starts;
  QSet<QString> classes_seen;
  for (const auto& [cell, ids] : detached.all_grid_starts()) {
    // Gaps are counted in positions within the grid's lesson rows, not in raw row numbers. Starts
    // on a row without a position, or beyond the last column, are left out.
    const std::optional<int> position = grid.position_of_row(cell.row);
    if (!position || cell.column >= grid.column_count()) continue;
    for (const QString& id : ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card == nullptr) continue;
      const QStringList classes = card_and_group_class_ids(project, *card);
      // A card without classes is skipped entirely, so it adds nothing to its teachers' figures
      // either.
      if (classes.isEmpty()) continue;
      for (const QString& class_id : classes) {
        class_rows[{class_id, cell.column}].insert(*position);
        class_load[{class_id, cell.column}] += card->duration_units;
        ++subject_starts[{class_id, card->subject_id, cell.column}];
        classes_seen.insert(class_id);
      }
      for (const QString& teacher : card->all_teacher_ids()) {
        teacher_rows[{teacher, cell.column}].insert(*position);
        teacher_load[{teacher, cell.column}] += card->duration_units;
      }
    }
  }
  BatchQualityMetrics metrics;
  for (const auto& [key, positions] : class_rows) metrics.class_gaps += gaps_of(positions);
  for (const auto& [key, positions] : teacher_rows) {
    metrics.teacher_gaps += gaps_of(positions);
    // Each key is one teacher in one column, so counting the entries counts the workdays.
    ++metrics.teacher_workdays;
  }
  for (const auto& [key, load] : teacher_load) metrics.maximum_teacher_day_load = std::max(metrics.maximum_teacher_day_load, load);
  for (const QString& class_id : classes_seen) {
    int fullest = 0;
    int emptiest = std::numeric_limits<int>::max();
    // Goes through all columns rather than the stored loads, so that a day without lessons counts
    // as 0: loads of 4, 3 and 0 give a spread of 4.
    for (int column = 0; column < grid.column_count(); ++column) {
      const auto found = class_load.find({class_id, column});
      const int load = found == class_load.end() ? 0 : found->second;
      fullest = std::max(fullest, load);
      emptiest = std::min(emptiest, load);
    }
    if (grid.column_count() > 0) metrics.maximum_class_day_spread = std::max(metrics.maximum_class_day_spread, fullest - emptiest);
  }
  for (const auto& [key, count] : subject_starts) {
    // The first start is free: three starts of one subject for a class in one column add 2.
    if (count > 1) metrics.same_subject_repeats += count - 1;
  }
  return metrics;
}

// Groups the movable items by class and column and by teacher and column, then proposes moves into
// the holes of each group. The holes are seen from these items alone, so another card may already
// sit there; the search that tries the moves settles that.
std::vector<BatchQualityMove> batch_quality_move_candidates(const PlanningWorkspace& detached,
                                                            const std::vector<BatchPlacementItem>& items,
                                                            const QString& profile_id) {
  const ProjectAggregate& project = detached.project();
  const ProfileGrid& grid = detached.viewed_grid();
  struct Bucket {
    bool teacher = false;
    int column = 0;
    std::vector<const BatchPlacementItem*> members{};
  };
  std::vector<Bucket> buckets;
  // Holds indexes rather than pointers, because the bucket vector may reallocate as it grows.
  std::map<std::tuple<bool, QString, int>, std::size_t> bucket_of;
  const auto join = [&](bool teacher, const QString& id, int column, const BatchPlacementItem* item) {
    const auto key = std::make_tuple(teacher, id, column);
    auto found = bucket_of.find(key);
    if (found == bucket_of.end()) {
      found = bucket_of.emplace(key, buckets.size()).first;
      buckets.push_back({.teacher = teacher, .column = column});
    }
    buckets[found->second].members.push_back(item);
  };
  for (const BatchPlacementItem& item : items) {
    // Items of another profile, connected items, group cards and cards longer than one unit are
    // never proposed, as a move here puts one card into one cell.
    if (item.profile_id != profile_id || !item.connection_id.isEmpty()) continue;
    const LessonCard* card = project.lesson_cards.find(item.lesson_id);
    if (card == nullptr || card->group_id || card->duration_units != 1) continue;
    // Only targets with a position enter a bucket, which the unchecked dereferences below rely on.
    if (!grid.position_of_row(item.target.row)) continue;
    const QStringList classes = card->all_class_ids();
    if (classes.isEmpty()) continue;
    for (const QString& class_id : classes) join(false, class_id, item.target.column, &item);
    for (const QString& teacher : card->all_teacher_ids()) join(true, teacher, item.target.column, &item);
  }
  std::map<std::pair<QString, std::pair<int, int>>, std::pair<int, int>> best;  // (card, cell) → priority
  for (const Bucket& bucket : buckets) {
    std::set<int> positions;
    for (const BatchPlacementItem* item : bucket.members) positions.insert(*grid.position_of_row(item->target.row));
    if (positions.size() < 2) continue;
    for (int gap = *positions.begin() + 1; gap < *positions.rbegin(); ++gap) {
      if (positions.contains(gap)) continue;
      const GridCell target{.row = grid.lesson_rows()[static_cast<std::size_t>(gap)], .column = bucket.column};
      for (const BatchPlacementItem* item : bucket.members) {
        if (item->target == target) continue;
        std::set<int> moved = positions;
        moved.erase(*grid.position_of_row(item->target.row));
        moved.insert(gap);
        // Negative when the move helps. With positions {0, 3}, moving 0 to 2 gives {2, 3} and -2,
        // while moving 0 to 1 gives only -1.
        const int improvement = gaps_of(moved) - gaps_of(positions);
        if (improvement >= 0) continue;
        // Class buckets come before teacher buckets whatever the gain, then the larger reduction:
        // (0, -1) sorts ahead of (1, -3).
        const std::pair<int, int> priority{bucket.teacher ? 1 : 0, improvement};
        const auto key = std::make_pair(item->lesson_id, std::make_pair(target.row, target.column));
        const auto found = best.find(key);
        // The same card and cell can come from several buckets; the best priority is kept, so the
        // move is tried once per round.
        if (found == best.end() || priority < found->second) best[key] = priority;
      }
    }
  }
  std::vector<std::tuple<std::pair<int, int>, QString, GridCell>> ranked;
  for (const auto& [key, priority] : best) {
    ranked.emplace_back(priority, key.first, GridCell{.row = key.second.first, .column = key.second.second});
  }
  // Ties are broken by card id and then by cell, which makes the order of tries repeatable.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
    if (std::get<1>(a) != std::get<1>(b)) return code_point_less(std::get<1>(a), std::get<1>(b));
    const GridCell& first = std::get<2>(a);
    const GridCell& second = std::get<2>(b);
    return first.row != second.row ? first.row < second.row : first.column < second.column;
  });
  std::vector<BatchQualityMove> moves;
  for (const auto& entry : ranked) moves.emplace_back(std::get<1>(entry), std::get<2>(entry));
  return moves;
}

// Takes the first acceptable move, then ranks the candidates anew. Returns the number of moves
// kept, with their items updated to match.
int optimize_batch_local_quality(PlanningWorkspace& detached, std::vector<BatchPlacementItem>& items,
                                 const QString& profile_id, const std::function<void()>& ensure_not_cancelled) {
  StateJudgement current = judge(detached);
  int accepted = 0;
  int attempts = 0;
  const QString& period = detached.view().teaching_period_id;
  while (accepted < MAXIMUM_ACCEPTED && attempts < MAXIMUM_ATTEMPTS) {
    bool improved = false;
    for (const auto& [card_id, target] : batch_quality_move_candidates(detached, items, profile_id)) {
      // Called before the workspace is touched, so an exception from it leaves no half-tried move
      // behind.
      ensure_not_cancelled();
      if (attempts >= MAXIMUM_ATTEMPTS) break;
      ++attempts;
      const auto item = std::find_if(items.begin(), items.end(),
                                     [&](const BatchPlacementItem& entry) { return entry.lesson_id == card_id; });
      if (item == items.end()) continue;
      const OrderedMap<QString, Placement> kept = detached.placements();
      OrderedMap<QString, Placement> lifted = kept;
      // The card is lifted first so that its own old placement does not count against the new one
      // in the checks below.
      lifted.erase(card_id);
      detached.restore_placements(lifted);
      const auto put_back = [&] { detached.restore_placements(kept); };
      if (!detached.timetable().can_place_lesson(card_id, target, profile_id, period)) {
        put_back();
        continue;
      }
      const Placement candidate = detached.timetable().preview_placement(card_id, target, profile_id, period);
      const PlacementPreview preview = detached.checks().preview_placement(
          card_id, candidate,
          {.existing_facts = &detached.placement_facts(), .index = &detached.feasibility_index()});
      bool moved = false;
      if (preview.errors.empty()) {
        try {
          moved = detached.move_lesson(card_id, target, profile_id, period);
        } catch (const ValidationError&) {
          moved = false;
        }
      }
      if (!moved) {
        put_back();
        continue;
      }
      // The preview looked at one card; this judges the whole plan with the card in its new cell.
      StateJudgement next = judge(detached);
      if (!monotonic(next.metrics, current.metrics) || !contained(next.errors, current.errors) ||
          !contained(next.warnings, current.warnings) || !strictly_better(next.metrics, current.metrics)) {
        put_back();
        continue;
      }
      const QString message = preview.message();
      // The item changes only once the move is accepted, so a rejected try needs to restore
      // nothing but the placements.
      item->target = target;
      item->status = preview.status();
      item->message = stage_texts::note_with(stage_texts::BATCH_COMPACTION_NOTE, message);
      item->teaching_period_id = detached.project().placements.at(card_id).teaching_period_id;
      current = std::move(next);
      ++accepted;
      improved = true;
      // The remaining candidates were ranked for the old positions, so the list is rebuilt before
      // the next try.
      break;
    }
    if (!improved) break;
  }
  return accepted;
}

}  // namespace zorvek
