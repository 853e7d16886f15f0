/*
 * Builds the KRÉTA import workbook in memory: a main sheet of text cells, then the lookup sheets
 * that its list validations draw on. build_workbook checks the plan and does all the building; the
 * public function times it and passes the result to finish_workbook for saving and publishing.
 * While the main rows are written, the groups that get no class are collected, and that set
 * decides what goes into the custom properties, so those follow the row loop. The main sheet has
 * to stay first, because the validations are attached to the front sheet at the end.
 */
#include "exporting/excel/kreta_timetable.h"

#include "domain/folded_text.h"
#include "domain/kreta_timetable_names.h"
#include "domain/text_rules.h"
#include "exporting/datasets/timetable.h"
#include "exporting/preflight.h"
#include "importing/sources/kreta_timetable/kreta_group_class_properties.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek {
namespace {

namespace kreta = kreta_timetable;

// One width for each main column, in the order of the values list in build_workbook.
const std::vector<double> MAIN_WIDTHS{28, 25.14, 13.71, 9.86, 22, 18, 38, 27.14, 28.29, 15.57};

// Month and day have two digits, and a dot also follows the day.
QString date_text(const QDate& date) { return date.toString(QStringLiteral("yyyy.MM.dd.")); }

// Only the exact texts "A" and "B" are told apart; any other mode counts as every week.
QString kreta_week_text(const QString& week_mode) {
  if (week_mode == u"A") return kreta::WEEK_A.toString();
  if (week_mode == u"B") return kreta::WEEK_B.toString();
  return kreta::EVERY_WEEK.toString();
}

// Trimmed, without empties, each value once, by case-folded text and then by the text itself.
QStringList cleaned_list(const QStringList& values) {
  // Trimming comes before sorting, so that " 9.A" and "9.A" are not taken for two names.
  QStringList trimmed;
  for (const QString& value : values) {
    if (QString name = value.trimmed(); !name.isEmpty()) trimmed << std::move(name);
  }
  return sorted_timetable_names(std::move(trimmed));
}

// Inactive entities stay out of the lookup lists. With kreta_room_names an entity goes by its
// export name, or by its ordinary name when that is empty.
QStringList active_names(const std::vector<SnapshotEntity>& entities, bool kreta_room_names = false) {
  QStringList names;
  for (const SnapshotEntity& entity : entities) {
    if (!entity.active) continue;
    names << (kreta_room_names && !entity.export_name.isEmpty() ? entity.export_name : entity.name);
  }
  return cleaned_list(names);
}

// Takes arrays of different lengths and, unlike cleaned_list, keeps the order given, so weeks and
// days are not sorted by text.
QStringList fixed_list(const auto& values) {
  QStringList list;
  for (QStringView value : values) list << value.toString();
  return list;
}

// KRÉTA keeps one teacher per lesson and counts each teacher's lessons towards their working
// time, so a lesson of several teachers is written once for each: the card's teachers,
// primary first, each once.
QStringList lesson_teachers(const TimetableLessonRow& row) {
  // The first occurrence keeps its place: ids 1, 2, 1 give 1, 2, and a primary teacher at the
  // front stays there.
  QStringList teachers;
  for (const QString& id : row.teacher_ids) {
    if (!teachers.contains(id)) teachers << id;
  }
  return teachers;
}

// The class of every group that belongs to exactly one class, by group id: KRÉTA asks for
// the class of a class split beside the group, and an import reads the group's class from it.
QHash<QString, QString> single_class_names(const ExportSnapshot& snapshot) {
  QHash<QString, QString> class_names;
  for (const SnapshotEntity& school_class : snapshot.classes) class_names.insert(school_class.id, school_class.name);
  QHash<QString, QString> by_group;
  for (const SnapshotEntity& group : snapshot.groups) {
    // A set, so a class listed twice still counts as one. Groups with no class or with several get
    // no entry, and looking them up later gives an empty name.
    const QSet<QString> sources(group.source_class_ids.begin(), group.source_class_ids.end());
    if (sources.size() == 1) by_group.insert(group.id, class_names.value(*sources.begin()));
  }
  return by_group;
}

// The classes of every group that a written row names without a class, by group name: KRÉTA
// has no place for them, so they go into the workbook's own properties, where our import
// finds them again. The names are spelled as the cells spell them, formula-like ones escaped.
std::map<QString, QStringList> multi_class_groups(const ExportSnapshot& snapshot, const QSet<QString>& written_group_ids) {
  QHash<QString, QString> class_names;
  for (const SnapshotEntity& school_class : snapshot.classes) class_names.insert(school_class.id, school_class.name);
  // An ordered map, so the properties do not depend on the order of the groups in the snapshot.
  std::map<QString, QStringList> by_name;
  for (const SnapshotEntity& group : snapshot.groups) {
    if (!written_group_ids.contains(group.id)) continue;
    QStringList names;
    for (const QString& class_id : group.source_class_ids) {
      // Classes that the snapshot does not know, or whose names are blank, drop out here, before
      // the names are counted below.
      if (const QString name = class_names.value(class_id).trimmed(); !name.isEmpty()) names << escape_formula_text(name);
    }
    names = cleaned_list(names);
    // A property is worth writing only when at least two different class names are left.
    if (names.size() > 1) by_name.emplace(escape_formula_text(group.name.trimmed()), names);
  }
  return by_name;
}

// What finish_workbook needs from the build. data_rows leaves out the header row, and the
// preflight is kept for its warnings and summary.
struct KretaWorkbook {
  WorkbookDocument workbook{};
  int data_rows = 0;
  ExportPreflightResult preflight{};
};

KretaWorkbook build_workbook(const ExportSnapshot& snapshot, const ExportPlan& plan, const WorkbookWriteOptions& options) {
  if (plan.kind() != ExportKind::KretaTimetableXlsx) {
    throw ValidationError(QStringLiteral("Az exportterv nem KRÉTA-nak szánt XLSX-kimenethez tartozik."));
  }
  if (plan.contract_version() != u"1" && plan.contract_version() != KRETA_TIMETABLE_CONTRACT_VERSION) {
    throw ValidationError(QStringLiteral("Nem támogatott KRÉTA órarend-szerződésverzió."));
  }
  KretaWorkbook result{.preflight = run_export_preflight(snapshot, plan, options.current_fingerprint)};
  ensure_ready(result.preflight, plan.allow_critical_errors());
  // The gate above can be told to let critical errors pass, so the dates are tested on their own
  // before they are dereferenced below.
  if (!plan.validity_start() || !plan.validity_end()) {
    throw ValidationError(QStringLiteral("A KRÉTA-kimenet érvényességi dátumai hiányoznak."));
  }

  // Holds pointers into the snapshot's own slots, so the snapshot must not change while the rows
  // are written.
  QHash<QString, const SnapshotSlot*> slots_by_id;
  for (const SnapshotSlot& slot : snapshot.time_slots) slots_by_id.insert(slot.id, &slot);
  QHash<QString, QString> teacher_names;
  for (const SnapshotEntity& teacher : snapshot.teachers) teacher_names.insert(teacher.id, teacher.name);
  const QHash<QString, QString> group_classes = single_class_names(snapshot);

  WorkbookDocument& workbook = result.workbook;
  workbook.properties = {.creator = QStringLiteral("ZORVEK Ridevuz"),
                         .title = QStringLiteral("KRÉTA-nak szánt órarend-XLSX"),
                         .subject = KRETA_TIMETABLE_CONTRACT_VERSION.toString(),
                         .description = QStringLiteral("A ZORVEK Ridevuz által készített, KRÉTA-nak szánt XLSX-fájl.")};
  WorkbookSheet main{.name = kreta::MAIN_SHEET.toString()};
  for (std::size_t column = 0; column < kreta::HEADERS.size(); ++column) {
    const int c = static_cast<int>(column);
    set_text(main, 0, c, kreta::HEADERS[column].toString());
    CellStyle& style = main.cell(0, c).style;
    // Styled by hand because style_header would also set a row height and would not centre the
    // texts horizontally.
    style.fill = 0xBFBFBF;
    style.bold = true;
    style.font_color = 0x000000;
    style.center_horizontally = true;
    style.center_vertically = true;
  }

  const QString start = date_text(*plan.validity_start());
  const QString end = date_text(*plan.validity_end());
  int row_number = 1;  // zero-based; the sheet row is one more
  QSet<QString> classless_groups;
  for (const TimetableLessonRow& row : build_timetable_rows(snapshot, plan)) {
    // A group's row takes its class from the group and stays empty when the group has several; a
    // row without a group uses its own class name.
    const QString class_name = row.group_id ? group_classes.value(*row.group_id) : row.class_name;
    // A row without occupied slots writes nothing, so it does not make its group count as written
    // without a class.
    if (row.group_id && class_name.isEmpty() && !row.occupied_slot_ids.isEmpty()) classless_groups.insert(*row.group_id);
    const QStringList teachers = lesson_teachers(row);
    // One sheet row for each pair of slot and teacher: a lesson over two slots with two teachers
    // gives four rows.
    for (const QString& slot_id : row.occupied_slot_ids) {
      const SnapshotSlot* slot = slots_by_id.value(slot_id, nullptr);
      // An unknown slot, or one without a lesson number, leaves the cell empty instead of stopping
      // the export.
      const QString lesson = slot && slot->lesson_number ? QString::number(*slot->lesson_number) : QString();
      for (const QString& teacher_id : teachers) {
        if ((row_number + 1) % 32 == 0) check_cancelled(options.cancelled);
        // The position in this list is the column, so it must follow the order of kreta::HEADERS.
        // Dates and lesson numbers are written as text too.
        const QStringList values{start,
                                 end,
                                 kreta_week_text(row.week_mode),
                                 row.day_name,
                                 lesson,
                                 class_name,
                                 row.group_id ? row.group_name : QString(),
                                 row.subject_name,
                                 teacher_names.value(teacher_id),
                                 row.room_name};
        for (int column = 0; column < values.size(); ++column) set_text(main, row_number, column, values[column]);
        ++row_number;
      }
    }
  }
  // row_number is the next free row and began at 1 below the header: after four written rows it is
  // 5, which gives 4.
  result.data_rows = row_number - 1;
  // Only now is classless_groups complete.
  workbook.properties.custom_texts = kreta_group_class_properties(multi_class_groups(snapshot, classless_groups));
  for (std::size_t column = 0; column < MAIN_WIDTHS.size(); ++column) {
    main.column_widths.emplace_back(static_cast<int>(column), MAIN_WIDTHS[column]);
  }
  check_cancelled(options.cancelled);

  // validated_column is the zero-based main column that takes its values from this list; name
  // serves as both the sheet name and the defined name.
  struct Lookup {
    QStringView name;
    QStringList values;
    double width;
    int validated_column;
  };
  // The order here is the order of the sheets behind the main one. Main columns 0, 1 and 4, the
  // two dates and the lesson number, have no list.
  const Lookup lookups[] = {
      {kreta::WEEK_SHEET, fixed_list(kreta::WEEK_VALUES), 13.71, 2},
      {kreta::DAY_SHEET, fixed_list(kreta::DAY_NAMES), 9.86, 3},
      {kreta::CLASS_SHEET, active_names(snapshot.classes), 30.57, 5},
      {kreta::GROUP_SHEET, active_names(snapshot.groups), 57.57, 6},
      {kreta::SUBJECT_SHEET, active_names(snapshot.subjects), 44, 7},
      {kreta::TEACHER_SHEET, active_names(snapshot.teachers), 30, 8},
      {kreta::ROOM_SHEET, active_names(snapshot.rooms, true), 16.86, 9},
  };
  // main is moved from here on; later changes to it go through workbook.sheets.front().
  workbook.sheets.push_back(std::move(main));
  for (const Lookup& lookup : lookups) {
    WorkbookSheet sheet{.name = lookup.name.toString()};
    // These sheets have no header, so the values start in the first row and the range below starts
    // at $A$1.
    for (int index = 0; index < lookup.values.size(); ++index) set_text(sheet, index, 0, lookup.values[index]);
    sheet.column_widths.emplace_back(0, lookup.width);
    workbook.sheets.push_back(std::move(sheet));
    // A list needs a name that exists: an empty lookup sheet gets neither.
    if (lookup.values.isEmpty()) continue;
    // Twelve values on a sheet X give ='X'!$A$1:$A$12. Both parts are filled in by one arg() call,
    // so a percent sign in the first could not be taken for the second placeholder.
    workbook.defined_names.push_back(
        {.name = lookup.name.toString(),
         .formula = QStringLiteral("='%1'!$A$1:$A$%2").arg(lookup.name.toString(),
                                                           QString::number(lookup.values.size()))});
  }
  // Each of these columns has an entry in lookups, so the search finds one and its result is used
  // without a test. A column added here needs its lookup too.
  for (int column : {2, 3, 5, 6, 7, 8, 9}) {
    const Lookup* lookup = std::find_if(std::begin(lookups), std::end(lookups),
                                        [column](const Lookup& item) { return item.validated_column == column; });
    if (lookup->values.isEmpty()) continue;
    // The source is the defined name without an equals sign, which write_sheet puts in front.
    workbook.sheets.front().validations.push_back({.column = column, .source = lookup->name.toString()});
  }
  return result;
}

}  // namespace

ExportResult write_kreta_timetable_xlsx(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                        const WorkbookWriteOptions& options) {
  QElapsedTimer started;
  started.start();
  const KretaWorkbook built = build_workbook(snapshot, plan, options);
  return finish_workbook(built.workbook, plan, built.preflight, started, built.data_rows, options.cancelled,
                         options.files ? *options.files : FileOperations::standard());
}

}  // namespace zorvek
