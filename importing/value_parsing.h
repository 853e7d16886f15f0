#pragma once

#include "importing/cell_value.h"
#include "importing/import_contracts.h"
#include "importing/import_diagnostics.h"
#include "importing/import_decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

enum class ValueState { Valid, Missing, Invalid };

// What an identifier may look like. Built through identifier_policy, which refuses a bad one.
struct IdentifierPolicy {
  std::optional<qint64> min_length = std::nullopt;
  std::optional<qint64> max_length = std::nullopt;
  QString allowed_pattern = QStringLiteral("[0-9A-Za-z._/-]+");
  std::optional<qint64> zfill_width = std::nullopt;
};
// Refuses (std::logic_error) "min_length must be positive", "max_length must be
// positive", "min_length cannot exceed max_length", "zfill_width must be positive" (in that
// order) and a pattern that is not a valid regular expression.
IdentifierPolicy identifier_policy(IdentifierPolicy policy);

// A weekly lesson count: positive, an exact multiple of 0.5 whose quotient by 0.5 has at most
// 28 digits. Built through half_hour_value, which refuses anything else.
struct HalfHourValue {
  ImportDecimal value{};
  friend bool operator==(const HalfHourValue&, const HalfHourValue&) = default;
};
// Refuses with a ValidationError, "A heti óraszám pozitív, 0,5-tel osztható szám legyen."
HalfHourValue half_hour_value(const ImportDecimal& value);

enum class BooleanValue { True, False, Unknown };

// What a parser found in one cell: the value when it was usable, whether it was there, and
// the field diagnostics of the finding.
template <class Value>
struct ParsedValue {
  std::optional<Value> value{};
  ValueState state = ValueState::Missing;
  std::vector<ImportDiagnostic> diagnostics{};
};
using IdentifierResult = ParsedValue<QString>;
using DecimalResult = ParsedValue<ImportDecimal>;
using HalfHourResult = ParsedValue<HalfHourValue>;
using DateResult = ParsedValue<QDate>;
using WeekPatternResult = ParsedValue<WeekPattern>;
// A boolean is never missing: an empty or unreadable cell is Unknown.
struct BooleanResult {
  BooleanValue value = BooleanValue::Unknown;
  std::vector<ImportDiagnostic> diagnostics{};
};

// The field and row that a parser names in its diagnostics.
struct FieldContext {
  std::optional<QString> field_key = std::nullopt;
  std::optional<QString> source_row_id = std::nullopt;
};

// None of these fail on bad input: they give Missing or Invalid (Unknown for booleans) with
// the field diagnostic of the finding.
IdentifierResult normalize_identifier(const CellValue& value, const IdentifierPolicy& policy = IdentifierPolicy{},
                                      const FieldContext& context = {});
DecimalResult parse_decimal(const CellValue& value, const FieldContext& context = {});
HalfHourResult parse_half_hour(const CellValue& value, const FieldContext& context = {});
BooleanResult parse_boolean(const CellValue& value, const FieldContext& context = {});
DateResult parse_date(const CellValue& value, const FieldContext& context = {});
WeekPatternResult parse_week_pattern(const CellValue& value, const FieldContext& context = {});

}  // namespace zorvek
