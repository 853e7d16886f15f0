#pragma once

#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// Two rows of one group name at one time with different teachers that are not one lesson
// given together (their subject or room differs too): a group cannot sit two lessons at once,
// so the name is shared by several groups, most often the same split of several classes
// ("angol1" of 9.A and of 9.B) written without their class. The first such pair in the file's
// row order, or nothing.
struct KretaSplitEvidence {
  const KretaTimetableLesson* first = nullptr;
  const KretaTimetableLesson* second = nullptr;
};
std::optional<KretaSplitEvidence> split_evidence(const std::vector<KretaTimetableLesson>& lessons, const QString& group);

// The question about such a group's classes: its two rows, their time and teachers, what they
// prove and what to do.
QString split_question(const QString& group, const KretaSplitEvidence& evidence);

}  // namespace zorvek
