#pragma once

#include "application/checks/timetable_read_service.h"

#include <QString>

#include <optional>

namespace zorvek {

// The service through which a lesson card's place on the weekly grid is tested, previewed,
// stored and removed. The tests and previews are those of TimetableReadService; this class
// adds the operations that change placements and publish them through the owner.
class TimetableService : public TimetableReadService {
 public:
  // Over a read-only owner: the writing operations raise std::logic_error.
  explicit TimetableService(const ProjectReader& projects) : TimetableReadService(projects) {}
  explicit TimetableService(ProjectWriter& projects) : TimetableReadService(projects), writer_(&projects) {}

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
  ProjectWriter& writer() const;
  // Publishes a change made in place; when publishing fails, the card and its placement
  // are put back before the failure propagates.
  void publish_in_place(const PlacementDiff& change);

  ProjectWriter* writer_ = nullptr;
};

}  // namespace zorvek
