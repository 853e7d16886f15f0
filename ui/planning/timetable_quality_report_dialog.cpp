/*
 * Presents a finished quality report as a list with a detail text below it. The row number is also
 * the index into `report_.items`, so the rows must keep the report's order and `current_item`
 * needs no lookup. A change of the current row goes through `show_current_item`, which refreshes
 * the detail and the open button together. Opening rejects the dialog first and then emits the
 * affected card ids.
 */
#include "ui/planning/timetable_quality_report_dialog.h"

#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

namespace zorvek {
namespace {

constexpr int ITEM_CODE_ROLE = Qt::UserRole;
// The detail names this many of the most affected classes or teachers and counts the rest.
constexpr qsizetype SHOWN_TARGET_LABELS = 8;

}  // namespace

// With 11 target labels the first 8 are joined by commas and the tail counts 3 more; with exactly
// 8 there is no tail, and with none the whole paragraph is left out.
QString quality_report_item_detail(const TimetableQualityReportItem& item) {
  // Both texts go into one `arg` call, so a percent sign with a digit in the first is not taken
  // for the placeholder of the second.
  QString text = QStringLiteral("Mit vizsgál?\n%1\n\nMit érdemes tenni?\n%2").arg(item.explanation_hu, item.guidance_hu);
  if (!item.target_labels.isEmpty()) {
    text += QStringLiteral("\n\nLeginkább érintett: ") + item.target_labels.mid(0, SHOWN_TARGET_LABELS).join(QStringLiteral(", "));
    if (item.target_labels.size() > SHOWN_TARGET_LABELS) {
      text += QStringLiteral(" és további %1").arg(item.target_labels.size() - SHOWN_TARGET_LABELS);
    }
  }
  return text;
}

TimetableQualityReportDialog::TimetableQualityReportDialog(TimetableQualityReport report, QWidget* parent)
    : QDialog(parent),
      title(plain_label(QStringLiteral("DialogTitle"), this)),
      summary(wrapped_plain_label(QString(), QString(), this)),
      items(new QListWidget(this)),
      detail(wrapped_plain_label(QString(), QString(), this)),
      open_button(new SecondaryButton(QStringLiteral("Érintett órák megnyitása"), this)),
      close_button(new SecondaryButton(QStringLiteral("Bezárás"), this)),
      report_(std::move(report)) {
  setObjectName(QStringLiteral("TimetableQualityReportDialog"));
  setWindowTitle(QStringLiteral("Órarend-minőségi jelentés"));
  setModal(true);
  resize(720, 520);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 20);
  layout->setSpacing(12);
  // Reads `report_`, since the `report` parameter has been moved from by now.
  title->setText(QStringLiteral("Minősítés: %1").arg(report_.rating_hu));
  layout->addWidget(title);
  summary->setText(report_.summary_hu);
  layout->addWidget(summary);

  items->setObjectName(QStringLiteral("TimetableQualityItems"));
  items->setAccessibleName(QStringLiteral("Órarend-minőségi szempontok"));
  items->setWordWrap(true);
  for (const TimetableQualityReportItem& item : report_.items) {
    // Passing `items` as the parent also appends the row, which keeps the list in step with
    // `report_.items`.
    auto* row = new QListWidgetItem(
        QStringLiteral("%1 — %2\n%3").arg(item.title_hu, item.status_hu, item.headline_hu), items);
    row->setData(ITEM_CODE_ROLE, item.code);
    row->setToolTip(plain_tooltip(item.guidance_hu));
  }
  layout->addWidget(items, 1);

  detail->setMinimumHeight(90);
  detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(detail);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open_button);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  layout->addLayout(buttons);

  connect(items, &QListWidget::currentRowChanged, this,
          [this] { run_guarded("TimetableQualityReportDialog current row", [&] { show_current_item(); }); });
  connect(open_button, &QPushButton::clicked, this,
          [this] { run_guarded("TimetableQualityReportDialog open", [&] { open_affected_cards(); }); });
  connect(close_button, &QPushButton::clicked, this,
          [this] { run_guarded("TimetableQualityReportDialog close", [&] { accept(); }); });

  // Sets the empty state first, as a report without aspects gets no row change; otherwise
  // selecting row 0 runs it again through the signal.
  show_current_item();
  if (items->count() > 0) items->setCurrentRow(0);
}

const TimetableQualityReportItem* TimetableQualityReportDialog::current_item() const {
  const int row = items->currentRow();
  // The row is -1 when the list has no current row.
  if (row < 0 || row >= report_.items.size()) return nullptr;
  return &report_.items[row];
}

void TimetableQualityReportDialog::show_current_item() {
  const TimetableQualityReportItem* item = current_item();
  detail->setText(item != nullptr ? quality_report_item_detail(*item) : QString());
  open_button->setEnabled(item != nullptr && !item->card_ids.isEmpty());
}

void TimetableQualityReportDialog::open_affected_cards() {
  const TimetableQualityReportItem* item = current_item();
  if (item == nullptr || item->card_ids.isEmpty()) return;
  // Copied first: the receivers may delete the dialog once it has closed.
  const QStringList card_ids = item->card_ids;
  // Closes before emitting, so that a receiver does not work under a modal dialog that is still
  // open.
  reject();
  emit affectedCardsRequested(card_ids);
}

}  // namespace zorvek
