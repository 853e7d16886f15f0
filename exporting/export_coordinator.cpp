/*
 * Runs one export from start to finish: cancellation check, preflight against a fresh snapshot,
 * gate, then the writer for the plan's kind. Calls may come from a worker thread, while the
 * provider is run on the thread that owns home_, so a fresh snapshot is either taken directly or
 * fetched through that thread's event loop.
 */
#include "exporting/export_coordinator.h"

#include "exporting/errors.h"
#include "exporting/excel/human_timetable.h"
#include "exporting/excel/kreta_timetable.h"
#include "exporting/preflight.h"
#include "exporting/rendering/pdf_writer.h"

#include <QMetaObject>
#include <QThread>

#include <exception>

namespace zorvek {

// The QObject belongs to the thread that runs this constructor, and that thread is where
// snapshot() later sends the provider.
ExportCoordinator::ExportCoordinator(SnapshotProvider provider)
    : provider_(std::move(provider)), home_(std::make_unique<QObject>()) {}

ExportCoordinator::~ExportCoordinator() = default;

ExportSnapshot ExportCoordinator::snapshot() const {
  // On the home thread the provider must be called directly: a blocking queued call to one's own
  // thread would deadlock.
  if (QThread::currentThread() == home_->thread()) return provider_();
  ExportSnapshot fresh;
  // An exception must not escape into Qt's event loop, so it is carried back and rethrown in the
  // calling thread. Capturing locals by reference works because the caller blocks until the lambda
  // has finished.
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      home_.get(),
      [&] {
        try {
          fresh = provider_();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
  return fresh;
}

ExportPreflightResult ExportCoordinator::preflight(const ExportSnapshot& snapshot, const ExportPlan& plan) const {
  // The parameter hides the method of the same name, hence this->.
  return run_export_preflight(snapshot, plan, this->snapshot().fingerprint);
}

ExportResult ExportCoordinator::execute(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                        const std::function<bool()>& cancelled, const QString& logo_path) const {
  if (cancelled && cancelled()) throw ExportCancelledError();
  const ExportPreflightResult result = preflight(snapshot, plan);
  if (!result.allows(plan.allow_critical_errors())) throw ExportBlockedError(result);
  switch (plan.kind()) {
    case ExportKind::Pdf:
      // The PDF writer signals cancellation with its own exception type, translated here so that
      // callers handle one type for each kind of output.
      try {
        return write_pdf(snapshot, plan, cancelled, logo_path);
      } catch (const PrintRenderCancelled&) {
        throw ExportCancelledError();
      }
    case ExportKind::HumanXlsx:
      // The given snapshot's own fingerprint is passed as the current one; the comparison with the
      // live project has been made in preflight() above.
      return write_human_timetable_xlsx(snapshot, plan,
                                        {.current_fingerprint = snapshot.fingerprint, .cancelled = cancelled});
    case ExportKind::KretaTimetableXlsx:
      return write_kreta_timetable_xlsx(snapshot, plan,
                                        {.current_fingerprint = snapshot.fingerprint, .cancelled = cancelled});
    case ExportKind::PrintPreview:
    case ExportKind::Print:
      break;
  }
  throw ExportPlanError(QStringLiteral("Ehhez a kimenettípushoz nincs fájlíró adapter."));
}

}  // namespace zorvek
