#pragma once

#include "domain/rule_records.h"
#include "ui/rules/choice_filter_proxy.h"

#include <QAbstractTableModel>
#include <QMetaType>
#include <QStringList>

#include <array>
#include <vector>

Q_DECLARE_METATYPE(zorvek::CheckIssue)

namespace zorvek {

// The findings of the last check run as a flat table of eight columns; the display texts of
// every row are computed once per load and served from that list.
class IssuesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int COLUMN_COUNT = 8;
  static constexpr int ACTION_COLUMN = 7;
  static constexpr int TIME_COLUMN = 5;
  // Every cell of a row answers the row's CheckIssue under this role.
  static constexpr int IssueRole = Qt::UserRole + 220;
  static const std::array<QString, COLUMN_COUNT>& columns();

  explicit IssuesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void set_issues(std::vector<CheckIssue> items);
  const std::vector<CheckIssue>& items() const { return items_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // "Hiba" … "Tájékoztatás", "Ismeretlen" for any other severity.
  static QString severity_label(const QString& severity);
  // "08:00–08:45" when the finding has a start time, else "—".
  static QString time_text(const CheckIssue& issue);
  static QString status_text(const CheckIssue& issue);

 private:
  std::vector<CheckIssue> items_;
  std::vector<std::array<QString, COLUMN_COUNT>> rows_;
};

// The severity, category and status ("open" or "suppressed") restrictions of the checks
// page before the text search.
class IssuesProxy : public ChoiceFilterProxy {
  Q_OBJECT

 public:
  explicit IssuesProxy(QObject* parent = nullptr);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
