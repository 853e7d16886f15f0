#pragma once

#include <QStringView>

#include <array>

namespace zorvek {

// The names of KRÉTA's timetable workbook with validity dates, as KRÉTA writes and reads
// them. The output writes this workbook and the import reads it, so both take the names
// from here: a renamed sheet or column would otherwise be caught by neither side's tests.
namespace kreta_timetable {

// The main sheet; KRÉTA names its timetable sheets with the word "Órarend".
inline constexpr QStringView MAIN_SHEET = u"Órarend érvényességi idővel";
inline constexpr QStringView WEEK_SHEET = u"Hetirend";
inline constexpr QStringView DAY_SHEET = u"Nap";
inline constexpr QStringView CLASS_SHEET = u"Osztály";
inline constexpr QStringView GROUP_SHEET = u"Csoport";
inline constexpr QStringView SUBJECT_SHEET = u"Tantárgy";
inline constexpr QStringView TEACHER_SHEET = u"Tanár";
inline constexpr QStringView ROOM_SHEET = u"Helyiség";

// Every sheet of the workbook, in the workbook's order.
inline constexpr std::array<QStringView, 8> SHEET_ORDER{MAIN_SHEET,   WEEK_SHEET,    DAY_SHEET,
                                                        CLASS_SHEET,  GROUP_SHEET,   SUBJECT_SHEET,
                                                        TEACHER_SHEET, ROOM_SHEET};

// The headers of the main sheet's columns A to J, in row 1.
inline constexpr std::array<QStringView, 10> HEADERS{
    u"Óra érvényességének kezdete", u"Óra érvényességének vége", u"Hetirend", u"Nap",
    u"Óra (adott napon belül)",     u"Osztály",                  u"Csoport",  u"Tantárgy",
    u"Tanár",                       u"Helyiség"};

// The lesson-number header as KRÉTA's own templates also spell it; the import reads both.
inline constexpr QStringView LESSON_HEADER_SHORT = u"Óra (napon belül)";
// The position of the lesson-number column among the main sheet's headers.
inline constexpr std::size_t LESSON_HEADER_INDEX = 4;

// The weekly timetable that KRÉTA's "Órarend importálás → Excel import" page exports: one
// sheet of the lessons of the current week pattern, without validity dates, and the same
// lookup sheets as above.
inline constexpr QStringView WEEKLY_SHEET = u"Órarend";
// Its headers in columns A to H of row 1: the main sheet's columns without the two dates.
inline constexpr std::array<QStringView, 8> WEEKLY_HEADERS{HEADERS[2], HEADERS[3], HEADERS[4], HEADERS[5],
                                                           HEADERS[6], HEADERS[7], HEADERS[8], HEADERS[9]};

// The week texts of the "Hetirend" column: every week, week A, week B, and the holiday
// value that only the list offers.
inline constexpr QStringView EVERY_WEEK = u"Minden héten";
inline constexpr QStringView WEEK_A = u"Hét A";
inline constexpr QStringView WEEK_B = u"Hét B";
inline constexpr QStringView NO_LESSON_WEEK = u"Szünet";
inline constexpr std::array<QStringView, 4> WEEK_VALUES{EVERY_WEEK, WEEK_A, WEEK_B, NO_LESSON_WEEK};
// The shorter spellings of the same weeks that KRÉTA's exports also use.
inline constexpr QStringView EVERY_WEEK_SHORT = u"Minden hét";
inline constexpr QStringView WEEK_A_SHORT = u"A hét";
inline constexpr QStringView WEEK_B_SHORT = u"B hét";

// The weekday names of the "Nap" list, Monday first.
inline constexpr std::array<QStringView, 7> DAY_NAMES{u"Hétfő",     u"Kedd",   u"Szerda",  u"Csütörtök",
                                                      u"Péntek",    u"Szombat", u"Vasárnap"};

}  // namespace kreta_timetable
}  // namespace zorvek
