#pragma once

#include "exporting/datasets/timetable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// The refusal of an export over hard timetable clashes: how many cards clash, and the first
// few clashing pairs as a planner finds the cards in the timetable (class or group, subject,
// teacher, day and lesson), "9.A matematika (Kiss Anna, Hétfő 1. óra)", and what to do about
// them: move one lesson of every pair, then export again. `pairs` holds the
// card ids of each clashing pair one after the other, as the clash search lists them.
QString hard_conflict_text(const std::vector<TimetableLessonRow>& rows, const QStringList& pairs);

}  // namespace zorvek
