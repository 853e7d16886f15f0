#pragma once

// The answer to a group whose own rows prove it several groups ("angol1" of 9.A and of 9.B,
// written without their class): its rows shared out by teacher, each share given a class, and
// one group made of each class's share, named with the class in front ("9.A angol1").

#include "importing/services/kreta_timetable_preview.h"
#include "importing/services/kreta_timetable_split_evidence.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// The preview with the group split by class: the rows of each share (split_shares, in that
// order) go to the group "{class} {group}" of the class given for it, which is that group's
// only class; the group's question leaves the warnings and a warning says what was made of
// it. Shares given one class are one group. Refused with a ValidationError when a class is
// not one of the preview's, a new name is another group's or too long, a row that names its
// class would go to another class's group, or a new group would still hold two lessons at
// one time. A programmer fault (a group that is not asked, a count
// of classes that differs from the shares') raises std::logic_error.
KretaTimetablePreview split_group_by_class(const KretaTimetablePreview& preview, const QString& group,
                                           const QStringList& share_classes);

}  // namespace zorvek
