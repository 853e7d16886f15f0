#include "importing/services/kreta_timetable_project.h"

#include "data/project_factory.h"
#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/ids.h"
#include "domain/kreta_timetable_names.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "importing/code_suggestions.h"
#include "importing/services/kreta_timetable_parallel_groups.h"
#include "importing/services/kreta_timetable_split_evidence.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

namespace kreta = kreta_timetable;

constexpr int MIN_TEACHING_DAYS = 5;
constexpr int LESSON_MINUTES = 45;
// Provisional bell times: 50-minute steps from 07:00 while the day fits, else whole hours.
constexpr int FIRST_LESSON_MINUTE = 420;
constexpr int LESSON_STEP_MINUTES = 50;
constexpr int LAST_STEPPED_LESSON = 18;

[[noreturn]] void refuse(const char16_t* message) { throw ValidationError(QString::fromUtf16(message)); }

QString clock_text(int minute) {
  return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// The classes of every group of the lessons: the file's, replaced by the ones supplied.
QHash<QString, QStringList> group_classes(const KretaTimetablePreview& preview, const KretaTimetableProjectDetails& details) {
  QSet<QString> groups;
  QHash<QString, QSet<QString>> row_classes;  // that rows name each group with, which an answer keeps
  for (const KretaTimetableLesson& lesson : preview.lessons) {
    if (!lesson.group_name.isEmpty()) groups.insert(lesson.group_name);
    if (!lesson.group_name.isEmpty() && !lesson.class_name.isEmpty()) {
      row_classes[lesson.group_name].insert(lesson.class_name);
    }
  }
  QHash<QString, QStringList> classes;
  for (const auto& [group, names] : preview.group_class_names) {
    if (groups.contains(group)) classes.insert(group, names);
  }
  if (details.group_classes) {
    for (const auto& [group, supplied] : *details.group_classes) {
      if (!groups.contains(group)) refuse(u"A hozzárendelés ismeretlen csoportot tartalmaz.");
      if (supplied.isEmpty() || QSet<QString>(supplied.begin(), supplied.end()).size() != supplied.size()) {
        refuse(u"Minden csoporthoz legalább egy különböző forrásosztály szükséges.");
      }
      QSet<QString> from_file = row_classes.value(group);
      for (const QString& name : classes.value(group)) from_file.insert(name);
      for (const QString& name : from_file) {
        if (!supplied.contains(name)) refuse(u"A hozzárendelés nem hagyhatja el a fájlban megadott forrásosztályt.");
      }
      classes.insert(group, supplied);
    }
  }
  const QSet<QString> known(preview.class_names.begin(), preview.class_names.end());
  for (const QString& group : sorted_timetable_names(QStringList(groups.begin(), groups.end()))) {
    const QStringList names = classes.value(group);
    if (names.isEmpty()) {
      // Rows that prove the name is several groups say what to answer better than the name.
      if (const auto evidence = split_evidence(preview.lessons, group)) throw ValidationError(split_question(group, *evidence));
      refuse(u"Importálás előtt rendeld hozzá minden csoporthoz a forrásosztályait.");
    }
    if (std::any_of(names.begin(), names.end(), [&](const QString& name) { return !known.contains(name); })) {
      refuse(u"A csoport hozzárendelése ismeretlen osztályt tartalmaz.");
    }
  }
  return classes;
}

ProjectAggregate blank_timetable_project(const KretaTimetablePreview& preview, const KretaTimetableProjectDetails& details,
                                         const QString& stamp, const ImportIdSource& new_ids) {
  const QString institution = required_text(details.institution_name, QStringLiteral("Intézmény neve"), 200);
  const QString display = required_text(details.display_name, QStringLiteral("Projekt neve"), 200);
  const QString school_year = required_text(details.school_year, QStringLiteral("Tanév"), 20);
  int days = MIN_TEACHING_DAYS;
  for (const KretaTimetableLesson& lesson : preview.lessons) days = std::max(days, lesson.weekday);
  try {
    return blank_project(institution, display, school_year,
                         {.teaching_day_count = days, .project_id = next_import_id(new_ids), .timestamp = stamp});
  } catch (const ValidationError&) {
    refuse(u"A tanév formátuma két egymást követő év legyen, például 2026/2027.");
  }
}

// One lesson slot for every number from the first to the last, gaps included, by number.
QHash<int, QString> replace_bell_periods(ProjectAggregate& project, const KretaTimetablePreview& preview,
                                         const QString& stamp) {
  const QString profile_id = project.selected_schedule_profile_id;
  project.bell_periods.clear();
  const auto [lowest, highest] = std::minmax_element(
      preview.lessons.begin(), preview.lessons.end(),
      [](const KretaTimetableLesson& left, const KretaTimetableLesson& right) { return left.lesson_number < right.lesson_number; });
  const int first = lowest->lesson_number == 0 ? 0 : 1;
  const int last = highest->lesson_number;
  QHash<int, QString> periods;
  for (int number = first; number <= last; ++number) {
    const int position = number - first;
    const int start = last <= LAST_STEPPED_LESSON ? FIRST_LESSON_MINUTE + LESSON_STEP_MINUTES * number : 60 * number;
    const QString id = stable_id(QStringLiteral("period"), profile_id + u':' + QString::number(number));
    project.bell_periods.insert_or_assign(
        id, BellPeriod{.id = id,
                       .schedule_profile_id = profile_id,
                       .slot_type = QStringLiteral("lesson"),
                       .lesson_number = number,
                       .period_index = number,
                       .timetable_row = position,
                       .label = QStringLiteral("%1.").arg(number),
                       .start_time = clock_text(start),
                       .end_time = clock_text(start + LESSON_MINUTES),
                       .sort_order = position,
                       .created_at = stamp,
                       .updated_at = stamp});
    periods.insert(number, id);
  }
  return periods;
}

// The distinct non-empty values of one field of the lessons, sorted.
template <class Field>
QStringList names_of(const std::vector<KretaTimetableLesson>& lessons, Field field) {
  QStringList names;
  for (const KretaTimetableLesson& lesson : lessons) {
    if (!(lesson.*field).isEmpty()) names.append(lesson.*field);
  }
  return sorted_timetable_names(std::move(names));
}

// Hands out codes of one kind of entity, each unlike the ones handed out before.
class CodeBook {
 public:
  explicit CodeBook(QString kind) : kind_(std::move(kind)) {}
  QString next(const QString& name) {
    const QString code = suggest_code_folded(kind_, name, taken_).code;
    taken_.insert(case_folded(code));
    return code;
  }

 private:
  QString kind_;
  QSet<QString> taken_{};
};

struct EntityIds {
  QHash<QString, QString> classes;
  QHash<QString, QString> subjects;
  QHash<QString, QString> teachers;
  QHash<QString, QString> rooms;
  QHash<QString, QString> groups;
};

// Adds one entity a name, in the names' order: each gets a new id and the next sort position,
// and its id is noted under its name for the lessons that refer to it. The ids ascend in the
// names' order, so that whatever goes by id (the parallel links, the checks) goes by name and
// the same file gives the same project.
template <class Add>
void add_named(const QStringList& names, QHash<QString, QString>& ids, const ImportIdSource& new_ids,
               const CancelPredicate& cancelled, Add add) {
  const QStringList fresh = import_ids_in_order(new_ids, names.size());
  int position = 0;
  for (const QString& name : names) {
    poll_cancellation(cancelled);
    const QString& id = fresh[position];
    add(name, id, position++);
    ids.insert(name, id);
  }
}

// A class or a subject as the import first writes it: named and coded, stamped now, at its
// position in the names' order; the caller adds what only its kind has.
NamedEntity coded_entity(const QString& id, const QString& name, const QString& code, const QString& stamp,
                         int position) {
  return NamedEntity{
      .id = id, .name = name, .code = code, .created_at = stamp, .updated_at = stamp, .sort_order = position};
}

void add_entities(ProjectAggregate& project, const KretaTimetablePreview& preview, const QString& stamp, EntityIds& ids,
                  const ImportIdSource& new_ids, const CancelPredicate& cancelled) {
  const QString site_id = project.sites.begin()->first;
  const QString branch_id = project.education_branches.begin()->first;

  CodeBook class_codes(QStringLiteral("class"));
  ColourAllocator class_colours;
  add_named(sorted_timetable_names(preview.class_names), ids.classes, new_ids, cancelled,
            [&](const QString& name, const QString& id, int position) {
              NamedEntity school_class = coded_entity(id, name, class_codes.next(name), stamp, position);
              school_class.site_id = site_id;
              school_class.color_value = class_colours.hand_out(
                  [&](const ColourAllocator& colours) { return colours.suggest_class_color(id, QString(), name); });
              project.classes.insert_or_assign(id, std::move(school_class));
              project.class_branch_assignments.insert_or_assign(id, branch_id);
            });

  CodeBook subject_codes(QStringLiteral("subject"));
  ColourAllocator subject_colours;
  add_named(names_of(preview.lessons, &KretaTimetableLesson::subject_name), ids.subjects, new_ids, cancelled,
            [&](const QString& name, const QString& id, int position) {
              NamedEntity subject = coded_entity(id, name, subject_codes.next(name), stamp, position);
              subject.color_value = subject_colours.hand_out(
                  [&](const ColourAllocator& colours) { return colours.suggest_subject_color(id); });
              project.subjects.insert_or_assign(id, std::move(subject));
            });

  ColourAllocator teacher_colours;
  add_named(names_of(preview.lessons, &KretaTimetableLesson::teacher_name), ids.teachers, new_ids, cancelled,
            [&](const QString& name, const QString& id, int position) {
              project.teachers.insert_or_assign(
                  id, Teacher{.id = id,
                              .name = name,
                              .created_at = stamp,
                              .updated_at = stamp,
                              .sort_order = position,
                              .color_value = teacher_colours.hand_out(
                                  [&](const ColourAllocator& colours) { return colours.suggest_teacher_color(id); })});
            });

  CodeBook room_codes(QStringLiteral("room"));
  add_named(names_of(preview.lessons, &KretaTimetableLesson::room_name), ids.rooms, new_ids, cancelled,
            [&](const QString& name, const QString& id, int position) {
              project.rooms.insert_or_assign(id, Room{.id = id,
                                                      .name = name,
                                                      .code = room_codes.next(name),
                                                      .site_id = site_id,
                                                      .created_at = stamp,
                                                      .updated_at = stamp,
                                                      .sort_order = position});
              project.room_site_assignments.insert_or_assign(id, site_id);
            });
}

void add_groups(ProjectAggregate& project, const QHash<QString, QStringList>& classes, const QString& stamp,
                EntityIds& ids, const ImportIdSource& new_ids, const CancelPredicate& cancelled) {
  QStringList names = classes.keys();
  std::sort(names.begin(), names.end(), code_point_less);
  CodeBook codes(QStringLiteral("group"));
  add_named(names, ids.groups, new_ids, cancelled, [&](const QString& name, const QString& id, int position) {
    QStringList class_ids;
    for (const QString& class_name : classes.value(name)) class_ids.append(ids.classes.value(class_name));
    project.groups.insert_or_assign(id, Group{.id = id,
                                              .class_id = class_ids.front(),
                                              .name = name,
                                              .code = codes.next(name),
                                              .created_at = stamp,
                                              .updated_at = stamp,
                                              .sort_order = position,
                                              .group_type = class_ids.size() > 1 ? QStringLiteral("Összevont csoport")
                                                                                 : QStringLiteral("Egyéb"),
                                              .source_class_ids = class_ids});
  });
}

// The rows of one lesson card: KRÉTA keeps one teacher a row, so a lesson that two teachers
// give together (co-teaching, a language group with two teachers) is several rows that
// differ only in their teacher; they become one card with all of them, since two cards would
// put the class and the group twice in one lesson.
struct CardRows {
  const KretaTimetableLesson* first = nullptr;
  QStringList teacher_ids;
  QStringList row_numbers;
};

std::vector<CardRows> card_rows(const KretaTimetablePreview& preview, const EntityIds& ids) {
  std::vector<CardRows> cards;
  QHash<QString, std::vector<std::size_t>> by_lesson;  // cards of one class, group, subject and room in one cell
  for (const KretaTimetableLesson& lesson : preview.lessons) {
    const QString key = QStringList{lesson.week_mode,        QString::number(lesson.weekday),
                                    QString::number(lesson.lesson_number), lesson.class_name,
                                    lesson.group_name,       lesson.subject_name,
                                    lesson.room_name}
                            .join(QChar(0x1F));
    const QString teacher_id = ids.teachers.value(lesson.teacher_name);
    std::vector<std::size_t>& same = by_lesson[key];
    // An identical row is a repeat the file holds, kept as a card of its own.
    const auto joined = std::find_if(same.begin(), same.end(), [&](std::size_t index) {
      return !cards[index].teacher_ids.contains(teacher_id);
    });
    std::size_t index = cards.size();
    if (joined == same.end()) {
      same.push_back(index);
      cards.push_back({.first = &lesson, .teacher_ids = {}, .row_numbers = {}});
    } else {
      index = *joined;
    }
    CardRows& card = cards[index];
    card.teacher_ids.append(teacher_id);
    card.row_numbers.append(QString::number(lesson.row_number));
  }
  return cards;
}

// The classes of a lesson's card: the row's class, or its group's classes when it names none.
QStringList lesson_class_ids(const ProjectAggregate& project, const KretaTimetableLesson& lesson, const EntityIds& ids) {
  if (!lesson.class_name.isEmpty()) return {ids.classes.value(lesson.class_name)};
  return project.groups.at(ids.groups.value(lesson.group_name)).source_class_ids;
}

// New ids for the cards, ascending in the order in which the lessons of a group pair up with
// their partners': first the group lessons that the timetable holds beside another group of
// a class they share, then the others, each part in the week's order (day, lesson, week,
// row). The checks and the planner pair a group's lessons in their ids' order, so a group's
// lesson of its own (an extra lesson of one half) does not come between its paired ones; and
// the same file gives the same order.
std::vector<QString> card_ids_in_pairing_order(const ProjectAggregate& project, const std::vector<CardRows>& all_rows,
                                               const EntityIds& ids, const ImportIdSource& new_ids) {
  struct Seat {
    QStringList audience;  // the classes whose lesson it is
    bool beside_partner = false;
  };
  std::vector<Seat> seats(all_rows.size());
  std::map<std::pair<int, int>, std::vector<std::size_t>> by_cell;
  for (std::size_t index = 0; index < all_rows.size(); ++index) {
    const KretaTimetableLesson& lesson = *all_rows[index].first;
    if (lesson.group_name.isEmpty()) continue;
    seats[index].audience = lesson_class_ids(project, lesson, ids) +
                            project.groups.at(ids.groups.value(lesson.group_name)).source_class_ids;
    by_cell[{lesson.weekday, lesson.lesson_number}].push_back(index);
  }
  for (const auto& [cell, members] : by_cell) {
    for (const std::size_t one : members) {
      for (const std::size_t other : members) {
        const KretaTimetableLesson& a = *all_rows[one].first;
        const KretaTimetableLesson& b = *all_rows[other].first;
        const bool weeks_meet = a.week_mode == u"every" || b.week_mode == u"every" || a.week_mode == b.week_mode;
        if (a.group_name == b.group_name || !weeks_meet) continue;
        const QStringList& theirs = seats[other].audience;
        if (std::any_of(seats[one].audience.begin(), seats[one].audience.end(),
                        [&theirs](const QString& id) { return theirs.contains(id); })) {
          seats[one].beside_partner = true;
          break;
        }
      }
    }
  }
  std::vector<std::size_t> order(all_rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    const KretaTimetableLesson& a = *all_rows[left].first;
    const KretaTimetableLesson& b = *all_rows[right].first;
    return std::tuple(!seats[left].beside_partner, a.weekday, a.lesson_number, a.week_mode, a.row_number) <
           std::tuple(!seats[right].beside_partner, b.weekday, b.lesson_number, b.week_mode, b.row_number);
  });
  const QStringList fresh = import_ids_in_order(new_ids, static_cast<qsizetype>(all_rows.size()));
  std::vector<QString> card_ids(all_rows.size());
  for (std::size_t rank = 0; rank < order.size(); ++rank) card_ids[order[rank]] = fresh[static_cast<qsizetype>(rank)];
  return card_ids;
}

void add_lessons(ProjectAggregate& project, const KretaTimetablePreview& preview, const QHash<int, QString>& periods,
                 const QString& stamp, const EntityIds& ids, const ImportIdSource& new_ids,
                 const CancelPredicate& cancelled) {
  QHash<int, QString> days;
  for (const auto& [id, day] : project.teaching_days) days.insert(day.weekday_key, id);
  const UtcClock clock = [&stamp] { return stamp; };
  QHash<QString, int> stacked;  // lessons so far per weekday and lesson number
  const std::vector<CardRows> all_rows = card_rows(preview, ids);
  const std::vector<QString> card_ids = card_ids_in_pairing_order(project, all_rows, ids, new_ids);
  for (std::size_t index = 0; index < all_rows.size(); ++index) {
    poll_cancellation(cancelled);
    const CardRows& rows = all_rows[index];
    const KretaTimetableLesson& lesson = *rows.first;
    const QStringList class_ids = lesson_class_ids(project, lesson, ids);
    const std::optional<QString> group_id =
        lesson.group_name.isEmpty() ? std::nullopt : std::optional<QString>(ids.groups.value(lesson.group_name));
    const std::optional<QString> room_id =
        lesson.room_name.isEmpty() ? std::nullopt : std::optional<QString>(ids.rooms.value(lesson.room_name));
    const QString& card_id = card_ids[index];
    project.lesson_cards.insert_or_assign(
        card_id,
        make_lesson_card(LessonCard{.id = card_id,
                                    .subject_id = ids.subjects.value(lesson.subject_name),
                                    .teacher_id = rows.teacher_ids.front(),
                                    .class_id = class_ids.front(),
                                    .group_id = group_id,
                                    .room_id = room_id,
                                    .duration_units = 1,
                                    .week_mode = lesson.week_mode,
                                    .notes = QStringLiteral("KRÉTA %1: %2. sor")
                                                 .arg(kreta::WEEKLY_SHEET, rows.row_numbers.join(QStringLiteral("., "))),
                                    .teacher_ids = rows.teacher_ids,
                                    .room_ids = room_id ? QStringList{*room_id} : QStringList{},
                                    .class_ids = class_ids},
                         clock));
    const QString cell = QStringLiteral("%1:%2").arg(QString::number(lesson.weekday),
                                                     QString::number(lesson.lesson_number));
    project.placements.insert_or_assign(card_id, Placement{.id = next_import_id(new_ids),
                                                           .lesson_card_id = card_id,
                                                           .teaching_day_id = days.value(lesson.weekday),
                                                           .bell_period_id = periods.value(lesson.lesson_number),
                                                           .stack_order = stacked[cell]++,
                                                           .created_at = stamp,
                                                           .updated_at = stamp});
  }
}

}  // namespace

ProjectAggregate build_kreta_timetable_project(const KretaTimetablePreview& preview,
                                               const KretaTimetableProjectDetails& details,
                                               const CancelPredicate& cancelled, const ImportIdSource& new_ids) {
  poll_cancellation(cancelled);
  if (preview.lessons.empty()) refuse(u"Nincs importálható óra.");
  const QHash<QString, QStringList> classes = group_classes(preview, details);
  const QString stamp = utc_now();
  ProjectAggregate project = blank_timetable_project(preview, details, stamp, new_ids);

  ScheduleProfile& profile = project.schedule_profiles.mutable_at(project.selected_schedule_profile_id);
  if (std::any_of(preview.lessons.begin(), preview.lessons.end(),
                  [](const KretaTimetableLesson& lesson) { return lesson.week_mode != u"every"; })) {
    profile.week_cycle_mode = QStringLiteral("AB");
    profile.first_week_type = QStringLiteral("A");
    // The project's switch follows its selected profile; left off, the settings would turn
    // the profile back into single weeks while A/B lessons stay placed.
    project.metadata.ab_week_enabled = true;
  }
  profile.notes = QStringLiteral("KRÉTA-import: a csengetési időpontok ideiglenesek, ellenőrzendők.");
  const QHash<int, QString> periods = replace_bell_periods(project, preview, stamp);

  EntityIds ids;
  add_entities(project, preview, stamp, ids, new_ids, cancelled);
  add_groups(project, classes, stamp, ids, new_ids, cancelled);
  add_lessons(project, preview, periods, stamp, ids, new_ids, cancelled);
  for (const TimetableRule& rule : timetable_parallel_group_rules(project, stamp, new_ids)) {
    project.timetable_rules.insert_or_assign(rule.id, rule);
  }
  poll_cancellation(cancelled);
  project.validate();
  return project;
}

}  // namespace zorvek
