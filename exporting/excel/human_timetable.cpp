/*
 * Turns one timetable snapshot into an in-memory workbook for people and hands it to
 * finish_workbook, which saves and publishes it. Plan kind, contract version and the preflight
 * gate come first, so a refused plan costs no row building. Sheets are then added in tab order:
 * optional summary, data sheets, optional legend. The data sheets read one shared row vector
 * through pointers but store their own cell values. A last pass, align, resets the alignment of
 * all sheets, so it has to follow the styling.
 */
#include "exporting/excel/human_timetable.h"

#include "exporting/datasets/timetable.h"
#include "exporting/preflight.h"

#include "domain/folded_text.h"

#include <QSet>

#include <array>
#include <string_view>

namespace zorvek {
namespace {

// Zero-based place of "Megjegyzés" in HUMAN_HEADERS. align() compares it with the columns of all
// sheets; the summary and legend have only two columns, so nothing wraps there.
constexpr int NOTES_COLUMN = 15;  // P

// The position is the column number: data_sheet writes its values by literal index 0 to 15, so a
// moved header needs the same move there, in DATA_WIDTHS and perhaps in NOTES_COLUMN.
const std::array<QStringView, 16> HUMAN_HEADERS{
    u"Profil", u"Intézményegység", u"Feladatellátási hely", u"Nap",      u"Óra",   u"Kezdés",
    u"Befejezés", u"Hét",         u"Osztály",              u"Csoport",  u"Tantárgy", u"Tanár",
    u"Helyiség", u"Fizikai hossz", u"Heti óraszám",        u"Megjegyzés"};

const std::vector<double> DATA_WIDTHS{20, 22, 24, 16, 8, 10, 10, 16, 16, 18, 22, 22, 18, 14, 16, 30};

// Only the exact texts "A" and "B" are told apart; anything else, an empty mode included, reads as
// every week. legend_sheet explains these three wordings, so a change here belongs there too.
QString week_text(const QString& week_mode) {
  if (week_mode == u"A") return QStringLiteral("A hét");
  if (week_mode == u"B") return QStringLiteral("B hét");
  return QStringLiteral("Minden héten");
}

// lesson_rows counts the rows built for the plan, not the lines on the data sheets: a lesson shown
// on two split sheets counts once.
WorkbookSheet summary_sheet(const ExportSnapshot& snapshot, const ExportPlan& plan, int lesson_rows) {
  WorkbookSheet sheet{.name = QStringLiteral("Összesítés")};
  set_text(sheet, 0, 0, QStringLiteral("ZORVEK Ridevuz – órarendi kimenet"));
  // cell() may reallocate the rows when it grows the sheet, so this reference is used up before
  // the next set_text call.
  CellStyle& title = sheet.cell(0, 0).style;
  title.bold = true;
  title.font_size = 16;
  title.font_color = SUBTLE_FONT_COLOR;
  // The contract version names the layout for programs (the document's subject carries it);
  // a person reading the summary has no use for it.
  const std::pair<const char16_t*, QString> facts[] = {
      {u"Projekt", snapshot.project_name},
      {u"Intézmény", snapshot.institution_name},
      {u"Tanév", snapshot.school_year},
      {u"Tartomány", human_data_sheet_name(plan.scope())},
      {u"Állapot", plan.draft() ? QStringLiteral("TERVEZET") : QStringLiteral("Végleges")},
      {u"Elhelyezett órák", QString()},
      {u"Létrehozva (UTC)", snapshot.created_at},
  };
  int row = 2;
  for (const auto& [label, value] : facts) {
    set_text(sheet, row, 0, QString::fromUtf16(label));
    CellStyle& style = sheet.cell(row, 0).style;
    style.fill = SUBTLE_FILL;
    style.bold = true;
    style.font_color = SUBTLE_FONT_COLOR;
    // The one fact that is a number, written as such so that it can be calculated with; its text
    // in the table stays empty and unread. The string view compares the characters, where two bare
    // pointers would compare addresses.
    if (label == std::u16string_view(u"Elhelyezett órák")) {
      set_number(sheet, row, 1, lesson_rows, QString());
    } else {
      set_text(sheet, row, 1, value);
    }
    ++row;
  }
  apply_table_layout(sheet, {24, 54}, std::nullopt, false);
  return sheet;
}

WorkbookSheet data_sheet(const QString& name, const ExportPlan& plan, const std::vector<const TimetableLessonRow*>& rows,
                         const CancelPredicate& cancelled) {
  WorkbookSheet sheet{.name = name};
  for (std::size_t column = 0; column < HUMAN_HEADERS.size(); ++column) {
    set_text(sheet, 0, static_cast<int>(column), HUMAN_HEADERS[column].toString());
  }
  // style_header styles only cells that already exist, so the header texts come first.
  style_header(sheet);
  int index = 1;
  for (const TimetableLessonRow* lesson : rows) {
    const TimetableLessonRow& row = *lesson;
    // index + 1 is the sheet row as people count it, so the first check falls at row 32, the next
    // at row 64.
    if ((index + 1) % 32 == 0) check_cancelled(cancelled);
    set_text(sheet, index, 0, row.profile_name);
    set_text(sheet, index, 1, row.branch_name);
    set_text(sheet, index, 2, row.site_name);
    set_text(sheet, index, 3, row.day_name);
    set_number(sheet, index, 4, row.lesson_number, QStringLiteral("0"));
    // A clock text that cannot be read throws here, while the workbook is still only in memory.
    set_time_of_day(sheet, index, 5, row.start_time);
    set_time_of_day(sheet, index, 6, row.end_time);
    set_text(sheet, index, 7, week_text(row.week_mode));
    set_text(sheet, index, 8, row.class_name);
    set_text(sheet, index, 9, row.group_name);
    set_text(sheet, index, 10, row.subject_name);
    set_text(sheet, index, 11, row.teacher_name);
    set_text(sheet, index, 12, row.room_name);
    set_number(sheet, index, 13, row.duration_units, QStringLiteral("0"));
    // The weight is stored in halves: 1 becomes 0.5 and 3 becomes 1.5. Dividing by 2.0 keeps the
    // half.
    set_number(sheet, index, 14, row.weekly_weight_half_units / 2.0, QStringLiteral("0.0"));
    set_text(sheet, index, 15, row.notes);
    ++index;
  }
  // The pair is the first row and column that scroll: {1, 0} holds the header row and no column.
  apply_table_layout(sheet, DATA_WIDTHS,
                     plan.layout().freeze_panes ? std::optional<std::pair<int, int>>(std::pair{1, 0}) : std::nullopt, true);
  return sheet;
}

// A sheet name the spreadsheet programs accept: at most 31 characters, none of : \\ / ? * [ ],
// no apostrophe at either end, and unlike every name already taken (ignoring case, as they
// compare them); a clash gets " (2)", " (3)" … within the length.
QString unique_sheet_name(const QString& wanted, QSet<QString>& taken) {
  constexpr int MAX_LENGTH = 31;
  QString base;
  for (const QChar character : wanted) {
    // Replaced one for one, so the length stays: "9/A" becomes "9_A".
    base += QStringLiteral(":\\/?*[]").contains(character) || character.category() == QChar::Other_Control
                ? QChar(u'_')
                : character;
  }
  base = base.trimmed();
  while (base.startsWith(u'\'')) base.remove(0, 1);
  while (base.endsWith(u'\'')) base.chop(1);
  // Reached by a name of nothing but spaces or apostrophes, since a sheet cannot go without a
  // name.
  if (base.isEmpty()) base = QStringLiteral("Órarend");
  QString name = base.left(MAX_LENGTH);
  // Each try starts again from base, so suffixes do not pile up. With "9/A" and "9_A" as entities,
  // the first takes "9_A" and the second "9_A (2)"; that suffix has four characters, so at most 27
  // of the base stay.
  for (int number = 2; taken.contains(folded_text(name)); ++number) {
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    name = base.left(MAX_LENGTH - static_cast<int>(suffix.size())) + suffix;
  }
  taken.insert(folded_text(name));
  return name;
}

// The data sheets: one for the whole scope, or, when the plan asks for a sheet per entity,
// one for each chosen class, teacher, room or subject with that entity's own lessons (a
// lesson shared by several shows on each of their sheets). The current view has no entities
// and keeps its one sheet.
void add_data_sheets(WorkbookDocument& workbook, const ExportSnapshot& snapshot, const ExportPlan& plan,
                     const std::vector<TimetableLessonRow>& rows, const CancelPredicate& cancelled) {
  if (!plan.layout().split_sheets_by_entity || plan.scope() == TimetableScope::CurrentView) {
    std::vector<const TimetableLessonRow*> all;
    all.reserve(rows.size());
    for (const TimetableLessonRow& row : rows) all.push_back(&row);
    workbook.sheets.push_back(data_sheet(human_data_sheet_name(plan.scope()), plan, all, cancelled));
    return;
  }
  // The summary and legend names are reserved whether or not the layout includes those sheets. The
  // legend is added after the data sheets, so an entity called "Jelmagyarázat" must already have
  // become "Jelmagyarázat (2)".
  QSet<QString> taken{folded_text(QStringLiteral("Összesítés")), folded_text(QStringLiteral("Jelmagyarázat"))};
  for (const SnapshotEntity& entity : scope_entities_in_order(snapshot, plan)) {
    std::vector<const TimetableLessonRow*> own;
    // Going through the rows in their built order keeps that order on each sheet. An entity
    // without lessons still gets a sheet, with the header alone.
    for (const TimetableLessonRow& row : rows) {
      if (row_belongs_to_entity(plan.scope(), row, entity.id)) own.push_back(&row);
    }
    workbook.sheets.push_back(data_sheet(unique_sheet_name(entity.name, taken), plan, own, cancelled));
  }
}

WorkbookSheet legend_sheet() {
  WorkbookSheet sheet{.name = QStringLiteral("Jelmagyarázat")};
  const std::pair<const char16_t*, const char16_t*> lines[] = {
      {u"Jelölés", u"Jelentés"},
      {u"Minden héten", u"Az óra minden tanítási héten szerepel."},
      {u"A hét", u"Az óra csak az A héten szerepel."},
      {u"B hét", u"Az óra csak a B héten szerepel."},
      {u"0,5", u"Fél heti óra; a fizikai idősáv hosszát nem módosítja."},
      {u"TERVEZET", u"Nem végleges kimenet; figyelmeztetéseket tartalmazhat."},
  };
  int row = 0;
  for (const auto& [mark, meaning] : lines) {
    set_text(sheet, row, 0, QString::fromUtf16(mark));
    set_text(sheet, row, 1, QString::fromUtf16(meaning));
    ++row;
  }
  style_header(sheet);
  apply_table_layout(sheet, {20, 70}, std::pair{1, 0}, false);
  return sheet;
}

// Every used cell centred vertically; only the notes column wraps. Replaces what was set.
void align(WorkbookSheet& sheet, const CancelPredicate& cancelled) {
  // The widest row sets the width, and cell() creates what shorter rows lack. On the summary the
  // title row gains a second cell and the empty row below it gains two.
  const int columns = sheet.column_count();
  for (int row = 0; row < sheet.row_count(); ++row) {
    check_cancelled(cancelled);
    for (int column = 0; column < columns; ++column) {
      CellStyle& style = sheet.cell(row, column).style;
      style.center_horizontally = false;
      style.center_vertically = true;
      style.wrap = column == NOTES_COLUMN;
    }
  }
}

}  // namespace

QString human_data_sheet_name(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::CurrentView: return QStringLiteral("Aktuális nézet");
    case TimetableScope::Classes: return QStringLiteral("Osztályok");
    case TimetableScope::Teachers: return QStringLiteral("Tanárok");
    case TimetableScope::Rooms: return QStringLiteral("Termek");
    case TimetableScope::Subjects: return QStringLiteral("Tantárgyak");
  }
  // For a value that no case names; the switch has no default, so a compiler that checks enum
  // switches can point out a scope added later.
  return {};
}

ExportResult write_human_timetable_xlsx(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                        const WorkbookWriteOptions& options) {
  // Started before the checks, so the reported duration includes the preflight and the building of
  // rows.
  QElapsedTimer started;
  started.start();
  if (plan.kind() != ExportKind::HumanXlsx) {
    throw ValidationError(QStringLiteral("Az exportterv nem emberi használatú Excel-kimenethez tartozik."));
  }
  // The short form "1" is accepted beside the full name; the document's subject carries the full
  // name in both cases.
  if (plan.contract_version() != u"1" && plan.contract_version() != HUMAN_TIMETABLE_CONTRACT_VERSION) {
    throw ValidationError(QStringLiteral("Nem támogatott emberi Excel-szerződésverzió."));
  }
  const ExportPreflightResult preflight = run_export_preflight(snapshot, plan, options.current_fingerprint);
  ensure_ready(preflight, plan.allow_critical_errors());
  // The data sheets are built from pointers into this vector, so it must stay unchanged until
  // add_data_sheets returns.
  const std::vector<TimetableLessonRow> rows = build_timetable_rows(snapshot, plan);
  const int lesson_rows = static_cast<int>(rows.size());

  WorkbookDocument workbook;
  workbook.properties = {.creator = QStringLiteral("ZORVEK Ridevuz"),
                         .title = QStringLiteral("ZORVEK Ridevuz – órarendi kimenet"),
                         .subject = HUMAN_TIMETABLE_CONTRACT_VERSION.toString(),
                         .description = {}};
  if (plan.layout().include_metadata) workbook.sheets.push_back(summary_sheet(snapshot, plan, lesson_rows));
  check_cancelled(options.cancelled);
  add_data_sheets(workbook, snapshot, plan, rows, options.cancelled);
  if (plan.layout().include_legend) workbook.sheets.push_back(legend_sheet());
  for (WorkbookSheet& sheet : workbook.sheets) align(sheet, options.cancelled);
  return finish_workbook(workbook, plan, preflight, started, lesson_rows, options.cancelled,
                         options.files ? *options.files : FileOperations::standard());
}

}  // namespace zorvek
