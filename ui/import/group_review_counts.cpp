/*
 * Lays out four metric cards and fills them from the review session. They start at 0 and change
 * only when show_counts is called, which derives the numbers afresh through the shared row
 * functions.
 */
#include "ui/import/group_review_counts.h"

#include "importing/services/master_data_review_session.h"
#include "ui/import/group_class_review_rows.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

GroupReviewCounts::GroupReviewCounts(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GroupReviewSummary"));
  auto* row = horizontal_box(this, {0, 0, 0, 0}, 10);
  // Builds one card and returns its value label, the part that show_counts rewrites later.
  const auto metric = [&](const QString& caption) {
    auto* card = new SummaryCard(this);
    card->setProperty("compactMetric", true);
    auto* column = vertical_box(card, {12, 8, 12, 8}, 2);
    QLabel* value = plain_text_label(QStringLiteral("ImportConfirmationMetricValue"), QStringLiteral("0"), card);
    value->setWordWrap(false);
    column->addWidget(value);
    QLabel* caption_label = plain_text_label(QStringLiteral("ImportConfirmationMetricLabel"), caption, card);
    caption_label->setWordWrap(true);
    column->addWidget(caption_label);
    row->addWidget(card, 1);
    return value;
  };
  processed_count = metric(QStringLiteral("Feldolgozva"));
  repairable_count = metric(QStringLiteral("Automatikusan javítható"));
  manual_count = metric(QStringLiteral("Kézi döntést igényel"));
  error_count = metric(QStringLiteral("Valódi hiba"));
}

void GroupReviewCounts::show_counts(const ImportReviewSession& session) {
  // The counters overlap and need not add up to the total. An eligible row that also has
  // code_conflict counts as repairable and as an error, but not as manual; an ineligible row with
  // just name_suggestion_only counts as manual alone.
  processed_count->setText(QString::number(session.row_plans().size()));
  repairable_count->setText(QString::number(bulk_repairable_count(session)));
  manual_count->setText(QString::number(manual_rows(session).size()));
  error_count->setText(QString::number(true_error_rows(session).size()));
}

}  // namespace zorvek
