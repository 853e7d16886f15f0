// The teachers' week overview on A3 as a teacher reads it, strip by strip from the written PDF:
// every strip leads with its subject, by its long or its short name, followed by its classes
// in their short form ("11.ABC", "9. évf."), on the densest demonstration school and on a real
// school's timetable; and the classes' short form itself, case by case.
#include "application/project/demo_catalog.h"
#include "exporting/layouts/short_class_list.h"
#include "exporting/rendering/matrix_pages.h"
#include "exporting/rendering/qt_timetable_renderer.h"
#include "exporting/snapshots.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include "tests/exporting/program_fonts.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tests/support/real_school_timetable.h"

#include <QPdfDocument>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace zorvek {
namespace {

using namespace zorvek::testing;
using namespace Qt::StringLiterals;

TEST(ShortClassList, LetteredClassesOfAGradeShareItAndAWholeGradeStandsAsTheGrade) {
  const QStringList school{"9.A", "9.B", "9.C", "10.A", "10.B", "11.A", "11.B", "11.C", "11.D", "1.a", "1.b",
                           "Kezdő"};
  const struct {
    QStringList names;
    const char* shown;
  } cases[] = {
      {{"11.A", "11.B", "11.C"}, "11.ABC"},
      {{"9.A", "9.B", "9.C"}, "9. évf."},
      {{"9.A", "9.B", "10.A"}, "9.AB,10.A"},
      {{"10.A", "10.B", "11.A"}, "10. évf.,11.A"},
      {{"9.A"}, "9.A"},
      {{"1.a", "1.b"}, "1. évf."},
      {{"11.A", "Kezdő"}, "11.A,Kezdő"},
      {{"9.Ny", "9.A"}, "9.Ny,9.A"},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(short_class_list(item.names, school), QString::fromUtf8(item.shown)) << item.names.join(u' ').toStdString();
  }
  // A grade of one class is that class, not a grade.
  EXPECT_EQ(short_class_list({"12.A"}, {"12.A"}), "12.A");
}

// A word of the strip as a pattern: its blanks may be any run of white space, since a strip
// breaks its lines between words.
QString words_pattern(const QString& words) {
  QStringList parts;
  for (const QString& word : words.simplified().split(u' ', Qt::SkipEmptyParts)) {
    parts << QRegularExpression::escape(word);
  }
  return parts.join(uR"(\s+)"_s);
}

// The classes of the strip as its reader may meet them: per grade its letters after the grade
// ("11.ABC") or the whole grade ("11. évf."); a class of another name stands whole.
QString classes_pattern(const PrintLesson& lesson) {
  if (lesson.group_classes.isEmpty()) return words_pattern(lesson.class_or_group);
  static const QRegularExpression LETTERED(uR"(^(\d{1,2}\.)(\p{L})$)"_s);
  std::vector<std::pair<QString, QString>> grades;  // grade, letters
  for (const QString& name : lesson.group_classes.split(u", "_s)) {
    const QRegularExpressionMatch match = LETTERED.match(name);
    if (!match.hasMatch()) {
      grades.emplace_back(QString(), name);
      continue;
    }
    auto grade = std::find_if(grades.begin(), grades.end(),
                              [&](const auto& entry) { return entry.first == match.captured(1); });
    if (grade == grades.end()) grade = grades.insert(grades.end(), {match.captured(1), QString()});
    grade->second += match.captured(2);
  }
  QStringList parts;
  for (const auto& [grade, letters] : grades) {
    if (grade.isEmpty()) {
      parts << words_pattern(letters);
    } else {
      parts << QRegularExpression::escape(grade) + u"(?:"_s + QRegularExpression::escape(letters) +
                   uR"(|\s+évf\.))"_s;
    }
  }
  return parts.join(u',');
}

// The text of each page, non-breaking blanks as blanks.
std::vector<QString> pdf_page_texts(const QString& path) {
  QPdfDocument document;
  if (document.load(path) != QPdfDocument::Error::None) return {};
  std::vector<QString> pages;
  for (int page = 0; page < document.pageCount(); ++page) {
    pages.push_back(document.getAllText(page).text().replace(QChar::Nbsp, u' '));
  }
  return pages;
}

// What a strip may say after its subject and its classes, each part as a pattern that may be
// left out: the group (which a narrow strip leaves out), then the week.
QString rest_pattern(const PrintLesson& lesson) {
  const QStringList lines =
      compact_overview_lesson_text(lesson, TimetableScope::Teachers, SubjectForm::Short).split(u'\n');
  QString pattern;
  const QString audience = lines.value(1);
  if (const qsizetype blank = audience.indexOf(u' '); blank > 0) {
    pattern += uR"((?:\s+%1)?)"_s.arg(words_pattern(audience.mid(blank + 1)));
  }
  if (lines.size() > 2) pattern += uR"((?:\s+%1)?)"_s.arg(words_pattern(lines.last()));
  return pattern;
}

// Reads the overview of the project's teachers back from its PDF, row by row and strip by
// strip in the order they were drawn: each strip must stand there as its subject (long or
// short name) followed by its classes, then the rest of the strip uncut or left out. Returns
// the strips read.
int expect_every_strip_names_its_subject_and_classes(const ExportSnapshot& snapshot, const QString& path) {
  const LayoutSettings layout{.aggregate_mode = "week_overview"};
  const std::vector<TimetablePrintViewModel> models = build_timetable_print_view_models(
      snapshot, plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Teachers, .layout = layout,
                         .output_path = "x.pdf"}));
  {
    QPdfWriter writer(path);
    writer.setResolution(300);
    QtTimetableRenderer().render(writer, models,
                                 {.page = {.paper_size = "A3", .orientation = "landscape"}, .layout = layout});
  }
  const std::vector<QString> texts = pdf_page_texts(path);
  const std::vector<MatrixPage> pages = build_overview_pages(models, layout);
  EXPECT_EQ(texts.size(), pages.size());
  int strips = 0;
  for (std::size_t index = 0; index < std::min(texts.size(), pages.size()); ++index) {
    const QString& text = texts[index];
    qsizetype at = 0;
    bool first_row = true;
    for (const MatrixRow& row : pages[index].rows) {
      // The first name follows the page's heading; every later one follows the row before it.
      const QRegularExpression name_pattern(uR"(\s*)"_s + words_pattern(row.model.entity_name));
      const QRegularExpressionMatch name = name_pattern.match(
          text, at, QRegularExpression::NormalMatch,
          first_row ? QRegularExpression::NoMatchOption : QRegularExpression::AnchorAtOffsetMatchOption);
      first_row = false;
      if (!name.hasMatch()) {
        ADD_FAILURE() << "A sor neve nem áll a helyén: " << row.model.entity_name.toStdString() << " «"
                      << text.mid(at, 80).simplified().toStdString() << "»";
        return strips;
      }
      at = name.capturedEnd();
      for (const MatrixColumn& column : pages[index].columns) {
        for (const PrintLesson& lesson : matrix_cell(row.model, column)) {
          const QRegularExpression strip_pattern(
              uR"(\s*(?:↕\s*)?(?:%1|%2)\s+%3%4(?=\s|$))"_s.arg(words_pattern(lesson.title),
                                                               words_pattern(short_subject_name(lesson)),
                                                               classes_pattern(lesson), rest_pattern(lesson)));
          const QRegularExpressionMatch strip =
              strip_pattern.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
          if (!strip.hasMatch()) {
            ADD_FAILURE() << row.model.entity_name.toStdString() << " · " << column.weekday_key << ". nap "
                          << column.lesson_number << ". óra: " << lesson.title.toStdString() << " · "
                          << lesson.audience().toStdString() << " helyén «"
                          << text.mid(at, 80).simplified().toStdString() << "»";
            return strips;
          }
          ++strips;
          at = strip.capturedEnd();
        }
      }
    }
  }
  return strips;
}

int lesson_total(const ExportSnapshot& snapshot) {
  int total = 0;
  for (const TimetablePrintViewModel& model : build_timetable_print_view_models(
           snapshot, plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Teachers, .output_path = "x.pdf"}))) {
    total += model.lesson_count();
  }
  return total;
}

TEST(WeekOverviewStrips, EveryStripOfTheDensestDemonstrationSchoolNamesItsSubjectAndClasses) {
  use_program_fonts();
  std::optional<ExportSnapshot> densest;
  int most = -1;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    ExportSnapshot snapshot = build_export_snapshot(demo::build_catalogue_demo(descriptor.key));
    if (const int lessons = lesson_total(snapshot); lessons > most) {
      most = lessons;
      densest = std::move(snapshot);
    }
  }
  ASSERT_TRUE(densest);
  QTemporaryDir folder;
  const QString path = folder.filePath(u"tanarok.pdf"_s);
  EXPECT_GT(expect_every_strip_names_its_subject_and_classes(*densest, path), 500);
  QString whole;
  for (const QString& page : pdf_page_texts(path)) whole += page;
  EXPECT_FALSE(whole.contains(u".…"_s));
}

TEST(WeekOverviewStrips, EveryStripOfARealSchoolsTimetableNamesItsSubjectAndClasses) {
  const std::optional<test::RealSchoolTimetable> school =
      test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
  if (!school) GTEST_SKIP() << "A valódi iskola fájljai nincsenek meg: ../shared/real-schools/vmg/kreta/";
  use_program_fonts();
  QTemporaryDir folder;
  const ExportSnapshot snapshot = build_export_snapshot(test::imported_real_school(*school));
  EXPECT_GT(expect_every_strip_names_its_subject_and_classes(snapshot, folder.filePath(u"tanarok.pdf"_s)), 1000);
}

}  // namespace
}  // namespace zorvek
