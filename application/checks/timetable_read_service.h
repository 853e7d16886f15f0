#pragma once

#include "application/project/project_owner_access.h"
#include "application/timetable/grid_cell.h"
#include "application/timetable/profile_shapes.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The reading half of the timetable service: whether a lesson card fits a cell of the weekly
// grid structurally (day, slot, span, teaching period) and which placement a move there would
// store. Conflicts between lessons are the check service's work. It stands over any owner,
// a read-only one included, so the previews can judge targets on a detached copy; the
// editing layer's TimetableService adds the operations that store placements. Every
// operation reads the owner's current project anew; only the parsed profile layouts are
// kept, while the project's bell periods and teaching days stay those they were read from,
// and the cards of each cell, while the placements generation of an owner that counts one
// stays where it was. One thread at a time.
class TimetableReadService {
 public:
  explicit TimetableReadService(const ProjectReader& projects) : projects_(projects) {}
  virtual ~TimetableReadService() = default;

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

  // The same placement before it is stacked over the cell's cards (stack order 0), for a
  // caller that stacks its trials itself and so need not read every placement per target.
  Placement unstacked_preview_placement(const QString& lesson_id, GridCell target,
                                        const std::optional<QString>& profile_id = std::nullopt,
                                        const std::optional<QString>& teaching_period_id = std::nullopt) const;

  // The day and bell period of a cell, as the grid labels it. Raise ValidationError.
  TeachingDay day_for_column(int column, const std::optional<QString>& profile_id = std::nullopt) const;
  BellPeriod period_for_row(int row, const std::optional<QString>& profile_id = std::nullopt) const;

 protected:
  // The card, or ValidationError "Az órakártya nem található.".
  static const LessonCard& existing_card(const ProjectAggregate& project, const QString& lesson_id);
  QString profile_or_selected(const std::optional<QString>& profile_id) const;
  TeachingDay day_in_profile(int column, const QString& profile_id) const;
  BellPeriod period_in_profile(int row, const QString& profile_id) const;
  // The slots that the card occupies from the start slot, with its own duration or the one
  // given; ValidationError when they do not fit.
  std::vector<BellPeriod> validate_card_span(const QString& lesson_id, const QString& profile_id,
                                             const QString& start_period_id,
                                             std::optional<int> duration = std::nullopt) const;
  std::optional<QString> resolved_placement_period(const QString& lesson_id,
                                                   const std::optional<QString>& selected_period_id,
                                                   const QString& profile_id) const;
  Placement placement_for_target(const QString& lesson_id, GridCell target, const QString& profile_id,
                                 const std::optional<QString>& teaching_period_id,
                                 const Placement& previous) const;
  Placement unstacked_placement_for_target(const QString& lesson_id, GridCell target, const QString& profile_id,
                                           const std::optional<QString>& teaching_period_id,
                                           const Placement& previous) const;

 private:
  const ProfileShapes::Shape& shape(const QString& profile_id) const { return shapes_.of(project(), profile_id); }
  // The highest stack order among the other cards starting in the candidate's cell that can
  // be taught with it; -1 for none.
  int highest_stack_below(const QString& lesson_id, const Placement& candidate) const;

  const ProjectReader& projects_;
  ProfileShapes shapes_{};
  // The placements of each (teaching day, bell period) cell at one placements generation. A
  // planner tries many cells between two moves, while a move previews only its own target:
  // the cells are sorted out on the second stacking of a generation, never on the first.
  struct CellStacks {
    std::optional<std::uint64_t> generation{};
    bool asked_once = false;
    std::optional<QHash<std::pair<QString, QString>, std::vector<std::pair<QString, Placement>>>> cells{};
  };
  mutable CellStacks stacks_{};
};

// Whether two placements can be taught at the same time: either has no teaching period, or
// both have the same one.
bool placement_periods_overlap(const Placement& first, const Placement& second);

}  // namespace zorvek
