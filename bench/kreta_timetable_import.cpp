// The KRÉTA weekly timetable import at its row limit: a generated "Órarend" sheet of 25,000
// lessons (the header and 25,000 data rows), written here with libxlsxwriter in its
// constant-memory mode, read into a preview and built into a placed, validated project.
// The goal is under 5 s for the preview and the build together.
//
// Beside it, a large real school's shape: 33 classes with their class splits, A/B lessons and
// grade-wide language blocks that the file lists at the same time (about 1,300 rows), whose
// build also records those groups as parallel. The goal is under 1 s.
//
// And the real school beside the repository (../shared/real-schools/vmg/kreta/, 1,361 rows):
// the preview and the build together under 0.5 s, with the build step on its own beside it so
// that its share is seen. Without the school's files these two say so and measure nothing.
//
// The school: 500 classes of 50 lessons a week (five days of lessons 0 to 9), every fourth
// lesson a group lesson that names its class, 1,000 teachers, 60 subjects and 300 rooms.
#include "bench/streamed_workbook.h"
#include "domain/kreta_timetable_names.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/support/kreta_weekly_school.h"
#include "tests/support/real_school_timetable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace zorvek {
namespace {

namespace kreta = kreta_timetable;

constexpr int CLASSES = 500;
constexpr int DAYS = 5;
constexpr int LESSONS_PER_DAY = 10;
constexpr int TEACHERS = 1'000;
constexpr int SUBJECTS = 60;
constexpr int ROOMS = 300;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

void write(lxw_worksheet* sheet, int row, int column, const QString& text) {
  worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), text.toUtf8().constData(),
                         nullptr);
}

const QString& weekly_workbook() {
  static const QString path = [] {
    const QString file = folder().filePath(QStringLiteral("orarend.xlsx"));
    lxw_workbook* workbook = bench::new_streamed_workbook(file);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, kreta::WEEKLY_SHEET.toString().toUtf8().constData());
    for (std::size_t column = 0; column < kreta::WEEKLY_HEADERS.size(); ++column) {
      write(sheet, 0, static_cast<int>(column), kreta::WEEKLY_HEADERS[column].toString());
    }
    int row = 1;
    for (int school_class = 0; school_class < CLASSES; ++school_class) {
      const QString class_name = QStringLiteral("%1.%2").arg(9 + school_class / 100).arg(school_class % 100);
      for (int day = 0; day < DAYS; ++day) {
        for (int number = 0; number < LESSONS_PER_DAY; ++number, ++row) {
          const int lesson = school_class * DAYS * LESSONS_PER_DAY + day * LESSONS_PER_DAY + number;
          write(sheet, row, 0, number % 7 == 6 ? kreta::WEEK_A.toString() : kreta::EVERY_WEEK.toString());
          write(sheet, row, 1, kreta::DAY_NAMES[static_cast<std::size_t>(day)].toString());
          worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 2, number, nullptr);
          write(sheet, row, 3, class_name);
          if (lesson % 4 == 0) write(sheet, row, 4, class_name + QStringLiteral(" csoport %1").arg(number % 2 + 1));
          write(sheet, row, 5, QStringLiteral("Tantárgy %1").arg(lesson % SUBJECTS));
          write(sheet, row, 6, QStringLiteral("Tanár %1").arg(lesson % TEACHERS));
          write(sheet, row, 7, QStringLiteral("Terem %1").arg(lesson % ROOMS));
        }
      }
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
    return file;
  }();
  return path;
}

const test::KretaWeeklySchool& real_school() {
  static const test::KretaWeeklySchool school = test::kreta_weekly_school(4, 8);
  return school;
}

const QString& real_school_workbook() {
  static const QString path = [] {
    const QString file = folder().filePath(QStringLiteral("iskola.xlsx"));
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook* workbook = workbook_new(name.constData());
    if (!workbook) throw std::runtime_error("workbook_new");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, kreta::WEEKLY_SHEET.toString().toUtf8().constData());
    for (std::size_t column = 0; column < kreta::WEEKLY_HEADERS.size(); ++column) {
      write(sheet, 0, static_cast<int>(column), kreta::WEEKLY_HEADERS[column].toString());
    }
    int row = 1;
    for (const QStringList& fields : real_school().rows) {
      for (qsizetype column = 0; column < fields.size(); ++column) {
        if (!fields[column].isEmpty()) write(sheet, row, static_cast<int>(column), fields[column]);
      }
      ++row;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
    return file;
  }();
  return path;
}

const KretaTimetableProjectDetails DETAILS{.institution_name = QStringLiteral("Mérő Iskola"),
                                           .display_name = QStringLiteral("Heti órarend"),
                                           .school_year = QStringLiteral("2026/2027")};

void BM_PreviewAndBuild25000Rows(benchmark::State& state) {
  const QString& path = weekly_workbook();
  const KretaTimetableImportService service;
  std::size_t cards = 0;
  for (auto _ : state) {
    const ProjectAggregate project = service.build_project(service.preview(path), DETAILS);
    cards = project.lesson_cards.size();
  }
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["file_kb"] = static_cast<double>(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_PreviewAndBuild25000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Preview25000Rows(benchmark::State& state) {
  const QString& path = weekly_workbook();
  for (auto _ : state) benchmark::DoNotOptimize(KretaTimetableImportService().preview(path).lesson_count());
}
BENCHMARK(BM_Preview25000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Build25000Rows(benchmark::State& state) {
  const KretaTimetableImportService service;
  const KretaTimetablePreview preview = service.preview(weekly_workbook());
  for (auto _ : state) benchmark::DoNotOptimize(service.build_project(preview, DETAILS).placements.size());
}
BENCHMARK(BM_Build25000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewAndBuildARealSchool(benchmark::State& state) {
  const QString& path = real_school_workbook();
  const KretaTimetableImportService service;
  KretaTimetableProjectDetails details = DETAILS;
  details.group_classes = real_school().group_classes;
  std::size_t rules = 0;
  for (auto _ : state) rules = service.build_project(service.preview(path), details).timetable_rules.size();
  state.counters["rows"] = static_cast<double>(real_school().rows.size());
  state.counters["parallel_rules"] = static_cast<double>(rules);
}
BENCHMARK(BM_PreviewAndBuildARealSchool)->Unit(benchmark::kMillisecond)->Iterations(5);

const std::optional<test::RealSchoolTimetable>& vmg() {
  static const std::optional<test::RealSchoolTimetable> school =
      test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
  return school;
}

KretaTimetableProjectDetails vmg_details() {
  KretaTimetableProjectDetails details = DETAILS;
  details.group_classes = vmg()->group_classes;
  return details;
}

void BM_PreviewAndBuildVmg(benchmark::State& state) {
  if (!vmg()) {
    state.SkipWithError("../shared/real-schools/vmg/kreta/ is not there");
    return;
  }
  const KretaTimetableImportService service;
  const KretaTimetableProjectDetails details = vmg_details();
  std::size_t cards = 0;
  for (auto _ : state) cards = service.build_project(service.preview(vmg()->workbook), details).lesson_cards.size();
  state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_PreviewAndBuildVmg)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildVmg(benchmark::State& state) {
  if (!vmg()) {
    state.SkipWithError("../shared/real-schools/vmg/kreta/ is not there");
    return;
  }
  const KretaTimetableImportService service;
  const KretaTimetablePreview preview = service.preview(vmg()->workbook);
  const KretaTimetableProjectDetails details = vmg_details();
  std::size_t rules = 0;
  for (auto _ : state) rules = service.build_project(preview, details).timetable_rules.size();
  state.counters["rules"] = static_cast<double>(rules);
}
BENCHMARK(BM_BuildVmg)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
