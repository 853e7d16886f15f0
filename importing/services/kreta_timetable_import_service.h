#pragma once

#include "domain/folded_text.h"
#include "domain/project_aggregate.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// What a weekly timetable workbook holds, checked and ready for review. A value: the review
// makes changed copies of it (lessons left out, class names added), and the counts follow
// the copy; the warnings stay as the preview made them.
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

// The names that the review gives the new project.
struct KretaTimetableProjectDetails {
  QString institution_name{};
  QString display_name{};
  QString school_year{};
  // Group name to its source class names, replacing what the file gives; nothing keeps the file's.
  std::optional<std::map<QString, QStringList>> group_classes{};
};

// Turns a weekly timetable that KRÉTA's Excel import page exported into a new project in
// which every row is one lesson card with its placement. Keeps nothing between calls. Every
// refusal is a ValidationError with the Hungarian text the user reads; `cancelled` answering
// true at one of the checks raises ImportCancelledError.
class KretaTimetableImportService {
 public:
  // Reads and checks the workbook: safety preflight, the sheet-coordinate check, the
  // description, then the weekly sheet and the class lookup sheet.
  KretaTimetablePreview preview(const QString& path, const CancelPredicate& cancelled = {}) const;

  // A new, validated project that is neither open nor saved: one site, one education branch,
  // provisional bell times and every lesson placed.
  ProjectAggregate build_project(const KretaTimetablePreview& preview, const KretaTimetableProjectDetails& details,
                                 const CancelPredicate& cancelled = {}) const;
};

}  // namespace zorvek
