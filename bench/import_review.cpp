// The review page of a master-data import on a 5,000-row teachers sheet whose every row needs
// a decision (each education identifier appears twice). One decision recorded in the table,
// with the session's replan, the refiltered list, the updated counters and the repaint of the
// page: goal under 100 ms.
#include "bench/streamed_workbook.h"
#include "bench/widget_benchmarks.h"
#include "data/project_factory.h"
#include "editing_session/mapping_rows_model.h"
#include "importing/services/master_data_review_session.h"
#include "ui/import/master_data_decision_editor.h"
#include "ui/import/master_data_review_page.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zorvek {
namespace {

// Kept even, because the rows share identifiers in pairs: with an odd count the last row would
// have an identifier of its own.
constexpr int ROWS = 5'000;

QString paired_teachers_workbook(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("review.xlsx"));
  lxw_workbook* workbook = bench::new_streamed_workbook(path);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Tanárok");
  worksheet_write_string(sheet, 0, 0, "Tanár neve", nullptr);
  worksheet_write_string(sheet, 0, 1, "Oktatási azonosító", nullptr);
  for (int row = 1; row <= ROWS; ++row) {
    const std::string teacher = "Tanár " + std::to_string(row);
    // Integer division gives neighbouring rows one identifier: rows 1 and 2 both get 7000000001,
    // rows 3 and 4 get 7000000002, and row 5000 closes the last pair with 7000002500.
    const std::string identifier = std::to_string(7000000000LL + (row + 1) / 2);
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, teacher.c_str(), nullptr);
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 1, identifier.c_str(), nullptr);
  }
  // The workbook is written out and freed by this call, so the path is of use only after it
  // succeeds.
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
  return path;
}

void BM_RecordOneDecisionOnTheReviewPage(benchmark::State& state) {
  const QTemporaryDir folder;
  const ProjectAggregate project = blank_project(QStringLiteral("Próba Iskola"), QStringLiteral("Próba"), QStringLiteral("2025/2026"));
  ImportReviewSession session = ImportReviewSession::from_file(paired_teachers_workbook(folder), project, TEACHERS_V1.contract_id);
  MasterDataReviewPage page(session, project);
  page.resize(1240, 740);
  page.show();
  // The first layout and paint are worked off here, before the timed loop.
  QApplication::processEvents();
  const QStringList actions{QStringLiteral("Ezt a sort kihagyom"), QStringLiteral("Új adatként létrehozás")};
  int turn = 0;
  ComboField* action = page.mapping_editor->action_combo;
  for (auto _ : state) {
    page.mapping_table->setCurrentIndex(page.mapping_model->index(0, 0));
    // The choice alternates from turn to turn, since setting a combo box to the index it already
    // has would change nothing.
    action->setCurrentIndex(action->findText(actions[turn++ % 2]));
    page.record_mapping();
    // An update() would only queue the paint; repaint() does it at once, and the event pass after
    // it takes in what was posted meanwhile.
    page.repaint();
    QApplication::processEvents();
  }
  // However many iterations ran, the decision expected to count is a single one, so 4999 of the
  // 5000 rows must still be open.
  if (page.review_numbers.value(QStringLiteral("Ellenőrzést igényel"))->text().toInt() != ROWS - 1) {
    state.SkipWithError("the counters did not follow the decision");
  }
  state.counters["rows"] = page.mapping_model->rowCount();
}

// With no fixed iteration count the library may call the function several times, each time with a
// new workbook, session and page outside the timing.
BENCHMARK(BM_RecordOneDecisionOnTheReviewPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
