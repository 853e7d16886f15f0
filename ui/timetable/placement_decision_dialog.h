#pragma once

#include "ui/timetable/decision_box.h"

#include <QStringList>

namespace zorvek {

// What the placement decision box says and offers, worked out by its caller from the preview.
struct PlacementDecisionContent {
  QString subject{};
  QString target_label{};
  QStringList issue_details{};  // one block per finding
  bool has_errors = false;
  // Every error is a teacher, room, class or group overlap.
  bool overlap_can_be_ignored = false;
  // The findings name another card that the session knows.
  bool names_other_card = false;
  // The session's resolutions for the target: "swap" and "return_conflicts".
  QStringList resolution_options{};
  // The moving card's group collides with another group of its class (link_groups).
  bool offer_group_link = false;
};

// How to go on with a doubtful or blocked target; the answer is a placement decision
// (placement_decision.h), "cancel" for Escape and closing. An ordinary move ("Elhelyezés
// figyelmeztetéssel") is offered only for a preview without errors: for one with errors it
// would only run into the same question again.
class PlacementDecisionDialog : public DecisionBox {
  Q_OBJECT

 public:
  explicit PlacementDecisionDialog(const PlacementDecisionContent& content, QWidget* parent = nullptr);
};

}  // namespace zorvek
