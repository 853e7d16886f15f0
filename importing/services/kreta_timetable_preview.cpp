/*
 * Turns a timetable workbook into a preview in two stages. The anonymous-namespace readers check
 * the file, pick the lesson sheet and gather lessons, lookup classes and stored group classes,
 * each name keeping its sheet and row for error messages. The public function then settles names:
 * teacher, subject and class spellings that count as one are joined, while group and room names
 * differing only in case are refused. The kept spellings are written back into the lessons before
 * the groups are read, because group reading matches lessons against the class list. Warnings come
 * last, since they describe the finished preview.
 */
#include "importing/services/kreta_timetable_preview.h"

#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/kreta_timetable_names.h"
#include "domain/text_rules.h"
#include "importing/adapters/xlsx/sheet_coordinates.h"
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/class_identity.h"
#include "importing/normalization.h"
#include "importing/services/kreta_timetable_group_classes.h"
#include "importing/services/kreta_timetable_split_evidence.h"
#include "importing/sources/kreta_timetable/kreta_group_class_properties.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek {

namespace {

namespace kreta = kreta_timetable;

// The header and 25,000 data rows.
constexpr qint64 MAX_SHEET_ROWS = 25'001;
// Used twice: as the workbook-wide cell limit in TIMETABLE_LIMITS and as the limit for each
// worksheet part in the coordinate check.
constexpr qint64 MAX_PART_CELLS = 1'000'000;
// Only the row and cell limits are set here; the column and sheet limits read from this constant
// further down are the defaults of ImportLimits.
constexpr ImportLimits TIMETABLE_LIMITS{.max_row_count = MAX_SHEET_ROWS, .max_cell_count = MAX_PART_CELLS};

// Returns the error instead of throwing it, so that callers write the throw themselves and the end
// of the control path stays visible. The coordinate check and the translation of reader errors
// share this one message.
ValidationError damaged_file() {
  return ValidationError(
      QStringLiteral("Az Excel-fájl sérült, nem biztonságos vagy túllépi az importálási méretkorlátot."));
}

// Turns the verdict into a message the user can act on, and returns normally only for Passed. The
// switch has no default, so a new verdict needs its own case here: without one it would leave the
// switch and count as passed.
void require_coordinates(SheetCoordinateVerdict verdict) {
  using Verdict = SheetCoordinateVerdict;
  switch (verdict) {
    case Verdict::Passed: return;
    case Verdict::TooManyWorksheets: throw ValidationError(QStringLiteral("Túl sok munkalap található a fájlban."));
    case Verdict::DeclarationRefused:
      throw ValidationError(QStringLiteral("Az Excel-fájl nem támogatott XML-deklarációt tartalmaz."));
    case Verdict::BadRowReference: throw ValidationError(QStringLiteral("Érvénytelen munkalapsor-azonosító."));
    case Verdict::RowsOutOfOrder:
      throw ValidationError(
          QStringLiteral("A munkalap sorai ismétlődnek, hibás sorrendűek vagy túllépik a méretkorlátot."));
    case Verdict::BadCellReference: throw ValidationError(QStringLiteral("Érvénytelen munkalapcella-azonosító."));
    case Verdict::CellsOutOfOrder:
      throw ValidationError(QStringLiteral("A munkalap cellái hibás sorrendűek vagy túllépik a méretkorlátot."));
    case Verdict::Damaged: throw damaged_file();
  }
}

// The title must match exactly, letter case included. The result is a position in worksheets(),
// the same index that read_sheet is given; no match gives nullopt, which the caller treats as an
// absent sheet.
std::optional<std::size_t> sheet_index(const XlsxWorkbook& workbook, QStringView title) {
  const std::vector<XlsxSheetInfo>& sheets = workbook.worksheets();
  for (std::size_t index = 0; index < sheets.size(); ++index) {
    if (sheets[index].title == title) return index;
  }
  return std::nullopt;
}

// The sheet that carries the lessons: the weekly export's, else the one with validity dates.
struct TimetableSheet {
  std::size_t index = 0;
  QString title{};
  // Decides which headers are expected and how the cells of a row are read, and later which
  // validity warning the user sees.
  TimetableSheetLayout layout = TimetableSheetLayout::Weekly;
};

// Streams the sheet through a row callback: the first row handed over must be the header, and each
// later one gives a lesson or nothing. Lessons keep the order of the rows, on which the rule that
// the first spelling wins ties depends.
std::vector<KretaTimetableLesson> read_lessons(XlsxWorkbook& workbook, const TimetableSheet& sheet,
                                               const CancelPredicate& cancelled) {
  // Captures the sheet by reference for its title; the three header refusals below share this
  // wording and differ only in the detail.
  const auto wrong_headers = [&sheet](const QString& detail) {
    return ValidationError(
        QStringLiteral("Az %1 munkalap oszlopai nem a támogatott KRÉTA-sablont követik. %2").arg(sheet.title, detail));
  };
  std::vector<KretaTimetableLesson> lessons;
  // Lives outside the callback because it has to last from one row to the next, and because the
  // check after the read needs it.
  bool header_read = false;
  workbook.read_sheet(sheet.index,
                      {.dimension = [](const XlsxDimension&) { return TIMETABLE_LIMITS.max_column_count; },
                       .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                         if (!header_read) {
                           // Refuses a sheet whose first delivered row is not row 1, for example
                           // one with its headers in row 2, before the cells are compared with the
                           // template.
                           if (row_number != 1) throw wrong_headers(QStringLiteral("Az 1. sorban a fejlécek álljanak."));
                           if (const std::optional<QString> mismatch = timetable_header_mismatch(cells, sheet.layout)) {
                             throw wrong_headers(*mismatch);
                           }
                           header_read = true;
                           return true;
                         }
                         poll_cancellation(cancelled);
                         // Goes by the row's number in the sheet, not by the lessons read so far.
                         // Row 25,001 is the 25,000th data row and passes; row 25,002 is refused
                         // even if most rows above it are blank.
                         if (row_number > MAX_SHEET_ROWS) {
                           throw ValidationError(QStringLiteral("Az órarend legfeljebb 25 000 adatsort tartalmazhat."));
                         }
                         // A row that yields no lesson is skipped without an error, so the row
                         // numbers of the lessons may have gaps. Each lesson carries its own row
                         // number for messages.
                         if (auto lesson = read_timetable_row(row_number, cells, sheet.layout)) {
                           lessons.push_back(std::move(*lesson));
                         }
                         return true;
                       },
                       .cancelled = cancelled});
  // Reached with the flag still false when the sheet delivered no row at all, so the callback
  // never had a chance to refuse it.
  if (!header_read) throw wrong_headers(QStringLiteral("Az 1. sorban a fejlécek álljanak."));
  return lessons;
}

// A name as a row of the file gives it, with the sheet and row that the user fixes it in.
struct NameInFile {
  QString name;
  QString sheet;
  qint64 row_number = 0;
};

// The names of the class lookup sheet's first column, from row 1.
std::vector<NameInFile> read_lookup_classes(XlsxWorkbook& workbook, std::size_t index, const CancelPredicate& cancelled) {
  std::vector<NameInFile> names;
  workbook.read_sheet(index, {.dimension = [](const XlsxDimension&) { return qint64{1}; },
                              .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                                poll_cancellation(cancelled);
                                if (row_number > MAX_SHEET_ROWS) {
                                  throw ValidationError(
                                      QStringLiteral("Az %1 segédlap túllépi az importálási méretkorlátot.")
                                          .arg(kreta::CLASS_SHEET));
                                }
                                // Only the first column counts on this sheet, which is why the
                                // dimension callback above answers 1.
                                const CellValue& cell = cells.front();
                                const QString text = timetable_name_text(timetable_cell_text(cell));
                                // Blank cells are passed over, but a formula whose text is empty
                                // is not: it goes on to the next check and is refused there, so a
                                // formula cannot pass for an empty row.
                                if (text.isEmpty() && !is_formula(cell)) return true;
                                if (is_formula_or_error_cell(cell) ||
                                    character_count(text) > KRETA_TIMETABLE_MAX_FIELD_LENGTH) {
                                  throw ValidationError(QStringLiteral("Az %1 segédlap érvénytelen adatot tartalmaz.")
                                                            .arg(kreta::CLASS_SHEET));
                                }
                                // The sheet name stored here is what joined_classes compares to
                                // tell a listed class from one that only a lesson row names.
                                names.push_back({.name = text, .sheet = kreta::CLASS_SHEET.toString(), .row_number = row_number});
                                return true;
                              },
                              .cancelled = cancelled});
  return names;
}

// The rows of one spelling, as "Órarend 2., 5. sor", the first few of them.
QString rows_text(const std::vector<const NameInFile*>& spelling) {
  // Caps the rows shown for one spelling; the rest are only counted. With rows 2, 5, 8 and 9 of
  // the sheet Órarend the text is "Órarend 2., 5., 8. sor és további 1 sor".
  constexpr std::size_t SHOWN_ROWS = 3;
  QStringList parts;
  QString sheet;
  QStringList rows;
  // Closes the run of rows gathered for the current sheet. It adds nothing while no rows are
  // pending, so the call made on reaching the first sheet leaves no empty part.
  const auto flush = [&] {
    if (!rows.isEmpty()) parts.append(QStringLiteral("%1 %2 sor").arg(sheet, rows.join(QStringLiteral(", "))));
    rows.clear();
  };
  for (std::size_t index = 0; index < std::min(spelling.size(), SHOWN_ROWS); ++index) {
    if (spelling[index]->sheet != sheet) {
      flush();
      sheet = spelling[index]->sheet;
    }
    rows.append(QStringLiteral("%1.").arg(spelling[index]->row_number));
  }
  // The rows of the last sheet are still pending when the loop ends, because the loop flushes only
  // on a change of sheet.
  flush();
  QString text = parts.join(QStringLiteral(", "));
  if (spelling.size() > SHOWN_ROWS) text += QStringLiteral(" és további %1 sor").arg(spelling.size() - SHOWN_ROWS);
  return text;
}

// The spellings of one name with their rows, by spelling.
using SpellingRows = std::map<QString, std::vector<const NameInFile*>>;
// The spellings of one name in the order the file first gives them.
using OrderedSpellings = std::vector<std::pair<QString, const std::vector<const NameInFile*>*>>;

// Groups in two levels: names with the same key fall together, and within a key each exact
// spelling has its own rows. With the folded key, "Angol 1" and "ANGOL 1" make one entry with two
// spellings. The rows are pointers into `names`, so that vector must outlive the result and must
// not grow or be reordered meanwhile. Within a spelling the rows keep the order of the list.
template <class Key>
std::map<QString, SpellingRows> spellings_by_key(const std::vector<NameInFile>& names, Key key) {
  std::map<QString, SpellingRows> by_key;
  for (const NameInFile& name : names) by_key[key(name.name)][name.name].push_back(&name);
  return by_key;
}

// Holds pointers to the row lists inside `spellings`, so the map must outlive the result.
OrderedSpellings in_file_order(const SpellingRows& spellings) {
  OrderedSpellings ordered;
  for (const auto& [spelling, rows] : spellings) ordered.emplace_back(spelling, &rows);
  // Compares the addresses of each spelling's first row. All of them point into one vector, so
  // address order is list order. front() is valid because a spelling enters the map only together
  // with a row.
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& left, const auto& right) { return left.second->front() < right.second->front(); });
  return ordered;
}

// "„Angol 1” (Órarend 2. sor) és „ANGOL 1” (Órarend 3. sor)".
QString spellings_with_rows(const OrderedSpellings& ordered) {
  QStringList described;
  for (const auto& [spelling, rows] : ordered) described.append(QStringLiteral("„%1” (%2)").arg(spelling, rows_text(*rows)));
  return described.join(QStringLiteral(" és "));
}

// The spelling that most rows give, else the one the file gives first.
QString most_used_spelling(const OrderedSpellings& ordered) {
  QString kept;
  std::size_t most = 0;
  for (const auto& [spelling, rows] : ordered) {
    // Strictly greater, so that a tie leaves the earlier spelling in place: counts of 2, 3 and 3
    // keep the second one. This relies on the list being in file order.
    if (rows->size() > most) {
      most = rows->size();
      kept = spelling;
    }
  }
  return kept;
}

// Every distinct name of a list, sorted; refused, naming the spellings and their rows, when
// two of them differ only in letter case.
QStringList checked_names(const std::vector<NameInFile>& names) {
  // Clashes are collected over all the names before anything is thrown, so one message shows the
  // user every pair to correct. The map's keys are unique, so a spelling given by many rows enters
  // `distinct` once.
  QStringList distinct;
  QStringList clashes;
  for (const auto& [folded, spellings] : spellings_by_key(names, folded_text)) {
    for (const auto& [spelling, rows] : spellings) distinct.append(spelling);
    if (spellings.size() > 1) clashes.append(spellings_with_rows(in_file_order(spellings)));
  }
  if (!clashes.isEmpty()) {
    clashes = sorted_timetable_names(clashes);
    throw ValidationError(QStringLiteral("A fájl csak kis- és nagybetűben eltérő neveket tartalmaz. Eltérő írásmódok: "
                                         "%1. Javítsd a forrásfájlt, hogy mindenhol ugyanúgy írja őket.")
                              .arg(clashes.join(QStringLiteral("; "))));
  }
  return sorted_timetable_names(distinct);
}

// Spellings of the file that one rule makes one name, each joined to the one it keeps.
struct JoinedSpellings {
  // The kept spelling is not a key here, nor is a name with a single spelling, so a lookup must
  // fall back to the name itself.
  QHash<QString, QString> spelling_of;                    // every other spelling -> the one kept
  std::vector<std::pair<QString, QStringList>> joined{};  // kept -> the others, by sorted kept name
};

// The iteration order of a QHash can differ from run to run; going through the sorted keys gives
// the same file the same warning text each time.
std::vector<std::pair<QString, QStringList>> by_kept_name(const QHash<QString, QStringList>& others) {
  std::vector<std::pair<QString, QStringList>> in_order;
  for (const QString& name : sorted_timetable_names(others.keys())) in_order.emplace_back(name, others.value(name));
  return in_order;
}

// The teachers' or the subjects' spellings that are one name by the imports' comparison form
// ("Kiss Ágnes", "Kiss Agnes", "KISS ÁGNES"), as the teaching-assignment import matches them to
// the master data's: each joined to the spelling of the most rows, else the file's first.
JoinedSpellings joined_person_or_subject_names(const std::vector<NameInFile>& names) {
  JoinedSpellings result;
  QHash<QString, QStringList> others;
  for (const auto& [key, spellings] : spellings_by_key(names, [](const QString& name) { return normalize_text(name).comparison; })) {
    // A name with a single spelling needs no joining and leaves no trace in the result.
    if (spellings.size() < 2) continue;
    const OrderedSpellings ordered = in_file_order(spellings);
    const QString kept = most_used_spelling(ordered);
    // With "Kiss Ágnes" in three rows and "Kiss Agnes" in one, the first is kept, `others` lists
    // the second under it, and spelling_of maps "Kiss Agnes" to "Kiss Ágnes".
    for (const auto& [spelling, rows] : ordered) {
      if (spelling == kept) continue;
      others[kept].append(spelling);
      result.spelling_of.insert(spelling, kept);
    }
  }
  result.joined = by_kept_name(others);
  return result;
}

// The spellings of the file's classes that are one class by the imports' rule of class identity
// ("9.A", "9/A", "9. A", "9.a"), each joined to one spelling: the one that the class lookup
// sheet lists, else the one of the most rows, else the one the file gives first. Refused,
// naming the spellings and their rows, when the lookup sheet itself lists one class in two
// spellings: the file then says that they are two classes, and only its author can tell.
JoinedSpellings joined_classes(const std::vector<NameInFile>& names) {
  const QString lookup_sheet = kreta::CLASS_SHEET.toString();
  JoinedSpellings result;
  QHash<QString, QStringList> others;
  QStringList refused;
  for (const auto& [key, spellings] : spellings_by_key(names, class_identity_key)) {
    if (spellings.size() < 2) continue;
    const OrderedSpellings ordered = in_file_order(spellings);
    QStringList listed;
    for (const auto& [spelling, rows] : ordered) {
      // One row from the lookup sheet is enough to make a spelling a listed one, however many
      // lesson rows also use it.
      if (std::any_of(rows->begin(), rows->end(), [&](const NameInFile* row) { return row->sheet == lookup_sheet; })) {
        listed.append(spelling);
      }
    }
    if (listed.size() > 1) {
      refused.append(spellings_with_rows(ordered));
      // No spelling is chosen for a refused class; the loop goes on only to gather the other
      // refusals for the same message.
      continue;
    }
    // At most one spelling is listed by now. If ten lessons say "9.A", two say "9/A" and the
    // lookup sheet lists "9/A", then "9/A" is kept despite having fewer rows.
    const QString kept = listed.isEmpty() ? most_used_spelling(ordered) : listed.front();
    for (const auto& [spelling, rows] : ordered) {
      if (spelling == kept) continue;
      others[kept].append(spelling);
      result.spelling_of.insert(spelling, kept);
    }
  }
  if (!refused.isEmpty()) {
    refused = sorted_timetable_names(refused);
    throw ValidationError(QStringLiteral("Az %1 segédlap egy osztályt több írásmóddal is felsorol, ezért nem dönthető el, "
                                         "hogy egy osztály-e. Eltérő írásmódok: %2. Javítsd a forrásfájlt, hogy "
                                         "mindenhol ugyanúgy írja őket.")
                              .arg(lookup_sheet, refused.join(QStringLiteral("; "))));
  }
  result.joined = by_kept_name(others);
  return result;
}

// The warning that says which spellings became one; empty when none did. `kind` names one of
// them ("osztály", "tanár", "tantárgy").
QString joined_spellings_warning(const JoinedSpellings& spellings, const QString& kind) {
  if (spellings.joined.empty()) return {};
  // The first number is the count of names that were joined, not of their spellings. The kind and
  // the spellings go in with one arg call, so a percent sign followed by a digit in a name from
  // the file is not taken for a placeholder.
  return QStringLiteral("%1 %2 több írásmóddal is szerepel a fájlban, ezért mindegyikből egy %2 lett, a zárójel előtti "
                        "néven: %3. Ha valamelyik külön %2, javítsd a forrásfájlban, és importáld újra.")
      .arg(spellings.joined.size())
      .arg(kind, joined_spellings_text(spellings.joined));
}

// `field` is a pointer to a member of the lesson, so one function serves teachers, subjects,
// groups, rooms and classes. Lessons that leave the field blank are skipped, so an empty text
// never takes part in joining or clash checks.
template <class Field>
std::vector<NameInFile> lesson_names(const std::vector<KretaTimetableLesson>& lessons, const QString& sheet, Field field) {
  std::vector<NameInFile> names;
  for (const KretaTimetableLesson& lesson : lessons) {
    if (!(lesson.*field).isEmpty()) names.push_back({.name = lesson.*field, .sheet = sheet, .row_number = lesson.row_number});
  }
  return names;
}

// Compares exact spellings and leaves blanks out. The counts come out right for joined names
// because the lessons already carry the kept spelling when the preview is made.
template <class Field>
qsizetype distinct_names(const std::vector<KretaTimetableLesson>& lessons, Field field) {
  QSet<QString> names;
  for (const KretaTimetableLesson& lesson : lessons) {
    if (!(lesson.*field).isEmpty()) names.insert(lesson.*field);
  }
  return names.size();
}

// Reads the finished preview, so it must run after its lessons and unresolved groups are in place.
// The first three warnings are given for every file, the third worded by the layout; the others
// depend on the content.
QStringList preview_warnings(const KretaTimetablePreview& preview, TimetableSheetLayout layout,
                             bool group_properties_refused) {
  QStringList warnings{
      QStringLiteral("A fájl nem tartalmaz csengetési időket: ideiglenes időpontok készülnek; ellenőrizd őket az "
                     "Adatok oldalon."),
      QStringLiteral("Az intézményrészek és helyszínek nem szerepelnek a fájlban; az osztályok és termek kezdetben "
                     "közös intézményrészhez és helyszínhez kerülnek."),
      layout == TimetableSheetLayout::Weekly
          ? QStringLiteral("Az export nem tartalmaz érvényességi dátumokat. Egyetlen aktuális heti órarendet "
                           "exportálj; az eltérő időszakok órái különben együtt jelennek meg.")
          : QStringLiteral("Az órák érvényességi dátumai nem kerülnek át: minden óra a teljes tanévre szól. Ha a "
                           "fájlban több időszak órái vannak, azok együtt jelennek meg; ellenőrizd őket.")};
  if (std::any_of(preview.lessons.begin(), preview.lessons.end(),
                  [](const KretaTimetableLesson& lesson) { return lesson.week_mode != u"every"; })) {
    warnings.append(QStringLiteral("Az A/B hetirend megmarad; a tanév kezdő hete alapértelmezetten A, ezt "
                                   "ellenőrizd az Adatok oldalon."));
  }
  if (const qsizetype duplicates = preview.duplicate_count(); duplicates > 0) {
    warnings.append(QStringLiteral("%1 ismétlődő adatsor található. Minden sor külön órakártyaként megmarad; az "
                                   "esetleges ütközéseket ellenőrizd.")
                        .arg(duplicates));
  }
  // The KRÉTA export refuses a lesson without a room; the planner learns it here, not there.
  if (const auto roomless = std::count_if(preview.lessons.begin(), preview.lessons.end(),
                                          [](const KretaTimetableLesson& lesson) { return lesson.room_name.isEmpty(); });
      roomless > 0) {
    warnings.append(QStringLiteral("%1 órának nincs helyisége. A KRÉTA-nak szánt export minden órájához helyiséget "
                                   "kér: add meg őket az órakártyákon, mielőtt exportálsz.")
                        .arg(roomless));
  }
  if (group_properties_refused) {
    warnings.append(QStringLiteral("A fájlban a ZORVEK által írt csoportosztály-adatok sérültek vagy módosultak, ezért "
                                   "a program nem használja őket; a csoportok osztályait a fájl sorai és a csoportok "
                                   "neve adják."));
  }
  // The groups that the file gives a class or whose name lists theirs need nothing more; the
  // planner learns how many are still open.
  if (!preview.unresolved_groups.isEmpty()) {
    warnings.append(QStringLiteral("%1 csoport forrásosztályait sem a fájl, sem a csoport neve nem adja meg; "
                                   "importálás előtt hozzá kell rendelni őket.")
                        .arg(preview.unresolved_groups.size()));
  }
  // A group whose own rows prove it is several groups is asked with those rows, not by name.
  for (const QString& group : preview.unresolved_groups) {
    if (const auto evidence = split_evidence(preview.lessons, group)) warnings.append(split_question(group, *evidence));
  }
  return warnings;
}

// Carries what was read from the workbook to the second stage, with the names not yet joined or
// checked against each other. It owns its data, so nothing in it depends on the workbook staying
// open.
struct WorkbookContent {
  TimetableSheetLayout layout = TimetableSheetLayout::Weekly;
  QString lesson_sheet;
  std::vector<KretaTimetableLesson> lessons;
  std::vector<NameInFile> lookup_classes;
  // The classes that our own export keeps for groups of several classes, by group name.
  std::map<QString, QStringList> property_group_classes;
  // True when the stored properties could not be used. The import then goes on with an empty
  // property_group_classes and a warning, not with a refusal.
  bool group_properties_refused = false;
};

WorkbookContent read_workbook(const QString& path, const CancelPredicate& cancelled) {
  // The order matters: the preflight's evidence feeds the coordinate check, the opening and the
  // description, and the coordinates are judged before the workbook is opened, so a refused sheet
  // is never read for lessons.
  const XlsxFileEvidence evidence = preflight_xlsx(path, TIMETABLE_LIMITS, XlsxSecurityPolicy{}, cancelled);
  require_coordinates(check_sheet_coordinates(evidence,
                                              SheetCoordinateLimits{.max_worksheet_parts = TIMETABLE_LIMITS.max_sheet_count,
                                                                    .max_row_number = MAX_SHEET_ROWS,
                                                                    .max_column = TIMETABLE_LIMITS.max_column_count,
                                                                    .max_cells_per_part = MAX_PART_CELLS},
                                              cancelled));
  XlsxWorkbook workbook = open_xlsx_read_only(evidence, TIMETABLE_LIMITS);
  describe_open_workbook(workbook, evidence, TIMETABLE_LIMITS, DEFAULT_MAX_HEADER_ROWS, cancelled);
  std::optional<TimetableSheet> sheet;
  // The weekly sheet wins when the file has both; the dated sheet is looked for only if the weekly
  // one is absent.
  if (const std::optional<std::size_t> weekly = sheet_index(workbook, kreta::WEEKLY_SHEET)) {
    sheet = TimetableSheet{*weekly, kreta::WEEKLY_SHEET.toString(), TimetableSheetLayout::Weekly};
  } else if (const std::optional<std::size_t> dated = sheet_index(workbook, kreta::MAIN_SHEET)) {
    sheet = TimetableSheet{*dated, kreta::MAIN_SHEET.toString(), TimetableSheetLayout::WithValidity};
  }
  if (!sheet) {
    throw ValidationError(QStringLiteral("A fájl nem a KRÉTA Excel import oldaláról exportált heti órarend. Az „%1” vagy az "
                                         "„%2” munkalap szükséges.")
                              .arg(kreta::WEEKLY_SHEET, kreta::MAIN_SHEET));
  }
  WorkbookContent content{.layout = sheet->layout,
                          .lesson_sheet = sheet->title,
                          .lessons = read_lessons(workbook, *sheet, cancelled),
                          .lookup_classes = {},
                          .property_group_classes = {},
                          .group_properties_refused = false};
  // The lookup sheet is optional. Without it the class list comes from the lesson rows alone.
  if (const std::optional<std::size_t> lookup = sheet_index(workbook, kreta::CLASS_SHEET)) {
    content.lookup_classes = read_lookup_classes(workbook, *lookup, cancelled);
  }
  // Either step can give nullopt, the reading of the properties or their interpretation, and both
  // end in the same refusal flag below.
  const std::optional<std::vector<XlsxCustomProperty>> properties = workbook.custom_text_properties(cancelled);
  const std::optional<std::map<QString, QStringList>> group_classes =
      properties ? read_kreta_group_class_properties(*properties) : std::nullopt;
  if (group_classes) {
    content.property_group_classes = *group_classes;
  } else {
    content.group_properties_refused = true;
  }
  return content;
}

}  // namespace

qsizetype KretaTimetablePreview::teacher_count() const { return distinct_names(lessons, &KretaTimetableLesson::teacher_name); }
qsizetype KretaTimetablePreview::subject_count() const { return distinct_names(lessons, &KretaTimetableLesson::subject_name); }
qsizetype KretaTimetablePreview::group_count() const { return distinct_names(lessons, &KretaTimetableLesson::group_name); }
qsizetype KretaTimetablePreview::room_count() const { return distinct_names(lessons, &KretaTimetableLesson::room_name); }

// Builds one key from all the fields but the row number and counts the distinct keys; three
// identical rows give 2. The separator character keeps neighbouring fields apart, so that "1" next
// to "12" and "11" next to "2" do not make the same key.
qsizetype KretaTimetablePreview::duplicate_count() const {
  QSet<QString> distinct;
  for (const KretaTimetableLesson& lesson : lessons) {
    distinct.insert(QStringList{lesson.week_mode, QString::number(lesson.weekday), QString::number(lesson.lesson_number),
                                lesson.class_name, lesson.group_name, lesson.subject_name, lesson.teacher_name,
                                lesson.room_name}
                        .join(QChar(0x1F)));
  }
  return lesson_count() - distinct.size();
}

KretaTimetablePreview read_kreta_timetable_preview(const QString& path, const CancelPredicate& cancelled) {
  poll_cancellation(cancelled);
  // Declared outside the try block because the second stage works on it after the errors of the
  // reading have been translated.
  WorkbookContent content;
  try {
    content = read_workbook(path, cancelled);
  } catch (const ImportCancelledError&) {
    // Handled ahead of ImportCoreError so that a cancellation reaches the caller as itself and is
    // not reported as a damaged file.
    throw;
  } catch (const ImportCoreError& failure) {
    // A missing file is told apart by its code, since the user can act on it; every other code
    // ends in the one damaged-file message.
    if (failure.code() == QLatin1StringView(XLSX_FILE_NOT_FOUND)) {
      throw ValidationError(QStringLiteral("A fájl nem található: a megadott helyen nincs ilyen fájl. Ellenőrizd az "
                                           "elérési utat, és válaszd ki újra."));
    }
    throw damaged_file();  // the safety checks' and the reader's refusals, which name no content
  }
  // A sheet with correct headers but no lesson gets through read_lessons and is refused here,
  // under the title of the sheet that was read.
  if (content.lessons.empty()) {
    throw ValidationError(QStringLiteral("Az %1 munkalap nem tartalmaz importálható órát.")
                              .arg(content.layout == TimetableSheetLayout::Weekly ? kreta::WEEKLY_SHEET
                                                                                  : kreta::MAIN_SHEET));
  }
  // A reference to the same vector that is rewritten below, not a copy. The name lists and the
  // joined spellings taken from it hold their own strings, so the rewriting does not disturb them.
  const std::vector<KretaTimetableLesson>& lessons = content.lessons;
  const QString& sheet = content.lesson_sheet;
  const JoinedSpellings teachers = joined_person_or_subject_names(lesson_names(lessons, sheet, &KretaTimetableLesson::teacher_name));
  const JoinedSpellings subjects = joined_person_or_subject_names(lesson_names(lessons, sheet, &KretaTimetableLesson::subject_name));
  // Groups are not joined as teachers are: spellings that differ only in case are refused. The
  // sorted list is needed again for reading the groups.
  const QStringList groups = checked_names(lesson_names(lessons, sheet, &KretaTimetableLesson::group_name));
  // Called only for its refusal; the list of rooms it returns is not needed.
  checked_names(lesson_names(lessons, sheet, &KretaTimetableLesson::room_name));
  // Lesson rows go in first and lookup rows after them, so the first spelling given means the
  // first in the lessons whenever a lesson names the class.
  std::vector<NameInFile> named_classes = lesson_names(lessons, sheet, &KretaTimetableLesson::class_name);
  named_classes.insert(named_classes.end(), content.lookup_classes.begin(), content.lookup_classes.end());
  const JoinedSpellings classes = joined_classes(named_classes);
  const auto kept_spelling = [](const JoinedSpellings& joined, const QString& name) {
    return joined.spelling_of.value(name, name);
  };
  // Has to come before the groups are read: otherwise rows saying "9.A" and "9/A" would still look
  // like two classes to that step, and the latter might be absent from class_names.
  for (KretaTimetableLesson& lesson : content.lessons) {
    lesson.class_name = kept_spelling(classes, lesson.class_name);
    lesson.teacher_name = kept_spelling(teachers, lesson.teacher_name);
    lesson.subject_name = kept_spelling(subjects, lesson.subject_name);
  }
  // The list gets the same kept spellings as the lessons, so that each class named by a lesson is
  // also found in class_names.
  for (NameInFile& name : named_classes) name.name = kept_spelling(classes, name.name);
  // Reduces the joined list to one sorted entry a class, and still refuses names that the identity
  // rule left apart but that differ only in case.
  QStringList class_names = checked_names(named_classes);

  const KretaTimetableGroupReading reading =
      read_kreta_timetable_groups(content.lessons, groups, class_names, content.property_group_classes);
  // Changes the lessons themselves, so it must run before they are moved into the preview; the
  // group count and the duplicate count then follow the new group names.
  rename_split_groups(content.lessons, reading);
  KretaTimetablePreview preview{.source_name = QFileInfo(path).fileName(),
                                .lessons = std::move(content.lessons),
                                .class_names = std::move(class_names),
                                .group_class_names = reading.group_class_names,
                                .unresolved_groups = reading.unresolved_groups};
  // Assigned after the preview is built because it reads the lessons there; content.lessons has
  // been moved from by now, while the layout and the flag are still intact.
  preview.warnings = preview_warnings(preview, content.layout, content.group_properties_refused);
  // Fixes the order of these warnings as classes, teachers, subjects; a kind with nothing joined
  // gives an empty text and is left out.
  for (const auto& [joined, kind] : {std::pair{&classes, QStringLiteral("osztály")}, std::pair{&teachers, QStringLiteral("tanár")},
                                      std::pair{&subjects, QStringLiteral("tantárgy")}}) {
    if (const QString warning = joined_spellings_warning(*joined, kind); !warning.isEmpty()) preview.warnings.append(warning);
  }
  preview.warnings.append(group_reading_warnings(reading));
  return preview;
}

}  // namespace zorvek
