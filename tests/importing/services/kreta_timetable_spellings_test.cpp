// One class however the weekly timetable spells it, and one teacher however the spaces fall:
// spellings of one class are joined to one class with a warning that names them, or refused
// with their rows named; never two classes, and never a group named with both spellings.
#include "domain/errors.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/application/checks/full_check_errors.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

QStringList row(int lesson, const QString& class_name, const QString& group, const QString& subject,
                const QString& teacher) {
  return {QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QString::number(lesson), class_name, group, subject,
          teacher, teacher + QStringLiteral(" terme")};
}

class TimetableSpellings : public ::testing::Test {
 protected:
  QString workbook(const std::vector<QStringList>& rows, const QStringList& lookup = {}) {
    return test::write_kreta_weekly_workbook(files.path(QStringLiteral("orarend%1.xlsx").arg(++count)), rows, lookup);
  }
  static ProjectAggregate built(const KretaTimetablePreview& preview) {
    return KretaTimetableImportService().build_project(preview, {.institution_name = QStringLiteral("Próba Gimnázium"),
                                                                 .display_name = QStringLiteral("Heti órarend"),
                                                                 .school_year = QStringLiteral("2026/2027")});
  }

  test::Files files;
  int count = 0;
};

QString joined_warning(const KretaTimetablePreview& preview) {
  const auto found = std::find_if(preview.warnings.begin(), preview.warnings.end(), [](const QString& warning) {
    return warning.contains(QStringLiteral("több írásmóddal is szerepel"));
  });
  return found == preview.warnings.end() ? QString() : *found;
}

// Two lessons of one class at one time, the class spelled two ways: one class and its clash.
TEST_F(TimetableSpellings, SpellingsOfOneClassAreOneClassAndTheirLessonsClash) {
  struct Case {
    const char* title;
    QString first;
    QString second;
    QStringList lookup;
    QString kept;
    QString warning;  // how the warning names the spellings
  };
  const Case cases[] = {
      {"a slash beside the lookup sheet's full stop", QStringLiteral("9/A"), QStringLiteral("9.A"), {QStringLiteral("9.A")},
       QStringLiteral("9.A"), QStringLiteral("„9.A” („9/A”)")},
      {"a space after the full stop", QStringLiteral("9. A"), QStringLiteral("9.A"), {QStringLiteral("9.A")},
       QStringLiteral("9.A"), QStringLiteral("„9.A” („9. A”)")},
      {"a lower-case letter beside the lookup sheet's", QStringLiteral("9.a"), QStringLiteral("9.A"),
       {QStringLiteral("9.A")}, QStringLiteral("9.A"), QStringLiteral("„9.A” („9.a”)")},
      {"the lookup sheet's spelling in no row", QStringLiteral("9/a"), QStringLiteral("9. A"), {QStringLiteral("9.A")},
       QStringLiteral("9.A"), QStringLiteral("„9.A” („9/a”, „9. A”)")},
      {"no lookup sheet: the first row's spelling of two", QStringLiteral("10/B"), QStringLiteral("10.b"), {},
       QStringLiteral("10/B"), QStringLiteral("„10/B” („10.b”)")},
  };
  for (const Case& c : cases) {
    const KretaTimetablePreview preview = KretaTimetableImportService().preview(
        workbook({row(1, c.first, {}, QStringLiteral("Matematika"), QStringLiteral("Tanár Egy")),
                  row(1, c.second, {}, QStringLiteral("Magyar"), QStringLiteral("Tanár Kettő"))},
                 c.lookup));
    EXPECT_EQ(preview.class_names, QStringList{c.kept}) << c.title;
    EXPECT_EQ(preview.lessons.at(0).class_name, c.kept) << c.title;
    EXPECT_EQ(preview.lessons.at(1).class_name, c.kept) << c.title;
    EXPECT_TRUE(joined_warning(preview).contains(c.warning)) << c.title << ": " << joined_warning(preview).toStdString();
    const ProjectAggregate project = built(preview);
    EXPECT_EQ(project.classes.size(), 1U) << c.title;
    EXPECT_EQ(testing::full_check_errors(project).size(), 1U) << c.title;  // the two lessons of one class clash
  }
}

TEST_F(TimetableSpellings, DifferentClassesStayApartAndNeedNoWarning) {
  const KretaTimetablePreview preview = KretaTimetableImportService().preview(
      workbook({row(1, QStringLiteral("9.A"), {}, QStringLiteral("Matematika"), QStringLiteral("Tanár Egy")),
                row(1, QStringLiteral("9.B"), {}, QStringLiteral("Magyar"), QStringLiteral("Tanár Kettő")),
                row(1, QStringLiteral("9.AB"), {}, QStringLiteral("Rajz"), QStringLiteral("Tanár Három")),
                row(1, QStringLiteral("19.A"), {}, QStringLiteral("Ének"), QStringLiteral("Tanár Négy")),
                row(1, QStringLiteral("Kezdő"), {}, QStringLiteral("Tánc"), QStringLiteral("Tanár Öt"))},
               {QStringLiteral("9.A")}));
  EXPECT_EQ(preview.class_names, (QStringList{QStringLiteral("19.A"), QStringLiteral("9.A"), QStringLiteral("9.AB"),
                                              QStringLiteral("9.B"), QStringLiteral("Kezdő")}));
  EXPECT_EQ(joined_warning(preview), QString());
}

// The lookup sheet that lists one class twice, in two spellings, says that they are two; only
// the file's author can tell, so the import asks for the file to be fixed and names the rows.
TEST_F(TimetableSpellings, ALookupSheetListingOneClassInTwoSpellingsIsRefusedNamingTheRows) {
  const QString path =
      workbook({row(1, QStringLiteral("9/A"), {}, QStringLiteral("Matematika"), QStringLiteral("Tanár Egy")),
                row(2, QStringLiteral("9.A"), {}, QStringLiteral("Magyar"), QStringLiteral("Tanár Kettő"))},
               {QStringLiteral("9.A"), QStringLiteral("9/A")});
  try {
    KretaTimetableImportService().preview(path);
    ADD_FAILURE() << "not refused";
  } catch (const ValidationError& refusal) {
    EXPECT_EQ(refusal.message(),
              QStringLiteral("Az Osztály segédlap egy osztályt több írásmóddal is felsorol, ezért nem dönthető el, hogy "
                             "egy osztály-e. Eltérő írásmódok: „9/A” (Órarend 2. sor, Osztály 2. sor) és „9.A” (Órarend "
                             "3. sor, Osztály 1. sor). Javítsd a forrásfájlt, hogy mindenhol ugyanúgy írja őket."));
  }
}

// A class split named without its class in the rows of two spellings of one class is that
// class's split, not one group of two classes, nor two groups named with both spellings.
TEST_F(TimetableSpellings, AGroupInTheRowsOfTwoSpellingsIsTheGroupOfTheOneClass) {
  const KretaTimetablePreview preview = KretaTimetableImportService().preview(
      workbook({row(1, QStringLiteral("9.A"), QStringLiteral("angol 1"), QStringLiteral("Angol"), QStringLiteral("Tanár Egy")),
                row(2, QStringLiteral("9/A"), QStringLiteral("angol 1"), QStringLiteral("Angol"), QStringLiteral("Tanár Egy")),
                row(1, QStringLiteral("9/A"), QStringLiteral("angol 2"), QStringLiteral("Angol"), QStringLiteral("Tanár Kettő")),
                row(2, QStringLiteral("9.A"), QStringLiteral("angol 2"), QStringLiteral("Angol"), QStringLiteral("Tanár Kettő"))},
               {QStringLiteral("9.A")}));
  using Groups = std::vector<std::pair<QString, QStringList>>;
  EXPECT_EQ(preview.group_class_names, (Groups{{QStringLiteral("angol 1"), {QStringLiteral("9.A")}},
                                               {QStringLiteral("angol 2"), {QStringLiteral("9.A")}}}));
  EXPECT_TRUE(preview.unresolved_groups.isEmpty());
}

// A doubled, outer or non-breaking space and an accent typed as a combining mark make no
// second teacher or subject: the lessons at one time of one teacher clash.
TEST_F(TimetableSpellings, OneTeacherAndSubjectHoweverTheSpacesFall) {
  const QString decomposed = QStringLiteral("Kiss A\u0301gnes");  // Á as A and a combining acute accent
  const KretaTimetablePreview preview = KretaTimetableImportService().preview(
      workbook({row(1, QStringLiteral("9.A"), {}, QStringLiteral("Matematika"), QStringLiteral("Kiss Ágnes")),
                row(1, QStringLiteral("9.B"), {}, QStringLiteral("Matematika "), QStringLiteral("Kiss  Ágnes")),
                row(1, QStringLiteral("9.C"), {}, QStringLiteral("Mate\u00A0matika"), QStringLiteral(" Kiss Ágnes ")),
                row(1, QStringLiteral("9.D"), {}, QStringLiteral("Matematika"), decomposed)}));
  EXPECT_EQ(preview.teacher_count(), 1);
  EXPECT_EQ(preview.subject_count(), 2);  // "Mate matika" is a subject of its own
  const ProjectAggregate project = built(preview);
  ASSERT_EQ(project.teachers.size(), 1U);
  EXPECT_EQ(project.teachers.begin()->second.name, QStringLiteral("Kiss Ágnes"));
  EXPECT_GE(testing::full_check_errors(project).size(), 1U);  // one teacher in four lessons at once
}

}  // namespace
}  // namespace zorvek
