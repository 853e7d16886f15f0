/*
 * Works out, for one dragged card, what a drop on each lesson cell of a profile's grid would do.
 * The snapshot builder sets up the services, facts and index once, then has the classifier judge
 * the cells one by one. The classifier first rules out unusable cells and undecided weeks, then
 * runs the placement checks and reduces their findings to one status. A status for linked units
 * comes before a swap, and a swap before the plain result of the checks. The snapshot keeps the
 * cells, their statuses and the full previews of those cells that were checked.
 */
#include "application/checks/preview_matrix.h"

#include "application/checks/rule_read_service.h"
#include "application/timetable/timetable_layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zorvek {
namespace {

constexpr std::array<QStringView, 3> OVERLAP_TYPES{u"room_time_overlap", u"teacher_time_overlap",
                                                   u"class_or_group_time_overlap"};
constexpr std::array<QStringView, 2> LINKED_RELATION_TYPES{u"parallel_groups_same_time",
                                                           u"consecutive_lessons_required"};

template <std::size_t N>
bool preview_type_listed(const std::array<QStringView, N>& types, QStringView type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

const QString BLOCKED_MESSAGE = QStringLiteral("Ez a sor nem foglalható.");
const QString PENDING_MESSAGE = QStringLiteral("Elhelyezéskor előbb válaszd ki az A vagy B hetet.");
const QString SWAP_MESSAGE =
    QStringLiteral("Itt másik óra van; biztonságos csere vagy visszahelyezés választható.");

// Tells whether an error would vanish if the whole unit moved together. An overlap does so only
// when all cards in it belong to the unit; one outside card, or an empty card list, leaves the
// error standing.
bool resolved_by_joint_move(const CompoundPlanningComponent& component, const CheckIssue& error) {
  if (preview_type_listed(OVERLAP_TYPES, error.check_type)) {
    return !error.lesson_card_ids.isEmpty() &&
           std::all_of(error.lesson_card_ids.begin(), error.lesson_card_ids.end(),
                       [&component](const QString& id) { return component.card_ids.contains(id); });
  }
  if (!preview_type_listed(LINKED_RELATION_TYPES, error.check_type)) return false;
  // A unit that names no rules accepts any linked-relation error. Otherwise the error must share a
  // rule with it, either directly or through its related rules.
  if (component.rule_ids.isEmpty()) return true;
  if (error.rule_id && component.rule_ids.contains(*error.rule_id)) return true;
  return std::any_of(error.related_rule_ids.begin(), error.related_rule_ids.end(),
                     [&component](const QString& id) { return component.rule_ids.contains(id); });
}

int active_day_count(const ProjectAggregate& project, const QString& profile_id) {
  int count = 0;
  for (const auto& [id, day] : project.teaching_days) count += day.schedule_profile_id == profile_id && day.active ? 1 : 0;
  return count;
}

}  // namespace

// Empty for a target that has no cell in the matrix, such as a row that accepts no lessons.
std::optional<PreviewCellStatus> PreviewMatrix::status_for(GridCell target) const {
  const auto found = cells.find(target);
  if (found == cells.end()) return std::nullopt;
  return PreviewCellStatus{found->second.status, found->second.message};
}

// An empty result means that the joint move does not explain the cell, and the caller goes on to
// its other statuses.
std::optional<PreviewCellStatus> linked_unit_preview_status(const CompoundPlanningComponent* component,
                                                            const OrderedMap<QString, LessonCard>& cards,
                                                            const PlacementPreview& preview) {
  if (component == nullptr || component->card_ids.size() < 2 || !component->ready()) return std::nullopt;
  for (const QString& id : component->card_ids) {
    const LessonCard* card = cards.find(id);
    // One locked or week-pending card is enough to rule out the joint move, since all cards of the
    // unit have to move.
    if (card == nullptr || card->is_locked || card->week_mode == u"pending") return std::nullopt;
  }
  // Warnings do not matter here: a unit without errors is shown as linked even when the preview
  // carries some.
  if (preview.errors.empty()) {
    return PreviewCellStatus{
        QStringLiteral("linked"),
        QStringLiteral("Az órakártya kötelezően kapcsolt egység része; elhelyezéskor a kapcsolt órák együtt mozognak.")};
  }
  const bool resolved = std::all_of(preview.errors.begin(), preview.errors.end(),
                                    [component](const CheckIssue& error) { return resolved_by_joint_move(*component, error); });
  if (!resolved) return std::nullopt;
  return PreviewCellStatus{
      QStringLiteral("linked"),
      QStringLiteral("%1 összekapcsolt órakártya együtt mozog. A teljes egységet az elhelyezéskor ellenőrizzük.")
          .arg(component->card_ids.size())};
}

PreviewCellClassifier::PreviewCellClassifier(CheckService& checks, const TimetableReadService& timetable,
                                             const QString& card_id, const QString& profile_id,
                                             const std::optional<QString>& teaching_period_id,
                                             const std::vector<PlacementFact>* facts, PlacementFeasibilityIndex* index)
    : checks_(checks),
      timetable_(timetable),
      card_id_(card_id),
      profile_id_(profile_id),
      teaching_period_id_(teaching_period_id),
      facts_(facts),
      index_(index),
      graph_(std::make_shared<const CompoundPlanningGraph>(
          compile_compound_planning_graph(timetable.project(), RuleSequence(checks.rules().rules(false))))) {
  // component_ points into the graph held by graph_, so it is valid only as long as that graph
  // lives. It stays unset for a card that is in no unit of two or more cards.
  for (const CompoundPlanningComponent& component : graph_->components) {
    if (component.card_ids.size() > 1 && component.card_ids.contains(card_id)) {
      component_ = &component;
      break;
    }
  }
}

PreviewCellClassifier::Result PreviewCellClassifier::classify(GridCell target) const {
  Result result{.cell = {.target = target}};
  PreviewCell& cell = result.cell;
  // This and the pending case return before the checks run, so such cells have neither
  // fingerprints nor a preview.
  if (!timetable_.can_place_lesson(card_id_, target, profile_id_, teaching_period_id_)) {
    cell.status = QStringLiteral("blocked");
    cell.message = BLOCKED_MESSAGE;
    return result;
  }
  const ProjectAggregate& project = timetable_.project();
  if (project.lesson_cards.at(card_id_).week_mode == u"pending") {
    cell.status = QStringLiteral("neutral");
    cell.message = PENDING_MESSAGE;
    return result;
  }
  const Placement placement = timetable_.preview_placement(card_id_, target, profile_id_, teaching_period_id_);
  const PlacementPreview preview =
      checks_.preview_placement(card_id_, placement, {.existing_facts = facts_, .index = index_});
  for (const CheckIssue& issue : preview.errors) cell.issue_fingerprints << issue.fingerprint;
  for (const CheckIssue& issue : preview.warnings) cell.issue_fingerprints << issue.fingerprint;
  // The explicit test for errors is needed because all_of is true for an empty list. A swap needs
  // overlaps as the only errors and, in at least one of them, a card other than the dragged one.
  const bool swap = !preview.errors.empty() &&
                    std::all_of(preview.errors.begin(), preview.errors.end(),
                                [](const CheckIssue& error) { return preview_type_listed(OVERLAP_TYPES, error.check_type); }) &&
                    std::any_of(preview.errors.begin(), preview.errors.end(), [this](const CheckIssue& error) {
                      return std::any_of(error.lesson_card_ids.begin(), error.lesson_card_ids.end(),
                                         [this](const QString& id) { return id != card_id_; });
                    });
  // Asked before the swap, because an overlap among cards of the same unit meets the swap
  // conditions too, although the joint move already resolves it.
  if (const std::optional<PreviewCellStatus> linked = linked_unit_preview_status(component_, project.lesson_cards, preview)) {
    cell.status = linked->status;
    cell.message = linked->message;
  } else if (swap) {
    cell.status = QStringLiteral("swap");
    cell.message = SWAP_MESSAGE;
  } else {
    cell.status = preview.status();
    cell.message = preview.message();
  }
  // Holds the unaltered findings, so a cell shown as "linked" or "swap" can still have a preview
  // with errors.
  result.preview = preview;
  return result;
}

PreviewMatrixSnapshot build_preview_matrix_snapshot(const ProjectAggregate& project, int revision,
                                                    const QString& card_id, const QString& profile_id,
                                                    const std::optional<QString>& teaching_period_id,
                                                    const QString& week_scope, const QString& week_start,
                                                    const std::vector<PlacementFact>* existing_facts,
                                                    PlacementFeasibilityIndex* index) {
  if (!project.lesson_cards.contains(card_id)) {
    throw std::logic_error("build_preview_matrix_snapshot needs a card of the project");
  }
  // The copy shares the project's storage, so the caller's facts and index stay valid over it.
  const DetachedProjectOwner owner(project, revision);
  // The services are built over owner, which is declared first and therefore destroyed last.
  const auto rules = std::make_shared<const RuleReadService>(owner);
  CheckService checks(owner, rules);
  const TimetableReadService timetable(owner);
  std::vector<PlacementFact> own_facts;
  // Facts and index can be supplied independently: whichever is absent is built here, and an own
  // index is built from whichever facts are in use.
  if (existing_facts == nullptr) own_facts = placement_facts(owner.project());
  const std::vector<PlacementFact>& facts = existing_facts ? *existing_facts : own_facts;
  std::optional<PlacementFeasibilityIndex> own_index;
  if (index == nullptr) own_index.emplace(revision, facts, &owner.project());
  PlacementFeasibilityIndex& used = index ? *index : *own_index;

  PreviewMatrixSnapshot snapshot{.matrix = {.domain_revision = revision,
                                            .card_id = card_id,
                                            .profile_id = profile_id,
                                            .teaching_period_id = teaching_period_id,
                                            .week_scope = week_scope,
                                            .week_start = week_start}};
  // An unknown profile gives no rows, and the snapshot then has its header fields but no cells.
  const std::vector<TimetableRow> rows = profile_timetable_rows(owner.project(), profile_id).value_or(std::vector<TimetableRow>{});
  const int columns = active_day_count(owner.project(), profile_id);
  const PreviewCellClassifier classifier(checks, timetable, card_id, profile_id, teaching_period_id, &facts, &used);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Skipped rows keep their index: if row 3 takes no lessons, the next cells are in row 4. With
    // 8 rows, one of them skipped, and 5 active days, the matrix has 35 cells.
    if (!rows[row].accepts_lessons()) continue;
    for (int column = 0; column < columns; ++column) {
      const GridCell target{static_cast<int>(row), column};
      PreviewCellClassifier::Result result = classifier.classify(target);
      const PreviewCellKey key{card_id, target.row, target.column, profile_id, teaching_period_id};
      if (result.preview) snapshot.previews.emplace(key, std::move(*result.preview));
      // Copies the status and message, so it has to come before the cell is moved into the matrix.
      snapshot.statuses.emplace(key, PreviewCellStatus{result.cell.status, result.cell.message});
      snapshot.matrix.cells.emplace(target, std::move(result.cell));
    }
  }
  return snapshot;
}

}  // namespace zorvek
