#pragma once

#include "application/timetable/grid_cell.h"
#include "domain/project_aggregate.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace zorvek {

// The ranking options of ProfileLoadIndex::target_key.
struct LoadKeyOptions {
  bool prefer_early_class_block = true;
  std::optional<int> subject_daily_cap{};
  bool prioritize_subject_spread = false;
};

// The compactness key of a target cell: 15 integers, smaller is better. The first five
// form its compactness head, the rest its tail.
using LoadKey = std::array<int, 15>;

// How loaded each class, teacher and class-subject pair already is on each day of one
// profile, and which lesson positions they hold, so that the candidate search can rank
// target cells by the gaps they open without running the rule engine. Columns are the
// profile's active days by weekday, sort order and id; positions number the rows that accept
// lessons from 0, so a break between two lessons is never a gap. Only the student core
// cards count for class days and class positions. An index describes the moment it was
// built; add keeps it in step with the placements a pass commits, any other change leaves
// it stale.
struct ProfileLoadIndex {
  using DayKey = std::pair<QString, int>;                 // (class or teacher, column)
  using SubjectDayKey = std::tuple<QString, QString, int>;  // (class, subject, column)
  using Cell = std::pair<int, int>;                       // (row, column)

  std::map<DayKey, int> class_day{};
  std::map<DayKey, int> teacher_day{};
  std::map<SubjectDayKey, int> subject_day{};
  std::map<Cell, int> cell_stack{};
  std::map<DayKey, std::set<int>> class_rows{};
  std::map<SubjectDayKey, std::set<int>> subject_rows{};
  std::map<DayKey, std::set<int>> teacher_rows{};
  std::map<int, int> row_positions{};  // timetable row index → lesson position
  QSet<QString> student_core_card_ids{};

  bool operator==(const ProfileLoadIndex&) const = default;

  // From a start-cell index of the profile's grid for one teaching period (each cell with
  // the ids of every card starting there, as the editing session keeps it). Every listed
  // id counts in the cell's stack, one without a card too. Without a core set every card
  // of the project counts as core.
  template <class StartCells>
  static ProfileLoadIndex build(const ProjectAggregate& project, const QString& profile_id,
                                const StartCells& all_grid_starts,
                                const std::optional<QSet<QString>>& student_core_card_ids = std::nullopt) {
    ProfileLoadIndex index = empty_for(project, profile_id, student_core_card_ids);
    for (const auto& [cell, ids] : all_grid_starts) {
      index.cell_stack[{cell.row, cell.column}] += static_cast<int>(ids.size());
      for (const QString& id : ids) {
        if (const LessonCard* card = project.lesson_cards.find(id)) index.account(*card, cell.row, cell.column);
      }
    }
    return index;
  }

  // Straight from the project's placements in the profile (those of the teaching period
  // only, when one is given), in ascending card id order; never touches a session.
  static ProfileLoadIndex build_for_project(const ProjectAggregate& project, const QString& profile_id,
                                            const std::optional<QString>& teaching_period_id = std::nullopt,
                                            const std::optional<QSet<QString>>& student_core_card_ids = std::nullopt);

  // One more card starting at the cell.
  void add(const LessonCard& card, GridCell target);

  // The key of the card starting at the cell. stable_offset rotates the preferred day per
  // resource signature; cell_count is the size of the searched cell list (0 counts as 1).
  LoadKey target_key(const LessonCard& card, GridCell target, int stable_offset, int cell_count,
                     const LoadKeyOptions& options = {}) const;

  // Free positions between the first and the last of the set; 0 for fewer than two.
  static int gap_count(const std::set<int>& positions);

 private:
  static ProfileLoadIndex empty_for(const ProjectAggregate& project, const QString& profile_id,
                                    const std::optional<QSet<QString>>& student_core_card_ids);
  // The positions the card covers from the row, cut at the last lesson position; empty when
  // the row takes no lessons.
  std::set<int> covered_positions(int row, int duration) const;
  void account(const LessonCard& card, int row, int column);
};

}  // namespace zorvek
