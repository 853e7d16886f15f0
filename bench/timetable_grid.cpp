// The week grid of one class of the largest demonstration school: repainting the whole grid
// (target under 8 ms), and the time from choosing a shelf card to every target cell painted
// in its preview colour (target under 50 ms, the preview computation included).
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/editing_session.h"
#include "editing_session/timetable_model.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/timetable/timetable_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

// Either fully built or, when the demonstration file is absent, left with a null view, model,
// session and service, so a benchmark has to test view before using any of them.
struct LargestSchoolGrid {
  LargestSchoolGrid() {
    // The demonstration files lie beside the program, one folder up from bench/.
    const QString folder_path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../demo-projects");
    // The last catalogue entry is taken as the largest school, so reordering the catalogue changes
    // what both benchmarks measure.
    const QString file = QDir(folder_path).absoluteFilePath(DEMO_CATALOG.back().filename);
    if (!QFileInfo::exists(file)) return;
    service = std::make_unique<ProjectService>(repository, recovery, repository->load(file));
    session = std::make_unique<EditingSession>(*service);
    // Tries the class of one card after another until its filter is accepted and leaves unplaced
    // cards on the shelf. When no class qualifies the loop simply runs out, so the shelf benchmark
    // checks visible_unplaced() again.
    for (const auto& [id, card] : session->commands().project().lesson_cards) {
      if (session->grid().set_view_filters(card.class_id) && !session->grid().visible_unplaced().isEmpty()) break;
    }
    model = std::make_unique<TimetableModel>(*session);
    view = std::make_unique<TimetableView>(*session, model.get());
    view->resize(1400, 900);
    view->show();
    // Handles the events pending from resizing and showing the view here, before either benchmark
    // starts its timed loop.
    QCoreApplication::processEvents();
  }

  // The order of these members matters: recovery is initialised from folder and repository, and
  // destruction in reverse order takes the view down before the model and session it was built on,
  // and the session before its service.
  QTemporaryDir folder;
  std::shared_ptr<SQLiteProjectRepository> repository = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<RecoveryStore> recovery = std::make_shared<RecoveryStore>(repository, folder.filePath("recovery"));
  std::unique_ptr<ProjectService> service;
  std::unique_ptr<EditingSession> session;
  std::unique_ptr<TimetableModel> model;
  std::unique_ptr<TimetableView> view;
};

void BM_RepaintWholeGridOfOneClass(benchmark::State& state) {
  LargestSchoolGrid grid;
  if (!grid.view) {
    state.SkipWithError("the largest demonstration school is not beside the program");
    return;
  }
  // Allocated once outside the loop, so that the iterations time the painting and not the image.
  QImage image(grid.view->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    grid.view->viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cells"] = static_cast<double>(grid.model->rowCount() * grid.model->columnCount());
}
BENCHMARK(BM_RepaintWholeGridOfOneClass)->Unit(benchmark::kMillisecond);

void BM_ChooseShelfCardUntilTargetsColoured(benchmark::State& state) {
  LargestSchoolGrid grid;
  if (!grid.view || grid.session->grid().visible_unplaced().isEmpty()) {
    state.SkipWithError("no unplaced card in the largest demonstration school");
    return;
  }
  // A copy, so the same card is chosen in every iteration.
  const QString card = grid.session->grid().visible_unplaced().front();
  QImage image(grid.view->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    grid.session->previews().set_preview_lesson(card);
    QCoreApplication::processEvents();
    grid.view->viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
    // Clearing the choice is kept off the clock; without it the next iteration would choose a card
    // that is already chosen.
    state.PauseTiming();
    grid.session->previews().set_preview_lesson(std::nullopt);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChooseShelfCardUntilTargetsColoured)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
