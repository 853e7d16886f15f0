// One weekly timetable gives one project: which pair of groups becomes a group rule and which
// a same-time pair is decided by the file's content, whatever ids the import hands out.
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/services/readable_import_result.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zorvek {
namespace {

QStringList row(const QString& day, int lesson, const QString& class_name, const QString& group, const QString& subject,
                const QString& teacher) {
  return {QStringLiteral("Minden héten"), day, QString::number(lesson), class_name, group, subject, teacher,
          teacher + QStringLiteral(" terme")};
}

// One group that meets at three times beside three different partners, with a different
// teacher each time, who also teaches one of the partners elsewhere in the week.
const std::vector<QStringList>& six_rows() {
  const QString tuesday = QStringLiteral("Kedd");
  const QString wednesday = QStringLiteral("Szerda");
  const QString language = QStringLiteral("2. nyelv");
  const QString fifth = QStringLiteral("12.B/C/D 2. nyelv 1/5");
  static const std::vector<QStringList> rows{
      row(tuesday, 4, {}, fifth, language, QStringLiteral("Kovács Anna")),
      row(tuesday, 4, {}, QStringLiteral("12.B/C/D 2. nyelv 1/6"), language, QStringLiteral("Nagy Béla")),
      row(wednesday, 3, {}, fifth, language, QStringLiteral("Szabó Csilla")),
      row(wednesday, 3, QStringLiteral("12.D"), QStringLiteral("12.D biológia 2"), QStringLiteral("Biológia"),
          QStringLiteral("Nagy Béla")),
      row(wednesday, 4, {}, fifth, language, QStringLiteral("Tóth Dénes")),
      row(wednesday, 4, {}, QStringLiteral("12.B/C/D 2. nyelv 1/4"), language, QStringLiteral("Kovács Anna")),
  };
  return rows;
}

// Ids handed out in several orders: counting up, counting down, and shuffled by a seed.
ImportIdSource counting(int start, int step) {
  return [next = start, step]() mutable {
    const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(next, 12, 10, QChar(u'0'));
    next += step;
    return id;
  };
}

ImportIdSource shuffled(unsigned seed) {
  return [engine = std::mt19937(seed)]() mutable {
    return QStringLiteral("%1-0000-4000-8000-%2")
        .arg(engine(), 8, 16, QChar(u'0'))
        .arg(static_cast<qulonglong>(engine()), 12, 16, QChar(u'0'));
  };
}

TEST(TimetableSameRules, OneFileGivesOneRuleSetWhateverIdsTheImportHandsOut) {
  const test::Files files;
  const QString path = test::write_kreta_weekly_workbook(
      files.path(QStringLiteral("orarend.xlsx")), six_rows(),
      {QStringLiteral("12.B"), QStringLiteral("12.C"), QStringLiteral("12.D")});
  const KretaTimetablePreview preview = KretaTimetableImportService().preview(path);
  const KretaTimetableProjectDetails details{.institution_name = QStringLiteral("Próba Gimnázium"),
                                             .display_name = QStringLiteral("Heti órarend"),
                                             .school_year = QStringLiteral("2026/2027")};
  std::vector<std::pair<QString, std::function<ImportIdSource()>>> sources{
      {QStringLiteral("counting down"), [] { return counting(900'000, -1); }},
      {QStringLiteral("fresh random ids"), [] { return ImportIdSource{}; }},
  };
  for (unsigned seed = 0; seed < 10; ++seed) {
    sources.emplace_back(QStringLiteral("shuffled by seed %1").arg(seed), [seed] { return shuffled(seed); });
  }
  const ProjectAggregate first = build_kreta_timetable_project(preview, details, {}, counting(1, 1));
  const QStringList expected = test::readable_import_result(first);
  ASSERT_GE(first.timetable_rules.size(), 2U);  // a group rule and a same-time pair at least
  for (const auto& [title, source] : sources) {
    const ProjectAggregate project = build_kreta_timetable_project(preview, details, {}, source());
    EXPECT_EQ(test::readable_import_result(project), expected) << title.toStdString();
    EXPECT_EQ(test::import_content_fingerprint(project), test::import_content_fingerprint(first)) << title.toStdString();
  }
}

}  // namespace
}  // namespace zorvek
