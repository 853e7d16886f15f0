/*
 * Reduces values to a canonical tree and writes that tree as one JSON text, so that equal data
 * gives equal bytes to hash. The constructors turn each input into null, a boolean, an integer,
 * text, a list or an object; finite doubles, valid dates and byte strings become one-member
 * objects whose key starts with a dollar sign. json() walks the tree through write_json, which
 * appends to a single string, sorts the keys of each object and escapes text itself. The order in
 * which members were added matters only when a key occurs twice.
 */
#include "fingerprints/canonical_data.h"

#include "domain/text_rules.h"

#include "fingerprints/sha256.h"

#include <QCborValue>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zorvek {
namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

CanonicalData tagged(const char16_t* tag, QString text) {
  CanonicalData::Object object;
  object.members.emplace_back(QString::fromUtf16(tag), CanonicalData(std::move(text)));
  return CanonicalData(std::move(object));
}

// Writes the text as a JSON string in UTF-8, straight from UTF-16 (no intermediate copy):
// only the quotation mark, the backslash and control characters are escaped. A lone
// surrogate, which has no UTF-8 form, is written as U+FFFD like Qt's own conversion does.
void append_json_string(std::string& out, const QString& text) {
  const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype size = text.size();
  out.push_back('"');
  for (qsizetype i = 0; i < size; ++i) {
    // Most text is plain ASCII: copy such a run in one step.
    qsizetype run_end = i;
    while (run_end < size && units[run_end] >= 0x20 && units[run_end] < 0x80 &&
           units[run_end] != u'"' && units[run_end] != u'\\') {
      ++run_end;
    }
    if (run_end > i) {
      const std::size_t old_size = out.size();
      out.resize(old_size + static_cast<std::size_t>(run_end - i));
      char* target = out.data() + old_size;
      for (qsizetype j = i; j < run_end; ++j) *target++ = static_cast<char>(units[j]);
      // Steps back by one because the loop's own ++i follows: after a run over units 0 to 4,
      // run_end is 5, i becomes 4 and the next pass starts at 5.
      i = run_end - 1;
      continue;
    }
    char32_t c = units[i];
    if (c < 0x80) {
      switch (c) {
        case u'"': out.append("\\\"", 2); continue;
        case u'\\': out.append("\\\\", 2); continue;
        case u'\b': out.append("\\b", 2); continue;
        case u'\f': out.append("\\f", 2); continue;
        case u'\n': out.append("\\n", 2); continue;
        case u'\r': out.append("\\r", 2); continue;
        case u'\t': out.append("\\t", 2); continue;
        default: break;
      }
      const char escaped[] = {'\\', 'u', '0', '0', HEX_DIGITS[c >> 4], HEX_DIGITS[c & 0xF]};
      out.append(escaped, sizeof escaped);
      continue;
    }
    // The ++i consumes the low half, so a pair gives one four-byte sequence: D83D DE00 becomes
    // U+1F600, written F0 9F 98 80. A high surrogate at the very end fails the bounds test and is
    // replaced.
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
      c = QChar::surrogateToUcs4(static_cast<char16_t>(c), units[++i]);
    } else if (QChar::isSurrogate(c)) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      const char bytes[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      out.append(bytes, 2);
    } else if (c < 0x10000) {
      const char bytes[] = {static_cast<char>(0xE0 | (c >> 12)),
                            static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (c & 0x3F))};
      out.append(bytes, 3);
    } else {
      const char bytes[] = {static_cast<char>(0xF0 | (c >> 18)),
                            static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                            static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (c & 0x3F))};
      out.append(bytes, 4);
    }
  }
  out.push_back('"');
}

}  // namespace

// Reads sign, exponent and fraction straight from the 64 bits, so no decimal rounding or locale
// enters the text. For 0.1 the stored exponent is 1019, and 1019 - 1023 gives p-4.
QString float_hex(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  QString text = negative ? QStringLiteral("-0x") : QStringLiteral("0x");
  // Zero keeps its sign, so -0.0 gives -0x0.0p+0 and differs from 0.0. Without this branch zero
  // would be written like a subnormal, with thirteen zeros and p-1022.
  if (exponent == 0 && fraction == 0) return text + QStringLiteral("0.0p+0");
  text += exponent == 0 ? QLatin1String("0.") : QLatin1String("1.");
  for (int shift = 48; shift >= 0; shift -= 4) {
    text += QLatin1Char(HEX_DIGITS[(fraction >> shift) & 0xF]);
  }
  // Subnormal numbers keep the smallest normal exponent, as the exact hex form does.
  const int power = exponent == 0 ? -1022 : exponent - 1023;
  text += QLatin1Char('p');
  text += QLatin1Char(power < 0 ? '-' : '+');
  text += QString::number(std::abs(power));
  return text;
}

CanonicalData::CanonicalData(double value) {
  // float_hex would write infinity as 0x1.0000000000000p+1024, which reads like an ordinary
  // number, so such values are refused before they get there.
  if (!std::isfinite(value)) throw std::logic_error("Fingerprint floats must be finite");
  *this = tagged(u"$float_hex", float_hex(value));
}

CanonicalData::CanonicalData(QDate date) {
  if (date.isValid()) *this = tagged(u"$iso", date.toString(Qt::ISODate));
}

CanonicalData::CanonicalData(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool: value_ = value.toBool(); break;
    case QJsonValue::Double: {
      // A JSON number written without fraction or exponent stays an integer.
      const QCborValue number = QCborValue::fromJsonValue(value);
      // 3 is stored as the integer 3, while 2.5 goes through the double constructor and becomes
      // {"$float_hex":"0x1.4000000000000p+1"}.
      if (number.isInteger()) {
        value_ = number.toInteger();
      } else {
        *this = CanonicalData(value.toDouble());
      }
      break;
    }
    case QJsonValue::String: value_ = value.toString(); break;
    case QJsonValue::Array: *this = CanonicalData(value.toArray()); break;
    case QJsonValue::Object: *this = CanonicalData(value.toObject()); break;
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
  }
}

CanonicalData::CanonicalData(const QJsonObject& object) {
  Object members;
  members.members.reserve(static_cast<std::size_t>(object.size()));
  for (auto it = object.begin(); it != object.end(); ++it) {
    members.members.emplace_back(it.key(), CanonicalData(it.value()));
  }
  // Object leaves is_record at false, because the keys of a JSON object are data and not declared
  // fields.
  value_ = std::move(members);
}

CanonicalData::CanonicalData(const QJsonArray& array) {
  List items;
  items.reserve(static_cast<std::size_t>(array.size()));
  for (const QJsonValue& item : array) items.emplace_back(item);
  value_ = std::move(items);
}

CanonicalData CanonicalData::bytes(const QByteArray& data) {
  return tagged(u"$bytes_sha256", sha256_hex(data));
}

CanonicalData CanonicalData::map(std::initializer_list<Member> members) {
  return map(std::vector<Member>(members));
}

CanonicalData CanonicalData::record(std::initializer_list<Member> members) {
  return record(std::vector<Member>(members));
}

CanonicalData CanonicalData::map(std::vector<Member> members) {
  return CanonicalData(Object{std::move(members), false});
}

CanonicalData CanonicalData::record(std::vector<Member> members) {
  return CanonicalData(Object{std::move(members), true});
}

QByteArray CanonicalData::json() const {
  std::string out;
  write_json(out);
  return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

void CanonicalData::write_json(std::string& out) const {
  if (std::holds_alternative<std::monostate>(value_)) {
    out.append("null");
  } else if (const bool* flag = std::get_if<bool>(&value_)) {
    out.append(*flag ? "true" : "false");
  } else if (const qint64* number = std::get_if<qint64>(&value_)) {
    out.append(std::to_string(*number));
  } else if (const QString* text = std::get_if<QString>(&value_)) {
    append_json_string(out, *text);
  } else if (const List* list = std::get_if<List>(&value_)) {
    out.push_back('[');
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i != 0) out.push_back(',');
      (*list)[i].write_json(out);
    }
    out.push_back(']');
  } else {
    const Object& object = std::get<Object>(value_);
    // Sorting pointers leaves the members in place, which keeps this method const and avoids
    // copying whole subtrees.
    std::vector<const Member*> order;
    order.reserve(object.members.size());
    for (const Member& member : object.members) order.push_back(&member);
    // The sort must be stable for the duplicate rule below: b=1, a=2, b=3 sorts to a=2, b=1, b=3
    // and is written as {"a":2,"b":3}. Otherwise either b could end up last.
    std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) {
      return code_point_less(a->first, b->first);
    });
    out.push_back('{');
    bool first = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // A key given twice keeps its last value, as a map built from the same pairs would.
      if (i + 1 < order.size() && order[i + 1]->first == order[i]->first) continue;
      // The flag is needed because i does not tell whether a member was written: when the first
      // key is a skipped duplicate, testing i != 0 would put a comma right after the brace.
      if (!first) out.push_back(',');
      first = false;
      append_json_string(out, order[i]->first);
      out.push_back(':');
      order[i]->second.write_json(out);
    }
    out.push_back('}');
  }
}

}  // namespace zorvek
