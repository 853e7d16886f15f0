#pragma once

#include "domain/rule_records.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace zorvek {

class CheckService;
class ConflictGroupService;
class ProjectService;
struct ProjectAggregate;

// The student conflict groups as a flat table: name, members, affected lesson cards, the
// members' classes, state, current collisions, member warnings and the action column. Rows
// keep the service's order (name without case, then id) and are computed on each refresh.
class ConflictGroupsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int IdRole = Qt::UserRole + 310;
  static constexpr int COLUMN_COUNT = 8;
  static const std::array<QString, COLUMN_COUNT>& columns();

  ConflictGroupsModel(ConflictGroupService& service, const ProjectService& projects,
                      const CheckService* checks = nullptr, QObject* parent = nullptr);

  void refresh();
  const QList<TimetableRule>& items() const { return items_; }
  int row_of(const QString& rule_id) const;
  // The lesson cards taught to the group's members, sorted by id.
  QStringList lesson_card_ids(const TimetableRule& group) const;
  // The unsuppressed findings of the last check run made by the group itself (`related` adds
  // those that only name it among their related rules).
  int collisions(const QString& rule_id, bool related) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const ProjectAggregate& project() const;
  std::array<QString, COLUMN_COUNT> row_texts(const TimetableRule& group) const;

  ConflictGroupService& service_;
  const ProjectService& projects_;
  const CheckService* checks_;
  QList<TimetableRule> items_;
  QList<std::array<QString, COLUMN_COUNT>> rows_;
  // The lesson cards of each teaching group, counted once per refresh.
  QHash<QString, QStringList> cards_by_group_;
};

}  // namespace zorvek
