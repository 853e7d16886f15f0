#include "ui/rules/severity_tables.h"

#include "domain/folded_text.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/named_label.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvek {

QString severity_tone(const QString& severity) {
  static const QHash<QString, QString> tones{{QStringLiteral("error"), QStringLiteral("danger")},
                                             {QStringLiteral("warning"), QStringLiteral("warning")},
                                             {QStringLiteral("suggestion"), QStringLiteral("success")},
                                             {QStringLiteral("information"), QStringLiteral("info")}};
  return tones.value(severity);
}

namespace {

struct CardNames {
  const char* icon;
  const char* title;
  const char* value;
};

std::pair<SummaryCard*, QLabel*> counter_card(const QString& title, const QString& icon_kind, const QString& foreground,
                                              const QString& background, QWidget* parent, const CardNames& names) {
  auto* card = new SummaryCard(parent);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  auto* icon = new QLabel(card);
  icon->setObjectName(QString::fromLatin1(names.icon));
  icon->setFixedSize(42, 42);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(zorvek_icon(icon_kind, IconRole::Inline, foreground, foreground).pixmap(22, 22));
  icon->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 9px;").arg(background));
  row->addWidget(icon);
  auto* texts = new QVBoxLayout();
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(2);
  auto* title_label = named_label(title, QString::fromLatin1(names.title), card);
  auto* value = named_label(QStringLiteral("0"), QString::fromLatin1(names.value), card);
  texts->addWidget(title_label);
  texts->addWidget(value);
  row->addLayout(texts, 1);
  return {card, value};
}

}  // namespace

std::pair<SummaryCard*, QLabel*> summary_card(const QString& title, const QString& icon_kind, const QString& foreground,
                                              const QString& background, QWidget* parent) {
  auto made = counter_card(title, icon_kind, foreground, background, parent,
                           {"ZorvekMetricSummaryIcon", "ZorvekMetricSummaryTitle", "ZorvekMetricSummaryValue"});
  made.first->setProperty("metricCard", true);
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

void TextFilterProxy::store_query(const QString& query) {
  query_ = query;
  folded_query_ = folded_text(query);
}

void TextFilterProxy::set_query(const QString& query) {
  store_query(query);
  invalidateRowsFilter();
}

bool TextFilterProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  if (folded_query_.isEmpty()) return true;
  const QAbstractItemModel* model = sourceModel();
  if (model == nullptr) return true;
  const int columns = model->columnCount(source_parent);
  for (int column = 0; column < columns; ++column) {
    const QString text = model->index(source_row, column, source_parent).data(Qt::DisplayRole).toString();
    if (folded_text(text).contains(folded_query_)) return true;
  }
  return false;
}

}  // namespace zorvek
