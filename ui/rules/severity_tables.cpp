/*
 * Supplies the colour tone of a severity, two variants of a counter card and a proxy that filters
 * rows by text. Both cards share one layout helper and differ in the names they give to their
 * parts. The proxy folds the query once when it is set and compares it with the folded display
 * text of each row.
 */
#include "ui/rules/severity_tables.h"

#include "domain/folded_text.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/metric_card_layout.h"
#include "ui_system/tokens.h"

namespace zorvek {

QString severity_tone(const QString& severity) {
  static const QHash<QString, QString> tones{{QStringLiteral("error"), QStringLiteral("danger")},
                                             {QStringLiteral("warning"), QStringLiteral("warning")},
                                             {QStringLiteral("suggestion"), QStringLiteral("success")},
                                             {QStringLiteral("information"), QStringLiteral("info")}};
  // A severity outside the table gives an empty string.
  return tones.value(severity);
}

namespace {

std::pair<SummaryCard*, QLabel*> counter_card(const QString& title, const QString& icon_kind, const QString& foreground,
                                              const QString& background, QWidget* parent,
                                              const MetricCardNames& names) {
  auto* card = new SummaryCard(parent);
  return {card, lay_out_metric_card(*card, title, icon_kind, foreground, background, names)};
}

}  // namespace

std::pair<SummaryCard*, QLabel*> summary_card(const QString& title, const QString& icon_kind, const QString& foreground,
                                              const QString& background, QWidget* parent) {
  auto made = counter_card(title, icon_kind, foreground, background, parent, METRIC_SUMMARY_NAMES);
  made.first->setProperty("metricCard", true);
  // The label returned beside the card comes from the layout helper, so the caller can reach it
  // without searching the card.
  return made;
}

std::pair<SummaryCard*, QLabel*> relationship_summary_card(const QString& title, const QString& icon_kind,
                                                           const QString& foreground, const QString& background,
                                                           QWidget* parent) {
  auto made = counter_card(title, icon_kind, foreground, background, parent,
                           {"RelationshipSummaryIcon", "RelationshipSummaryTitle", "RelationshipSummaryValue"});
  made.first->setObjectName(QStringLiteral("RelationshipSummaryCard"));
  made.first->setAccessibleName(title);
  return made;
}

void TextFilterProxy::set_query(const QString& query) {
  query_ = query;
  folded_query_ = folded_text(query);
  // Makes the proxy test its rows again with the new query.
  invalidateRowsFilter();
}

bool TextFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  // An empty folded query lets every row through before the model is read.
  if (folded_query_.isEmpty()) return true;
  const QAbstractItemModel* model = sourceModel();
  if (model == nullptr) return true;
  const int columns = model->columnCount(source_parent);
  for (int column = 0; column < columns; ++column) {
    const QString text = model->index(source_row, column, source_parent).data(Qt::DisplayRole).toString();
    // One matching column is enough. Both sides are folded the same way, and a match may start
    // anywhere in the text.
    if (folded_text(text).contains(folded_query_)) return true;
  }
  return false;
}

}  // namespace zorvek
