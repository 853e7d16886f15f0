#include "ui/planning/planning_result_table.h"

#include "ui/planning/planning_status_delegate.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/event_guard.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int STATUS_COLUMN = 4;

// The statuses each entry of the result filter admits; an entry not listed admits all.
bool filter_admits(const QString& entry, const QString& status) {
  if (entry.isEmpty() || entry == u"Minden") return true;
  if (entry == u"Tervbe kerül") return status == u"Tervben" || status == u"Tervbe kerül" || status == u"Megvalósítható";
  if (entry == u"Függőségre vár") return status == u"Előfeltétel hiányzik";
  return status == entry;
}

}  // namespace

PlanningResultTable::PlanningResultTable(QWidget* parent)
    : QStackedWidget(parent),
      table(new QTableWidget(0, 7, this)),
      empty_results(new EmptyState(QStringLiteral("Még nincs terv"),
                                   QStringLiteral("Indítsd el a tervezést az eredmények megjelenítéséhez."),
                                   QStringLiteral("magic-wand"), this)) {
  setObjectName(QStringLiteral("PlanningResultsStack"));
  table->setObjectName(QStringLiteral("PlanningResultsTable"));
  table->setAccessibleName(QStringLiteral("Automatikus tervezés eredménylistája"));
  table->setHorizontalHeaderLabels({QStringLiteral("Órakártya"), QStringLiteral("Profil"), QStringLiteral("Célhely"),
                                    QStringLiteral("Hét"), QStringLiteral("Állapot"),
                                    QStringLiteral("Kötelező szabály"), QStringLiteral("Megjegyzés")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // At a narrow window the columns scroll sideways rather than lose the last ones.
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setTextElideMode(Qt::ElideRight);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(36);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setMinimumSectionSize(64);
  // The note column takes the rest of the width in fit_columns.
  header->setStretchLastSection(false);
  for (int column = 0; column < 6; ++column) table->setColumnWidth(column, column_widths_[static_cast<size_t>(column)]);
  // The table gets its width only once it is shown and follows the window: its columns
  // widen to their texts whenever its width changes.
  table->viewport()->installEventFilter(this);
  table->setItemDelegateForColumn(4, new PlanningStatusDelegate(table));
  addWidget(table);
  addWidget(empty_results);
  setCurrentWidget(empty_results);
}

void PlanningResultTable::reset(const QStringList& heads, const std::array<int, 6>& widths) {
  table->setRowCount(0);
  table->setHorizontalHeaderLabels(heads);
  column_widths_ = widths;
  for (int column = 0; column < 6; ++column) table->setColumnWidth(column, widths[static_cast<size_t>(column)]);
}

bool PlanningResultTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table->viewport() && event->type() == QEvent::Resize) {
    run_guarded("PlanningResultsView::eventFilter", [this] { fit_columns(); });
  }
  return QStackedWidget::eventFilter(watched, event);
}

int PlanningResultTable::text_width_of_column(int column) const {
  // The cells' padding and the header's sort mark, as the stylesheet draws them.
  constexpr int PADDING = 28;
  const QTableWidgetItem* head = table->horizontalHeaderItem(column);
  int widest = head ? table->horizontalHeader()->fontMetrics().horizontalAdvance(head->text()) : 0;
  const QFontMetrics metrics = table->fontMetrics();
  for (int row = 0; row < table->rowCount(); ++row) {
    if (const QTableWidgetItem* item = table->item(row, column)) {
      widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    }
  }
  return widest + PADDING;
}

void PlanningResultTable::fit_columns() {
  // The mode's widths suit a narrow window; where the table has room, a column grows to its
  // longest text (up to a bound), so a wide screen shows whole names instead of cut ones.
  constexpr int WIDEST_COLUMN = 340;
  constexpr int NOTE_COLUMN_MINIMUM = 160;
  int room = table->viewport()->width() - NOTE_COLUMN_MINIMUM;
  for (int column = 0; column < 6; ++column) room -= column_widths_[static_cast<size_t>(column)];
  for (int column = 0; column < 6 && room > 0; ++column) {
    const int base = column_widths_[static_cast<size_t>(column)];
    const int wanted = std::min(WIDEST_COLUMN, text_width_of_column(column));
    const int grown = std::min(wanted - base, room);
    if (grown <= 0) continue;
    table->setColumnWidth(column, base + grown);
    room -= grown;
  }
  // The note fills what is left and is never narrower than its longest text: where the window
  // has no room for that, the table scrolls sideways instead of cutting the notes.
  int used = 0;
  for (int column = 0; column < 6; ++column) used += table->columnWidth(column);
  const int note = std::max(text_width_of_column(6), static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(6));
  table->setColumnWidth(6, std::max(table->viewport()->width() - used, note));
}

void PlanningResultTable::append_row(const QString& card_id, const std::array<QString, 7>& texts,
                                     bool raw_place_columns, const QString& detail,
                                     const std::optional<std::pair<QString, QString>>& row_target) {
  const QString scrubbed_detail = public_planning_text(detail);
  const int row = table->rowCount();
  table->insertRow(row);
  for (int column = 0; column < 7; ++column) {
    const QString& text = texts[static_cast<size_t>(column)];
    // Place texts of a change are built here from the project's own names and stay as they are.
    const bool raw = raw_place_columns && (column == 2 || column == 3);
    auto* item = new QTableWidgetItem(raw ? text : public_planning_text(text));
    item->setData(Qt::UserRole, card_id);
    if (!scrubbed_detail.isEmpty()) {
      item->setData(RESULT_DETAIL_ROLE, scrubbed_detail);
      item->setToolTip(scrubbed_detail);
      item->setData(Qt::AccessibleDescriptionRole, scrubbed_detail);
    }
    if (row_target) item->setData(RESULT_TARGET_ROLE, QStringList{row_target->first, row_target->second});
    table->setItem(row, column, item);
  }
}

void PlanningResultTable::filter(const QString& search_text, const QString& filter_entry) {
  const QString query = search_text.trimmed().toCaseFolded();
  const QString& entry = filter_entry;
  int visible = 0;
  for (int row = 0; row < table->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
      const QTableWidgetItem* item = table->item(row, column);
      cells.push_back(item ? item->text() : QString());
    }
    const bool matches = (query.isEmpty() || cells.join(u' ').toCaseFolded().contains(query)) &&
                         filter_admits(entry, cells.value(STATUS_COLUMN));
    table->setRowHidden(row, !matches);
    if (matches) ++visible;
  }
  if (visible > 0) {
    setCurrentWidget(table);
  } else if (table->rowCount() > 0) {
    show_empty(QStringLiteral("Nincs találat"), QStringLiteral("Módosítsd a keresést vagy az eredményszűrőt."));
  }
}

void PlanningResultTable::show_empty(const QString& title, const QString& message) {
  const QString scrubbed_title = public_planning_text(title);
  const QString scrubbed_message = public_planning_text(message);
  empty_results->title->setText(scrubbed_title);
  empty_results->message->setText(scrubbed_message);
  empty_results->setAccessibleName(QStringLiteral("%1. %2").arg(scrubbed_title, scrubbed_message));
  setCurrentWidget(empty_results);
}

}  // namespace zorvek
