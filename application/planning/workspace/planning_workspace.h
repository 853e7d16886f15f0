#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/placement_fact_set.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_read_service.h"
#include "application/editing/timetable_service.h"
#include "application/planning/workspace/resource_day_loads.h"
#include "application/timetable/profile_grid.h"
#include "domain/project_aggregate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

class CheckService;

// Which grid a planning workspace looks at: the profile, the teaching period and the
// calendar week (its Monday) whose start cells the planners read.
struct PlanningView {
  QString profile_id{};
  QString teaching_period_id{};
  QDate week_start{};

  bool operator==(const PlanningView&) const = default;
};

// Whether, in a candidate project, every lesson that overlaps the affected cards in time can
// still get a room. Automatic room assignment answers it; without one rooms count as unlimited.
using RoomFeasibilityTest =
    std::function<bool(const ProjectAggregate& candidate, const QStringList& affected_card_ids)>;

// A private copy of a project on which the planners try placements: the timetable service
// that moves cards on it, the check service that judges them, and the caches the previews
// read (one placement fact per placed card and the feasibility index), kept current after
// every move. Nothing here reaches the open project: results leave only as placement lists.
// One thread at a time.
class PlanningWorkspace {
 public:
  explicit PlanningWorkspace(ProjectAggregate project, PlanningView view = {});
  ~PlanningWorkspace();
  PlanningWorkspace(const PlanningWorkspace&) = delete;
  PlanningWorkspace& operator=(const PlanningWorkspace&) = delete;

  const ProjectAggregate& project() const;
  TimetableService& timetable() noexcept { return *timetable_; }
  CheckService& checks() noexcept { return *checks_; }
  // The active rules of the copy, in the rule service's order.
  const QList<TimetableRule>& active_rules() const noexcept { return active_rules_; }
  // The active rules plus the run-time default placement rules of study-hall groups. They
  // follow rules, groups and cards, which a workspace never changes, so they are derived once
  // when first asked for; the planners ask for every card they defer.
  const QList<TimetableRule>& effective_rules() const;

  // The cached facts of every placement and the index over them, both for the current state.
  const std::vector<PlacementFact>& placement_facts() const noexcept { return facts_.facts(); }
  PlacementFeasibilityIndex& feasibility_index() noexcept { return *facts_.index(); }
  // The card pairs of declared parallel units; they depend on rules and cards, never on
  // placements, so they are read once.
  const CardPairSet& parallel_card_pairs() const noexcept { return parallel_pairs_; }
  // The teachers', classes' and groups' loads per weekday and the stack of each cell, for the
  // current state: counted when first asked for, then kept in step with every move.
  const ResourceDayLoads& resource_day_loads() const;

  const PlanningView& view() const noexcept { return view_; }
  void set_view(const PlanningView& view);
  // The viewed profile's grid shape.
  const ProfileGrid& viewed_grid() const;
  const ProfileGrid& grid(const QString& profile_id) const;
  // Every card starting in each cell of the viewed grid in the viewed teaching period,
  // in stack order; empty while the viewed week lies outside the viewed period. The starts
  // of each view are kept until the placements change, so a view shown again reads them at
  // once and a reference stays valid across view changes.
  const std::map<GridCell, QStringList, GridCellLess>& all_grid_starts() const;

  // Whether automatic planning must keep a room for every lesson, and who answers that.
  bool assign_rooms = false;
  RoomFeasibilityTest room_feasibility{};

  // Moves the card through the timetable service (the shelf for no target); the caches
  // follow. False when nothing changed.
  bool move_lesson(const QString& lesson_id, GridTarget target, const QString& profile_id,
                   const std::optional<QString>& teaching_period_id);
  // Copies of the placements, keyed by card.
  OrderedMap<QString, Placement> placements() const { return project().placements; }
  // Puts a kept placement map back whole and rebuilds the caches.
  void restore_placements(const OrderedMap<QString, Placement>& placements);
  // Replaces the project's placements by the list (keyed by card id), validates the result
  // and rebuilds; a failed validation raises ValidationError and keeps the previous state.
  void replace_placements_validated(const std::vector<Placement>& placements);
  // The placements ordered by card id, as plans store them.
  std::vector<Placement> ordered_placements() const;

 private:
  class Owner;
  void rebuild_caches();
  void placements_changed(const std::vector<PlacementDiff>& changes);

  std::unique_ptr<Owner> owner_;
  std::unique_ptr<TimetableService> timetable_;
  std::shared_ptr<RuleReadService> rules_;
  std::unique_ptr<CheckService> checks_;
  QList<TimetableRule> active_rules_;
  mutable std::optional<QList<TimetableRule>> effective_rules_;
  CardPairSet parallel_pairs_;
  PlacementFactSet facts_;
  mutable std::optional<ResourceDayLoads> loads_;
  PlanningView view_;
  mutable std::map<QString, std::unique_ptr<ProfileGrid>> grids_;
  struct ViewStarts {
    PlanningView view;
    std::map<GridCell, QStringList, GridCellLess> starts;
  };
  // Node-based, so that adding the starts of another view moves none of those handed out.
  mutable std::list<ViewStarts> starts_;
};

}  // namespace zorvek
