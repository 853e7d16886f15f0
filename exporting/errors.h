#pragma once

#include "domain/errors.h"
#include "exporting/preflight_result.h"

#include <QString>

#include <exception>

namespace zorvek {

// A refused or failed output. Each kind carries a stable English code that a failed
// ExportResult keeps as its diagnostic code.
class ExportError : public ZorvekError {
 public:
  using ZorvekError::ZorvekError;
  virtual QString code() const { return QStringLiteral("export_failed"); }
};

// The preflight did not allow the output. The message lists at most the first five blockers;
// the whole result stays available for the summary and the blockers' cards.
class ExportBlockedError : public ExportError {
 public:
  explicit ExportBlockedError(ExportPreflightResult preflight);
  QString code() const override { return QStringLiteral("export_blocked"); }
  const ExportPreflightResult& preflight() const noexcept { return preflight_; }

 private:
  ExportPreflightResult preflight_;
};

// A plan that the output core cannot carry out, such as a kind without a file writer. Its code
// is the one that failed results have always recorded for such a plan.
class ExportPlanError : public ExportError {
 public:
  using ExportError::ExportError;
  QString code() const override { return QStringLiteral("invalid_argument"); }
};

// The user asked to stop. Raised before the finished file is published, so the target stays
// as it was.
class ExportCancelledError : public ExportError {
 public:
  ExportCancelledError() : ExportError(QString()) {}
  QString code() const override { return QStringLiteral("export_cancelled"); }

 protected:
  explicit ExportCancelledError(QString message) : ExportError(std::move(message)) {}
};

// The drawing of a printed or PDF output stopped because the user asked to: a cancellation
// like any other, with the renderer's own message.
class PrintRenderCancelled : public ExportCancelledError {
 public:
  explicit PrintRenderCancelled(QString message = {}) : ExportCancelledError(std::move(message)) {}
};

// A file problem of an output: a missing folder or file, a target that exists under the
// "fail" policy, or a failed write. The file system's own failure is kept as the cause.
class OutputFileError : public ZorvekError {
 public:
  enum class Kind { NotFound, Exists, FileSystem };
  OutputFileError(Kind kind, QString message, std::exception_ptr cause = nullptr)
      : ZorvekError(std::move(message), std::move(cause)), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

}  // namespace zorvek
