#pragma once

#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QString>
#include <QStringList>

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

// The same evidence as the review page offers the split: the rows, what they prove and the
// two answers there.
QString split_offer(const QString& group, const KretaSplitEvidence& evidence);

// The rows of a group that one group of it must hold together: those of one teacher (a
// teacher gives one lesson at a time), joined with the rows that are one lesson given
// together with another teacher (they differ only in their teacher). By their first row.
struct KretaSplitShare {
  QStringList teachers{};            // in the file's order
  std::vector<qint64> row_numbers{};  // ascending
};
std::vector<KretaSplitShare> split_shares(const std::vector<KretaTimetableLesson>& lessons, const QString& group);

// "Kiss Anna · 4., 6. sor": a share as the planner chooses its class.
QString split_share_text(const KretaSplitShare& share);


}  // namespace zorvek
