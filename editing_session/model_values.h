#pragma once

#include "application/checks/preview_matrix.h"
#include "application/editing/rule_change_impact.h"
#include "editing_session/lesson_display.h"

#include <QList>
#include <QMetaType>

// The records that the item models hand to their delegates inside a QVariant.
Q_DECLARE_METATYPE(zorvek::LessonDisplay)
Q_DECLARE_METATYPE(zorvek::PreviewCellStatus)
Q_DECLARE_METATYPE(zorvek::GridCell)
Q_DECLARE_METATYPE(zorvek::RuleChangeImpact)

namespace zorvek {

using LessonDisplayList = QList<LessonDisplay>;

}  // namespace zorvek
