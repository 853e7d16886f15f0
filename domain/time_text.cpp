/*
 * Writes the current UTC time as text and checks time stamps by fixed character positions.
 * digits_at and separator_at test their own bounds, so is_iso_timestamp can probe a text of any
 * length without measuring it first.
 */
#include "domain/time_text.h"

#include <QDate>
#include <QDateTime>

namespace zorvek {

namespace {

// The value of `count` ASCII digits from `at`, or -1 when any of them is no digit.
int digits_at(QStringView text, qsizetype at, qsizetype count) {
  // A text that ends too early gives -1, just like a wrong character.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (qsizetype index = at; index < at + count; ++index) {
    const char16_t c = text[index].unicode();
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

bool separator_at(QStringView text, qsizetype at, char16_t separator) {
  return at < text.size() && text[at] == separator;
}

}  // namespace

QString utc_now() {
  // The quotes make T literal text; the format has no offset field, so the offset is appended.
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
         QStringLiteral("+00:00");
}

bool is_iso_timestamp(QStringView text) {
  const int year = digits_at(text, 0, 4);
  const int month = digits_at(text, 5, 2);
  const int day = digits_at(text, 8, 2);
  const int hour = digits_at(text, 11, 2);
  const int minute = digits_at(text, 14, 2);
  const int second = digits_at(text, 17, 2);
  // QDate::isValid refuses days such as 30 February; a leap second (60) is refused too.
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
      !separator_at(text, 4, u'-') || !separator_at(text, 7, u'-') || !separator_at(text, 10, u'T') ||
      !separator_at(text, 13, u':') || !separator_at(text, 16, u':') ||
      !QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  // The fixed part fills positions 0 to 18, so a fraction, "Z" or offset can start only at 19.
  qsizetype at = 19;
  if (separator_at(text, at, u'.')) {
    const qsizetype first_digit = ++at;
    while (digits_at(text, at, 1) >= 0) ++at;
    // A point needs at least one digit after it: "10:00:00." fails.
    if (at == first_digit) return false;
  }
  if (at == text.size()) return true;
  if (separator_at(text, at, u'Z')) return at + 1 == text.size();
  if (!separator_at(text, at, u'+') && !separator_at(text, at, u'-')) return false;
  const int offset_hours = digits_at(text, at + 1, 2);
  const int offset_minutes = digits_at(text, at + 4, 2);
  // An offset takes exactly six characters: "+01:00" at position 19 must end a text of 25.
  return offset_hours >= 0 && offset_hours <= 23 && separator_at(text, at + 3, u':') &&
         offset_minutes >= 0 && offset_minutes <= 59 && at + 6 == text.size();
}

}  // namespace zorvek
