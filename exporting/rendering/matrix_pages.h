#pragma once

// The pages of the aggregate layouts, which put many timetables of one print group on shared
// pages: one timetable per row, one lesson slot of one weekday per column. Timetables are
// aligned by weekday number and lesson number, not by day or slot identity.

#include "exporting/contracts.h"
#include "exporting/layouts/print_view_models.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

struct MatrixColumn {
  int weekday_key = 0;
  int lesson_number = 0;
  QString label{};

  bool operator==(const MatrixColumn& other) const = default;
};

struct MatrixRow {
  TimetablePrintViewModel model{};
  int lesson_offset = 0;
  int lesson_limit = 1;
  int row_units = 1;
  int continuation_index = 1;
  int continuation_count = 1;

  bool operator==(const MatrixRow& other) const = default;
};

// One overview, detailed overview or matrix page.
struct MatrixPage {
  std::vector<MatrixColumn> columns{};
  std::vector<MatrixRow> rows{};
  int page_number = 1;
  int page_count = 1;
  QString title_suffix{};
  int section_number = 1;
  int section_count = 1;

  bool operator==(const MatrixPage& other) const = default;
};

// The models split by print group (else profile, else "project"), groups in the order of
// their first model, models in input order within a group.
std::vector<std::vector<TimetablePrintViewModel>> group_print_models(const std::vector<TimetablePrintViewModel>& models);

// The lessons that stand in the model's first day with the column's weekday and its first
// slot with the column's lesson number, a long lesson in every slot it covers; none when
// either is missing.
std::vector<PrintLesson> matrix_cell(const TimetablePrintViewModel& model, const MatrixColumn& column);
// The slot id of the column in the model (its first slot with the column's lesson number),
// empty when it has none: a lesson standing there may continue from an earlier slot.
QString matrix_slot_id(const TimetablePrintViewModel& model, const MatrixColumn& column);

// "Összes osztály", "Összes tanár", "Összes terem", "Összes tantárgy", else "Órarendek".
QString overview_scope_title(const std::vector<MatrixRow>& rows);
// "Osztály", "Tanár", "Terem", "Tantárgy", else "Elem".
QString overview_entity_header(const std::vector<MatrixRow>& rows);

// The whole-week (or one weekday's) overview page of one group.
MatrixPage build_overview_matrix(const std::vector<TimetablePrintViewModel>& group, const LayoutSettings& layout,
                                 std::optional<int> day_key = std::nullopt);
// Day overviews (a page per weekday, or the chosen one) or the week overview, all groups.
std::vector<MatrixPage> build_overview_pages(const std::vector<TimetablePrintViewModel>& models,
                                             const LayoutSettings& layout);
// The detailed week overview: each group's week split into at most four sections.
std::vector<MatrixPage> build_multipage_overview_pages(const std::vector<TimetablePrintViewModel>& models,
                                                       const LayoutSettings& layout);
// The lossless matrix of one group: every lesson drawn once, at most `max_columns` columns
// and `max_row_units` row units per page, cells of more lessons continued in further rows.
std::vector<MatrixPage> paginate_matrix(const std::vector<TimetablePrintViewModel>& group, int max_columns,
                                        int max_row_units = 10, int max_lessons_per_segment = 3);

// The texts of overview cells. A detailed strip names the teacher before the room; too narrow
// for both, it puts the room first, so that what is cut is the teacher.
enum class OverviewDetailOrder { TeacherFirst, RoomFirst };
QString overview_lesson_text(const PrintLesson& lesson, TimetableScope scope,
                             OverviewDetailOrder order = OverviewDetailOrder::TeacherFirst);
// A week overview's strip leads with the subject, by its long name where that fits and by its
// short name otherwise; a teacher's or room's strip follows it with the classes in their short
// form and, unless `with_group` is false, the group ("MAT\n11.ABC M1"); a subject's strip names
// only whom it is for.
enum class SubjectForm { Long, Short };
QString compact_overview_lesson_text(const PrintLesson& lesson, TimetableScope scope,
                                     SubjectForm form = SubjectForm::Short, bool with_group = true);
// The subject as a narrow strip names it: its short name, else a shortened title.
QString short_subject_name(const PrintLesson& lesson);
// The parts of a matrix cell's line: the title and what the row's scope does not say itself
// (whom the lesson is for on a teacher's, room's or subject's row), then the week marker.
QStringList matrix_lesson_parts(const PrintLesson& lesson, TimetableScope scope);
// A short title: "Matematika" → "Matem.", "Magyar nyelv és irodalom" → "MNI", "9.A" → "9.A".
QString compact_lesson_title(const QString& text);

}  // namespace zorvek
