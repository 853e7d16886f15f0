/*
 * Serves check findings to a table view and filters them. Loading computes the display texts once,
 * and data() then answers from two parallel lists, the findings and their texts. The proxy reads
 * the whole finding back through IssueRole to test severity, category and status before the text
 * search.
 */
#include "ui/rules/issues_model.h"

#include "application/checks/check_type_labels.h"
#include "domain/weekday_names.h"
#include "ui/rules/severity_tables.h"
#include "ui_system/icons.h"

#include <QFont>

namespace zorvek {

const std::array<QString, IssuesModel::COLUMN_COUNT>& IssuesModel::columns() {
  // The last header is empty: that column holds the row's buttons. The order here must match the
  // order in which set_issues fills a row.
  static const std::array<QString, COLUMN_COUNT> headers{
      QStringLiteral("Súlyosság"), QStringLiteral("Típus"),   QStringLiteral("Kategória"), QStringLiteral("Leírás"),
      QStringLiteral("Érintettek"), QStringLiteral("Időpont"), QStringLiteral("Státusz"),   QString()};
  return headers;
}

QString IssuesModel::severity_label(const QString& severity) {
  return SEVERITY_LABELS.value(severity, QStringLiteral("Ismeretlen"));
}

QString IssuesModel::time_text(const CheckIssue& issue) {
  // The start time alone decides whether there is a time to show. With a weekday, 08:00 and 08:45
  // give the day's name, a space and "08:00–08:45"; without one, just the hours.
  if (issue.start_time.isEmpty()) return QStringLiteral("—");
  const QString hours = issue.start_time + QChar(0x2013) + issue.end_time;
  // A time alone does not say which day's lesson it was.
  const QString day = issue.weekday_key ? weekday_name(*issue.weekday_key) : QString();
  return day.isEmpty() ? hours : day + QLatin1Char(' ') + hours;
}

QString IssuesModel::status_text(const CheckIssue& issue) {
  return issue.suppressed ? QStringLiteral("Figyelmen kívül hagyva") : QStringLiteral("Nyitott");
}

void IssuesModel::set_issues(std::vector<CheckIssue> items) {
  // Both lists change between the reset calls, so a view never reads new findings beside old
  // texts. Entry n of rows_ belongs to entry n of items_, and data() relies on that.
  beginResetModel();
  items_ = std::move(items);
  rows_.clear();
  rows_.reserve(items_.size());
  for (const CheckIssue& issue : items_) {
    rows_.push_back({severity_label(issue.severity), check_type_display_name(issue.check_type), issue.category,
                     issue.description, QString::number(issue.affected_ids.size()), time_text(issue),
                     status_text(issue), QString()});
  }
  endResetModel();
}

int IssuesModel::rowCount(const QModelIndex& parent) const {
  // A flat table has no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int IssuesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

QVariant IssuesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || index.column() >= COLUMN_COUNT) {
    return {};
  }
  const auto row = static_cast<std::size_t>(index.row());
  const CheckIssue& issue = items_[row];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    // A finding's description can be longer than any column: a shortened cell keeps it whole here.
    case Qt::ToolTipRole:
      return rows_[row][static_cast<std::size_t>(index.column())];
    // Answered for every column, so callers may ask whichever cell they have.
    case IssueRole:
      return QVariant::fromValue(issue);
    case Qt::DecorationRole:
      if (index.column() == 0) {
        const auto found = SEVERITY_ICONS.constFind(issue.severity);
        // A severity without an icon entry falls through to an empty value and shows its text
        // alone.
        if (found != SEVERITY_ICONS.constEnd()) return zorvek_icon(found->icon, IconRole::Inline, found->colour);
      }
      return {};
    case Qt::FontRole:
      if (index.column() == 0) {
        QFont font;
        font.setBold(issue.severity == u"error");
        return font;
      }
      return {};
    default:
      return {};
  }
}

QVariant IssuesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < COLUMN_COUNT) {
    return columns()[static_cast<std::size_t>(section)];
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

IssuesProxy::IssuesProxy(QObject* parent)
    : ChoiceFilterProxy(QStringLiteral("open"), QStringLiteral("suppressed"), parent) {}

bool IssuesProxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  const QModelIndex cell = sourceModel()->index(source_row, 0, source_parent);
  const auto issue = cell.data(IssuesModel::IssueRole).value<CheckIssue>();
  if (!admits(issue.severity, issue.category, !issue.suppressed)) return false;
  // Reached when the restrictions admit the row, so both they and the text search must agree.
  return TextFilterProxy::filterAcceptsRow(source_row, source_parent);
}

}  // namespace zorvek
