#pragma once

#include "ui/timetable/decision_box.h"

#include <QStringList>

namespace zorvek {

// The confirmation of a manual placement that brings a collision or a rule breach: the
// answer "accept" for "Elhelyezés ennek ellenére", else "cancel" ("Mégse" is the default).
class PlacementOverlapDialog : public DecisionBox {
  Q_OBJECT

 public:
  // `error_types` are the check types of the preview's errors in order; `issue_details` the
  // details of each error with a description.
  // With `offer_group_link` (two groups of one class collide) it also answers "link_groups"
  // for "Párhuzamos csoportok beállítása".
  PlacementOverlapDialog(const QString& subject, const QStringList& error_types, const QStringList& issue_details,
                         QWidget* parent = nullptr, bool offer_group_link = false);

  // "tanári ütközés", "teremütközés" and "osztály- vagy csoportütközés" for the overlap types
  // among the given ones, each once, in first-seen order.
  static QStringList overlap_kinds(const QStringList& error_types);
};

}  // namespace zorvek
