#pragma once

#include <QString>

#include <vector>

namespace zorvek {

// One row of the profile editor's slot table as typed: the number is the cell's text, so a
// row whose number is not a whole number can still be read.
struct SlotTableRow {
  QString slot_type{};  // "lesson", "break" or "lunch"
  QString number_text{};
  QString label{};
  QString start_time{};  // "HH:MM"
  QString end_time{};
};

// The lesson that "Tanóra hozzáadása" appends.
struct LessonProposal {
  int lesson_number = 1;
  QString label{};
  QString start_time{};
  QString end_time{};

  bool operator==(const LessonProposal&) const = default;
};

// The next lesson after the rows: numbered one above the highest lesson number, as long as
// the lesson of that number (45 minutes without one), starting 10 minutes after the latest
// end of any row (07:50 when none ends later), labelled like that lesson ("7. tanóra" after
// "6. tanóra", else "7. óra"). Raises ValidationError "A következő tanóra már nem fér el az
// adott napon." when the lesson would end at or after midnight.
LessonProposal propose_next_lesson(const std::vector<SlotTableRow>& rows);

}  // namespace zorvek
