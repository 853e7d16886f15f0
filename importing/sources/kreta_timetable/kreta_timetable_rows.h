#pragma once

#include "importing/cell_value.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The longest field of a weekly timetable row, in characters.
inline constexpr qsizetype KRETA_TIMETABLE_MAX_FIELD_LENGTH = 200;
// The highest lesson number within a day.
inline constexpr int KRETA_TIMETABLE_MAX_LESSON_NUMBER = 23;

// One data row of KRÉTA's weekly timetable sheet. Subject and teacher are never empty, and
// class and group are never both empty.
struct KretaTimetableLesson {
  qint64 row_number = 0;  // the row's number in the sheet
  QString week_mode{};    // "every", "A" or "B"
  int weekday = 0;        // 1 (Monday) to 7 (Sunday)
  int lesson_number = 0;  // 0 to 23
  QString class_name{};
  QString group_name{};
  QString subject_name{};
  QString teacher_name{};
  QString room_name{};

  friend bool operator==(const KretaTimetableLesson&, const KretaTimetableLesson&) = default;
};

// The two sheets that carry a timetable: KRÉTA's weekly export (columns A to H) and the
// workbook with validity dates that KRÉTA imports and this program writes (two date columns
// first, then the weekly sheet's columns in C to J). The dates are not read.
enum class TimetableSheetLayout { Weekly, WithValidity };

// A cell as the timetable import reads it: empty text for an empty cell, else the text the
// spreadsheet shows, trimmed and in normalisation form C.
QString timetable_cell_text(const CellValue& value);

// A name of the sheets (a class, group, subject, teacher or room) as every import keeps names:
// normalize_text's display form, so that a doubled or outer space, a non-breaking space or an
// accent typed as a combining mark makes no second teacher, subject or class.
QString timetable_name_text(const QString& text);

// Whether the cell holds a formula or a spreadsheet error value; neither is a name.
bool is_formula_or_error_cell(const CellValue& value);

// The week mode of a "Hetirend" text ("Minden héten", "Hét A", "A hét" and the like; case,
// hyphens, underscores, spacing and trailing full stops do not matter), or nothing.
std::optional<QString> timetable_week_mode(const QString& text);
// The weekday key 1 to 7 of a day name, case ignored, or nothing.
std::optional<int> timetable_weekday(const QString& text);
// The lesson number of 1 or more ASCII digits from 0 to 23 ("07" is 7), or nothing.
std::optional<int> timetable_lesson_number(const QString& text);

// What is wrong with a header row, as "C oszlop: „…” fejléc szükséges.", or nothing when it
// holds exactly the layout's headers and nothing after them. The lesson-number column may
// carry either of KRÉTA's spellings.
std::optional<QString> timetable_header_mismatch(const std::vector<CellValue>& cells, TimetableSheetLayout layout);

// One data row read into a lesson; nothing for a row whose cells are all empty. A refused row
// raises ValidationError with the Hungarian text that names its row number. Cells missing at
// the end of the row count as empty.
std::optional<KretaTimetableLesson> read_timetable_row(qint64 row_number, const std::vector<CellValue>& cells,
                                                       TimetableSheetLayout layout);

}  // namespace zorvek
