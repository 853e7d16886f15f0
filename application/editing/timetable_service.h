#pragma once

#include "application/editing/project_reader.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// A cell of one schedule profile's weekly grid, counted from 0. The row is the position
// among the profile's timetable rows (breaks included); the column is the position of an
// active teaching day among the profile's active days by weekday, sort order and id.
struct GridCell {
  int row = 0;
  int column = 0;

  bool operator==(const GridCell&) const = default;
};

// Where a card is put: a cell of the grid, or no cell for the card shelf (the unplaced state).
using GridTarget = std::optional<GridCell>;

// The service through which a lesson card's place on the weekly grid is tested, previewed,
// stored and removed. It judges only whether the card fits the cell structurally (day, slot, span,
// teaching period); conflicts between lessons are the check service's work. Every
// operation reads the owner's current project anew.
class TimetableService {
 public:
  // Over a read-only owner: the writing operations raise std::logic_error.
  explicit TimetableService(const ProjectReader& projects) : projects_(projects) {}
  explicit TimetableService(ProjectWriter& projects) : projects_(projects), writer_(&projects) {}

  const ProjectReader& projects() const noexcept { return projects_; }
  const ProjectAggregate& project() const { return projects_.project(); }

  // Whether the card exists and fits the cell in the profile (the selected one when none or
  // empty is given) with the teaching period resolved. Never raises.
  bool can_place_lesson(const QString& lesson_id, GridCell target,
                        const std::optional<QString>& profile_id = std::nullopt,
                        const std::optional<QString>& teaching_period_id = std::nullopt) const;

  // The placement that a move of the card to the cell would store; nothing is stored. A
  // placed card keeps its placement id and creation time; an unplaced one gets the id
  // "preview-" + card id and the creation time "preview". Raises ValidationError with the
  // message of the first failed test.
  Placement preview_placement(const QString& lesson_id, GridCell target,
                              const std::optional<QString>& profile_id = std::nullopt,
                              const std::optional<QString>& teaching_period_id = std::nullopt) const;

  // The day and bell period of a cell, as the grid labels it. Raise ValidationError.
  TeachingDay day_for_column(int column, const std::optional<QString>& profile_id = std::nullopt) const;
  BellPeriod period_for_row(int row, const std::optional<QString>& profile_id = std::nullopt) const;

  // Stores the card's placement at the cell, or removes it for the shelf, and publishes one
  // placement batch. False, with nothing published, for a missing card, the shelf for an
  // unplaced card, and the cell where the card already starts in the resolved period.
  bool move_lesson(const QString& lesson_id, GridTarget target,
                   const std::optional<QString>& profile_id = std::nullopt,
                   const std::optional<QString>& teaching_period_id = std::nullopt);

  // Gives a pending card the week "A" or "B" and places it, in one published change. A
  // repeated call passes the placement that the previous one returned, so that a redo keeps
  // its id and creation time.
  Placement resolve_pending_and_place(const QString& lesson_id, GridCell target, const QString& week_mode,
                                      const std::optional<QString>& profile_id = std::nullopt,
                                      const std::optional<QString>& teaching_period_id = std::nullopt,
                                      const std::optional<Placement>& previous_placement = std::nullopt);
  // Takes such a card back to pending and unplaced, in one published change.
  void restore_pending_and_unplace(const QString& lesson_id);

 private:
  QString profile_or_selected(const std::optional<QString>& profile_id) const;
  TeachingDay day_in_profile(int column, const QString& profile_id) const;
  BellPeriod period_in_profile(int row, const QString& profile_id) const;
  ProjectWriter& writer() const;
  // Publishes a change made in place; when publishing fails, the card and its placement
  // are put back before the failure propagates.
  void publish_in_place(const PlacementDiff& change);
  std::vector<BellPeriod> validate_card_span(const QString& lesson_id, const QString& profile_id,
                                             const QString& start_period_id) const;
  std::optional<QString> resolved_placement_period(const QString& lesson_id,
                                                   const std::optional<QString>& selected_period_id,
                                                   const QString& profile_id) const;
  Placement placement_for_target(const QString& lesson_id, GridCell target, const QString& profile_id,
                                 const std::optional<QString>& teaching_period_id,
                                 const Placement& previous) const;

  const ProjectReader& projects_;
  ProjectWriter* writer_ = nullptr;
};

// Whether two placements can be taught at the same time: either has no teaching period, or
// both have the same one.
bool placement_periods_overlap(const Placement& first, const Placement& second);

}  // namespace zorvek
