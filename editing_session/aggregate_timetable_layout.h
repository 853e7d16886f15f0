#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// What the full view has laid out: the mode ("all_classes", "all_teachers", …), the layout
// ("weekly" or "day_class") with its grades and colour basis, the rows, the columns and the
// content of every cell. The full view's table model derives from it, fills it on each
// rebuild and answers the view's questions about the layout from it.
class AggregateTimetableLayout {
 public:
  struct Entity {
    QString id;
    QString name;

    bool operator==(const Entity&) const = default;
  };

  // What one cell holds: per card entry its id, label and detail line; the colours of the
  // first entry.
  struct CellContent {
    QStringList lesson_ids;
    QStringList labels;
    QStringList detail_lines;
    QString background;
    QString accent;

    bool operator==(const CellContent&) const = default;
  };

  struct Column {
    QString day_id;
    QString second_key;  // weekly: the lesson slot; day-class: the class
    QString label;
    int grid_row = -1;  // weekly only: the slot's row among the profile's timetable rows
    int day_index = 0;
  };

  const QString& mode() const noexcept { return mode_; }
  const QString& layout_mode() const noexcept { return layout_mode_; }
  const QSet<QString>& day_class_grades() const noexcept { return day_class_grades_; }
  const QString& color_basis() const noexcept { return color_basis_; }

  // "class" in the day-class layout, else the kind of entity the mode lists.
  QString entity_kind() const;
  const std::vector<Entity>& available_entities() const noexcept { return all_entities_; }
  QSet<QString> visible_entity_ids() const;
  bool shows_all_entities() const;
  // The entity of a row in the weekly layout; empty in the day-class layout or off the table.
  QString entity_id(int row) const;
  bool is_day_start_column(int column) const;
  std::optional<std::pair<int, int>> day_group_bounds(int column) const;
  // The most cards in one cell of the row; 1 for a row off the table.
  int row_line_count(int row) const;

 protected:
  using CellKey = std::pair<int, int>;
  using Cells = std::map<CellKey, CellContent>;

  explicit AggregateTimetableLayout(const QString& mode) : mode_(mode) {}
  ~AggregateTimetableLayout() = default;

  const CellContent* cell_at(int row, int column) const;
  int row_total() const noexcept { return static_cast<int>(rows_.size()); }
  int column_total() const noexcept { return static_cast<int>(columns_.size()); }

  QString mode_;
  QString layout_mode_ = QStringLiteral("weekly");
  QSet<QString> day_class_grades_;
  QString color_basis_ = QStringLiteral("auto");

  std::vector<Entity> all_rows_;
  std::vector<Entity> rows_;
  std::vector<Entity> all_entities_;
  std::vector<Entity> visible_entities_;
  std::map<QString, std::optional<QSet<QString>>> row_filters_;
  std::vector<Column> columns_;
  QHash<QString, int> day_class_row_targets_;
  Cells cells_;
  // Rows by entity id (weekly) or slot id (day-class); columns by day and second key.
  QHash<QString, int> row_index_;
  std::map<std::pair<QString, QString>, int> column_index_;
};

}  // namespace zorvek
