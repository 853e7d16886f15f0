#pragma once

#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>
#include <QStringView>

namespace zorvek {

// The Hungarian title of a no-target reason code; the same text wherever the code is shown.
QString no_target_title(QStringView reason_code);

// Why an unlinked card has no legal target on the workspace: every structural start of the
// card is previewed, the blocking findings are sorted into classes (group policy, student
// conflict, travel, mandatory time rule, other rule, overlap) and the first class that
// occurs decides the reason; its most frequent finding is named as the obstacle. Reads the
// workspace's current state and caches; writes nothing.
BatchPlacementSkip batch_no_target_skip(PlanningWorkspace& detached, const QString& lesson_id,
                                        const QString& profile_id);

}  // namespace zorvek
