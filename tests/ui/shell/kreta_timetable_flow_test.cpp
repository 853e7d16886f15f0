#include "application/project/project_service.h"
#include "domain/kreta_timetable_names.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/import_flows.h"

#include <QStatusBar>

namespace zorvek::testing {
namespace {

using KretaTimetableFlowTest = WindowFixture;

QString timetable_workbook(const QString& path) {
  QStringList headers;
  for (QStringView header : kreta_timetable::WEEKLY_HEADERS) headers.append(header.toString());
  const QString every = kreta_timetable::EVERY_WEEK.toString();
  const auto row = [&](const QString& day, const QString& number, const QString& class_name, const QString& group,
                       const QString& subject, const QString& teacher) {
    return QStringList{every, day, number, class_name, group, subject, teacher, QStringLiteral("12")};
  };
  test::write_xlsx(path, {{.name = kreta_timetable::WEEKLY_SHEET.toString(),
                           .rows = {headers,
                                    row(QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.A"), {},
                                        QStringLiteral("Matematika"), QStringLiteral("Kiss Anna")),
                                    row(QStringLiteral("Kedd"), QStringLiteral("2"), {}, QStringLiteral("Német 9"),
                                        QStringLiteral("Német"), QStringLiteral("Nagy Béla"))}}});
  return path;
}

TEST_F(KretaTimetableFlowTest, TheReviewedTimetableBecomesTheOpenProjectOnlyWhenTheReviewCreatesIt) {
  struct Case {
    const char* name;
    bool review_creates;
  };
  for (const Case& c : {Case{"the review is closed", false}, Case{"the review creates", true}}) {
    SCOPED_TRACE(c.name);
    MainWindow& window = make_window(false);
    const QString file = timetable_workbook(path(QStringLiteral("OrarendExport.xlsx")));
    int reviews = 0;
    answers_.imports.kreta_timetable_review = [&](QWidget*, const KretaTimetablePreview& preview,
                                                  const QString& school_year) -> std::optional<KretaTimetableReviewAnswer> {
      ++reviews;
      EXPECT_EQ(preview.lesson_count(), 2);
      EXPECT_EQ(school_year, QStringLiteral("2031/2032"));
      if (!c.review_creates) return std::nullopt;
      return KretaTimetableReviewAnswer{.preview = preview,
                                        .institution_name = QStringLiteral("  Minta Gimnázium "),
                                        .display_name = QStringLiteral("Órarend 2031"),
                                        .group_classes = {{QStringLiteral("Német 9"), {QStringLiteral("9.A")}}}};
    };
    EXPECT_EQ(window.import_flows().import_kreta_timetable(file), c.review_creates);
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(window.has_active_project(), c.review_creates);
    if (!c.review_creates) continue;
    EXPECT_EQ(service_->project().institution.value().name, QStringLiteral("Minta Gimnázium")) << "names are trimmed";
    EXPECT_EQ(service_->project().placements.size(), 2U);
    EXPECT_TRUE(status().startsWith(QStringLiteral("2 óra importálva új projektbe")));
  }
}

TEST_F(KretaTimetableFlowTest, AnUnreadableWorkbookIsReportedAndNoReviewOpens) {
  MainWindow& window = make_window(false);
  const QString file = path(QStringLiteral("rossz.xlsx"));
  test::write_xlsx(file, {{.name = QStringLiteral("Munka1"), .rows = {{QStringLiteral("semmi")}}}});
  EXPECT_FALSE(window.import_flows().import_kreta_timetable(file));
  EXPECT_TRUE(status().startsWith(QStringLiteral("A KRÉTA-órarend nem importálható: ")));
  EXPECT_FALSE(window.has_active_project());
}

}  // namespace
}  // namespace zorvek::testing
