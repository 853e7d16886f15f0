/*
 * Feeds tables of cell values to the import normalizers and parsers and compares the state, value
 * and diagnostic key of each result. Text, integers, doubles, decimals, booleans, date-times and
 * empty cells all arrive as a CellValue, so one table can show where the type of a cell changes
 * the outcome and not just its text. Several tables mark a refused input in the expected column
 * itself, with an empty string, a null date or an empty optional, and the loop branches on that
 * mark. The tests share no state, so their order does not matter.
 */
#include "domain/errors.h"
#include "importing/normalization.h"
#include "importing/value_parsing.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

// Gives the count as text unless there is exactly one diagnostic. One comparison thus checks both
// number and key: an empty list yields "0", which matches no key, and front() is not reached.
QString key_of(const std::vector<ImportDiagnostic>& diagnostics) {
  return diagnostics.size() == 1 ? diagnostics.front().message_key : QString::number(diagnostics.size());
}

TEST(NormalizeText, TidiesTheDisplayAndFoldsTheComparison) {
  struct Case {
    CellValue value;
    const char16_t* display;
    const char16_t* comparison;
  };
  // The display form trims and joins runs of blanks, no-break spaces included, and already spells
  // out the U+FB01 ligature. Accents, capitals and ß change only in the comparison form. A
  // zero-width space inside a word does not count as a blank and survives in both.
  const Case cases[] = {
      {QString::fromUtf16(u" \t\u00A0\uFEFF "), u"", u""},
      {QString::fromUtf16(u" 9.A\u00A0osztály"), u"9.A osztály", u"9.a osztaly"},
      {QString::fromUtf16(u"Tanár  \n neve"), u"Tanár neve", u"tanar neve"},
      {QString::fromUtf16(u"Őszi szünet"), u"Őszi szünet", u"oszi szunet"},
      {QString::fromUtf16(u"Straße"), u"Straße", u"strasse"},
      {QString::fromUtf16(u"\uFB01x"), u"fix", u"fix"},
      {QString::fromUtf16(u"a\u200Bb"), u"a\u200Bb", u"a\u200Bb"},
      {CellValue(), u"", u""},
      {qint64{-42}, u"-42", u"-42"},
      {2.0, u"2.0", u"2.0"},
      {true, u"IGAZ", u"igaz"},  // as a Hungarian spreadsheet shows it
      {false, u"HAMIS", u"hamis"},
  };
  for (const Case& c : cases) {
    const NormalizedText text = normalize_text(c.value);
    EXPECT_EQ(text.display, QString::fromUtf16(c.display));
    EXPECT_EQ(text.comparison, QString::fromUtf16(c.comparison));
  }
  // Needs case folding: plain lower-casing would leave ß as it is and the two headers would
  // differ.
  EXPECT_EQ(normalize_header(QStringLiteral("STRASSE")), normalize_header(QStringLiteral("Straße")));
}

TEST(FloatText, IsTheShortestTextThatReadsBack) {
  // A whole number keeps ".0", so 2.0 stays distinct from the integer 2. The rows around 0.0001
  // and 1e-05 pin the switch to exponent form at the small end, and 1e16 pins the signed exponent.
  const std::pair<double, const char*> cases[] = {{2.0, "2.0"},    {2.5, "2.5"},     {0.1, "0.1"},   {1e-05, "1e-05"},
                                                  {1e16, "1e+16"}, {1.5e16, "1.5e+16"}, {0.0001, "0.0001"},
                                                  {123456789.0, "123456789.0"}, {-3.25, "-3.25"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(float_text(value), QString::fromLatin1(text)) << text;
}

TEST(NormalizeIdentifier, ReadsWholeNumbersAndChecksThePolicy) {
  struct Case {
    CellValue value;
    IdentifierPolicy policy;
    ValueState state;
    // The expected identifier for Valid and the diagnostic key for Invalid; a Missing row leaves
    // it unused.
    const char* value_or_key;
  };
  const IdentifierPolicy padded = identifier_policy({.zfill_width = 6});
  // A double or decimal passes when it has no fraction and loses its zeros: 120.0 gives "120" and
  // 7.00 gives "7". A boolean is refused, not read as 1. Padding to six applies to "42" but leaves
  // "4a2" alone, since that is not all digits.
  const Case cases[] = {
      {QStringLiteral("  \u00A0"), {}, ValueState::Missing, ""},
      {120.0, {}, ValueState::Valid, "120"},
      {12.5, {}, ValueState::Invalid, "import.identifier.invalid_type_or_fraction"},
      {true, {}, ValueState::Invalid, "import.identifier.invalid_type_or_fraction"},
      {qint64{42}, padded, ValueState::Valid, "000042"},
      {QStringLiteral("4a2"), padded, ValueState::Valid, "4a2"},
      {*ImportDecimal::from_text(QStringLiteral("7.00")), {}, ValueState::Valid, "7"},
      {QStringLiteral("ab cd"), {}, ValueState::Invalid, "import.identifier.policy_mismatch"},
      {QStringLiteral("12A"), {}, ValueState::Valid, "12A"},
  };
  for (const Case& c : cases) {
    const IdentifierResult result = normalize_identifier(c.value, c.policy, {.field_key = QStringLiteral("education_identifier")});
    EXPECT_EQ(result.state, c.state) << c.value_or_key;
    if (c.state == ValueState::Valid) {
      EXPECT_EQ(result.value, QString::fromLatin1(c.value_or_key));
    } else if (c.state == ValueState::Invalid) {
      EXPECT_EQ(key_of(result.diagnostics), QString::fromLatin1(c.value_or_key));
    } else {
      EXPECT_TRUE(result.diagnostics.empty());
    }
  }
  const IdentifierResult blank_inside = normalize_identifier(QStringLiteral("ab cd"));
  ASSERT_EQ(blank_inside.diagnostics.size(), 1u);
  // The length counts the blank inside "ab cd", hence 5. Order matters in this comparison: length
  // first, then reason.
  EXPECT_EQ(blank_inside.diagnostics[0].details,
            (ImportItems{{QStringLiteral("length"), qint64{5}}, {QStringLiteral("reason"), QStringLiteral("characters")}}));
  const IdentifierResult short_one = normalize_identifier(QStringLiteral("a b"), identifier_policy({.min_length = 4}));
  // "a b" breaks two rules, a blank inside and three characters where four are required. Both
  // reasons are joined in one diagnostic, at index 1 after the length.
  EXPECT_EQ(short_one.diagnostics[0].details[1].second, ImportScalar(QStringLiteral("characters,too_short")));
}

TEST(IdentifierPolicy, RefusesBadBoundsInOrder) {
  // The first row has both bounds at zero and expects the min_length message, which fixes the
  // order of the checks.
  const std::pair<IdentifierPolicy, const char*> cases[] = {
      {{.min_length = 0, .max_length = 0}, "min_length must be positive"},
      {{.max_length = 0}, "max_length must be positive"},
      {{.min_length = 5, .max_length = 3}, "min_length cannot exceed max_length"},
      {{.zfill_width = 0}, "zfill_width must be positive"},
  };
  for (const auto& [policy, message] : cases) {
    try {
      identifier_policy(policy);
      // Reached only when nothing was thrown; it records the failure and lets the remaining rows
      // run.
      ADD_FAILURE() << message;
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), message);
    }
  }
  // An unclosed character class is refused when the policy is built, before any identifier is
  // matched against it.
  EXPECT_THROW(identifier_policy({.allowed_pattern = QStringLiteral("[a-")}), std::logic_error);
}

TEST(ParseDecimal, ReadsExactNumbersAndBoundsTheExponent) {
  struct Case {
    const char16_t* text;
    const char* plain;  // empty for invalid
  };
  // Either comma or point may mark the decimals, but "1.234,5" has both and is refused.
  // Underscores may only stand singly between digits. The escaped row holds Arabic-Indic digits
  // one and two. "1e999999999" is well formed and fails on the size of its exponent.
  const Case cases[] = {
      {u"1 234,5", "1234.5"}, {u".5", "0.5"},   {u"2.", "2"},       {u"-0,25", "-0.25"}, {u"1_000", "1000"},
      {u"\u0661\u0662", "12"}, {u"2.5e1", "25"}, {u"1.234,5", ""},   {u"nan", ""},        {u"Infinity", ""},
      {u"1e999999999", ""},    {u"1__0", ""},    {u"_1", ""},        {u"1e", ""},         {u"abc", ""},
  };
  for (const Case& c : cases) {
    const DecimalResult result = parse_decimal(QString::fromUtf16(c.text));
    if (*c.plain == '\0') {
      EXPECT_EQ(result.state, ValueState::Invalid) << QString::fromUtf16(c.text).toStdString();
      EXPECT_EQ(key_of(result.diagnostics), QStringLiteral("import.number.invalid"));
    } else {
      // Must be an ASSERT, because the next line dereferences the optional value.
      ASSERT_EQ(result.state, ValueState::Valid) << QString::fromUtf16(c.text).toStdString();
      EXPECT_EQ(result.value->to_plain_text(), QString::fromLatin1(c.plain));
    }
  }
  EXPECT_EQ(parse_decimal(true).state, ValueState::Invalid);
  EXPECT_EQ(parse_decimal(CellValue()).state, ValueState::Missing);
  // Equality goes by numeric value, not by the number of decimals written.
  EXPECT_EQ(*ImportDecimal::from_text(QStringLiteral("2.0")), *ImportDecimal::from_text(QStringLiteral("2")));
  EXPECT_LT(*ImportDecimal::from_text(QStringLiteral("-3")), *ImportDecimal::from_text(QStringLiteral("-2.5")));
}

TEST(ParseHalfHour, AcceptsPositiveMultiplesOfAHalf) {
  // The result keeps the decimals of its source, so the integer 2 gives "2" and the double 2.0
  // gives "2.0". 1e27 and 5e27 both have 28 digits, yet only the first is accepted, so the upper
  // limit is not a digit count of the value itself.
  const std::pair<CellValue, const char*> cases[] = {
      {QStringLiteral("2,5"), "2.5"}, {qint64{2}, "2"},   {2.0, "2.0"},   {QStringLiteral("0.5"), "0.5"},
      {QStringLiteral("1e27"), "1000000000000000000000000000"},
      {QStringLiteral("0"), ""},      {qint64{-1}, ""},   {1.25, ""},     {QStringLiteral("0.3"), ""},
      {QStringLiteral("5e27"), ""},
  };
  for (const auto& [value, plain] : cases) {
    const HalfHourResult result = parse_half_hour(value);
    if (*plain == '\0') {
      EXPECT_EQ(result.state, ValueState::Invalid) << cell_text(value).toStdString();
      EXPECT_EQ(key_of(result.diagnostics), QStringLiteral("import.number.not_positive_half_hour"));
    } else {
      ASSERT_EQ(result.state, ValueState::Valid) << plain;
      EXPECT_EQ(result.value->value.to_plain_text(), QString::fromLatin1(plain));
    }
  }
  const HalfHourResult empty = parse_half_hour(CellValue());
  EXPECT_EQ(empty.state, ValueState::Missing);
  EXPECT_TRUE(empty.diagnostics.empty());
  // Text that is no number at all keeps the number parser's own key; the half-hour key is for
  // numbers that are zero, negative or off the half.
  EXPECT_EQ(key_of(parse_half_hour(QStringLiteral("x")).diagnostics), QStringLiteral("import.number.invalid"));
  // The direct conversion throws where the parser would return a diagnostic.
  EXPECT_THROW(half_hour_value(*ImportDecimal::from_text(QStringLiteral("0.3"))), ValidationError);
}

TEST(ParseBoolean, KnowsTheHungarianAndEnglishWords) {
  // The integer 1 is true while the double 1.0 is Unknown. Blank and empty cells are Unknown too
  // and carry a diagnostic, unlike in the other parsers here, where a blank is Missing.
  const std::pair<CellValue, BooleanValue> cases[] = {
      {QStringLiteral("IGEN"), BooleanValue::True}, {QStringLiteral("Nem"), BooleanValue::False},
      {QStringLiteral("X"), BooleanValue::True},    {qint64{1}, BooleanValue::True},
      {qint64{0}, BooleanValue::False},             {false, BooleanValue::False},
      {1.0, BooleanValue::Unknown},                 {QStringLiteral("  "), BooleanValue::Unknown},
      {CellValue(), BooleanValue::Unknown},         {QStringLiteral("talán"), BooleanValue::Unknown},
  };
  for (const auto& [value, expected] : cases) {
    const BooleanResult result = parse_boolean(value);
    EXPECT_EQ(result.value, expected) << cell_text(value).toStdString();
    EXPECT_EQ(result.diagnostics.size(), expected == BooleanValue::Unknown ? 1u : 0u);
  }
  EXPECT_EQ(parse_boolean(QStringLiteral("?")).diagnostics[0].severity, DiagnosticSeverity::Warning);
}

TEST(ParseDate, ReadsYearFirstFormsOfRealDays) {
  // A date-time cell drops its time, while text with a time is refused. Bare numbers are refused
  // as well: 45000 is not turned into a day as a spreadsheet serial.
  const std::pair<CellValue, QDate> cases[] = {
      {QStringLiteral("2024-02-29"), QDate(2024, 2, 29)}, {QStringLiteral("2024.3.5"), QDate(2024, 3, 5)},
      {QStringLiteral("2024.03.05."), QDate(2024, 3, 5)}, {QStringLiteral("2024/03/05"), QDate(2024, 3, 5)},
      {QDateTime(QDate(2024, 9, 1), QTime(10, 0)), QDate(2024, 9, 1)},
      {QStringLiteral("2023-02-30"), QDate()},            {QStringLiteral("05.03.2024"), QDate()},
      {QStringLiteral("2024-03-05 10:00"), QDate()},      {qint64{45000}, QDate()},
      {45000.5, QDate()},
  };
  for (const auto& [value, expected] : cases) {
    const DateResult result = parse_date(value);
    if (expected.isValid()) {
      EXPECT_EQ(result.value, expected) << cell_text(value).toStdString();
    } else {
      EXPECT_EQ(result.state, ValueState::Invalid) << cell_text(value).toStdString();
      EXPECT_EQ(key_of(result.diagnostics), QStringLiteral("import.date.invalid_or_adapter_value"));
    }
  }
  EXPECT_EQ(parse_date(QStringLiteral(" \t")).state, ValueState::Missing);
}

TEST(ParseWeekPattern, MatchesTheComparisonForm) {
  // Case and accents do not count, and the letter may stand before or after the word for week. "AB
  // hét" names neither week alone and is refused.
  const std::pair<const char16_t*, std::optional<WeekPattern>> cases[] = {
      {u"Week A", WeekPattern::WeekA},         {u"Minden héten", WeekPattern::EveryWeek},
      {u"hét B", WeekPattern::WeekB},          {u"A HÉT", WeekPattern::WeekA},
      {u"every_week", WeekPattern::EveryWeek}, {u"AB hét", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const WeekPatternResult result = parse_week_pattern(QString::fromUtf16(text));
    EXPECT_EQ(result.value, expected);
    EXPECT_EQ(result.state, expected ? ValueState::Valid : ValueState::Invalid);
  }
  // A null QString is still a text value, not an empty cell, and must also count as Missing.
  EXPECT_EQ(parse_week_pattern(QString()).state, ValueState::Missing);
  const WeekPatternResult unknown =
      parse_week_pattern(QStringLiteral("?"), {.field_key = QStringLiteral("week"), .source_row_id = QStringLiteral("S!4")});
  // The context passed to the parser has to reach the diagnostic, so that a message can be traced
  // to its source row.
  EXPECT_EQ(unknown.diagnostics[0].source_row_id, QStringLiteral("S!4"));
  EXPECT_EQ(unknown.diagnostics[0].scope, DiagnosticScope::Field);
}

}  // namespace
}  // namespace zorvek
