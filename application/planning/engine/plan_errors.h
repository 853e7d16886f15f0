#pragma once

#include "application/checks/placement_preview.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace zorvek {

// The errors a whole-plan evaluation shows, as fingerprints; an error without one stands in by
// its check type and description.
QSet<QString> preview_error_fingerprints(const PlacementPreview& preview);
// Whether every error the evaluation shows is one of `allowed`.
bool errors_within(const PlacementPreview& preview, const QSet<QString>& allowed);
// The card of each placement of the project, by the placement's id.
QHash<QString, QString> cards_by_placement(const ProjectAggregate& project);
// The cards one error names: its own, then those of its placements (a placement no longer on the
// grid names none).
QStringList cards_named_in_error(const CheckIssue& issue, const QHash<QString, QString>& card_of_placement);
// The cards that the errors `counts` accepts name, by their ids or by their placements'.
QSet<QString> cards_named_in_errors(const ProjectAggregate& project, const PlacementPreview& preview,
                                    const std::function<bool(const CheckIssue&)>& counts);

}  // namespace zorvek
