#pragma once

#include "domain/rule_records.h"
#include "editing_session/relationship_setup_advice.h"
#include "ui/rules/choice_filter_proxy.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvek {

class CheckService;
class RuleService;

// The rules list ("kapcsolatok") without the student conflict groups. Each refresh compiles
// every parallel rule's setup advice once and keeps it for the counters and the details.
class RulesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int IdRole = Qt::UserRole + 210;
  // Numbers for the count columns, the display text otherwise.
  static constexpr int SortRole = Qt::UserRole + 211;
  static const QStringList COLUMNS;

  RulesModel(RuleService& service, const CheckService* checks = nullptr, QObject* parent = nullptr);

  void refresh();
  const QList<TimetableRule>& rules() const { return rules_; }
  const QList<SetupAdvice>& advice(int row) const { return advice_.at(row); }
  int violations(int row) const { return violations_.at(row); }
  int row_of(const QString& rule_id) const;

  // "Heti teremminimum" for a weekly room minimum, else the type's catalogue label.
  static QString type_text(const TimetableRule& rule);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  RuleService& service_;
  const CheckService* checks_;
  QList<TimetableRule> rules_;
  QList<QStringList> texts_;
  QList<int> target_counts_;
  QList<QList<SetupAdvice>> advice_;
  QList<int> violations_;
};

// The text filter of the rules list with its type, level and status ("active" or
// "inactive") filters.
class RulesProxy : public ChoiceFilterProxy {
  Q_OBJECT

 public:
  explicit RulesProxy(QObject* parent = nullptr);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
