#pragma once

#include "importing/import_decimal.h"
#include "importing/import_scalar.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace zorvek {

// A formula as the workbook stores it, "=" and its text; never evaluated, and its cached
// result is never read.
struct CellFormula {
  QString text{};
  friend bool operator==(const CellFormula&, const CellFormula&) = default;
};

// One value that the import reads from a cell, a pasted table or a stored entry.
using CellValue = std::variant<std::monostate, QString, qint64, double, bool, QDate, QDateTime, ImportDecimal, CellFormula>;

CellValue cell_value_of(const ImportScalar& value);

inline bool is_absent(const CellValue& value) { return std::holds_alternative<std::monostate>(value); }
inline bool is_formula(const CellValue& value) { return std::holds_alternative<CellFormula>(value); }

// The text form of a value (absent gives empty text): text unchanged; an integer in decimal
// digits; a floating-point number in the shortest form that reads back to it, always with a
// fractional part (2.0), in exponent form below 1e-4 and from 1e16 (1e-05, 1e+16), and inf,
// -inf, nan; True and False; YYYY-MM-DD and YYYY-MM-DD HH:MM:SS[.ffffff]; a decimal in plain
// positional form; a formula as its text.
QString cell_text(const CellValue& value);

// A boolean cell as a Hungarian spreadsheet shows it: IGAZ or HAMIS. Where a boolean stands
// in a text column it is read so, never as the programming words above.
QString shown_boolean_text(bool value);

// The whole number that a cell stores as a number, however the writer spelled it: an integer,
// or a floating-point number without a fractional part (3.0) that a double holds exactly.
std::optional<qint64> stored_whole_number(const CellValue& value);

// The shortest text of a floating-point number as described above.
QString float_text(double value);

}  // namespace zorvek
