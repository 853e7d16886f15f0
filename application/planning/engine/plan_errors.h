#pragma once

#include "application/checks/placement_preview.h"

#include <QSet>
#include <QString>

namespace zorvek {

// The errors a whole-plan evaluation shows, as fingerprints; an error without one stands in by
// its check type and description.
QSet<QString> preview_error_fingerprints(const PlacementPreview& preview);
// Whether every error the evaluation shows is one of `allowed`.
bool errors_within(const PlacementPreview& preview, const QSet<QString>& allowed);

}  // namespace zorvek
