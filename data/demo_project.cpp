/*
 * Turns three constant tables into lessons and a grid, and those into a complete project. The
 * tables are expanded once into shared static data, which the two accessors expose by reference.
 * Building the project starts from a blank one, then adds subjects, teachers, classes and rooms,
 * keeping a name-to-id lookup for each kind. The cards need those lookups, and the placements need
 * the cards' ids together with the blank project's days and periods, so the steps must stay in
 * this order. Validation comes last, when the records that refer to each other are all present.
 */
#include "data/demo_project.h"

#include "data/project_factory.h"
#include "domain/colour_policy.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace zorvek {
namespace {

// Subject and class together form the lookup key; teacher and room are what the lookup adds to a
// lesson.
struct Teaching {
  const char* subject;
  const char* class_name;
  const char* teacher;
  const char* room;
};

// Who teaches what to whom, and where: one teacher per subject and class.
constexpr Teaching TEACHING[] = {
    {"Matematika", "9.A", "Kovács A.", "K1"},       {"Matematika", "10.B", "Szabó B.", "K2"},
    {"Angol nyelv", "9.A", "Tóth C.", "K3"},        {"Angol nyelv", "10.B", "Nagy D.", "K2"},
    {"Történelem", "9.A", "Horváth E.", "K1"},      {"Történelem", "10.B", "Horváth E.", "K2"},
    {"Fizika", "9.A", "Varga F.", "F1"},            {"Fizika", "10.B", "Varga F.", "F1"},
    {"Biológia", "9.A", "Kiss G.", "K4"},           {"Biológia", "10.B", "Kiss G.", "K4"},
    {"Magyar irodalom", "9.A", "Molnár H.", "K1"},  {"Magyar irodalom", "10.B", "Molnár H.", "K2"},
    {"Osztályfőnöki", "9.A", "Molnár H.", "K1"},    {"Projektóra", "9.A", "Molnár H.", "K1"},
    {"Kémia", "9.A", "Németh I.", "K4"},            {"Szakkör", "9.A", "Németh I.", "T2"},
    {"Informatika", "9.A", "Farkas J.", "PC2"},     {"Testnevelés", "9.A", "Balogh K.", "T1"},
    {"Földrajz", "9.A", "Papp L.", "K2"},           {"Ének-zene", "9.A", "Lakatos M.", "Z1"},
};

// Row and column count from 0. Row 3 does not occur in the table, because the default periods
// leave that row without a lesson slot.
struct PlacedLesson {
  int row;
  int column;
  const char* subject;
  const char* class_name;
};

// The placed lessons cell by cell; lessons of one cell follow each other in stack order.
constexpr PlacedLesson PLACED[] = {
    {0, 0, "Matematika", "9.A"},      {1, 0, "Magyar irodalom", "9.A"}, {2, 0, "Angol nyelv", "9.A"},
    {4, 0, "Történelem", "9.A"},      {5, 0, "Testnevelés", "9.A"},     {6, 0, "Osztályfőnöki", "9.A"},
    {0, 1, "Magyar irodalom", "9.A"}, {1, 1, "Matematika", "9.A"},      {2, 1, "Fizika", "9.A"},
    {4, 1, "Biológia", "9.A"},        {5, 1, "Informatika", "9.A"},     {6, 1, "Szakkör", "9.A"},
    {0, 2, "Matematika", "9.A"},      {1, 2, "Angol nyelv", "9.A"},     {1, 2, "Angol nyelv", "10.B"},
    {2, 2, "Kémia", "9.A"},           {4, 2, "Magyar irodalom", "9.A"}, {5, 2, "Ének-zene", "9.A"},
    {0, 3, "Angol nyelv", "9.A"},     {1, 3, "Magyar irodalom", "9.A"}, {2, 3, "Történelem", "9.A"},
    {4, 3, "Fizika", "9.A"},          {5, 3, "Informatika", "9.A"},     {6, 3, "Projektóra", "9.A"},
    {0, 4, "Matematika", "10.B"},     {1, 4, "Matematika", "9.A"},      {2, 4, "Biológia", "9.A"},
    {4, 4, "Földrajz", "9.A"},        {5, 4, "Testnevelés", "9.A"},
};

struct UnplacedLesson {
  const char* id;
  const char* subject;
};

// These lessons become cards without a placement. Their class is not stored here: demo_data()
// gives them all "10.B".
constexpr UnplacedLesson UNPLACED[] = {{"m2", "Matematika"},      {"hu2", "Magyar irodalom"},
                                       {"en2", "Angol nyelv"},     {"hi2", "Történelem"},
                                       {"ph2", "Fizika"},          {"bi2", "Biológia"}};

// Finds the teaching by comparing both keys byte by byte, and fills in its room and teacher.
// "Fizika" with "10.B" gives room "F1" and teacher "Varga F.".
Lesson lesson_of(QString id, const char* subject, const char* class_name) {
  for (const Teaching& teaching : TEACHING) {
    if (qstrcmp(teaching.subject, subject) == 0 && qstrcmp(teaching.class_name, class_name) == 0) {
      return {std::move(id), QString::fromUtf8(subject), QString::fromUtf8(class_name),
              QString::fromUtf8(teaching.room), QString::fromUtf8(teaching.teacher)};
    }
  }
  return {};  // every lesson above has its teaching; the tests hold the tables to that
}

// Both lists are built together, since the grid refers to the lessons by the ids generated for
// them.
struct DemoData {
  std::vector<Lesson> lessons;
  std::vector<DemoGridCell> grid;
};

const DemoData& demo_data() {
  // The static is initialised by the first caller only, so the references returned by the
  // accessors stay valid and later calls do no work.
  static const DemoData data = [] {
    DemoData built;
    for (const PlacedLesson& placed : PLACED) {
      // Looks for a cell already opened at this position, so that lessons sharing a slot end up in
      // one cell.
      auto cell = std::find_if(built.grid.begin(), built.grid.end(), [&](const DemoGridCell& c) {
        return c.row == placed.row && c.column == placed.column;
      });
      // insert() returns the position of the new cell; the old end iterator could not be used
      // after the vector grows.
      if (cell == built.grid.end()) cell = built.grid.insert(built.grid.end(), {placed.row, placed.column, {}});
      // The last number is the count of lessons already in the cell, so the id must be made before
      // it is appended. The two lessons at row 1, column 2 become "grid-1-2-0" and "grid-1-2-1".
      const QString id = QStringLiteral("grid-%1-%2-%3").arg(QString::number(placed.row),
                                                             QString::number(placed.column),
                                                             QString::number(cell->lesson_ids.size()));
      cell->lesson_ids << id;
      built.lessons.push_back(lesson_of(id, placed.subject, placed.class_name));
    }
    // The unplaced lessons follow the placed ones and touch no cell, so the grid never names them.
    for (const UnplacedLesson& unplaced : UNPLACED) {
      built.lessons.push_back(lesson_of(QString::fromLatin1(unplaced.id), unplaced.subject, "10.B"));
    }
    return built;
  }();
  return data;
}

// The distinct texts in code point order.
QStringList distinct_sorted(const std::vector<Lesson>& lessons, QString Lesson::*field) {
  QStringList values;
  for (const Lesson& lesson : lessons) {
    if (!values.contains(lesson.*field)) values << lesson.*field;
  }
  // Sorting makes the positions independent of the table order. By code points "10.B" comes before
  // "9.A", and "Ének-zene" comes after "Történelem".
  std::sort(values.begin(), values.end(), code_point_less);
  return values;
}

// A classroom of the demonstration's only site.
Room demo_room(const QString& id, const QString& name, const QString& site_id, const QString& stamp, int order) {
  return Room{.id = id, .name = name, .code = name, .site_id = site_id, .room_type = QStringLiteral("Tanterem"),
              .created_at = stamp, .updated_at = stamp, .sort_order = order};
}

// Calls `add` with every distinct value of the field among the lessons, in code-point order,
// its stable id of the kind and its position; returns the ids by value.
template <class Add>
QHash<QString, QString> add_each_named(const std::vector<Lesson>& lessons, QString Lesson::*field, const QString& kind,
                                       Add add) {
  QHash<QString, QString> ids;
  const QStringList names = distinct_sorted(lessons, field);
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The id depends on the kind and the name alone, not on the position, so a changed order
    // leaves it as it was.
    const QString id = stable_id(kind, names[i]);
    ids.insert(names[i], id);
    add(names[i], id, static_cast<int>(i));
  }
  return ids;
}

}  // namespace

const std::vector<Lesson>& demo_lessons() { return demo_data().lessons; }

const std::vector<DemoGridCell>& demo_grid() { return demo_data().grid; }

ProjectAggregate demo_project() {
  // Only the project id is new on each call; the calendar ids derived from it change too.
  ProjectAggregate project = blank_project(QStringLiteral("ZORVEK Demo Gimnázium"),
                                           QStringLiteral("ZORVEK mintaórarend"),
                                           QStringLiteral("2026/2027"), {.project_id = new_id()});
  // Every record of the demonstration is made at the time of its blank project.
  const QString stamp = project.metadata.created_at;
  // The clock repeats the fixed stamp, so records made through the factory functions carry the
  // same time as those filled in directly. It holds a reference to the local stamp and must not
  // outlive this function.
  const UtcClock project_time = [&stamp] { return stamp; };
  // A blank project holds exactly one branch and one site, so the first entry is the only one.
  const QString branch_id = project.education_branches.nth(0).first;
  const QString site_id = project.sites.nth(0).first;
  const std::vector<Lesson>& lessons = demo_lessons();
  QStringList subject_colors;
  const QHash<QString, QString> subject_ids = add_each_named(
      lessons, &Lesson::subject, QStringLiteral("subject"), [&](const QString& name, const QString& id, int order) {
        // Each suggestion receives the colours handed out so far, so the result depends on the
        // sorted order in which the subjects arrive.
        const QString color = suggest_subject_color(id, subject_colors);
        subject_colors << color;
        // The code is cut to 12 characters: "Magyar irodalom" gives "Magyar iroda".
        project.subjects.insert_or_assign(
            id, make_named_entity(
                    {.id = id, .name = name, .code = name.left(12), .sort_order = order, .color_value = color},
                    project_time));
      });
  QStringList teacher_colors;
  const QHash<QString, QString> teacher_ids = add_each_named(
      lessons, &Lesson::teacher, QStringLiteral("teacher"), [&](const QString& name, const QString& id, int order) {
        const QString color = suggest_teacher_color(id, teacher_colors);
        teacher_colors << color;
        project.teachers.insert_or_assign(
            id, make_teacher({.id = id, .name = name, .sort_order = order, .color_value = color}, project_time));
      });
  QStringList class_colors;
  const QHash<QString, QString> class_ids = add_each_named(
      lessons, &Lesson::group, QStringLiteral("class"), [&](const QString& name, const QString& id, int order) {
        const QString color = suggest_class_color(id, QString(), name, class_colors);
        class_colors << color;
        project.classes.insert_or_assign(
            id, make_named_entity({.id = id, .name = name, .code = name, .sort_order = order, .site_id = site_id,
                                   .color_value = color},
                                  project_time));
        // The assignment is a separate record from the class itself, keyed by the class id.
        project.class_branch_assignments.insert_or_assign(id, branch_id);
      });
  const QHash<QString, QString> room_ids = add_each_named(
      lessons, &Lesson::room, QStringLiteral("room"), [&](const QString& name, const QString& id, int order) {
        project.rooms.insert_or_assign(id, demo_room(id, name, site_id, stamp, order));
        project.room_site_assignments.insert_or_assign(id, site_id);
      });
  // Joins each lesson to its entities by name. The lookups were built from these same lessons, so
  // each name is found; a missing one would silently give an empty id.
  for (const Lesson& lesson : lessons) {
    project.lesson_cards.insert_or_assign(
        lesson.id, make_lesson_card({.id = lesson.id, .subject_id = subject_ids.value(lesson.subject),
                                     .teacher_id = teacher_ids.value(lesson.teacher),
                                     .class_id = class_ids.value(lesson.group),
                                     .room_id = room_ids.value(lesson.room), .colour_key = lesson.subject},
                                    project_time));
  }

  // Weekday keys start at 1 while grid columns start at 0, hence the + 1 at the lookup below:
  // column 4 reads key 5.
  std::map<int, QString> day_by_weekday;
  for (const auto& [id, day] : project.teaching_days) day_by_weekday[day.weekday_key] = id;
  std::map<int, QString> period_by_row;
  for (const auto& [id, period] : project.bell_periods) {
    // A period without a timetable row cannot hold a grid cell and is left out. The rows are not
    // the lesson numbers: row 2 is the third lesson and row 4 the fourth.
    if (period.timetable_row) period_by_row[*period.timetable_row] = id;
  }
  for (const DemoGridCell& cell : demo_grid()) {
    for (qsizetype position = 0; position < cell.lesson_ids.size(); ++position) {
      const QString& card_id = cell.lesson_ids[position];
      // Placements are keyed by card id, so a card has at most one. The position in the cell
      // becomes the stack order, and at() throws if the calendar lacks the day or the row.
      project.placements.insert_or_assign(
          card_id, Placement{.id = stable_id(QStringLiteral("placement"), card_id), .lesson_card_id = card_id,
                             .teaching_day_id = day_by_weekday.at(cell.column + 1),
                             .bell_period_id = period_by_row.at(cell.row),
                             .stack_order = static_cast<int>(position), .created_at = stamp,
                             .updated_at = stamp});
    }
  }
  project.validate();
  return project;
}

}  // namespace zorvek
