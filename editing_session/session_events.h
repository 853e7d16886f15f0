#pragma once

#include "application/editing/rule_change_impact.h"
#include "application/timetable/grid_cell.h"
#include "domain/records/placement.h"

#include <QObject>
#include <QString>

#include <optional>

namespace zorvek {

// What the open project's editing tells its listeners. Every part of the session emits
// through this one object, so that a page listens to the session without seeing the parts
// that made the change. Everything is emitted on the GUI thread.
class SessionEvents : public QObject {
  Q_OBJECT

 public:
  explicit SessionEvents(QObject* parent = nullptr) : QObject(parent) {}

 signals:
  void changed();
  void domainEdited();
  void projectStateChanged();
  void placementChanged(const QString& lesson_id, const std::optional<Placement>& old_placement,
                        const std::optional<Placement>& new_placement, const GridTarget& old_cell,
                        const GridTarget& new_cell, int revision);
  // The cards of one placement batch are told one by one between these two, so that a
  // listener that recounts a whole list per card does that once, at the batch's end.
  void placementBatchStarted();
  void placementBatchFinished();
  void placementBlocked(const QString& message);
  void placementAdvisory(const QString& message);
  void lessonEditBlocked(const QString& message);
  void lessonEditAdvisory(const QString& message);
  void lessonLifecycleBlocked(const QString& message);
  void lessonLifecycleAdvisory(const QString& message);
  void ruleChangeImpact(const RuleChangeImpact& impact);
  // The drag preview of the selected card changed.
  void previewChanged();
  // The preview matrix of the selected card for that domain revision is complete.
  void previewMatrixReady(int revision);
};

// Keeps a timetable grid model in step with the session: `reset` after a whole change,
// `refresh_placement` for the cells a moved card left and took, `refresh_preview` after a new
// drag preview.
template <class Model>
void follow_grid_events(const SessionEvents& events, Model* model, void (Model::*reset)(),
                        void (Model::*refresh_placement)(const QString&, const std::optional<Placement>&,
                                                         const std::optional<Placement>&),
                        void (Model::*refresh_preview)()) {
  QObject::connect(&events, &SessionEvents::changed, model, reset);
  QObject::connect(&events, &SessionEvents::placementChanged, model,
                   [model, refresh_placement](const QString& lesson_id, const std::optional<Placement>& old_placement,
                                              const std::optional<Placement>& new_placement) {
                     (model->*refresh_placement)(lesson_id, old_placement, new_placement);
                   });
  QObject::connect(&events, &SessionEvents::previewChanged, model, refresh_preview);
}

}  // namespace zorvek
