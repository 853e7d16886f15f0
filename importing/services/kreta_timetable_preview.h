#pragma once

// The first step of the weekly timetable import: the workbook read and checked into a
// preview that the user reviews before anything is built.

#include "importing/import_errors.h"
#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zorvek {

// What a weekly timetable workbook holds, checked and ready for review. A value: the review
// makes changed copies of it (lessons left out, class names added, a group split by class),
// and the counts follow the copy; the warnings stay as the preview made them, but for a split
// group's, whose question the split answers (split_group_by_class).
struct KretaTimetablePreview {
  QString source_name{};                        // the file's name without its folder
  // In sheet order. A group name that the rows of several classes give and the file does not
  // make one group of them is one group per class, named with its class in front ("9.A angol 1").
  std::vector<KretaTimetableLesson> lessons{};
  QStringList class_names{};                    // of the lessons and of the class lookup sheet, sorted
  // Each group with its classes, sorted: those that rows name it with, else those that the
  // program's own KRÉTA export kept for it (when each is a class of the file), else those its
  // name lists; by sorted group name.
  std::vector<std::pair<QString, QStringList>> group_class_names{};
  QStringList unresolved_groups{};  // groups whose classes none of these gives, sorted
  QStringList warnings{};

  qsizetype lesson_count() const { return static_cast<qsizetype>(lessons.size()); }
  qsizetype teacher_count() const;
  qsizetype subject_count() const;
  qsizetype class_count() const { return class_names.size(); }
  qsizetype group_count() const;
  qsizetype room_count() const;
  // Lessons that repeat an earlier one in everything but the row number.
  qsizetype duplicate_count() const;

  friend bool operator==(const KretaTimetablePreview&, const KretaTimetablePreview&) = default;
};

// Reads and checks the workbook: safety preflight, the sheet-coordinate check, the
// description, then the weekly sheet and the class lookup sheet. Refusals are ValidationError;
// `cancelled` answering true at one of the checks raises ImportCancelledError.
KretaTimetablePreview read_kreta_timetable_preview(const QString& path, const CancelPredicate& cancelled = {});

}  // namespace zorvek
