#include "editing_session/aggregate_timetable_layout.h"

#include <algorithm>

namespace zorvek {
namespace {

QString kind_of_mode(const QString& mode) {
  if (mode == u"all_teachers") return QStringLiteral("teacher");
  if (mode == u"all_subjects") return QStringLiteral("subject");
  if (mode == u"all_rooms") return QStringLiteral("room");
  return QStringLiteral("class");
}

}  // namespace

QString AggregateTimetableLayout::entity_kind() const {
  return layout_mode_ == u"day_class" ? QStringLiteral("class") : kind_of_mode(mode_);
}

QSet<QString> AggregateTimetableLayout::visible_entity_ids() const {
  QSet<QString> ids;
  if (layout_mode_ == u"day_class") {
    for (const Entity& entity : visible_entities_) ids.insert(entity.id);
    return ids;
  }
  const auto filter = row_filters_.find(mode_);
  for (const Entity& entity : all_entities_) {
    if (filter == row_filters_.end() || !filter->second || filter->second->contains(entity.id)) ids.insert(entity.id);
  }
  return ids;
}

bool AggregateTimetableLayout::shows_all_entities() const {
  if (layout_mode_ == u"day_class") return visible_entities_.size() == all_entities_.size();
  const auto filter = row_filters_.find(mode_);
  if (filter == row_filters_.end() || !filter->second) return true;
  QSet<QString> all;
  for (const Entity& entity : all_entities_) all.insert(entity.id);
  return visible_entity_ids() == all;
}

QString AggregateTimetableLayout::entity_id(int row) const {
  if (layout_mode_ == u"day_class" || row < 0 || row >= row_total()) return {};
  return rows_[static_cast<std::size_t>(row)].id;
}

bool AggregateTimetableLayout::is_day_start_column(int column) const {
  if (column <= 0 || column >= column_total()) return false;
  return columns_[static_cast<std::size_t>(column)].day_index !=
         columns_[static_cast<std::size_t>(column - 1)].day_index;
}

std::optional<std::pair<int, int>> AggregateTimetableLayout::day_group_bounds(int column) const {
  if (column < 0 || column >= column_total()) return std::nullopt;
  const int day = columns_[static_cast<std::size_t>(column)].day_index;
  int first = column;
  int last = column;
  while (first > 0 && columns_[static_cast<std::size_t>(first - 1)].day_index == day) --first;
  while (last + 1 < column_total() && columns_[static_cast<std::size_t>(last + 1)].day_index == day) ++last;
  return std::pair{first, last};
}

int AggregateTimetableLayout::row_line_count(int row) const {
  if (row < 0 || row >= row_total() || column_total() == 0) return 1;
  int lines = 0;
  for (auto it = cells_.lower_bound({row, 0}); it != cells_.end() && it->first.first == row; ++it) {
    lines = std::max(lines, static_cast<int>(it->second.lesson_ids.size()));
  }
  return lines;
}

const AggregateTimetableLayout::CellContent* AggregateTimetableLayout::cell_at(int row, int column) const {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

}  // namespace zorvek
