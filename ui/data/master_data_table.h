#pragma once

#include "ui_system/components/data_table.h"
#include "ui_system/components/empty_state.h"

#include <QString>

#include <optional>

namespace zorvek {

// The table of a master-data list: never edited in place; Enter asks to edit, Delete asks
// for the safe delete and the Menu key opens the current row's menu at its action cell.
class MasterDataTable : public ZorvekDataTable {
  Q_OBJECT

 public:
  explicit MasterDataTable(QWidget* parent = nullptr);

  // Makes the first row current and selected, or clears the selection of an empty list.
  void select_first_row();
  // Makes the row whose first cell holds `value` under `role` current, selected and visible;
  // false when no row holds it.
  bool select_row_with(int role, const QString& value);
  // The first cell's `role` value of the current row; nothing without a current row.
  std::optional<QString> current_row_value(int role) const;

 signals:
  void editRequested();
  void safeDeleteRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The empty surface of a list: the page's own "nothing yet" texts, or the no-results texts
// of a search and its filters.
class MasterDataEmptyState : public EmptyState {
  Q_OBJECT

 public:
  explicit MasterDataEmptyState(const QString& empty_title = QStringLiteral("Még nincs tanár a projektben"),
                                const QString& empty_message =
                                    QStringLiteral("Az Új tanár gombbal rögzítheted az első pedagógust."),
                                const QString& icon_kind = QStringLiteral("people"), QWidget* parent = nullptr);

  void show_no_results(const QString& query);
  void show_empty_project();
  // The no-results texts when the list has rows that `query` and the filters hide, else the
  // page's own "nothing yet" texts.
  void show_for(int total_rows, const QString& query);

  const QString empty_title;
  const QString empty_message;
};

}  // namespace zorvek
