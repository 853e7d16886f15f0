/*
 * Generates a whole school's teaching assignment from fixed tables and writes it as an Excel sheet
 * with libxlsxwriter. Generation lays out the columns class by class, gives each teaching unit a
 * teacher in rotation and gathers the units into one row per teacher and subject. Nothing is
 * random, so the same tables give the same school each time. The writer depends on the columns of
 * a class standing side by side and on each row holding one count per column.
 */
#include "tests/support/whole_school_teaching_assignment.h"

#include <QFile>
#include <QStringList>

#include <xlsxwriter.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace zorvek::test {

namespace {

struct Lesson {
  const char* subject;
  int weekly;
};

// What every class learns together: 31 lessons a week.
const Lesson WHOLE_CLASS[] = {
    {"Magyar nyelv és irodalom", 4}, {"Matematika", 4}, {"Történelem", 3},        {"Fizika", 2},      {"Kémia", 2},
    {"Biológia", 2},                 {"Földrajz", 2},   {"Informatika", 2},       {"Testnevelés", 5}, {"Ének-zene", 1},
    {"Vizuális kultúra", 1},         {"Osztályfőnöki", 1}, {"Etika", 1},              {"Mozgóképkultúra", 1},
};

struct Split {
  const char* group;  // after the class name
  const char* subject;
  int weekly;
};

// The class's own splits: 15 lessons a week of its groups.
const Split CLASS_SPLITS[] = {
    {"angol 1", "Angol nyelv", 3},       {"angol 2", "Angol nyelv", 3}, {"digitális 1", "Digitális kultúra", 3},
    {"digitális 2", "Digitális kultúra", 3}, {"matematika fakt", "Matematika", 3},
};

// The grade's shared groups (after "{grade}. évf."): each 4 lessons a week, taught once to
// pupils of every class of the grade.
const Split GRADE_GROUPS[] = {
    {"német 1", "Német nyelv", 4},      {"német 2", "Német nyelv", 4},     {"spanyol", "Spanyol nyelv", 4},
    {"francia", "Francia nyelv", 4},    {"olasz", "Olasz nyelv", 4},       {"orosz", "Orosz nyelv", 4},
    {"latin", "Latin nyelv", 4},        {"biológia fakt", "Biológia", 4},  {"kémia fakt", "Kémia", 4},
    {"történelem fakt", "Történelem", 4},
};

// The ten family names and eight given names make 80 different pairs, exactly TEACHERS. More
// teachers would index past the given names, so the three have to change together.
const char* const FAMILY_NAMES[] = {"Kovács", "Szabó", "Tóth", "Nagy", "Horváth", "Varga", "Kiss", "Molnár", "Németh", "Farkas"};
const char* const GIVEN_NAMES[] = {"Anna", "Béla", "Csilla", "Dániel", "Erzsébet", "Ferenc", "Gabriella", "Hajnalka"};

constexpr int FIRST_GRADE = 9;
constexpr int GRADES = 5;
constexpr int TEACHERS = 80;

// Five sections in each of the grades 9 to 13 make 25 names, from "9.A" to "13.E". The grade
// stands before the dot because the generator reads it back from there.
QStringList class_names() {
  QStringList names;
  for (int grade = FIRST_GRADE; grade < FIRST_GRADE + GRADES; ++grade) {
    for (const char* section : {"A", "B", "C", "D", "E"}) {
      // The ninth grade's fifth class is the language-preparatory year.
      const QString letters = grade == FIRST_GRADE && QLatin1String(section) == QLatin1String("E") ? QStringLiteral("NY")
                                                                                                      : QString::fromLatin1(section);
      names.append(QStringLiteral("%1.%2").arg(grade).arg(letters));
    }
  }
  return names;
}

}  // namespace

WholeSchoolTeachingAssignment whole_school_teaching_assignment() {
  WholeSchoolTeachingAssignment school;
  const QStringList classes = class_names();
  school.class_count = static_cast<int>(classes.size());

  // The subjects in order of first use; teacher i teaches subject i modulo their number.
  QStringList subjects;
  // A subject keeps its first position however often it returns: "Matematika" is both a
  // whole-class lesson and a split but counts once. The three tables give 22 subjects.
  const auto note_subject = [&](const char* subject) {
    if (!subjects.contains(QString::fromUtf8(subject))) subjects.append(QString::fromUtf8(subject));
  };
  for (const Lesson& lesson : WHOLE_CLASS) note_subject(lesson.subject);
  for (const Split& split : CLASS_SPLITS) note_subject(split.subject);
  for (const Split& group : GRADE_GROUPS) note_subject(group.subject);
  QStringList teachers;
  for (int index = 0; index < TEACHERS; ++index) {
    teachers.append(QStringLiteral("%1 %2").arg(QString::fromUtf8(FAMILY_NAMES[index % 10]),
                                                QString::fromUtf8(GIVEN_NAMES[index / 10])));
  }
  std::map<QString, std::vector<int>> pool;  // subject → its teachers
  // With 80 teachers and 22 subjects, the first 14 subjects get four teachers and the other eight
  // get three; subject 0 has teachers 0, 22, 44 and 66. There must be at least as many teachers as
  // subjects, or a subject would have no pool and pool.at would throw.
  for (int index = 0; index < TEACHERS; ++index) pool[subjects[index % subjects.size()]].push_back(index);
  std::map<QString, std::size_t> next_of_pool;
  // Takes the subject's teachers in turn, starting from 0 for a subject not yet asked for. Each
  // call moves the turn on, so it has to be called once per unit, and the order of units decides
  // who teaches what.
  const auto teacher_for = [&](const QString& subject) {
    const std::vector<int>& teachers_of = pool.at(subject);
    return teachers_of[next_of_pool[subject]++ % teachers_of.size()];
  };

  // A teaching unit: one teacher, one subject, a count in one or more columns of one row.
  std::map<std::pair<int, QString>, std::map<std::size_t, int>> cells_of_row;
  // Units with the same teacher and subject fall into one row. The weekly count goes into each of
  // the unit's columns but is added to weekly_lessons once: a shared group of 4 lessons fills five
  // cells with 4, yet adds 4 and not 20. In all this gives 25 × 46 + 5 × 40 = 1350 lessons.
  const auto add_unit = [&](const QString& subject, int weekly, const std::vector<std::size_t>& columns) {
    std::map<std::size_t, int>& cells = cells_of_row[{teacher_for(subject), subject}];
    for (const std::size_t column : columns) cells[column] = weekly;
    school.weekly_lessons += weekly;
  };

  std::map<int, std::vector<std::vector<std::size_t>>> grade_group_columns;  // grade → group → its columns
  for (const QString& class_name : classes) {
    const int grade = class_name.section(u'.', 0, 0).toInt();
    // The empty group name marks the column of the whole class. With 5 splits and 10 grade groups
    // after it, a class takes 16 columns, and the 25 classes take 400.
    school.columns.push_back({class_name, QString()});
    const std::size_t whole = school.columns.size() - 1;
    for (const Lesson& lesson : WHOLE_CLASS) add_unit(QString::fromUtf8(lesson.subject), lesson.weekly, {whole});
    for (const Split& split : CLASS_SPLITS) {
      school.columns.push_back({class_name, class_name + u' ' + QString::fromUtf8(split.group)});
      add_unit(QString::fromUtf8(split.subject), split.weekly, {school.columns.size() - 1});
    }
    // The columns of a shared group are only collected here. Its unit has to wait until all
    // classes of the grade have been seen, since adding it per class would assign a new teacher
    // and count the lessons again each time.
    std::vector<std::vector<std::size_t>>& groups = grade_group_columns[grade];
    // Sizes the list at the first class of a grade; for later classes the size is already right
    // and the collected columns stay.
    groups.resize(std::size(GRADE_GROUPS));
    for (std::size_t group = 0; group < std::size(GRADE_GROUPS); ++group) {
      school.columns.push_back({class_name, QStringLiteral("%1. évf. %2").arg(grade).arg(QString::fromUtf8(GRADE_GROUPS[group].group))});
      groups[group].push_back(school.columns.size() - 1);
    }
  }
  for (const auto& [grade, groups] : grade_group_columns) {
    for (std::size_t group = 0; group < groups.size(); ++group) {
      add_unit(QString::fromUtf8(GRADE_GROUPS[group].subject), GRADE_GROUPS[group].weekly, groups[group]);
    }
  }

  std::vector<bool> teaches(TEACHERS, false);
  // The map is ordered by teacher index and then subject, which fixes the order of the rows.
  // Columns without a unit keep the 0 that the writer treats as blank.
  for (const auto& [key, cells] : cells_of_row) {
    WholeSchoolTeachingAssignment::Row row{.teacher = teachers[key.first], .subject = key.second,
                                           .weekly = std::vector<int>(school.columns.size(), 0)};
    for (const auto& [column, weekly] : cells) row.weekly[column] = weekly;
    school.filled_cells += static_cast<int>(cells.size());
    teaches[static_cast<std::size_t>(key.first)] = true;
    school.rows.push_back(std::move(row));
  }
  // Counts only teachers who received a unit, so the figure would stay below TEACHERS if some pool
  // had more teachers than its subject has units.
  for (const bool teaching : teaches) school.teacher_count += teaching ? 1 : 0;
  return school;
}

void write_whole_school_teaching_assignment(const QString& path, const WholeSchoolTeachingAssignment& school) {
  lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
  if (book == nullptr) throw std::runtime_error("workbook_new");
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Tantárgyfelosztás");
  const auto text = [&](lxw_row_t row, lxw_col_t column, const QString& value) {
    worksheet_write_string(sheet, row, column, value.toUtf8().constData(), nullptr);
  };
  // Columns 0 and 1 hold teacher and subject, column 2 stays empty, and the school's columns begin
  // here. The total comes right after them, at 403 for 400 columns.
  constexpr lxw_col_t FIRST = 3;
  const auto total = static_cast<lxw_col_t>(FIRST + school.columns.size());
  text(0, total, QStringLiteral("Osztály"));
  text(1, total, QStringLiteral("Csoport"));
  text(2, 0, QStringLiteral("Tanár"));
  text(2, 1, QStringLiteral("Tantárgy"));
  text(2, total, QStringLiteral("Összesen"));
  std::size_t start = 0;
  // Runs one step past the last column so that the last class is closed too; the size check comes
  // first and keeps that step from reading a column. A class is written when the next name
  // differs: the first, with indexes 0 to 15, spans sheet columns 3 to 18.
  for (std::size_t index = 0; index <= school.columns.size(); ++index) {
    if (index == school.columns.size() || (index > 0 && school.columns[index].class_name != school.columns[index - 1].class_name)) {
      const auto from = static_cast<lxw_col_t>(FIRST + start);
      const auto to = static_cast<lxw_col_t>(FIRST + index - 1);
      // libxlsxwriter refuses to merge a single cell, so a class with one column gets plain text.
      if (to > from) {
        worksheet_merge_range(sheet, 0, from, 0, to, school.columns[start].class_name.toUtf8().constData(), nullptr);
      } else {
        text(0, from, school.columns[start].class_name);
      }
      start = index;
    }
    if (index < school.columns.size() && !school.columns[index].group_name.isEmpty()) {
      text(1, static_cast<lxw_col_t>(FIRST + index), school.columns[index].group_name);
    }
  }
  std::vector<int> column_sums(school.columns.size(), 0);
  lxw_row_t row_number = 3;
  for (const WholeSchoolTeachingAssignment::Row& row : school.rows) {
    text(row_number, 0, row.teacher);
    text(row_number, 1, row.subject);
    int sum = 0;
    for (std::size_t column = 0; column < row.weekly.size(); ++column) {
      // A zero is left as a blank cell, so the number of filled count cells matches filled_cells.
      if (row.weekly[column] == 0) continue;
      worksheet_write_number(sheet, row_number, static_cast<lxw_col_t>(FIRST + column), row.weekly[column], nullptr);
      sum += row.weekly[column];
      column_sums[column] += row.weekly[column];
    }
    worksheet_write_number(sheet, row_number, total, sum, nullptr);
    ++row_number;
  }
  text(row_number, 0, QStringLiteral("Összesen"));
  int grand_total = 0;
  for (std::size_t column = 0; column < column_sums.size(); ++column) {
    if (column_sums[column] == 0) continue;
    worksheet_write_number(sheet, row_number, static_cast<lxw_col_t>(FIRST + column), column_sums[column], nullptr);
    grand_total += column_sums[column];
  }
  // Sums the cells as they stand in the sheet, so a shared group counts once for each class: 2150
  // for the generated school, against 1350 in weekly_lessons.
  worksheet_write_number(sheet, row_number, total, grand_total, nullptr);
  // The library writes the file when the workbook is closed, so a path that cannot be written
  // shows up here and not at workbook_new.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
}

}  // namespace zorvek::test
