// A refresh of the start center with ten recent project files listed, once their summaries
// have been read: the summaries come from the cache (each file's modification time and size
// checked), the rows, the quick overview and the recovery card are rebuilt.
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "bench/widget_benchmarks.h"
#include "data/demo_project.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/start_center/start_center_page.h"
#include "ui_system/components/buttons.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

void BM_StartCenterRefreshWithTenRecentFiles(benchmark::State& state) {
  QTemporaryDir folder;
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  QSettingsStore settings(std::make_unique<QSettings>(folder.filePath("beallitasok.ini"), QSettings::IniFormat));
  RecentProjectsService recent(settings);
  ProjectSummaryService summaries([&repository](const QString& path) { return repository->read_summary(path); });
  ProjectFolderService folders(settings);
  const auto recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  ProjectService service(repository, recovery, demo_project());
  for (int index = 0; index < 10; ++index) {
    const QString path = folder.filePath(QStringLiteral("iskola-%1.zorvek").arg(index));
    repository->create(path, service.project());
    recent.record(path, summaries.from_file(path));
  }
  start_center::StartCenterPage page(recent, summaries, folders, service);
  page.apply_width_mode(1600);
  // Lists all ten; this first refresh reads every summary.
  page.more_toggle()->click();
  for (auto _ : state) {
    page.refresh(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["rows"] = static_cast<double>(page.rows().size());
}
BENCHMARK(BM_StartCenterRefreshWithTenRecentFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
