#pragma once

#include "application/checks/check_service.h"
#include "application/checks/compound_planning_graph.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/placement_preview.h"
#include "application/checks/preview_cell_status.h"
#include "application/checks/timetable_read_service.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {

struct PreviewCell {
  GridCell target{};
  QString status{};
  QString message{};
  QStringList issue_fingerprints{};  // of the preview's errors, then of its warnings

  bool operator==(const PreviewCell&) const = default;
};

// The statuses of every target cell of one card in one view, published whole.
struct PreviewMatrix {
  int domain_revision = 0;
  QString card_id{};
  QString profile_id{};
  std::optional<QString> teaching_period_id{};
  QString week_scope{};  // recorded so the owner can tell whether the view still matches
  QString week_start{};
  std::map<GridCell, PreviewCell, GridCellLess> cells{};

  bool operator==(const PreviewMatrix&) const = default;

  std::optional<PreviewCellStatus> status_for(GridCell target) const;
};

// (card id, row, column, profile id, teaching period id).
using PreviewCellKey = std::tuple<QString, int, int, QString, std::optional<QString>>;

struct PreviewMatrixSnapshot {
  PreviewMatrix matrix{};
  std::map<PreviewCellKey, PlacementPreview> previews{};  // the cells that got a preview
  std::map<PreviewCellKey, PreviewCellStatus> statuses{};
};

// "linked" for a card of a ready linked unit whose preview has no error, or only errors that
// the unit's joint move resolves; none otherwise.
std::optional<PreviewCellStatus> linked_unit_preview_status(const CompoundPlanningComponent* component,
                                                            const OrderedMap<QString, LessonCard>& cards,
                                                            const PlacementPreview& preview);

// The one classifier of a dragged card's target cells, over the services of one owner: the
// matrix below and the editing session's own cells go through it, so a cell gets the same
// status whichever path computes it. It keeps the card's linked unit for its life; the
// checks, timetable, facts and index must outlive it.
class PreviewCellClassifier {
 public:
  PreviewCellClassifier(CheckService& checks, const TimetableReadService& timetable, const QString& card_id,
                        const QString& profile_id, const std::optional<QString>& teaching_period_id,
                        const std::vector<PlacementFact>* facts, PlacementFeasibilityIndex* index);

  struct Result {
    PreviewCell cell{};
    std::optional<PlacementPreview> preview{};  // none for "blocked" and "neutral" without one
  };
  Result classify(GridCell target) const;

 private:
  CheckService& checks_;
  const TimetableReadService& timetable_;
  QString card_id_;
  QString profile_id_;
  std::optional<QString> teaching_period_id_;
  const std::vector<PlacementFact>* facts_;
  PlacementFeasibilityIndex* index_;
  std::shared_ptr<const CompoundPlanningGraph> graph_;
  const CompoundPlanningComponent* component_ = nullptr;
};

// The drag-preview matrix of one card over a detached copy of the project, computed without
// any user-interface object (so that it can run on a worker): every lesson cell of the
// profile's grid. Facts and index default to those of every placement of the project; a
// given index must describe this project. The card must exist in the project.
PreviewMatrixSnapshot build_preview_matrix_snapshot(const ProjectAggregate& project, int revision,
                                                    const QString& card_id, const QString& profile_id,
                                                    const std::optional<QString>& teaching_period_id,
                                                    const QString& week_scope, const QString& week_start,
                                                    const std::vector<PlacementFact>* existing_facts = nullptr,
                                                    PlacementFeasibilityIndex* index = nullptr);

}  // namespace zorvek
