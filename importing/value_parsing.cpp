/*
 * Turns single workbook cells into typed values: identifiers, decimals, half-hour counts,
 * booleans, dates and week patterns. The parsers accept or refuse a cell by its stored type first,
 * then work on the text that normalize_text gives, and report a refusal as a result state with a
 * field diagnostic instead of an exception. parse_half_hour builds on parse_decimal and
 * half_hour_value and turns the ValidationError of the latter into a diagnostic. Nothing is
 * carried from one cell to the next except constant tables and the compiled identifier pattern
 * that each thread keeps.
 */
#include "importing/value_parsing.h"

#include "domain/errors.h"
#include "domain/text_rules.h"
#include "importing/normalization.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace zorvek {

namespace {

using Code = DiagnosticCode;

// Fixes the scope to Field and takes the field key and row id from the context, so that a finding
// can be traced to its cell. The details stay empty unless the caller has figures to add, as the
// policy mismatch does.
ImportDiagnostic field_diagnostic(Code code, DiagnosticSeverity severity, const char* key, const FieldContext& context,
                                  ImportItems details = {}) {
  return diagnostic(code, severity, DiagnosticScope::Field, QString::fromLatin1(key),
                    {.field_key = context.field_key, .source_row_id = context.source_row_id, .details = std::move(details)});
}

// Counts decimal digits of any script, not just 0 to 9. The text is widened to code points first,
// because a digit outside the basic plane is two QChars and neither half has the digit category.
// Empty text needs its own answer, since all_of is true for an empty range.
bool only_digits(const QString& text) {
  if (text.isEmpty()) return false;
  const QList<uint> code_points = text.toUcs4();
  return std::all_of(code_points.begin(), code_points.end(),
                     [](uint c) { return QChar::category(static_cast<char32_t>(c)) == QChar::Number_DecimalDigit; });
}

// The exact digits of a whole floating-point number.
QString whole_float_digits(double value) {
  // The largest finite double has 309 digits before the point, so 400 characters hold any whole
  // value with its sign. Fixed format with precision 0 writes neither an exponent nor a point:
  // 1e20 becomes a 1 and twenty zeros.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The text that an identifier is read from, or nothing for a type that is no identifier.
std::optional<QString> identifier_text(const CellValue& value) {
  // Without this test a boolean would fall through to normalize_text at the end and be read as
  // text.
  if (std::holds_alternative<bool>(value)) return std::nullopt;
  if (const auto* integer = std::get_if<qint64>(&value)) return QString::number(*integer);
  if (const auto* real = std::get_if<double>(&value)) {
    // The finite test is needed because infinity equals its own floor. A cell with 12.0 goes on as
    // "12", while 12.5 is refused rather than rounded.
    if (!std::isfinite(*real) || std::floor(*real) != *real) return std::nullopt;
    return whole_float_digits(*real);
  }
  if (const auto* decimal = std::get_if<ImportDecimal>(&value)) {
    if (!decimal->is_integral()) return std::nullopt;
    return decimal->normalized().to_plain_text();
  }
  return normalize_text(value).display;
}

bool is_number(const CellValue& value) {
  return std::holds_alternative<qint64>(value) || std::holds_alternative<double>(value) ||
         std::holds_alternative<ImportDecimal>(value);
}

}  // namespace

// Hands the policy back unchanged once the checks pass. A limit that is not set is not checked,
// and equal minimum and maximum are accepted, which fixes the length. normalize_identifier relies
// on these checks and does not repeat them.
IdentifierPolicy identifier_policy(IdentifierPolicy policy) {
  if (policy.min_length && *policy.min_length < 1) throw std::logic_error("min_length must be positive");
  if (policy.max_length && *policy.max_length < 1) throw std::logic_error("max_length must be positive");
  if (policy.min_length && policy.max_length && *policy.min_length > *policy.max_length) {
    throw std::logic_error("min_length cannot exceed max_length");
  }
  if (policy.zfill_width && *policy.zfill_width < 1) throw std::logic_error("zfill_width must be positive");
  if (!QRegularExpression(policy.allowed_pattern).isValid()) throw std::logic_error("allowed_pattern is not a valid regular expression");
  return policy;
}

HalfHourValue half_hour_value(const ImportDecimal& value) {
  // Doubling turns "a multiple of 0.5" into "a whole number", which the exponent shows: 2.5
  // becomes 5 with exponent 0 and passes, 2.25 becomes 4.5 with exponent -1 and fails. Normalizing
  // matters here, since trailing zeros as in 5.00 would also leave a negative exponent. Digits
  // plus exponent is the length of the doubled number written out, so 5 with exponent 1 counts as
  // two digits.
  const ImportDecimal doubled = value.doubled().normalized();
  const bool valid = !value.is_zero() && !value.is_negative() && doubled.exponent() >= 0 &&
                     doubled.digits().size() + doubled.exponent() <= 28;
  // A workbook cell holds the value, so a refusal is the user's to mend, not a caller's fault.
  if (!valid) throw ValidationError(QStringLiteral("A heti óraszám pozitív, 0,5-tel osztható szám legyen."));
  // The result carries the value as it was given, not the doubled one.
  return HalfHourValue{.value = value};
}

// A blank cell is Missing and gives no diagnostic. Otherwise the type is judged first, then the
// text is padded, and the pattern and the length limits are applied to the padded text.
IdentifierResult normalize_identifier(const CellValue& value, const IdentifierPolicy& policy, const FieldContext& context) {
  if (is_blank(value)) return {};
  std::optional<QString> text = identifier_text(value);
  if (!text) {
    return {.value = std::nullopt,
            .state = ValueState::Invalid,
            .diagnostics = {field_diagnostic(Code::IdentifierInvalid, DiagnosticSeverity::Error,
                                             "import.identifier.invalid_type_or_fraction", context)}};
  }
  // With a width of 5, "42" becomes "00042", while "A42" and "123456" stay as they are. Because
  // this comes before the length checks, a min_length of 5 accepts a cell that holds 42.
  if (policy.zfill_width && only_digits(*text) && text->size() < *policy.zfill_width) {
    *text = text->rightJustified(static_cast<qsizetype>(*policy.zfill_width), u'0');
  }
  // Failed checks are collected rather than returned one by one, so a single diagnostic can say
  // "characters,too_short".
  QStringList reasons;
  // Rows of one sheet share their policy; its pattern is compiled once per thread.
  thread_local std::optional<QString> compiled_source;
  thread_local QRegularExpression pattern;
  // The empty optional differs from every pattern, so the first call on a thread compiles even an
  // empty one. A thread that alternates between two policies compiles again at each switch.
  if (compiled_source != policy.allowed_pattern) {
    // Anchoring makes the pattern cover the whole text. Unanchored, the default pattern would
    // accept "12 3", because "12" alone matches.
    pattern = QRegularExpression(QRegularExpression::anchoredPattern(policy.allowed_pattern));
    compiled_source = policy.allowed_pattern;
  }
  if (!pattern.match(*text).hasMatch()) reasons.append(QStringLiteral("characters"));
  const qint64 length = character_count(*text);
  if (policy.min_length && length < *policy.min_length) reasons.append(QStringLiteral("too_short"));
  if (policy.max_length && length > *policy.max_length) reasons.append(QStringLiteral("too_long"));
  if (!reasons.isEmpty()) {
    return {.value = std::nullopt,
            .state = ValueState::Invalid,
            .diagnostics = {field_diagnostic(Code::IdentifierInvalid, DiagnosticSeverity::Error,
                                             "import.identifier.policy_mismatch", context,
                                             {{QStringLiteral("length"), length},
                                              {QStringLiteral("reason"), reasons.join(u',')}})}};
  }
  return {.value = *text, .state = ValueState::Valid, .diagnostics = {}};
}

DecimalResult parse_decimal(const CellValue& value, const FieldContext& context) {
  if (is_blank(value)) return {};
  const auto invalid = [&] {
    return DecimalResult{.value = std::nullopt,
                         .state = ValueState::Invalid,
                         .diagnostics = {field_diagnostic(Code::NumberInvalid, DiagnosticSeverity::Error,
                                                          "import.number.invalid", context)}};
  };
  // A boolean is refused before its text is looked at, so true can never count as a number.
  if (std::holds_alternative<bool>(value)) return invalid();
  QString text = normalize_text(value).display;
  // Spaces go wherever they stand and a comma is always the decimal sign: "1 234,5" becomes
  // "1234.5", but "1,234" becomes 1.234 and not a thousand.
  text.remove(u' ');
  text.replace(u',', u'.');
  const std::optional<ImportDecimal> number = ImportDecimal::from_text(text);
  if (!number) return invalid();
  return {.value = *number, .state = ValueState::Valid, .diagnostics = {}};
}

HalfHourResult parse_half_hour(const CellValue& value, const FieldContext& context) {
  DecimalResult number = parse_decimal(value, context);
  // Missing and Invalid are passed on before the value is touched, because number.value is empty
  // in both. An unreadable number keeps the diagnostic of parse_decimal, which sets it apart from
  // a readable one that is no half-hour count.
  if (number.state == ValueState::Missing) return {};
  if (number.state == ValueState::Invalid) {
    return {.value = std::nullopt, .state = ValueState::Invalid, .diagnostics = std::move(number.diagnostics)};
  }
  // The exception ends here and its message is dropped in favour of the diagnostic key. "2,5" is
  // valid; "0" and "2,25" are numbers but end in the catch.
  try {
    return {.value = half_hour_value(*number.value), .state = ValueState::Valid, .diagnostics = {}};
  } catch (const ValidationError&) {
    return {.value = std::nullopt,
            .state = ValueState::Invalid,
            .diagnostics = {field_diagnostic(Code::NumberInvalid, DiagnosticSeverity::Error,
                                             "import.number.not_positive_half_hour", context)}};
  }
}

BooleanResult parse_boolean(const CellValue& value, const FieldContext& context) {
  if (const auto* boolean = std::get_if<bool>(&value)) {
    return {.value = *boolean ? BooleanValue::True : BooleanValue::False, .diagnostics = {}};
  }
  // The words are compared with the comparison form of the cell, so a new entry has to be spelled
  // in that form to be found.
  static const QStringList TRUE_WORDS{"1", "i", "x", "yes", "igen", "true"};
  static const QStringList FALSE_WORDS{"0", "n", "no", "nem", "false"};
  const QString word = normalize_text(value).comparison;
  if (TRUE_WORDS.contains(word)) return {.value = BooleanValue::True, .diagnostics = {}};
  if (FALSE_WORDS.contains(word)) return {.value = BooleanValue::False, .diagnostics = {}};
  // An unrecognised word is a warning, not an error as in the other parsers, and the result is
  // Unknown rather than a guess at False.
  return {.value = BooleanValue::Unknown,
          .diagnostics = {field_diagnostic(Code::BooleanUnknown, DiagnosticSeverity::Warning, "import.boolean.unknown",
                                           context)}};
}

DateResult parse_date(const CellValue& value, const FieldContext& context) {
  if (is_blank(value)) return {};
  if (const auto* date_time = std::get_if<QDateTime>(&value)) {
    // The time of day is dropped.
    return {.value = date_time->date(), .state = ValueState::Valid, .diagnostics = {}};
  }
  if (const auto* date = std::get_if<QDate>(&value)) return {.value = *date, .state = ValueState::Valid, .diagnostics = {}};
  const auto invalid = [&] {
    return DateResult{.value = std::nullopt,
                      .state = ValueState::Invalid,
                      .diagnostics = {field_diagnostic(Code::DateInvalid, DiagnosticSeverity::Error,
                                                       "import.date.invalid_or_adapter_value", context)}};
  };
  if (is_number(value) || std::holds_alternative<bool>(value)) return invalid();  // never a serial day number
  // Year first, with the same separator throughout; only the dotted form may end in a further dot.
  // "2024.3.5." is 5 March 2024, while "2024-3.5" fits no form.
  static const QRegularExpression FORMS[] = {
      QRegularExpression(QStringLiteral("\\A([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})\\z")),
      QRegularExpression(QStringLiteral("\\A([0-9]{4})\\.([0-9]{1,2})\\.([0-9]{1,2})\\z")),
      QRegularExpression(QStringLiteral("\\A([0-9]{4})\\.([0-9]{1,2})\\.([0-9]{1,2})\\.\\z")),
      QRegularExpression(QStringLiteral("\\A([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})\\z")),
  };
  const QString text = normalize_text(value).display;
  for (const QRegularExpression& form : FORMS) {
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) continue;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The forms check only the shape. "2024-02-30" matches the first one but is no calendar date,
    // so it ends as invalid.
    if (date.isValid()) return {.value = date, .state = ValueState::Valid, .diagnostics = {}};
  }
  return invalid();
}

WeekPatternResult parse_week_pattern(const CellValue& value, const FieldContext& context) {
  // Blankness is judged by the comparison form here, and an empty one returns Missing without a
  // diagnostic.
  const QString form = normalize_text(value).comparison;
  if (form.isEmpty()) return {};
  // Entries must stand in comparison form and match the whole cell, so text around a known phrase
  // makes it unknown.
  static const std::pair<const char*, WeekPattern> TABLE[] = {
      {"every_week", WeekPattern::EveryWeek}, {"minden heten", WeekPattern::EveryWeek},
      {"minden het", WeekPattern::EveryWeek}, {"het a", WeekPattern::WeekA},
      {"a het", WeekPattern::WeekA},          {"week a", WeekPattern::WeekA},
      {"het b", WeekPattern::WeekB},          {"b het", WeekPattern::WeekB},
      {"week b", WeekPattern::WeekB},
  };
  for (const auto& [text, pattern] : TABLE) {
    if (form == QLatin1StringView(text)) return {.value = pattern, .state = ValueState::Valid, .diagnostics = {}};
  }
  return {.value = std::nullopt,
          .state = ValueState::Invalid,
          .diagnostics = {field_diagnostic(Code::WeekPatternUnknown, DiagnosticSeverity::Error,
                                           "import.week_pattern.unknown", context)}};
}

}  // namespace zorvek
