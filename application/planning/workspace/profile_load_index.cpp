/*
 * Counts how many lesson units and which lesson positions the classes, teachers and class-subject
 * pairs already hold in each day column, then turns a possible start cell into a key that ranks
 * it. The row numbering and the core set come first, because the accounting reads both. Building
 * an index and adding a card to it share that accounting, so both fill the maps by the same rules.
 * Ranking only reads the maps. Stacks are keyed by timetable row, while gaps and adjacency are
 * measured in lesson positions.
 */
#include "application/planning/workspace/profile_load_index.h"

#include "application/timetable/profile_days.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

// The profile's active days as grid columns: by weekday, sort order and id.
QHash<QString, int> day_columns(const ProjectAggregate& project, const QString& profile_id) {
  // A day missing from this list gets no column, and build_for_project then skips the placements
  // on it.
  const std::vector<const TeachingDay*> days = profile_active_days(project, profile_id);
  QHash<QString, int> columns;
  for (std::size_t column = 0; column < days.size(); ++column) columns.insert(days[column]->id, static_cast<int>(column));
  return columns;
}

// The first set is taken by value, so target_key can try a placement without changing the set held
// in the index.
std::set<int> united(std::set<int> positions, const std::set<int>& more) {
  positions.insert(more.begin(), more.end());
  return positions;
}

template <class Map, class Key>
int count_of(const Map& map, const Key& key) {
  const auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}

// The static empty set lets a missing key return a reference that stays valid after the call.
template <class Map, class Key>
const std::set<int>& rows_of(const Map& map, const Key& key) {
  static const std::set<int> none;
  const auto it = map.find(key);
  return it == map.end() ? none : it->second;
}

}  // namespace

ProfileLoadIndex ProfileLoadIndex::empty_for(const ProjectAggregate& project, const QString& profile_id,
                                             const std::optional<QSet<QString>>& student_core_card_ids) {
  ProfileLoadIndex index;
  // A given but empty set means that no card is core; only a missing one makes every card core.
  if (student_core_card_ids) {
    index.student_core_card_ids = *student_core_card_ids;
  } else {
    for (const auto& [id, card] : project.lesson_cards) index.student_core_card_ids.insert(id);
  }
  int position = 0;
  for (const TimetableRow& row : profile_timetable_rows(project, profile_id).value_or(std::vector<TimetableRow>{})) {
    // With lessons in rows 0, 1 and 3 and a break in row 2, the positions are 0, 1 and 2, so
    // lessons in rows 1 and 3 count as neighbours.
    if (row.accepts_lessons()) index.row_positions[row.index] = position++;
  }
  return index;
}

ProfileLoadIndex ProfileLoadIndex::build_for_project(const ProjectAggregate& project, const QString& profile_id,
                                                     const std::optional<QString>& teaching_period_id,
                                                     const std::optional<QSet<QString>>& student_core_card_ids) {
  ProfileLoadIndex index = empty_for(project, profile_id, student_core_card_ids);
  QHash<QString, int> period_rows;
  for (const TimetableRow& row : profile_timetable_rows(project, profile_id).value_or(std::vector<TimetableRow>{})) {
    if (row.accepts_lessons()) period_rows.insert(*row.period_id, row.index);
  }
  const QHash<QString, int> columns = day_columns(project, profile_id);

  std::vector<const Placement*> placements;
  for (const auto& [id, placement] : project.placements) placements.push_back(&placement);
  std::sort(placements.begin(), placements.end(), [](const Placement* a, const Placement* b) {
    return code_point_less(a->lesson_card_id, b->lesson_card_id);
  });
  for (const Placement* placement : placements) {
    const LessonCard* card = project.lesson_cards.find(placement->lesson_card_id);
    if (!card || card_profile_id(project, *card) != profile_id) continue;
    const auto column = columns.constFind(placement->teaching_day_id);
    const auto row = period_rows.constFind(placement->bell_period_id);
    // A placement on a day or period outside the profile's grid counts nowhere, not even in a cell
    // stack.
    if (column == columns.constEnd() || row == period_rows.constEnd()) continue;
    if (teaching_period_id && !placement_matches_teaching_period(*placement, *teaching_period_id)) continue;
    // The stack counts starts, so a card of two units adds one here, at its first row only.
    index.cell_stack[{*row, *column}] += 1;
    index.account(*card, *row, *column);
  }
  return index;
}

// The cell is taken as given: on a row without a lesson position the card still raises the stack
// and the day counts but adds no positions.
void ProfileLoadIndex::add(const LessonCard& card, GridCell target) {
  cell_stack[{target.row, target.column}] += 1;
  account(card, target.row, target.column);
}

std::set<int> ProfileLoadIndex::covered_positions(int row, int duration) const {
  std::set<int> positions;
  const auto start = row_positions.find(row);
  if (start == row_positions.end()) return positions;
  const int lesson_rows = static_cast<int>(row_positions.size());
  // With six lesson rows, a card of two units starting at position 5 covers only position 5.
  for (int position = start->second; position < std::min(start->second + duration, lesson_rows); ++position) {
    positions.insert(position);
  }
  return positions;
}

// The day counts always take the full duration, also where the positions were cut short.
void ProfileLoadIndex::account(const LessonCard& card, int row, int column) {
  const std::set<int> positions = covered_positions(row, card.duration_units);
  const bool core = student_core_card_ids.contains(card.id);
  for (const QString& class_id : card.all_class_ids()) {
    // A card outside the core leaves the class's day load and gaps alone, yet still counts for the
    // class's subject and for the teachers.
    if (core) {
      class_day[{class_id, column}] += card.duration_units;
      class_rows[{class_id, column}].insert(positions.begin(), positions.end());
    }
    const SubjectDayKey subject_key{class_id, card.subject_id, column};
    subject_day[subject_key] += card.duration_units;
    subject_rows[subject_key].insert(positions.begin(), positions.end());
  }
  for (const QString& teacher_id : card.all_teacher_ids()) {
    teacher_day[{teacher_id, column}] += card.duration_units;
    teacher_rows[{teacher_id, column}].insert(positions.begin(), positions.end());
  }
}

int ProfileLoadIndex::gap_count(const std::set<int>& positions) {
  // An empty set has no first or last element to read, so this test must come before the
  // subtraction.
  if (positions.size() < 2) return 0;
  // For positions 1, 2 and 5 this gives 5 - 1 + 1 - 3 = 2, the free positions 3 and 4.
  return *positions.rbegin() - *positions.begin() + 1 - static_cast<int>(positions.size());
}

// Nothing is taken out first, so a card already counted in the index weighs against itself.
LoadKey ProfileLoadIndex::target_key(const LessonCard& card, GridCell target, int stable_offset, int cell_count,
                                     const LoadKeyOptions& options) const {
  const int column = target.column;
  const int duration = card.duration_units;
  const auto lesson_position = row_positions.find(target.row);
  const int start = lesson_position == row_positions.end() ? target.row : lesson_position->second;
  std::set<int> placed;
  // This range is not cut at the last lesson position, unlike the one in covered_positions.
  for (int position = start; position < start + duration; ++position) placed.insert(position);

  const QStringList classes = card.all_class_ids();
  const QStringList teachers = card.all_teacher_ids();
  int class_gap_delta = 0;
  int class_day_load = 0;
  std::set<int> combined_class_rows = placed;
  for (const QString& class_id : classes) {
    const std::set<int>& existing = rows_of(class_rows, DayKey{class_id, column});
    // A class holding 0 and 3 has two gaps; placing a card at 1 leaves one, so the change is -1
    // and the cell ranks better.
    class_gap_delta += gap_count(united(existing, placed)) - gap_count(existing);
    combined_class_rows.insert(existing.begin(), existing.end());
    class_day_load += count_of(class_day, DayKey{class_id, column});
  }
  int teacher_gap_delta = 0;
  int teacher_load = 0;
  for (const QString& teacher_id : teachers) {
    const std::set<int>& existing = rows_of(teacher_rows, DayKey{teacher_id, column});
    teacher_gap_delta += gap_count(united(existing, placed)) - gap_count(existing);
    teacher_load += count_of(teacher_day, DayKey{teacher_id, column});
  }

  int subject_overflow = 0;
  int subject_same_day = 0;
  std::set<int> subject_positions;
  for (const QString& class_id : classes) {
    const SubjectDayKey key{class_id, card.subject_id, column};
    const int slot_count = count_of(subject_day, key);
    subject_same_day += slot_count;
    // With a cap of 2, one unit held and a card of two units, the class adds 1; the excess is
    // summed over the classes.
    if (options.subject_daily_cap) subject_overflow += std::max(0, slot_count + duration - *options.subject_daily_cap);
    const std::set<int>& rows = rows_of(subject_rows, key);
    subject_positions.insert(rows.begin(), rows.end());
  }
  int subject_adjacency = 0;
  if (options.subject_daily_cap) {
    // Each placed position counts once at most: placing 2 and 3 beside a subject lesson at 4 gives
    // 1. A higher count ranks worse.
    for (int position : placed) {
      if (subject_positions.contains(position - 1) || subject_positions.contains(position + 1)) ++subject_adjacency;
    }
  }

  const int early_class =
      options.prefer_early_class_block && !combined_class_rows.empty() ? *combined_class_rows.begin() : 0;
  // At least 1, so the remainder below never divides by zero. Adding the base keeps a negative
  // offset in range: column 2, offset -40 and base 10 give -6, then 4.
  const int rotation_base = std::max(1, cell_count);
  const int early_target = options.prefer_early_class_block ? start : 0;
  // Arrays compare from the front, so an entry matters only when all before it tie. The subject
  // overflow moves up to second place when spread has priority; otherwise that place holds 0 and
  // the overflow decides only from sixth place.
  return {class_gap_delta,
          options.prioritize_subject_spread ? subject_overflow : 0,
          class_day_load,
          early_class,
          early_target,
          subject_overflow,
          subject_adjacency,
          subject_same_day,
          teacher_gap_delta,
          teacher_load,
          count_of(cell_stack, Cell{target.row, column}),
          start,
          ((column * 17 + stable_offset) % rotation_base + rotation_base) % rotation_base,
          column,
          target.row};
}

}  // namespace zorvek
