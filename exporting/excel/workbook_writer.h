#pragma once

// The shared parts of the two timetable workbooks: an in-memory workbook that the writers
// fill and that is saved in one go (so that nothing touches the disk before the target is
// known), the cell and sheet helpers, the readiness gate and the finishing step that saves,
// verifies and publishes the file.

#include "domain/errors.h"
#include "exporting/atomic_writer.h"
#include "exporting/contracts.h"
#include "exporting/preflight_result.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

// True once the user has asked to stop; asked at phase boundaries and every 32nd sheet row.
using CancelPredicate = std::function<bool()>;

// What a workbook writer is given besides the snapshot and the plan.
struct WorkbookWriteOptions {
  QString current_fingerprint{};  // of the live project, to refuse a stale snapshot
  CancelPredicate cancelled{};
  FileOperations* files = nullptr;  // the standard file steps when none
};

// Colours as 0xRRGGBB.
struct CellStyle {
  std::optional<std::uint32_t> fill{};
  bool bold = false;
  std::optional<std::uint32_t> font_color{};
  double font_size = 0.0;  // points; 0 keeps the default
  bool center_horizontally = false;
  bool center_vertically = false;
  bool wrap = false;
  QString number_format{};  // "" general, "0", "0.0", "hh:mm", "@" text

  bool operator==(const CellStyle& other) const = default;
};

struct WorkbookCell {
  enum class Kind { Blank, Text, Number };
  Kind kind = Kind::Blank;
  QString text{};
  double number = 0.0;
  CellStyle style{};

  bool operator==(const WorkbookCell& other) const = default;
};

struct ListValidation {
  int column = 0;  // zero-based
  int first_row = 1;
  int last_row = 1'048'575;
  QString source{};  // a defined name, written as "=source"

  bool operator==(const ListValidation& other) const = default;
};

// One worksheet; rows and columns are zero-based.
struct WorkbookSheet {
  QString name{};
  std::vector<std::vector<WorkbookCell>> rows{};
  std::vector<std::pair<int, double>> column_widths{};
  std::vector<std::pair<int, double>> row_heights{};
  std::optional<std::pair<int, int>> frozen_at{};  // the first row and column that scroll
  bool autofilter = false;
  bool hide_gridlines = false;
  std::vector<ListValidation> validations{};

  WorkbookCell& cell(int row, int column);
  int row_count() const { return static_cast<int>(rows.size()); }
  int column_count() const;
};

struct DefinedName {
  QString name{};
  QString formula{};  // "='Osztály'!$A$1:$A$14"
};

struct DocumentProperties {
  QString creator{};
  QString title{};
  QString subject{};
  QString description{};
  // Custom text properties as (name, text), in this order: what a program keeps for itself
  // beside the sheets. Each name and text is at most 255 characters, as Excel allows.
  std::vector<std::pair<QString, QString>> custom_texts{};
};

struct WorkbookDocument {
  std::vector<WorkbookSheet> sheets{};
  std::vector<DefinedName> defined_names{};
  DocumentProperties properties{};
};

// The readiness gate's refusal: the workbook is not written. The message is the blockers'
// messages joined by "; ", or a fixed sentence when there are none.
class WorkbookExportBlockedError : public ValidationError {
 public:
  explicit WorkbookExportBlockedError(ExportPreflightResult preflight);
  const ExportPreflightResult& preflight() const noexcept { return preflight_; }

 private:
  ExportPreflightResult preflight_;
};

// Whether a text would act as a formula when typed into a cell: its first character after
// blanks, tabs, line breaks, no-break spaces and byte-order marks is "=", "+", "-" or "@".
bool starts_like_formula(const QString& text);

// Formula-like text with an apostrophe in front, which stays part of the stored text: a
// cell style alone would be lost when the sheet is saved as CSV or its cells are copied
// elsewhere, and the text would turn live there. Any other text is returned unchanged.
QString escape_formula_text(const QString& text);

// Stores the text, made inert by escape_formula_text, as a text cell, so it is never read as
// a number, date or formula; formula-like text also gets the text number format, which
// keeps it text when a user edits the cell.
void set_text(WorkbookSheet& sheet, int row, int column, const QString& value);
void set_number(WorkbookSheet& sheet, int row, int column, double value, const QString& number_format);
// A clock text "HH:MM" or "HH:MM:SS" as a time-of-day cell shown "hh:mm"; ValidationError otherwise.
void set_time_of_day(WorkbookSheet& sheet, int row, int column, const QString& clock);

inline constexpr std::uint32_t HEADER_FILL = 0x17324D;
inline constexpr std::uint32_t HEADER_FONT_COLOR = 0xFFFFFF;
inline constexpr std::uint32_t SUBTLE_FILL = 0xE8F4F2;
inline constexpr std::uint32_t SUBTLE_FONT_COLOR = 0x17324D;

// Dark blue fill, bold white font, vertical centring and a height of 24 points for every
// used cell of the row (zero-based).
void style_header(WorkbookSheet& sheet, int row = 0);
// Column widths from A on, frozen panes at the given (row, column), a filter over the used
// range when asked, and hidden grid lines.
void apply_table_layout(WorkbookSheet& sheet, const std::vector<double>& widths,
                        std::optional<std::pair<int, int>> freeze_at = std::pair{1, 0}, bool autofilter = true);

// Raises WorkbookExportBlockedError unless the preflight allows the output.
void ensure_ready(const ExportPreflightResult& preflight, bool allow_blocked = false);

// Raises ExportCancelledError when the predicate says so.
void check_cancelled(const CancelPredicate& cancelled);

// Saves the workbook through a hidden temporary file beside the target that the plan's
// overwrite policy resolves, verifies its size and digest, and publishes it. A file that
// appears at the target meanwhile is never replaced: RENAME takes the next free name, FAIL
// refuses. Cancellation is honoured before resolving and after saving; the target is then
// unchanged.
ExportResult finish_workbook(const WorkbookDocument& workbook, const ExportPlan& plan,
                             const ExportPreflightResult& preflight, const QElapsedTimer& started_at, int row_count,
                             const CancelPredicate& cancelled = {},
                             FileOperations& files = FileOperations::standard());

// Writes the workbook to a file with libxlsxwriter. Raises OutputFileError (FileSystem).
void save_workbook(const WorkbookDocument& workbook, const std::filesystem::path& path);

}  // namespace zorvek
