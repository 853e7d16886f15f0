/*
 * Shows a week as a grid of days by lesson periods, in which a click or a key switches a slot
 * between available and unavailable. `set_matrix` has to run first: it takes the days, the periods
 * and the addresses of two key sets. Edits go straight into the caller's editable set, while the
 * locked set is only read and takes precedence. After an edit the affected cells are painted again
 * from the sets, so the sets and not the cells hold the state.
 */
#include "ui/rules/availability_matrix.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/tokens.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

namespace zorvek {

// The texts go into the cell, the states end the accessible sentence, and each tooltip tells what
// a click would do to the present state.
const AvailabilityTerminology TEACHER_AVAILABILITY_TERMINOLOGY{
    .available_text = QStringLiteral("Elérhető"),
    .unavailable_text = QStringLiteral("Nem tanítható"),
    .available_state = QStringLiteral("elérhető"),
    .unavailable_state = QStringLiteral("nem tanítható"),
    .locked_state = QStringLiteral("közös szabály miatt nem tanítható"),
    .make_available_tooltip = QStringLiteral("Kattintással elérhetővé tehető."),
    .make_unavailable_tooltip = QStringLiteral("Kattintással nem taníthatóra állítható.")};

const AvailabilityTerminology ROOM_AVAILABILITY_TERMINOLOGY{
    .available_text = QStringLiteral("Használható"),
    .unavailable_text = QStringLiteral("Nem használható"),
    .available_state = QStringLiteral("használható"),
    .unavailable_state = QStringLiteral("nem használható"),
    .locked_state = QStringLiteral("közös szabály miatt nem használható"),
    .make_available_tooltip = QStringLiteral("Kattintással használhatóvá tehető."),
    .make_unavailable_tooltip = QStringLiteral("Kattintással nem használhatóra állítható.")};

namespace {

constexpr int ROW_HEIGHT = 42;
constexpr int ROW_HEADER_MINIMUM = 132;

}  // namespace

AvailabilityMatrix::AvailabilityMatrix(const AvailabilityTerminology& terminology_, QWidget* parent)
    : QTableWidget(parent), terminology(terminology_) {
  setObjectName(QStringLiteral("TeacherAvailabilityMatrix"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(false);
  verticalHeader()->setVisible(true);
  verticalHeader()->setMinimumWidth(ROW_HEADER_MINIMUM);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  setAccessibleName(QStringLiteral("Tanári elérhetőség heti mátrixa"));
  connect(this, &QTableWidget::cellClicked, this,
          [this](int row, int column) { run_guarded("AvailabilityMatrix::cellClicked", [&] { toggle_cell(row, column); }); });
  // The arrow keys move the current cell too, so the highlight follows this signal rather than the
  // clicks.
  connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
    run_guarded("AvailabilityMatrix::currentCellChanged", [&] { update_selection_palette(); });
  });
}

// `editable` and `locked` are kept by address, not copied, so both must outlive their use here or
// be replaced by another call.
void AvailabilityMatrix::set_matrix(const std::vector<TeachingDay>& days, const std::vector<BellPeriod>& periods,
                                    AvailabilityKeySet& editable, const AvailabilityKeySet& locked) {
  days_ = days;
  periods_ = periods;
  editable_ = &editable;
  locked_ = &locked;
  // Removes the old items and headers but not the rows and columns, whose counts are set next.
  clear();
  setRowCount(static_cast<int>(periods_.size()));
  setColumnCount(static_cast<int>(days_.size()));
  QStringList day_headers;
  for (const TeachingDay& day : days_) day_headers << availability_day_header(day);
  setHorizontalHeaderLabels(day_headers);
  QStringList period_headers;
  for (const BellPeriod& period : periods_) {
    period_headers << period.label + QChar(u'\n') + period.start_time + QChar(0x2013) + period.end_time;
  }
  setVerticalHeaderLabels(period_headers);
  for (int row = 0; row < rowCount(); ++row) {
    setRowHeight(row, ROW_HEIGHT);
    for (int column = 0; column < columnCount(); ++column) {
      auto* item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(row, column, item);
      paint_cell(row, column);
    }
  }
  // Gives the keyboard and `set_current_day_unavailable` a cell to start from.
  if (rowCount() > 0 && columnCount() > 0) setCurrentCell(0, 0);
}

// The column picks the day and the row the period; `at` throws when either is out of range.
AvailabilityKey AvailabilityMatrix::key_at(int row, int column) const {
  return {days_.at(static_cast<std::size_t>(column)).weekday_key, periods_.at(static_cast<std::size_t>(row)).id};
}

void AvailabilityMatrix::paint_cell(int row, int column) {
  QTableWidgetItem* cell = item(row, column);
  if (cell == nullptr) return;
  const AvailabilityKey key = key_at(row, column);
  QString text;
  QLatin1String foreground;
  QLatin1String background;
  QString tooltip;
  QString state;
  // Asked first, so a slot that is in both sets shows as locked.
  if (locked_->contains(key)) {
    text = QStringLiteral("Közös tiltás");
    foreground = COLORS.warning;
    background = COLORS.warning_surface;
    tooltip = QStringLiteral("Ezt az időpontot közös szabály tiltja. A Kapcsolatok oldalon módosítható.");
    state = terminology.locked_state;
  } else if (editable_->contains(key)) {
    text = terminology.unavailable_text;
    foreground = COLORS.danger;
    background = COLORS.danger_surface;
    tooltip = terminology.make_available_tooltip;
    state = terminology.unavailable_state;
  } else {
    text = terminology.available_text;
    foreground = COLORS.success;
    background = COLORS.success_surface;
    tooltip = terminology.make_unavailable_tooltip;
    state = terminology.available_state;
  }
  const TeachingDay& day = days_.at(static_cast<std::size_t>(column));
  const BellPeriod& period = periods_.at(static_cast<std::size_t>(row));
  cell->setText(text);
  cell->setForeground(QColor(QString(foreground)));
  cell->setBackground(QColor(QString(background)));
  cell->setToolTip(tooltip);
  cell->setData(Qt::AccessibleTextRole, QStringLiteral("%1, %2, %3 és %4 között: %5")
                                            .arg(availability_day_header(day), period.label, period.start_time, period.end_time, state));
  // Changing the state of a cell does not move the current cell, so no signal would refresh the
  // highlight colours.
  if (row == currentRow() && column == currentColumn()) update_selection_palette();
}

// A selected cell is drawn in the palette's highlight colours, which would hide its state; taking
// over the cell's own colours keeps an unavailable slot in the danger colours while it is
// selected.
void AvailabilityMatrix::update_selection_palette() {
  const QTableWidgetItem* cell = item(currentRow(), currentColumn());
  if (cell == nullptr) return;
  QPalette colours = palette();
  colours.setBrush(QPalette::Highlight, cell->background());
  colours.setBrush(QPalette::HighlightedText, cell->foreground());
  setPalette(colours);
  viewport()->update();
}

void AvailabilityMatrix::toggle_cell(int row, int column) {
  if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return;
  const AvailabilityKey key = key_at(row, column);
  if (locked_->contains(key)) return;
  // `erase` yields 0 when the key was absent, and only then is it inserted: the first call on an
  // available slot adds the key, the second removes it.
  if (!editable_->erase(key)) editable_->insert(key);
  paint_cell(row, column);
}

// Falls back to the first day when there is no current column. Locked slots are skipped, so their
// keys in the editable set stay as they were.
void AvailabilityMatrix::set_current_day_unavailable(bool unavailable) {
  if (columnCount() == 0) return;
  const int column = currentColumn() >= 0 ? currentColumn() : 0;
  for (int row = 0; row < rowCount(); ++row) {
    const AvailabilityKey key = key_at(row, column);
    if (locked_->contains(key)) continue;
    if (unavailable) {
      editable_->insert(key);
    } else {
      editable_->erase(key);
    }
    paint_cell(row, column);
  }
}

// Locked slots are painted again too but look the same, as only the editable set is emptied.
void AvailabilityMatrix::clear_editable() {
  editable_->clear();
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column) paint_cell(row, column);
  }
}

void AvailabilityMatrix::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && currentRow() >= 0 &&
      currentColumn() >= 0) {
    run_guarded("AvailabilityMatrix::keyPressEvent", [&] { toggle_cell(currentRow(), currentColumn()); });
    // Accepted and returned without the base class, whose own handling of these keys would
    // otherwise run as well; other keys, such as the arrows, still reach it.
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace zorvek
