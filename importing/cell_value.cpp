/*
 * Turns cell values into text and whole numbers. cell_text sends floating-point numbers to
 * float_text, returns a formula's own text and hands every other alternative to scalar_text as an
 * ImportScalar. The functions share no state.
 */
#include "importing/cell_value.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zorvek {

CellValue cell_value_of(const ImportScalar& value) {
  return std::visit([](const auto& item) -> CellValue { return item; }, value);
}

QString float_text(double value) {
  if (std::isnan(value)) return QStringLiteral("nan");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
  if (value == 0.0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
  // The shortest digits that read back to the value, with their decimal exponent.
  char buffer[64];
  // The scientific form has one digit before the point and a signed exponent, so digits and scale
  // can be taken apart: 1234.5 becomes "1.2345e+03", digits 12345 and exponent 3.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string scientific(buffer, result.ptr);
  const std::size_t e = scientific.find('e');
  std::string mantissa = scientific.substr(0, e);
  const int exponent = std::stoi(scientific.substr(e + 1));
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (const char character : mantissa) {
    if (character != '.') digits.push_back(character);
  }
  std::string text;
  if (exponent < -4 || exponent >= 16) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += exponent_text;
  } else if (exponent < 0) {
    // 0.00012 has digits 12 and exponent -4, so three zeros go between the point and the digits.
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    // With exponent 3, four digits stand before the point: 12345 splits into 1234.5, while the 12
    // of 1200 is padded with two zeros and gets ".0".
    const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integer_digits) {
      text = digits + std::string(integer_digits - digits.size(), '0') + ".0";
    } else {
      text = digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
    }
  }
  return QString::fromLatin1(negative ? "-" + text : text);
}

QString shown_boolean_text(bool value) { return value ? QStringLiteral("IGAZ") : QStringLiteral("HAMIS"); }

std::optional<qint64> stored_whole_number(const CellValue& value) {
  if (const auto* integer = std::get_if<qint64>(&value)) return *integer;
  const auto* number = std::get_if<double>(&value);
  // Beyond 2^53 a double no longer tells neighbouring whole numbers apart.
  constexpr double EXACT_LIMIT = 9007199254740992.0;
  // The range is checked before the cast below, because converting a double that qint64 cannot
  // hold is undefined. Text and booleans also give nothing, as neither number type is held.
  if (number == nullptr || !std::isfinite(*number) || std::abs(*number) > EXACT_LIMIT) return std::nullopt;
  if (std::trunc(*number) != *number) return std::nullopt;
  return static_cast<qint64>(*number);
}

QString cell_text(const CellValue& value) {
  if (const auto* number = std::get_if<double>(&value)) return float_text(*number);
  if (const auto* formula = std::get_if<CellFormula>(&value)) return formula->text;
  return std::visit(
      [](const auto& item) -> QString {
        using Item = std::decay_t<decltype(item)>;
        // std::visit compiles this lambda for every alternative, so the two handled above still
        // need a branch, though it is not reached at run time.
        if constexpr (std::is_same_v<Item, double> || std::is_same_v<Item, CellFormula>) {
          return QString();
        } else {
          return scalar_text(ImportScalar(item));
        }
      },
      value);
}

}  // namespace zorvek
