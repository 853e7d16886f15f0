/*
 * Carries out trial placements on a private copy of a project and keeps the facts derived from it
 * current. Owner holds the copy and serves the timetable, rule and check services; a reported
 * placement change flows from it into placements_changed, while a replaced project leads to
 * rebuild_caches. Grids, cell starts, effective rules and day loads are worked out on first
 * request and then kept. Cell starts and loads must be dropped or adjusted whenever placements
 * change, so code that alters placements has to end in one of those two calls.
 */
#include "application/planning/workspace/planning_workspace.h"

#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zorvek {

namespace {

// Above this many changed cards a restore rebuilds the caches instead of patching them.
constexpr std::size_t INCREMENTAL_RESTORE_LIMIT = 64;

}  // namespace

// The owner of the private copy. It tells the workspace of every change, which keeps its facts
// and index in step at once. Only a replaced project moves the revision on: the check
// service keys its derived rules and parallel pairs by the revision, and those never depend
// on placements, so the thousands of trial moves of a planning run leave them cached.
class PlanningWorkspace::Owner final : public ProjectWriter {
 public:
  // The workspace is still under construction at this point, so its reference may only be stored
  // here and not used.
  Owner(ProjectAggregate project, PlanningWorkspace& workspace)
      : project_(std::move(project)), workspace_(workspace) {}

  const ProjectAggregate& project() const override { return project_; }
  int domain_revision() const override { return revision_; }
  std::optional<std::uint64_t> placements_generation() const override { return generation_; }
  ProjectAggregate& live_project() override { return project_; }

  void mark_placements_changed(const std::vector<PlacementDiff>& changes) override {
    ++generation_;
    try {
      workspace_.placements_changed(changes);
    } catch (...) {
      // The patch may have stopped halfway, so the placements are put back and the caches rebuilt
      // in full. The generation rises again instead of returning: from 7 it goes to 8 and then 9,
      // so nothing remembered under 8 can pass for the restored state.
      put_back_placement_changes(project_, changes);
      ++generation_;
      workspace_.rebuild_caches();
      throw;
    }
  }
  void publish_candidate(ProjectAggregate candidate) override {
    // Validation comes before the first assignment, so a candidate that raises leaves project,
    // counters and caches untouched.
    candidate.validate();
    project_ = std::move(candidate);
    ++revision_;
    ++generation_;
    workspace_.rebuild_caches();
  }
  // The list of changes is ignored: the candidate is treated as a wholly new project, with a new
  // revision and rebuilt caches.
  void publish_placement_candidate(ProjectAggregate candidate, const std::vector<PlacementDiff>&) override {
    publish_candidate(std::move(candidate));
  }

  // Does not notify the workspace. The caller must patch or rebuild the caches afterwards, as
  // restore_placements does.
  void replace_placements(const OrderedMap<QString, Placement>& placements) {
    project_.placements = placements;
    ++generation_;
  }

 private:
  ProjectAggregate project_;
  int revision_ = 1;
  std::uint64_t generation_ = 0;
  PlanningWorkspace& workspace_;
};

// The services are built on the owner, so it must exist before them. C++ initialises members in
// the order of their declaration in the class, not in the order written here, so that order must
// be kept.
PlanningWorkspace::PlanningWorkspace(ProjectAggregate project, PlanningView view)
    : owner_(std::make_unique<Owner>(std::move(project), *this)),
      timetable_(std::make_unique<TimetableService>(*owner_)),
      rules_(std::make_shared<RuleReadService>(*owner_)),
      checks_(std::make_unique<CheckService>(static_cast<const ProjectReader&>(*owner_), rules_)),
      active_rules_(rules_->rules(/*include_inactive=*/false)),
      view_(std::move(view)) {
  // Gaps in the given view are filled in this order because the default teaching period depends on
  // the profile.
  if (view_.profile_id.isEmpty()) view_.profile_id = owner_->project().selected_schedule_profile_id;
  if (view_.teaching_period_id.isEmpty()) {
    view_.teaching_period_id = default_teaching_period_id(owner_->project(), view_.profile_id);
  }
  if (!view_.week_start.isValid()) view_.week_start = school_year_first_monday(owner_->project().metadata.school_year);
  parallel_pairs_ = checks_->parallel_card_pairs(owner_->project());
  rebuild_caches();
}

// Defined here, where Owner is a complete type; the unique_ptr could not delete it where it is
// only declared.
PlanningWorkspace::~PlanningWorkspace() = default;

const ProjectAggregate& PlanningWorkspace::project() const { return owner_->project(); }

const QList<TimetableRule>& PlanningWorkspace::effective_rules() const {
  if (!effective_rules_) effective_rules_ = effective_planning_rules(project(), active_rules_);
  return *effective_rules_;
}

// No cache needs clearing, since the cell starts are stored together with the view they were
// computed for.
void PlanningWorkspace::set_view(const PlanningView& view) { view_ = view; }

const ProfileGrid& PlanningWorkspace::grid(const QString& profile_id) const {
  // Held through a pointer, so a returned grid keeps its address when further profiles are added.
  std::unique_ptr<ProfileGrid>& found = grids_[profile_id];
  if (!found) found = std::make_unique<ProfileGrid>(project(), profile_id);
  return *found;
}

const ProfileGrid& PlanningWorkspace::viewed_grid() const { return grid(view_.profile_id); }

const std::map<GridCell, QStringList, GridCellLess>& PlanningWorkspace::all_grid_starts() const {
  const auto kept =
      std::find_if(starts_.begin(), starts_.end(), [this](const ViewStarts& entry) { return entry.view == view_; });
  if (kept != starts_.end()) return kept->starts;
  struct Entry {
    int stack_order;
    QString card_id;
  };
  std::map<GridCell, std::vector<Entry>, GridCellLess> entries;
  const ProjectAggregate& current = project();
  // When the period lies outside the viewed week, the result is an empty map, which is cached like
  // any other.
  if (teaching_period_overlaps_week(current, view_.teaching_period_id, view_.week_start)) {
    const ProfileGrid& shape = viewed_grid();
    for (const auto& [card_id, placement] : current.placements) {
      if (!current.lesson_cards.contains(card_id)) continue;
      if (!placement_matches_teaching_period(placement, view_.teaching_period_id)) continue;
      // A placement without a start cell in the viewed profile's grid is left out.
      if (const std::optional<GridCell> cell = shape.start_cell(placement)) {
        entries[*cell].push_back({placement.stack_order, card_id});
      }
    }
  }
  std::map<GridCell, QStringList, GridCellLess> starts;
  for (auto& [cell, list] : entries) {
    // Cards sharing a cell are ordered by stack order and then by id: (1, b), (0, c), (1, a) gives
    // c, a, b.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
      if (a.stack_order != b.stack_order) return a.stack_order < b.stack_order;
      return code_point_less(a.card_id, b.card_id);
    });
    QStringList& ids = starts[cell];
    for (const Entry& entry : list) ids.push_back(entry.card_id);
  }
  // The returned reference lasts at most until the next placement change, which clears this cache.
  return starts_.emplace_back(ViewStarts{.view = view_, .starts = std::move(starts)}).starts;
}

bool PlanningWorkspace::move_lesson(const QString& lesson_id, GridTarget target, const QString& profile_id,
                                    const std::optional<QString>& teaching_period_id) {
  return timetable_->move_lesson(lesson_id, target, profile_id, teaching_period_id);
}

void PlanningWorkspace::restore_placements(const OrderedMap<QString, Placement>& placements) {
  // A trial changes a few cards; patching their facts is far cheaper than a new index.
  std::vector<PlacementDiff> changes;
  const OrderedMap<QString, Placement>& current = project().placements;
  for (const auto& [card_id, placement] : current) {
    const Placement* kept = placements.find(card_id);
    if (kept == nullptr || !(*kept == placement)) {
      changes.push_back({.lesson_card_id = card_id, .old_placement = placement,
                         .new_placement = kept ? std::optional<Placement>(*kept) : std::nullopt});
    }
  }
  // Cards placed only in the target state; their old placement stays empty to mark an addition.
  for (const auto& [card_id, placement] : placements) {
    if (!current.contains(card_id)) changes.push_back({.lesson_card_id = card_id, .new_placement = placement});
  }
  // The comparison must be finished by now, because current refers to the very map that is
  // overwritten here.
  owner_->replace_placements(placements);
  // Up to 64 changes are patched and 65 cause a rebuild. With no difference the caches stay as
  // they are.
  if (changes.size() > INCREMENTAL_RESTORE_LIMIT) {
    rebuild_caches();
  } else if (!changes.empty()) {
    placements_changed(changes);
  }
}

// Works on a copy, so a failed validation leaves the session as it was. If a card appears twice in
// the list, its last placement wins. Unlike restore_placements, this moves the revision on.
void PlanningWorkspace::replace_placements_validated(const std::vector<Placement>& placements) {
  ProjectAggregate candidate = project();
  candidate.placements.clear();
  for (const Placement& placement : placements) candidate.placements.insert_or_assign(placement.lesson_card_id, placement);
  owner_->publish_candidate(std::move(candidate));
}

std::vector<Placement> PlanningWorkspace::ordered_placements() const {
  std::vector<Placement> ordered;
  for (const auto& [card_id, placement] : project().placements) ordered.push_back(placement);
  std::sort(ordered.begin(), ordered.end(), [](const Placement& a, const Placement& b) {
    return code_point_less(a.lesson_card_id, b.lesson_card_id);
  });
  return ordered;
}

const ResourceDayLoads& PlanningWorkspace::resource_day_loads() const {
  if (!loads_) loads_ = ResourceDayLoads::counted(project());
  return *loads_;
}

void PlanningWorkspace::rebuild_caches() {
  facts_.rebuild(project(), owner_->domain_revision());
  starts_.clear();
  loads_.reset();
}

void PlanningWorkspace::placements_changed(const std::vector<PlacementDiff>& changes) {
  // The patch reads the project as well as the changes, so the new placements must already be in
  // it.
  facts_.patch(project(), owner_->domain_revision(), changes);
  starts_.clear();
  // Loads nobody has asked for yet need no adjusting; the first request counts them from the
  // current project.
  if (!loads_) return;
  // A changed card may count for other resources: count anew when next asked for.
  const bool cards_changed = std::any_of(changes.begin(), changes.end(), [](const PlacementDiff& change) {
    return change.old_card.has_value() || change.new_card.has_value();
  });
  if (cards_changed) {
    loads_.reset();
  } else {
    // Adjusts the existing counts by the differences, so each change must be passed in exactly
    // once.
    loads_->apply(project(), changes);
  }
}

}  // namespace zorvek
