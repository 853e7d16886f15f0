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

struct LessonCard;
struct NamedEntity;
struct ProjectAggregate;
struct SessionView;

// The grade key of a class for the day-class layout: its grade number as text ("1" to "13"),
// or "other" when it has none.
QString class_grade_key(const NamedEntity& school_class);

// The grade keys of the active classes in a profile's scope: the numbers in ascending order,
// then "other".
QStringList profile_grade_keys(const ProjectAggregate& project, const QString& profile_id);

// What the full view has laid out: the mode ("all_classes", "all_teachers", …), the layout
// ("weekly" or "day_class") with its grades and colour basis, the rows, the columns and the
// content of every cell. The full view's table model derives from it: on each rebuild the
// layout arranges the profile's rows and columns and projects the placed cards into its
// cells, and the model answers the view's questions about the layout from it.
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
  // The first of the chosen grades in grade order; empty when none is chosen.
  QString day_class_grade() const;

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

  // The rows, the columns and the entities of a fresh layout of a profile: worked out before
  // the model resets, taken inside the reset.
  struct Arrangement {
    std::vector<Entity> all_rows;
    std::vector<Entity> rows;
    std::vector<Entity> entities;
    std::vector<Entity> visible;
    std::vector<Column> columns;
    QHash<QString, int> row_targets;
  };

  explicit AggregateTimetableLayout(const QString& mode) : mode_(mode) {}
  ~AggregateTimetableLayout() = default;

  // Follows the mode, the layout and the mode's row filter; in the day-class layout the chosen
  // grades are settled on those the profile has (its first when none of them is left).
  Arrangement arrange(const ProjectAggregate& project, const QString& profile_id);
  // Takes a fresh arrangement and indexes its rows and columns; the cells stay as they were.
  void take(Arrangement arrangement);
  const CellContent* cell_at(int row, int column) const;
  // The entities of the mode's kind that a card belongs to.
  QStringList card_entities(const ProjectAggregate& project, const LessonCard& card) const;
  // What the placed cards of the viewed profile put into the cells of this layout: in every
  // column, or only in the given ones. Every cell keeps its cards with a label, a detail line
  // and the colours of its first card.
  Cells project_cells(const ProjectAggregate& project, const SessionView& view,
                      const std::optional<std::vector<int>>& only_columns) const;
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
