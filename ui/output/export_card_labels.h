#pragma once

#include "exporting/snapshots.h"

#include <QHash>
#include <QString>

#include <unordered_map>

namespace zorvek {

// Names of an export snapshot by id, so that every card label is one look-up per part. It
// points into the snapshot, which must outlive it.
class ExportCardLabels {
 public:
  explicit ExportCardLabels(const ExportSnapshot& snapshot);

  // "subject — audience · teachers · where", or empty for a card the snapshot does not hold.
  QString label(const QString& card_id) const;

 private:
  std::unordered_map<QString, const SnapshotCard*> cards_;
  QHash<QString, QString> subjects_;
  QHash<QString, QString> classes_;
  QHash<QString, QString> groups_;
  QHash<QString, QString> teachers_;
  QHash<QString, QString> days_;
  QHash<QString, QString> slot_texts_;  // the label, or "{n}. óra"
  std::unordered_map<QString, const SnapshotPlacement*> placements_;  // the first of each card
};

}  // namespace zorvek
