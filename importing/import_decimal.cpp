/*
 * Parses, compares, doubles and prints exact decimals held as a sign, ASCII digits and a power of
 * ten. Text enters through from_text, which turns digits of any script into ASCII and bounds the
 * exponent. The constructor then strips leading zeros, so later methods meet a non-empty digit
 * string in which a lone "0" means zero. Trailing zeros stay until normalized moves them into the
 * exponent, which comparison and the whole-number test do first.
 */
#include "importing/import_decimal.h"

#include <QChar>
#include <QList>

#include <utility>

namespace zorvek {

namespace {

// The value of a decimal digit of any script, or -1.
int digit_value(char32_t code_point) {
  if (code_point >= U'0' && code_point <= U'9') return static_cast<int>(code_point - U'0');
  if (QChar::category(code_point) != QChar::Number_DecimalDigit) return -1;
  return QChar::digitValue(code_point);
}

QString without_leading_zeros(QString digits) {
  qsizetype first = 0;
  while (first + 1 < digits.size() && digits[first] == u'0') ++first;
  return first == 0 ? digits : digits.mid(first);
}

// Exponents beyond this many digits are out of every accepted range; reading stops early so
// an exponent of thousands of digits is never accumulated.
constexpr qint64 EXPONENT_READ_CEILING = 1'000'000'000'000LL;

}  // namespace

ImportDecimal::ImportDecimal(bool negative, QString digits, qint64 exponent)
    : negative_(negative), digits_(without_leading_zeros(std::move(digits))), exponent_(exponent) {
  if (digits_.isEmpty()) digits_ = QStringLiteral("0");
}

ImportDecimal ImportDecimal::from_integer(qint64 value) {
  const bool negative = value < 0;
  QString digits = QString::number(value);
  // Cuts the sign from the text instead of negating the number, because the smallest qint64 has no
  // positive counterpart.
  if (negative) digits.remove(0, 1);
  return ImportDecimal(negative, digits, 0);
}

std::optional<ImportDecimal> ImportDecimal::from_text(const QString& text) {
  const QList<uint> code_points = text.toUcs4();
  qsizetype index = 0;
  const qsizetype size = code_points.size();
  bool negative = false;
  if (index < size && (code_points[index] == U'+' || code_points[index] == U'-')) {
    negative = code_points[index] == U'-';
    ++index;
  }
  // Reads a run of digits with single underscores between them into `out`.
  const auto read_digits = [&](QString& out) {
    bool previous_digit = false;
    while (index < size) {
      const char32_t code_point = code_points[index];
      const int value = digit_value(code_point);
      if (value >= 0) {
        out.append(QChar(u'0' + value));
        previous_digit = true;
        ++index;
        continue;
      }
      // An underscore needs a digit on both sides: "1_000" reads as 1000, while "1__0" and "1_"
      // end the run at the underscore and the leftover is refused by the final length check.
      const bool next_is_digit = index + 1 < size && digit_value(code_points[index + 1]) >= 0;
      if (code_point == U'_' && previous_digit && next_is_digit) {
        previous_digit = false;
        ++index;
        continue;
      }
      break;
    }
  };
  QString integer_part;
  QString fraction_part;
  read_digits(integer_part);
  if (index < size && code_points[index] == U'.') {
    ++index;
    read_digits(fraction_part);
  }
  if (integer_part.isEmpty() && fraction_part.isEmpty()) return std::nullopt;
  qint64 exponent = 0;
  if (index < size && (code_points[index] == U'e' || code_points[index] == U'E')) {
    ++index;
    bool exponent_negative = false;
    if (index < size && (code_points[index] == U'+' || code_points[index] == U'-')) {
      exponent_negative = code_points[index] == U'-';
      ++index;
    }
    QString exponent_digits;
    read_digits(exponent_digits);
    if (exponent_digits.isEmpty()) return std::nullopt;
    for (const QChar digit : std::as_const(exponent_digits)) {
      exponent = exponent * 10 + (digit.unicode() - u'0');
      // Tested after each digit, so the product never passes ten times the ceiling plus nine, well
      // within qint64.
      if (exponent > EXPONENT_READ_CEILING) return std::nullopt;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (index != size) return std::nullopt;
  // Each fraction digit lowers the exponent by one: "12.50e3" becomes 1250 with exponent 3 - 2 =
  // 1, which is 12500.
  const ImportDecimal value(negative, integer_part + fraction_part, exponent - fraction_part.size());
  // Counted after leading zeros are gone: 0.005 is 5 with exponent -3, giving -3 + 1 - 1 = -3. The
  // bounds are inclusive, so 1e999999 is read and 1e1000000 is not.
  const qint64 adjusted = value.exponent_ + value.digits_.size() - 1;
  if (!value.is_zero() && (adjusted > MAX_ADJUSTED_EXPONENT || adjusted < -MAX_ADJUSTED_EXPONENT)) {
    return std::nullopt;
  }
  // Zero keeps its exponent, as "0.00" holds -2 and prints two decimals, so it needs a bound as
  // well.
  if (value.is_zero() && (value.exponent_ > MAX_ADJUSTED_EXPONENT || value.exponent_ < -MAX_ADJUSTED_EXPONENT)) {
    return std::nullopt;
  }
  return value;
}

ImportDecimal ImportDecimal::normalized() const {
  // Drops the sign and exponent of zero, so -0 and 0.00 compare equal to 0.
  if (is_zero()) return ImportDecimal();
  qsizetype end = digits_.size();
  while (end > 1 && digits_[end - 1] == u'0') --end;
  return ImportDecimal(negative_, digits_.left(end), exponent_ + (digits_.size() - end));
}

ImportDecimal ImportDecimal::doubled() const {
  // The extra place in front takes the last carry, which is 0 or 1: 95 gives 190, while 12 gives
  // 024, trimmed to 24 by the constructor.
  QString result(digits_.size() + 1, u'0');
  int carry = 0;
  for (qsizetype index = digits_.size() - 1, out = result.size() - 1; index >= 0; --index, --out) {
    const int value = (digits_[index].unicode() - u'0') * 2 + carry;
    result[out] = QChar(u'0' + value % 10);
    carry = value / 10;
  }
  result[0] = QChar(u'0' + carry);
  return ImportDecimal(negative_, result, exponent_);
}

bool ImportDecimal::is_integral() const { return normalized().exponent_ >= 0; }

QString ImportDecimal::to_plain_text() const {
  QString body;
  if (exponent_ >= 0) {
    body = digits_;
    if (!is_zero()) body += QString(exponent_, u'0');
  } else {
    const qint64 fraction_digits = -exponent_;
    QString padded = digits_;
    // Pads until one digit stands before the point: 5 with exponent -2 becomes 005 and prints as
    // 0.05.
    if (padded.size() <= fraction_digits) padded = QString(fraction_digits - padded.size() + 1, u'0') + padded;
    body = padded.left(padded.size() - fraction_digits) + u'.' + padded.right(fraction_digits);
  }
  return is_negative() ? u'-' + body : body;
}

bool operator==(const ImportDecimal& left, const ImportDecimal& right) {
  return (left <=> right) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const ImportDecimal& left, const ImportDecimal& right) {
  const ImportDecimal a = left.normalized();
  const ImportDecimal b = right.normalized();
  if (a.is_negative() != b.is_negative()) {
    return a.is_negative() ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  // Zero must be settled before magnitudes: its adjusted exponent is 0, which would rank it above
  // 0.5, whose adjusted exponent is -1.
  if (a.is_zero() || b.is_zero()) {
    if (a.is_zero() && b.is_zero()) return std::strong_ordering::equal;
    // Of zero and a number of the same sign flag, the sign decides.
    const bool a_below = a.is_zero() ? !b.is_negative() : a.is_negative();
    return a_below ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  // Compare magnitudes: first the adjusted exponents, then the digits left-aligned.
  const qint64 a_adjusted = a.exponent_ + a.digits_.size() - 1;
  const qint64 b_adjusted = b.exponent_ + b.digits_.size() - 1;
  std::strong_ordering magnitude = a_adjusted <=> b_adjusted;
  if (magnitude == std::strong_ordering::equal) {
    // Digits padded to one length compare as text in numeric order: 2.5 against 2.45 becomes 250
    // against 245.
    const qsizetype length = std::max(a.digits_.size(), b.digits_.size());
    const QString a_digits = a.digits_.leftJustified(length, u'0');
    const QString b_digits = b.digits_.leftJustified(length, u'0');
    const int compared = QString::compare(a_digits, b_digits);
    magnitude = compared <=> 0;
  }
  if (a.is_negative()) {
    if (magnitude == std::strong_ordering::less) return std::strong_ordering::greater;
    if (magnitude == std::strong_ordering::greater) return std::strong_ordering::less;
  }
  return magnitude;
}

}  // namespace zorvek
