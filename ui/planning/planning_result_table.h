#pragma once

#include <QStackedWidget>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class QTableWidget;

namespace zorvek {

class EmptyState;

// The planning page's result list: one row per card a result touches, or the empty state that
// says why there is none. Its first six columns start at the mode's narrow-window widths and
// widen to their texts where the table has room.
class PlanningResultTable : public QStackedWidget {
  Q_OBJECT

 public:
  explicit PlanningResultTable(QWidget* parent = nullptr);

  // Empties the table and gives it the mode's headers and first six column widths.
  void reset(const QStringList& heads, const std::array<int, 6>& widths);
  // Appends one row; every cell carries the card id, and the detail and target when given.
  // Raw place columns keep their texts as they are.
  void append_row(const QString& card_id, const std::array<QString, 7>& texts, bool raw_place_columns,
                  const QString& detail, const std::optional<std::pair<QString, QString>>& row_target);
  // Widens the first six columns to their texts as far as the table's width allows.
  void fit_columns();
  // Hides the rows that fail the search text or the result filter entry; rows with none left
  // give way to the empty state.
  void filter(const QString& search_text, const QString& filter_entry);
  void show_empty(const QString& title, const QString& message);

  QTableWidget* const table;
  EmptyState* const empty_results;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The width of the column's widest text, its header's included, with the cell padding.
  int text_width_of_column(int column) const;

  std::array<int, 6> column_widths_{180, 115, 145, 74, 122, 72};
};

}  // namespace zorvek
