/*
 * Provides the table of the data lists and the placeholder for when it has no rows to show. The
 * table turns keys into signals and leaves the action itself to the receiver; its lookups read
 * record values from column 0. The placeholder switches between an empty project and a search
 * without results.
 */
#include "ui/data/master_data_table.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QModelIndex>

namespace zorvek {

MasterDataTable::MasterDataTable(QWidget* parent) : ZorvekDataTable(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setProperty("masterData", true);
  setAccessibleName(QStringLiteral("Rendezhető adatlista"));
  setAccessibleDescription(QStringLiteral(
      "Fel és le nyíllal választhatsz, Enterrel szerkeszthetsz, a Menü billentyűvel megnyithatod a sor műveleteit, "
      "Delete billentyűvel biztonságos állapotműveletet indíthatsz."));
}

void MasterDataTable::select_first_row() {
  // With no rows, both the selection and the current index are cleared, so no stale row remains
  // current.
  if (model()->rowCount() > 0) {
    selectRow(0);
    setCurrentIndex(model()->index(0, 0));
  } else {
    clearSelection();
    setCurrentIndex({});
  }
}

// Picks the first row whose column 0 holds the value under the role. If none matches, it returns
// false and leaves the selection as it was.
bool MasterDataTable::select_row_with(int role, const QString& value) {
  for (int row = 0; row < model()->rowCount(); ++row) {
    const QModelIndex index = model()->index(row, 0);
    if (index.data(role).toString() != value) continue;
    setCurrentIndex(index);
    selectRow(row);
    scrollTo(index);
    return true;
  }
  return false;
}

std::optional<QString> MasterDataTable::current_row_value(int role) const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return std::nullopt;
  // Reads column 0 of the current row whichever cell is current, the same place select_row_with()
  // searches.
  return model()->index(current.row(), 0).data(role).toString();
}

void MasterDataTable::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Sent even when no row is current, so the receiver has to check the selection; Delete
      // behaves the same way.
      emit editRequested();
      event->accept();
      return;
    case Qt::Key_Delete:
      emit safeDeleteRequested();
      event->accept();
      return;
    case Qt::Key_Menu:
      if (currentIndex().isValid()) {
        const QModelIndex cell = model()->index(currentIndex().row(), action_column());
        // visualRect() is in viewport coordinates, so the centre is mapped to the screen from the
        // viewport. Without a current row the key goes on to the base class.
        const QPoint centre = viewport()->mapToGlobal(visualRect(cell).center());
        emit rowActionRequested(cell, centre);
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  ZorvekDataTable::keyPressEvent(event);
}

// Keeps the original texts, because show_no_results() overwrites the labels and
// show_empty_project() has to restore them.
MasterDataEmptyState::MasterDataEmptyState(const QString& title_text, const QString& message_text,
                                           const QString& icon_kind, QWidget* parent)
    : EmptyState(title_text, message_text, icon_kind, parent), empty_title(title_text), empty_message(message_text) {
  setObjectName(QStringLiteral("ZorvekMasterDataEmptyState"));
  title->setObjectName(QStringLiteral("ZorvekMasterDataEmptyTitle"));
  message->setObjectName(QStringLiteral("ZorvekMasterDataEmptyText"));
}

void MasterDataEmptyState::show_no_results(const QString& query) {
  const QString text = query.isEmpty()
                           ? QStringLiteral("A kiválasztott szűrők nem adtak találatot.")
                           : QStringLiteral("A(z) „%1” keresés és a kiválasztott szűrő nem adott találatot.").arg(query);
  title->setText(QStringLiteral("Nincs találat"));
  message->setText(text);
  setAccessibleName(QStringLiteral("Nincs találat. ") + text);
}

void MasterDataEmptyState::show_empty_project() {
  title->setText(empty_title);
  message->setText(empty_message);
  setAccessibleName(QStringLiteral("%1. %2").arg(empty_title, empty_message));
}

// Expects the row count before filtering: 12 rows with no match give the no-results text, 0 rows
// the empty-project text, whatever the query is.
void MasterDataEmptyState::show_for(int total_rows, const QString& query) {
  if (total_rows > 0) {
    show_no_results(query);
  } else {
    show_empty_project();
  }
}

}  // namespace zorvek
