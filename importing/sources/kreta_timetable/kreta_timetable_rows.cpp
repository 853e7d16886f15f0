/*
 * Reads the cells of a timetable sheet into lessons and words the Hungarian messages for headers
 * and rows it refuses. The header check and the row reader both shift by the first field column of
 * the layout, so one list of headers serves both sheet layouts. A row is first reduced to plain
 * texts; the week, day and lesson number are then matched against fixed forms, and the names are
 * normalised last, once the row is accepted. Nothing is carried from one row to the next, so rows
 * can be read in any order.
 */
#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include "domain/errors.h"
#include "domain/kreta_timetable_names.h"
#include "domain/text_rules.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/normalization.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zorvek {

namespace {

namespace kreta = kreta_timetable;

// read_timetable_row unpacks an array of this size into eight names, so a header added to or taken
// from the weekly list stops that line from compiling until the names match again.
constexpr std::size_t HEADER_COUNT = kreta::WEEKLY_HEADERS.size();
// The validity sheet's two date columns come before the weekly sheet's columns.
constexpr std::size_t DATE_COLUMNS = kreta::HEADERS.size() - HEADER_COUNT;

// The index of the week column. The weekly sheet starts with it at 0; with the two date columns in
// front it is 2, which is column C.
std::size_t first_field_column(TimetableSheetLayout layout) {
  return layout == TimetableSheetLayout::WithValidity ? DATE_COLUMNS : 0;
}

// The values that a spreadsheet stores in an error cell. The reader gives such a cell as
// this text, and no name of a timetable is one of them.
constexpr std::array<QStringView, 15> ERROR_VALUES{u"#NULL!",  u"#DIV/0!",   u"#VALUE!",   u"#REF!",
                                                   u"#NAME?",  u"#NUM!",     u"#N/A",      u"#GETTING_DATA",
                                                   u"#SPILL!", u"#CALC!",    u"#FIELD!",   u"#BLOCKED!",
                                                   u"#BUSY!",  u"#CONNECT!", u"#UNKNOWN!"};

// The comparison form of a week text: hyphens and underscores as spaces, case folded, white
// space runs as one space, no outer spaces and no trailing full stops.
QString week_key(const QString& text) {
  QString key = text;
  // This comes before simplified() so that the new spaces are merged as well: "Hét - A." turns
  // into "hét a." and, after the full stop is cut, "hét a".
  key.replace(u'-', u' ').replace(u'_', u' ');
  key = case_folded(key).simplified();
  while (key.endsWith(u'.') || key.endsWith(u' ')) key.chop(1);
  return key;
}

// The known spellings pass through week_key too, so both sides of the comparison in
// timetable_week_mode have the same form. The table is built on the first call and then reused.
const std::array<std::pair<QString, QString>, 6>& week_keys() {
  static const std::array<std::pair<QString, QString>, 6> keys{{
      {week_key(kreta::EVERY_WEEK.toString()), QStringLiteral("every")},
      {week_key(kreta::EVERY_WEEK_SHORT.toString()), QStringLiteral("every")},
      {week_key(kreta::WEEK_A.toString()), QStringLiteral("A")},
      {week_key(kreta::WEEK_A_SHORT.toString()), QStringLiteral("A")},
      {week_key(kreta::WEEK_B.toString()), QStringLiteral("B")},
      {week_key(kreta::WEEK_B_SHORT.toString()), QStringLiteral("B")},
  }};
  return keys;
}

// Being noreturn matters to read_timetable_row, which dereferences its optionals right after a
// refusal without another test.
[[noreturn]] void refuse_row(qint64 row_number, const QString& reason) {
  throw ValidationError(QStringLiteral("%1. sor: %2").arg(QString::number(row_number), reason));
}

// Meant for a text that timetable_week_mode did not know. The no-lesson week gets a message of its
// own, because it is a known value that has no lesson to import; it is compared by week_key, so
// other spellings of it get the same message.
QString unknown_week_reason(const QString& week) {
  if (week_key(week) == week_key(kreta::NO_LESSON_WEEK.toString())) {
    return QStringLiteral("a „%1” hetirend nem tanóra, ezért nem importálható; töröld a sort, vagy írd át %2, %3 "
                          "vagy %4 értékre.")
        .arg(kreta::NO_LESSON_WEEK.toString(), kreta::EVERY_WEEK.toString(), kreta::WEEK_A.toString(),
             kreta::WEEK_B.toString());
  }
  // One arg() call fills all places in a single pass, so a week text from the sheet that itself
  // contains "%2" is shown as typed.
  return QStringLiteral("ismeretlen hetirend ('%1'); %2, %3 / %4 vagy %5 / %6 szükséges.")
      .arg(week, kreta::EVERY_WEEK.toString(), kreta::WEEK_A.toString(), kreta::WEEK_A_SHORT.toString(),
           kreta::WEEK_B.toString(), kreta::WEEK_B_SHORT.toString());
}

}  // namespace

QString timetable_cell_text(const CellValue& value) {
  if (is_absent(value)) return QString();
  if (const auto* boolean = std::get_if<bool>(&value)) return shown_boolean_text(*boolean);
  // A whole number becomes plain digits without a decimal part, the form that
  // timetable_lesson_number accepts.
  if (const std::optional<qint64> whole = stored_whole_number(value)) return QString::number(*whole);
  return cell_text(value).trimmed().normalized(QString::NormalizationForm_C);
}

QString timetable_name_text(const QString& text) { return normalize_text(text).display; }

bool is_formula_or_error_cell(const CellValue& value) {
  if (is_formula(value)) return true;
  const QString* text = std::get_if<QString>(&value);
  if (text == nullptr) return false;
  const QString trimmed = text->trimmed();
  // The whole trimmed text has to match, case included: " #N/A " is an error value, while "#n/a"
  // or "#N/A 2" is ordinary text.
  return std::find(ERROR_VALUES.begin(), ERROR_VALUES.end(), QStringView(trimmed)) != ERROR_VALUES.end();
}

std::optional<QString> timetable_week_mode(const QString& text) {
  const QString key = week_key(text);
  for (const auto& [known, mode] : week_keys()) {
    if (key == known) return mode;
  }
  return std::nullopt;
}

std::optional<int> timetable_weekday(const QString& text) {
  const QString folded = case_folded(text);
  for (std::size_t index = 0; index < kreta::DAY_NAMES.size(); ++index) {
    // The position in DAY_NAMES gives the weekday, index 0 becoming 1, so the order of that list
    // must not change. Spaces are not trimmed here; read_timetable_row passes text that already
    // is.
    if (folded == case_folded(kreta::DAY_NAMES[index].toString())) return static_cast<int>(index) + 1;
  }
  return std::nullopt;
}

std::optional<int> timetable_lesson_number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  int value = 0;
  for (const QChar character : text) {
    // Comparing with '0' and '9' refuses signs, separators and the digits of other scripts, which
    // QChar::isDigit would let through.
    if (character < u'0' || character > u'9') return std::nullopt;
    value = value * 10 + (character.unicode() - u'0');
    // Testing inside the loop keeps long digit runs from overflowing: value is at most 23 before a
    // step, so it can reach 239 at most. "24" goes 2, then 24, and is refused; "007" stays at 7.
    if (value > KRETA_TIMETABLE_MAX_LESSON_NUMBER) return std::nullopt;
  }
  return value;
}

std::optional<QString> timetable_header_mismatch(const std::vector<CellValue>& cells, TimetableSheetLayout layout) {
  const std::size_t first = first_field_column(layout);
  const std::size_t count = first + HEADER_COUNT;
  const auto column_name = [](std::size_t column) { return column_letters(static_cast<qint64>(column) + 1); };
  // Running to the longer of the two lengths makes a missing header count as an empty cell and
  // brings cells after the last header under the check. The leftmost mismatch is the one reported.
  for (std::size_t column = 0; column < std::max(count, cells.size()); ++column) {
    const CellValue& cell = column < cells.size() ? cells[column] : CellValue();
    const QString text = is_formula(cell) ? QString() : timetable_cell_text(cell);
    if (column >= count) {
      // Empty cells after the headers are harmless, but a formula there is refused even when its
      // result is empty.
      if (text.isEmpty() && !is_formula(cell)) continue;
      return QStringLiteral("%1 oszlop: a fejlécek után nem állhat további adat.").arg(column_name(column));
    }
    // HEADERS starts with the date columns, which the weekly layout has to skip: its column 0 maps
    // to entry 0 + 2 - 0 = 2. With validity dates, first is 2 as well and column 0 maps to entry
    // 0.
    const QStringView expected = kreta::HEADERS[column + DATE_COLUMNS - first];
    const bool lesson_column = column + DATE_COLUMNS - first == kreta::LESSON_HEADER_INDEX;
    if (!is_formula(cell) && (text == expected || (lesson_column && text == kreta::LESSON_HEADER_SHORT))) continue;
    return QStringLiteral("%1 oszlop: „%2” fejléc szükséges.").arg(column_name(column), expected.toString());
  }
  return std::nullopt;
}

// The cells are first collected and flagged, then checked from the whole row down to single
// fields. The first failing check throws, so a refused row gives one message.
std::optional<KretaTimetableLesson> read_timetable_row(qint64 row_number, const std::vector<CellValue>& cells,
                                                       TimetableSheetLayout layout) {
  const std::size_t first = first_field_column(layout);
  std::array<QString, HEADER_COUNT> fields{};
  bool any_value = false;
  bool formula_or_error = false;
  bool beyond_columns = false;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const QString text = timetable_cell_text(cells[column]);
    // A formula with an empty result still counts as a value, so that its row is refused below and
    // not passed over as blank.
    if (text.isEmpty() && !is_formula(cells[column])) continue;
    any_value = true;
    // This stands before the date columns are skipped, so a formula or an error value in a date
    // refuses the row too. A row that holds just dates likewise does not count as blank.
    formula_or_error = formula_or_error || is_formula_or_error_cell(cells[column]);
    if (column < first) continue;  // the validity dates, which the import does not keep
    if (column < first + HEADER_COUNT) {
      fields[column - first] = text;
    } else {
      beyond_columns = true;
    }
  }
  if (!any_value) return std::nullopt;
  if (formula_or_error) refuse_row(row_number, QStringLiteral("képlet vagy Excel-hiba helyett szöveges érték szükséges."));
  if (beyond_columns) refuse_row(row_number, QStringLiteral("nem támogatott további oszlopadat."));
  // The length is checked before the week, as the message for an unknown week quotes the cell's
  // text.
  if (std::any_of(fields.begin(), fields.end(),
                  [](const QString& field) { return character_count(field) > KRETA_TIMETABLE_MAX_FIELD_LENGTH; })) {
    refuse_row(row_number, QStringLiteral("egy mező hosszabb %1 karakternél.").arg(KRETA_TIMETABLE_MAX_FIELD_LENGTH));
  }
  // The names follow the order of the weekly columns and have to change together with the header
  // list.
  const auto& [week, day, lesson, class_name, group_name, subject, teacher, room] = fields;
  const std::optional<QString> week_mode = timetable_week_mode(week);
  if (!week_mode) refuse_row(row_number, unknown_week_reason(week));
  const std::optional<int> weekday = timetable_weekday(day);
  if (!weekday) refuse_row(row_number, QStringLiteral("ismeretlen tanítási nap."));
  const std::optional<int> lesson_number = timetable_lesson_number(lesson);
  if (!lesson_number) {
    refuse_row(row_number, QStringLiteral("az óraszám 0 és %1 közötti egész szám legyen.").arg(KRETA_TIMETABLE_MAX_LESSON_NUMBER));
  }
  // Either class or group is enough, and the room may stay empty.
  if ((class_name.isEmpty() && group_name.isEmpty()) || subject.isEmpty() || teacher.isEmpty()) {
    refuse_row(row_number, QStringLiteral("osztály vagy csoport, tantárgy és tanár megadása szükséges."));
  }
  return KretaTimetableLesson{.row_number = row_number,
                              .week_mode = *week_mode,
                              .weekday = *weekday,
                              .lesson_number = *lesson_number,
                              .class_name = timetable_name_text(class_name),
                              .group_name = timetable_name_text(group_name),
                              .subject_name = timetable_name_text(subject),
                              .teacher_name = timetable_name_text(teacher),
                              .room_name = timetable_name_text(room)};
}

}  // namespace zorvek
