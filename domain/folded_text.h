#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// The text in Unicode normalisation form C with full case folding applied (upper and lower
// case become equal, ß becomes ss), independent of the process locale. Comparisons that
// must ignore case and the way an accent was typed go through this one function.
QString folded_text(const QString& text);

// The text as accent- and case-insensitive searches compare it: compatibility decomposition
// (NFKD), every combining mark removed, then NFC and full case folding; "Történelem" becomes
// "tortenelem".
QString accent_folded_text(const QString& text);

// Names as timetables list them: sorted by their folded form, then by the exact text, with
// repeats dropped. The KRÉTA timetable workbook and its import list names in this order.
QStringList sorted_timetable_names(QStringList names);

}  // namespace zorvek
