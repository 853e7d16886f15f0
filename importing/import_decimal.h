#pragma once

#include <QString>

#include <compare>
#include <optional>

namespace zorvek {

// An exact decimal number read from a workbook: sign, coefficient digits and a power of ten.
// Nothing is rounded; two decimals are equal when they denote the same number (2.0 equals 2).
// The power of ten is bounded when a text is read, so no value ever expands into millions of
// digits.
class ImportDecimal {
 public:
  // The largest magnitude of the adjusted exponent (the power of ten of the leading digit)
  // that reading accepts; outside it a text is not a number.
  static constexpr qint64 MAX_ADJUSTED_EXPONENT = 999'999;

  ImportDecimal() = default;  // zero
  // `digits` are ASCII decimal digits, at least one; leading zeros are dropped.
  ImportDecimal(bool negative, QString digits, qint64 exponent);

  // Reads the general decimal syntax: optional sign, digits with an optional point (".5" and
  // "2." are numbers), an optional exponent after "e" or "E"; single underscores between
  // digits; any Unicode decimal digit. Nothing for anything else, infinities and NaN among
  // them, and for a number whose adjusted exponent lies outside the bound above.
  static std::optional<ImportDecimal> from_text(const QString& text);
  static ImportDecimal from_integer(qint64 value);

  bool is_zero() const { return digits_ == QStringLiteral("0"); }
  bool is_negative() const { return negative_ && !is_zero(); }
  const QString& digits() const { return digits_; }
  qint64 exponent() const { return exponent_; }

  // The same number with the trailing zeros of its coefficient moved into the exponent.
  ImportDecimal normalized() const;
  // Twice this number, exactly.
  ImportDecimal doubled() const;
  // Whether the number is whole, and the count of its integer digits when it is.
  bool is_integral() const;
  // The plain positional text, without exponent ("2.5", "-0.05", "120").
  QString to_plain_text() const;

  friend bool operator==(const ImportDecimal& left, const ImportDecimal& right);
  friend std::strong_ordering operator<=>(const ImportDecimal& left, const ImportDecimal& right);

 private:
  bool negative_ = false;
  QString digits_ = QStringLiteral("0");
  qint64 exponent_ = 0;
};

}  // namespace zorvek
