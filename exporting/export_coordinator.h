#pragma once

// The one entry through which an output file is produced from a snapshot and a plan: the
// preflight against a fresh snapshot of the live project, the gate, and the writer of the
// plan's kind (PDF, readable workbook or KRÉTA workbook). Writes nothing to the project.

#include "exporting/contracts.h"
#include "exporting/preflight_result.h"
#include "exporting/snapshots.h"

#include <QObject>

#include <functional>
#include <memory>

namespace zorvek {

class ExportCoordinator {
 public:
  using SnapshotProvider = std::function<ExportSnapshot()>;

  // The provider reads the live project, so it always runs on the thread that creates the
  // coordinator (the project's thread): a call from the output worker waits while that
  // thread's event loop runs the provider.
  explicit ExportCoordinator(SnapshotProvider provider);
  ~ExportCoordinator();
  ExportCoordinator(const ExportCoordinator&) = delete;
  ExportCoordinator& operator=(const ExportCoordinator&) = delete;

  // A fresh snapshot of the live project.
  ExportSnapshot snapshot() const;

  // The plan's preflight against the given snapshot, with a fresh snapshot's fingerprint as
  // the current one: a project changed since the given snapshot is reported as stale.
  ExportPreflightResult preflight(const ExportSnapshot& snapshot, const ExportPlan& plan) const;

  // Produces the output: ExportCancelledError when cancelled (before anything, or from the
  // writer), ExportBlockedError when the preflight does not allow the plan (a stale snapshot
  // even with an override), ExportPlanError for a kind without a file writer; the
  // writers' own errors pass through unchanged. `logo_path` is the image that a PDF's headers
  // show when the layout asks for the logo.
  ExportResult execute(const ExportSnapshot& snapshot, const ExportPlan& plan,
                       const std::function<bool()>& cancelled = {}, const QString& logo_path = {}) const;

 private:
  SnapshotProvider provider_;
  std::unique_ptr<QObject> home_;  // lives on the project's thread
};

}  // namespace zorvek
