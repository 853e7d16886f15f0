#pragma once

#include "domain/errors.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

namespace zorvek {

// The code of a teaching-assignment workbook exported in another variant than the one the
// import reads; the window answers it with the export's short description and no detail.
inline constexpr char TTF_EXPORT_VARIANT_REQUIRED[] = "ttf_export_variant_required";

// A failure that stops an import. It names a stable English code and a dotted message key,
// never a value, a name or a path of the source file; the text the user reads is chosen from
// the code alone. Its own text is "{code}: {message_key}".
class ImportCoreError : public ZorvekError {
 public:
  // The diagnostic codes are kept sorted, repeats included.
  ImportCoreError(QString code, QString message_key, QStringList diagnostic_codes = {},
                  std::exception_ptr cause = nullptr);

  const QString& code() const noexcept { return code_; }
  const QString& message_key() const noexcept { return message_key_; }
  const QStringList& diagnostic_codes() const noexcept { return diagnostic_codes_; }

 private:
  QString code_;
  QString message_key_;
  QStringList diagnostic_codes_;
};

// Answers true once the user asked the import to stop.
using CancelPredicate = std::function<bool()>;

// The import task stopped because its cancellation test answered true; the project is unchanged.
class ImportCancelledError : public ImportCoreError {
 public:
  ImportCancelledError();
};

// Raises ImportCancelledError once `cancelled` (when there is one) answers true: what a long
// import step asks between its pieces of work.
void poll_cancellation(const CancelPredicate& cancelled);

// The import plan is blocked by the diagnostics named by their codes.
class PlanInvalidError : public ImportCoreError {
 public:
  explicit PlanInvalidError(QStringList diagnostic_codes);
};

// The project changed after the preview was built, so the preview may no longer be applied.
class StalePreviewError : public ImportCoreError {
 public:
  StalePreviewError();
};

// Writing the reviewed import into the project failed; the project stays as it was. The
// failure behind it is kept as its cause.
class CommitFailedError : public ImportCoreError {
 public:
  explicit CommitFailedError(std::exception_ptr cause = nullptr);
};

// A value refused by the teaching-assignment reading with a stable code of its own. Unlike
// an ImportCoreError its message is the Hungarian text that the user reads; the message key
// may be empty.
class ImportValueError : public ValidationError {
 public:
  ImportValueError(QString code, QString message_key, QString user_message_hu);

  const QString& code() const noexcept { return code_; }
  const QString& message_key() const noexcept { return message_key_; }

 private:
  QString code_;
  QString message_key_;
};

// A source identity that gives no keyed mapping: its comparison form is empty (a text of
// combining marks alone), or the project's mapping secret, fingerprint version or scope texts
// cannot key it. Both come from files, not from the program.
class MappingIdentityError : public ImportValueError {
 public:
  MappingIdentityError();
};

// A structural refusal of a source parser: no usable header row, an ambiguous one, a column
// that is repeated or missing, or more rows or cells than the limits allow. Its code is the
// finding's code ("header_missing"); its message is the Hungarian text of that finding. A
// refusal of size keeps the bound that refused, which the user's text names.
class ImportStructureError : public ImportValueError {
 public:
  explicit ImportStructureError(const QString& code, std::optional<qint64> limit = std::nullopt);

  const std::optional<qint64>& limit() const noexcept { return limit_; }

 private:
  std::optional<qint64> limit_;
};

// No teaching-assignment table was recognised, or several equally good ones were found.
// The candidates are kept by their one-line Hungarian summaries, which only name sheet
// numbers, row numbers, columns and counts.
class AssignmentStructureInvalidError : public ImportValueError {
 public:
  explicit AssignmentStructureInvalidError(bool ambiguous = false, QStringList candidate_summaries = {});

  bool ambiguous() const noexcept { return ambiguous_; }
  const QStringList& candidate_summaries() const noexcept { return candidate_summaries_; }

 private:
  bool ambiguous_;
  QStringList candidate_summaries_;
};

// A filled cell stands past the last column that the import reads; reading on without it
// would lose its data without a word. The text names the sheet, the cell and the limit.
class ColumnsBeyondLimitError : public ImportValueError {
 public:
  ColumnsBeyondLimitError(qint64 sheet_number, const QString& cell_reference, qint64 column_limit);
};

// The teaching-assignment workbook is another export variant than the class-column matrix.
class TeachingAssignmentsExportVariantError : public ImportValueError {
 public:
  TeachingAssignmentsExportVariantError();
};

}  // namespace zorvek
