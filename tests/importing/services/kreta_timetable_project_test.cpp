/*
 * Runs KretaTimetableImportService::build_project on small hand-made previews and checks the
 * ProjectAggregate it returns or the error it throws. The helpers build lessons and a preview,
 * pass them with the project details through one call, and turn the result into plain strings and
 * maps, so expectations need no generated ids. Cards are found again by the sheet row written in
 * their notes, and from there the tests follow ids to placements, groups, days and bell periods.
 * Refusals are compared by their full Hungarian message, so rewording a message in the service
 * breaks tests here.
 */
#include "domain/errors.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/support/refusal_message.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

// Subject, teacher and room are fixed, so two lessons made here differ only in the arguments. The
// joining rule compares those fixed fields too, so a test that needs another teacher, subject or
// room changes the returned value afterwards.
KretaTimetableLesson lesson(qint64 row, int weekday, int number, const QString& class_name, const QString& group = {},
                            const QString& week = QStringLiteral("every")) {
  return {.row_number = row,
          .week_mode = week,
          .weekday = weekday,
          .lesson_number = number,
          .class_name = class_name,
          .group_name = group,
          .subject_name = QStringLiteral("Matematika"),
          .teacher_name = QStringLiteral("Kiss Anna"),
          .room_name = QStringLiteral("12")};
}

// The class list is passed separately from the lessons, so a preview can name a class that no
// lesson uses. A group that a lesson names but group_classes lacks counts as unresolved, and the
// project details must then supply its classes.
KretaTimetablePreview preview_of(std::vector<KretaTimetableLesson> lessons, QStringList class_names,
                                 std::vector<std::pair<QString, QStringList>> group_classes = {}) {
  return {.source_name = QStringLiteral("orarend.xlsx"),
          .lessons = std::move(lessons),
          .class_names = std::move(class_names),
          .group_class_names = std::move(group_classes)};
}

// Supplies no group classes, so it is enough by itself only for previews whose groups are all
// resolved. Tests copy it and change the copy.
const KretaTimetableProjectDetails DETAILS{.institution_name = QStringLiteral("Próba Iskola"),
                                           .display_name = QStringLiteral("Órarend 2026"),
                                           .school_year = QStringLiteral("2026/2027")};

ProjectAggregate built(const KretaTimetablePreview& preview, KretaTimetableProjectDetails details = DETAILS) {
  return KretaTimetableImportService().build_project(preview, details);
}

// Gives the message of the ValidationError, or "(built)" when the build succeeds, so accepted and
// refused input can share one table of expected strings. The details are moved into the build,
// which is fine because they are this call's own copy.
QString refusal(const KretaTimetablePreview& preview, KretaTimetableProjectDetails details = DETAILS) {
  return refusal_message<ValidationError>([&] { built(preview, std::move(details)); }, QStringLiteral("(built)"));
}

// The lesson slots by lesson number: "label start-end".
std::map<int, QString> slots_of(const ProjectAggregate& project) {
  // Keying by lesson number makes the comparison independent of the generated period ids. Two
  // periods with the same number would collapse into one entry, and the size checks would then
  // come out short.
  std::map<int, QString> periods;
  for (const auto& [id, period] : project.bell_periods) {
    // Both optionals are dereferenced unchecked, so this helper suits only projects whose periods
    // all have a lesson number and a timetable row.
    periods[*period.lesson_number] = QStringLiteral("%1 %2-%3 row %4")
                                       .arg(period.label, period.start_time, period.end_time)
                                       .arg(*period.timetable_row);
  }
  return periods;
}

// Finds only cards made from a single row: a joined card's note reads "2., 3. sor", which matches
// neither row 2 nor row 3, and the lookup throws. The result refers into the project, so the
// project must be a named object that outlives it, not a temporary.
const LessonCard& card_of_row(const ProjectAggregate& project, qint64 row) {
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.notes == QStringLiteral("KRÉTA Órarend: %1. sor").arg(row)) return card;
  }
  throw std::out_of_range("no card of that row");
}

// Keeps the order of the ids, so callers check the order of the classes as well as their names. An
// unknown id throws from at().
QString class_names(const ProjectAggregate& project, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) names.append(project.classes.at(id).name);
  return names.join(u',');
}

TEST(TimetableProject, MakesProvisionalBellPeriodsFromTheFirstToTheLastLessonNumber) {
  // Lessons 3 and 5 alone still give periods 1 to 5: numbering starts at 1 and gaps are filled.
  // Each lesson lasts 45 minutes with 5 between, so lesson 3 starts at 07:50 plus 2 times 50
  // minutes, which is 09:30.
  EXPECT_EQ(slots_of(built(preview_of({lesson(2, 1, 3, QStringLiteral("9.a")), lesson(3, 2, 5, QStringLiteral("9.a"))},
                                      {QStringLiteral("9.a")}))),
            (std::map<int, QString>{{1, QStringLiteral("1. 07:50-08:35 row 0")},
                                    {2, QStringLiteral("2. 08:40-09:25 row 1")},
                                    {3, QStringLiteral("3. 09:30-10:15 row 2")},
                                    {4, QStringLiteral("4. 10:20-11:05 row 3")},
                                    {5, QStringLiteral("5. 11:10-11:55 row 4")}}));
  // A lesson 0 adds a period at 07:00 and takes row 0, which moves the others down by one, so here
  // the row equals the lesson number. Lesson 18 starts at 07:50 plus 17 times 50 minutes, which is
  // 22:00, still on the normal rhythm.
  const std::map<int, QString> with_zero =
      slots_of(built(preview_of({lesson(2, 1, 0, QStringLiteral("9.a")), lesson(3, 1, 18, QStringLiteral("9.a"))},
                                {QStringLiteral("9.a")})));
  EXPECT_EQ(with_zero.size(), 19u);
  EXPECT_EQ(with_zero.at(0), QStringLiteral("0. 07:00-07:45 row 0"));
  EXPECT_EQ(with_zero.at(18), QStringLiteral("18. 22:00-22:45 row 18"));
  // With a lesson 19 the whole day changes to one lesson per clock hour, each starting at its own
  // number: lesson 1 at 01:00 and lesson 19 at 19:00. Without a lesson 0 the rows again lag the
  // numbers by one.
  const std::map<int, QString> late =
      slots_of(built(preview_of({lesson(2, 1, 19, QStringLiteral("9.a"))}, {QStringLiteral("9.a")})));
  EXPECT_EQ(late.size(), 19u);
  EXPECT_EQ(late.at(1), QStringLiteral("1. 01:00-01:45 row 0"));
  EXPECT_EQ(late.at(19), QStringLiteral("19. 19:00-19:45 row 18"));
}

TEST(TimetableProject, HasAsManyTeachingDaysAsTheLatestWeekdayNeedsAndAtLeastFive) {
  // Weekday 3 still gives five days, while 6 and 7 extend the week just far enough to hold the
  // lesson.
  for (const auto& [weekday, days] : {std::pair{3, 5u}, std::pair{6, 6u}, std::pair{7, 7u}}) {
    const ProjectAggregate project =
        built(preview_of({lesson(2, weekday, 1, QStringLiteral("9.a"))}, {QStringLiteral("9.a")}));
    EXPECT_EQ(project.teaching_days.size(), days) << weekday;
  }
}

TEST(TimetableProject, PlacesEveryRowAsOneCardWithItsClassesGroupAndStackOrder) {
  // Rows 2 and 3 share a slot but differ in class and week. Rows 5 and 6 are identical and must
  // still become two cards. Rows 4 and 7 name no class, so their classes have to come from the
  // group.
  const KretaTimetablePreview preview = preview_of(
      {lesson(2, 1, 1, QStringLiteral("9.a"), QStringLiteral("Angol 9ab")),
       lesson(3, 1, 1, QStringLiteral("9.b"), QStringLiteral("Angol 9ab"), QStringLiteral("B")),
       lesson(4, 2, 2, QString(), QStringLiteral("Angol 9ab"), QStringLiteral("A")),
       lesson(5, 2, 2, QStringLiteral("9.a")), lesson(6, 2, 2, QStringLiteral("9.a")),
       lesson(7, 3, 1, QString(), QStringLiteral("9.b fizika"))},
      {QStringLiteral("10.c"), QStringLiteral("9.a"), QStringLiteral("9.b")},
      {{QStringLiteral("Angol 9ab"), {QStringLiteral("9.a"), QStringLiteral("9.b")}}});
  KretaTimetableProjectDetails details = DETAILS;
  // Only the group that the preview leaves open is supplied; "Angol 9ab" keeps the two classes
  // given in the preview.
  details.group_classes = std::map<QString, QStringList>{{QStringLiteral("9.b fizika"), {QStringLiteral("9.b")}}};
  const ProjectAggregate project = built(preview, details);

  EXPECT_EQ(project.lesson_cards.size(), 6u);
  EXPECT_EQ(project.placements.size(), 6u);
  EXPECT_EQ(project.classes.size(), 3u);  // 10.c only the lookup sheet names
  // A row that names its own class keeps just that class on the card, even though its group draws
  // on both 9.a and 9.b.
  const LessonCard& with_class = card_of_row(project, 2);
  EXPECT_EQ(class_names(project, with_class.class_ids), QStringLiteral("9.a"));
  ASSERT_TRUE(with_class.group_id);
  const Group& group = project.groups.at(*with_class.group_id);
  EXPECT_EQ(group.name, QStringLiteral("Angol 9ab"));
  EXPECT_EQ(class_names(project, group.source_class_ids), QStringLiteral("9.a,9.b"));
  EXPECT_EQ(group.group_type, QStringLiteral("Összevont csoport"));
  // With no class in the row, the card takes over all source classes of the group.
  const LessonCard& group_only = card_of_row(project, 4);
  EXPECT_EQ(class_names(project, group_only.class_ids), QStringLiteral("9.a,9.b"));
  EXPECT_EQ(group_only.week_mode, QStringLiteral("A"));
  EXPECT_EQ(group_only.duration_units, 1);
  // The weight is counted in half units, so a one-unit lesson held only in A weeks counts as 1.
  EXPECT_EQ(group_only.weekly_weight_half_units, 1);
  EXPECT_FALSE(group_only.is_import_owned());
  EXPECT_EQ(project.groups.at(*card_of_row(project, 7).group_id).group_type, QStringLiteral("Egyéb"));

  // The same weekday and lesson number stack in sheet order, whatever the class or week.
  EXPECT_EQ(project.placements.at(card_of_row(project, 2).id).stack_order, 0);
  EXPECT_EQ(project.placements.at(card_of_row(project, 3).id).stack_order, 1);
  EXPECT_EQ(project.placements.at(card_of_row(project, 4).id).stack_order, 0);
  // Rows 4, 5 and 6 share day 2, lesson 2, so row 6 comes third and gets index 2. Row 4 starts
  // again at 0 because each slot counts separately.
  EXPECT_EQ(project.placements.at(card_of_row(project, 6).id).stack_order, 2);
  const Placement& placed = project.placements.at(card_of_row(project, 7).id);
  EXPECT_EQ(project.teaching_days.at(placed.teaching_day_id).weekday_key, 3);
  EXPECT_EQ(project.bell_periods.at(placed.bell_period_id).lesson_number, 1);

  const ScheduleProfile& profile = project.schedule_profiles.at(project.selected_schedule_profile_id);
  // Rows 3 and 4 carry weeks B and A, which is what turns the cycle to AB; a timetable with only
  // "every" rows stays "single".
  EXPECT_EQ(profile.week_cycle_mode, QStringLiteral("AB"));
  EXPECT_EQ(profile.first_week_type, QStringLiteral("A"));
  EXPECT_TRUE(project.metadata.ab_week_enabled);  // the project's switch follows its profile
  EXPECT_EQ(profile.notes, QStringLiteral("KRÉTA-import: a csengetési időpontok ideiglenesek, ellenőrzendők."));
  EXPECT_EQ(project.metadata.institution_name, QStringLiteral("Próba Iskola"));
  EXPECT_EQ(project.metadata.display_name, QStringLiteral("Órarend 2026"));
  // These two size checks must stop the test on failure, because the code below dereferences
  // begin() of both containers.
  ASSERT_EQ(project.sites.size(), 1u);
  ASSERT_EQ(project.education_branches.size(), 1u);
  const QString site = project.sites.begin()->first;
  for (const auto& [id, entity] : project.classes) {
    EXPECT_EQ(entity.site_id, site);
    EXPECT_EQ(project.class_branch_id(id), project.education_branches.begin()->first);
  }
  for (const auto& [id, room] : project.rooms) EXPECT_EQ(project.room_site_id(id), site);
  // The set drops duplicates, so a size of 3 proves that the three classes got distinct codes.
  QSet<QString> codes;
  for (const auto& [id, entity] : project.classes) codes.insert(entity.code);
  EXPECT_EQ(codes.size(), 3);
}

TEST(TimetableProject, JoinsTheRowsOfOneLessonThatTwoTeachersGiveIntoOneCard) {
  KretaTimetableLesson second = lesson(3, 1, 1, QStringLiteral("9.a"), QStringLiteral("9.a német"));
  second.teacher_name = QStringLiteral("Nagy Béla");
  // The copies start from row 3 after its teacher was changed, so each differs from row 3 in
  // exactly one compared field: the subject in row 5, the room in row 6. Either difference alone
  // must prevent joining.
  KretaTimetableLesson other_subject = second;
  other_subject.row_number = 5;
  other_subject.subject_name = QStringLiteral("Fizika");
  KretaTimetableLesson other_room = second;
  other_room.row_number = 6;
  other_room.room_name = QStringLiteral("13");
  const KretaTimetablePreview preview = preview_of(
      {lesson(2, 1, 1, QStringLiteral("9.a"), QStringLiteral("9.a német")), second,
       lesson(4, 1, 1, QStringLiteral("9.a"), QStringLiteral("9.a német")), other_subject, other_room},
      {QStringLiteral("9.a")}, {{QStringLiteral("9.a német"), {QStringLiteral("9.a")}}});
  const ProjectAggregate project = built(preview);

  // Rows 2 and 3 differ only in the teacher; row 4 repeats row 2 and stays a card of its own,
  // as do row 5 of another subject and row 6 in another room.
  ASSERT_EQ(project.lesson_cards.size(), 4u);
  // The joined card is found by its full note, because card_of_row knows only notes that name a
  // single row.
  const LessonCard* joined = nullptr;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.notes == QStringLiteral("KRÉTA Órarend: 2., 3. sor")) joined = &card;
  }
  ASSERT_NE(joined, nullptr);
  QStringList teachers;
  for (const QString& id : joined->all_teacher_ids()) teachers.append(project.teachers.at(id).name);
  EXPECT_EQ(teachers, (QStringList{QStringLiteral("Kiss Anna"), QStringLiteral("Nagy Béla")}));
  // Row 4 also differs from row 3 only in the teacher, but row 3 already belongs to row 2's card,
  // so row 4 keeps its one teacher.
  EXPECT_EQ(card_of_row(project, 4).all_teacher_ids().size(), 1);
  EXPECT_EQ(project.rooms.at(*card_of_row(project, 6).room_id).name, QStringLiteral("13"));
  // The joined card takes one place in the stack: rows 2 and 3 share index 0, row 4 gets 1, row 5
  // gets 2 and row 6 gets 3.
  EXPECT_EQ(project.placements.at(card_of_row(project, 6).id).stack_order, 3);
}

TEST(TimetableProject, KeepsASingleWeekTimetableOnASingleWeekCycle) {
  const ProjectAggregate project = built(preview_of({lesson(2, 1, 1, QStringLiteral("9.a"))}, {QStringLiteral("9.a")}));
  EXPECT_EQ(project.schedule_profiles.at(project.selected_schedule_profile_id).week_cycle_mode, QStringLiteral("single"));
  EXPECT_FALSE(project.metadata.ab_week_enabled);
  EXPECT_TRUE(project.placements.begin()->second.teaching_period_id == std::nullopt);
}

TEST(TimetableProject, RefusesGroupClassesThatAreMissingUnknownOrDropFilesClasses) {
  // "Angol" has class 9.a from the file, while "Szakkör" has none and its lesson names no class
  // either. One preview can thus show both the group that must be supplied and the file's class
  // that must not be lost.
  const KretaTimetablePreview preview =
      preview_of({lesson(2, 1, 1, QStringLiteral("9.a"), QStringLiteral("Angol")), lesson(3, 1, 2, QString(), QStringLiteral("Szakkör"))},
                 {QStringLiteral("9.a"), QStringLiteral("9.b")}, {{QStringLiteral("Angol"), {QStringLiteral("9.a")}}});
  using Supplied = std::map<QString, QStringList>;
  struct Case {
    const char* title;
    std::optional<Supplied> supplied;
    QString expected;
  };
  // Each refused case breaks one rule and is otherwise valid; the unknown group, for example,
  // comes with a proper list for "Szakkör". The two "(built)" cases mark the limits: an open group
  // may take several known classes, and a file's class may be joined by another as long as it
  // stays in the list.
  const Case cases[] = {
      {"an unresolved group", std::nullopt,
       QStringLiteral("Importálás előtt rendeld hozzá minden csoporthoz a forrásosztályait.")},
      {"an unknown group", Supplied{{QStringLiteral("Szakkör"), {QStringLiteral("9.b")}}, {QStringLiteral("Tánc"), {QStringLiteral("9.a")}}},
       QStringLiteral("A hozzárendelés ismeretlen csoportot tartalmaz.")},
      {"an empty list", Supplied{{QStringLiteral("Szakkör"), {}}},
       QStringLiteral("Minden csoporthoz legalább egy különböző forrásosztály szükséges.")},
      {"a repeated class", Supplied{{QStringLiteral("Szakkör"), {QStringLiteral("9.b"), QStringLiteral("9.b")}}},
       QStringLiteral("Minden csoporthoz legalább egy különböző forrásosztály szükséges.")},
      {"a file class left out",
       Supplied{{QStringLiteral("Angol"), {QStringLiteral("9.b")}}, {QStringLiteral("Szakkör"), {QStringLiteral("9.b")}}},
       QStringLiteral("A hozzárendelés nem hagyhatja el a fájlban megadott forrásosztályt.")},
      {"an unknown class", Supplied{{QStringLiteral("Szakkör"), {QStringLiteral("9.b"), QStringLiteral("9.c")}}},
       QStringLiteral("A csoport hozzárendelése ismeretlen osztályt tartalmaz.")},
      {"classes for the unresolved group", Supplied{{QStringLiteral("Szakkör"), {QStringLiteral("9.b"), QStringLiteral("9.a")}}},
       QStringLiteral("(built)")},
      {"the file's class with another", Supplied{{QStringLiteral("Angol"), {QStringLiteral("9.b"), QStringLiteral("9.a")}},
                                                 {QStringLiteral("Szakkör"), {QStringLiteral("9.b")}}},
       QStringLiteral("(built)")},
  };
  for (const Case& c : cases) {
    KretaTimetableProjectDetails details = DETAILS;
    details.group_classes = c.supplied;
    EXPECT_EQ(refusal(preview, details), c.expected) << c.title;
  }
  KretaTimetableProjectDetails details = DETAILS;
  // Both lists put 9.b before 9.a, the reverse of the preview's class order, so sorted or
  // file-ordered classes would fail the checks below.
  details.group_classes = Supplied{{QStringLiteral("Angol"), {QStringLiteral("9.b"), QStringLiteral("9.a")}},
                                   {QStringLiteral("Szakkör"), {QStringLiteral("9.b"), QStringLiteral("9.a")}}};
  const ProjectAggregate project = built(preview, details);
  // A supplied list keeps its order: its first class is the group's class.
  const Group& group = project.groups.at(*card_of_row(project, 3).group_id);
  EXPECT_EQ(class_names(project, group.source_class_ids), QStringLiteral("9.b,9.a"));
  EXPECT_EQ(project.classes.at(group.class_id).name, QStringLiteral("9.b"));
  EXPECT_EQ(class_names(project, card_of_row(project, 3).class_ids), QStringLiteral("9.b,9.a"));
}

TEST(TimetableProject, RefusesMissingNamesAndASchoolYearOfNonConsecutiveYears) {
  const KretaTimetablePreview preview = preview_of({lesson(2, 1, 1, QStringLiteral("9.a"))}, {QStringLiteral("9.a")});
  // Applies one change to a fresh copy of DETAILS, so no expectation inherits the fault of an
  // earlier one.
  const auto with = [](auto change) {
    KretaTimetableProjectDetails details = DETAILS;
    change(details);
    return details;
  };
  // A name of spaces only counts as empty.
  EXPECT_EQ(refusal(preview, with([](auto& d) { d.institution_name = QStringLiteral("  "); })),
            QStringLiteral("Az „Intézmény neve” mező nem lehet üres."));
  // Two faults at once fix the order of the checks: the 201-character name, one over the limit, is
  // reported before the empty school year.
  EXPECT_EQ(refusal(preview, with([](auto& d) {
              d.display_name = QString(201, u'x');
              d.school_year = QString();
            })),
            QStringLiteral("A „Projekt neve” legfeljebb 200 karakter lehet."));
  EXPECT_EQ(refusal(preview, with([](auto& d) { d.school_year = QString(); })),
            QStringLiteral("A „Tanév” mező nem lehet üres."));
  // The three years fail in different ways: a gap of two years, a wrong separator and no digits at
  // all.
  for (const char* year : {"2026/2028", "2026-2027", "tanév"}) {
    EXPECT_EQ(refusal(preview, with([&](auto& d) { d.school_year = QString::fromLatin1(year); })),
              QStringLiteral("A tanév formátuma két egymást követő év legyen, például 2026/2027."))
        << year;
  }
  // A listed class is not enough; a preview without lessons is refused.
  EXPECT_EQ(refusal(preview_of({}, {QStringLiteral("9.a")})), QStringLiteral("Nincs importálható óra."));
}

TEST(TimetableProject, StopsWhenCancelledAtAnyStep) {
  const KretaTimetablePreview preview =
      preview_of({lesson(2, 1, 1, QStringLiteral("9.a")), lesson(3, 1, 2, QStringLiteral("9.b"))},
                 {QStringLiteral("9.a"), QStringLiteral("9.b")});
  int questions = 0;
  // The counter never drops below zero, so this callback always answers no, and the full run just
  // counts how often the service asks.
  KretaTimetableImportService().build_project(preview, DETAILS, [&] { return ++questions < 0; });
  // The start, two classes, a subject, a teacher, a room, two lessons and the validation.
  EXPECT_EQ(questions, 9);
  // Cancels at the first question, then the second, up to the ninth, so each point must raise
  // ImportCancelledError. A new step that asks in build_project changes the expected count above.
  for (int stop = 1; stop <= questions; ++stop) {
    int asked = 0;
    EXPECT_THROW(KretaTimetableImportService().build_project(preview, DETAILS, [&] { return ++asked >= stop; }),
                 ImportCancelledError)
        << stop;
  }
}

}  // namespace
}  // namespace zorvek
