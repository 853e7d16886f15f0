/*
 * Turns typed values into one fixed JSON text, so that equal data gives equal bytes. Doubles,
 * dates and byte arrays become one-member objects under a tag key such as $iso, which keeps them
 * apart from plain texts. Lists keep their order, while object members may be given in any order
 * and are sorted by key when the text is written. json() starts with an empty buffer, and
 * append_json() recurses through nested values, adding to that same buffer.
 */
#include "importing/fingerprints/canonical_data.h"

#include <QCryptographicHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace zorvek {
namespace {

CanonicalData tagged(const char16_t* tag, QString text) {
  CanonicalData::Object object;
  object.members.emplace_back(QString::fromUtf16(tag), CanonicalData(std::move(text)));
  return CanonicalData(std::move(object));
}

// Maps UTF-16 code units to keys whose order is the code point order of the characters:
// surrogates (U+D800..U+DFFF, the halves of characters above U+FFFF) move above U+FFFF.
inline char16_t code_point_order_unit(char16_t unit) {
  // For example U+FFFF becomes 0xF7FF, while the surrogate 0xD800 becomes 0xF800, so a character
  // above U+FFFF sorts after U+FFFF. The mapping is one to one, so different units never compare
  // as equal.
  if (unit < 0xD800) return unit;
  return unit >= 0xE000 ? static_cast<char16_t>(unit - 0x800)
                        : static_cast<char16_t>(unit + 0x2000);
}

void append_json_string(QByteArray& out, const QString& text) {
  static constexpr char HEX[] = "0123456789abcdef";
  const QByteArray utf8 = text.toUtf8();
  out.append('"');
  const char* data = utf8.constData();
  const qsizetype size = utf8.size();
  // Start of the run of bytes not yet copied. Such a run is appended in one piece when a byte
  // needs an escape, and once more after the loop for the tail.
  qsizetype plain_from = 0;
  for (qsizetype i = 0; i < size; ++i) {
    // The unsigned cast matters: the bytes of non-ASCII characters are 0x80 or more and pass
    // through unescaped, but as signed chars they would be negative and fall below 0x20.
    const auto byte = static_cast<unsigned char>(data[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(data + plain_from, i - plain_from);
    plain_from = i + 1;
    switch (byte) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', HEX[byte >> 4], HEX[byte & 0xF]};
        out.append(escaped, sizeof escaped);
      }
    }
  }
  out.append(data + plain_from, size - plain_from);
  out.append('"');
}

}  // namespace

bool code_point_less(const QString& left, const QString& right) {
  const qsizetype common = std::min(left.size(), right.size());
  const char16_t* a = reinterpret_cast<const char16_t*>(left.constData());
  const char16_t* b = reinterpret_cast<const char16_t*>(right.constData());
  for (qsizetype i = 0; i < common; ++i) {
    if (a[i] != b[i]) return code_point_order_unit(a[i]) < code_point_order_unit(b[i]);
  }
  return left.size() < right.size();
}

// Writes the exact bits of the double, with no decimal rounding. The 52 fraction bits give 13 hex
// digits, trailing zeros included: 2.5 is 1.25 times 2, so it gives 0x1.4000000000000p+1. Negative
// zero keeps its sign and gives -0x0.0p+0.
QString float_hex(double value) {
  static constexpr char HEX[] = "0123456789abcdef";
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  QString text = negative ? QStringLiteral("-0x") : QStringLiteral("0x");
  if (exponent == 0 && fraction == 0) return text + QStringLiteral("0.0p+0");
  text += exponent == 0 ? QLatin1String("0.") : QLatin1String("1.");
  for (int shift = 48; shift >= 0; shift -= 4) {
    text += QLatin1Char(HEX[(fraction >> shift) & 0xF]);
  }
  // Subnormal numbers keep the smallest normal exponent, as the exact hex form does.
  const int power = exponent == 0 ? -1022 : exponent - 1023;
  text += QLatin1Char('p');
  text += QLatin1Char(power < 0 ? '-' : '+');
  text += QString::number(std::abs(power));
  return text;
}

CanonicalData::CanonicalData(double value) {
  // Infinity and NaN must stop here, because float_hex has no case for them and would write them
  // as ordinary numbers with the power +1024.
  if (!std::isfinite(value)) throw std::invalid_argument("Fingerprint floats must be finite");
  *this = tagged(u"$float_hex", float_hex(value));
}

CanonicalData::CanonicalData(QDate date) {
  if (date.isValid()) *this = tagged(u"$iso", date.toString(Qt::ISODate));
}

CanonicalData CanonicalData::bytes(const QByteArray& data) {
  return tagged(u"$bytes_sha256",
                QString::fromLatin1(
                    QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
}

CanonicalData CanonicalData::map(std::initializer_list<Member> members) {
  return map(std::vector<Member>(members));
}

CanonicalData CanonicalData::record(std::initializer_list<Member> members) {
  return record(std::vector<Member>(members));
}

CanonicalData CanonicalData::map(std::vector<Member> members) {
  // A map and a record with the same members give the same JSON text. The flag only tells them
  // apart for code that walks the tree, such as strip_change_times, which removes members from
  // records but leaves the keys of maps alone.
  return CanonicalData(Object{std::move(members), false});
}

CanonicalData CanonicalData::record(std::vector<Member> members) {
  return CanonicalData(Object{std::move(members), true});
}

QByteArray CanonicalData::json() const {
  QByteArray out;
  append_json(out);
  return out;
}

void CanonicalData::append_json(QByteArray& out) const {
  if (std::holds_alternative<std::monostate>(value_)) {
    out.append("null");
  } else if (const bool* flag = std::get_if<bool>(&value_)) {
    out.append(*flag ? "true" : "false");
  } else if (const qint64* number = std::get_if<qint64>(&value_)) {
    out.append(QByteArray::number(*number));
  } else if (const QString* text = std::get_if<QString>(&value_)) {
    append_json_string(out, *text);
  } else if (const List* list = std::get_if<List>(&value_)) {
    out.append('[');
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i != 0) out.append(',');
      (*list)[i].append_json(out);
    }
    out.append(']');
  } else {
    const Object& object = std::get<Object>(value_);
    std::vector<const Member*> order;
    order.reserve(object.members.size());
    for (const Member& member : object.members) order.push_back(&member);
    // The sort must be stable: equal keys then stay in the order they were given, so the last of a
    // run is the last value given. Members b:1, a:2, b:3 are written as {"a":2,"b":3}.
    std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) {
      return code_point_less(a->first, b->first);
    });
    out.append('{');
    bool first = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // A key given twice keeps its last value, as a map built from the same pairs would.
      if (i + 1 < order.size() && order[i + 1]->first == order[i]->first) continue;
      // A flag and not the index decides on the comma, since position 0 may have been skipped as a
      // repeated key.
      if (!first) out.append(',');
      first = false;
      append_json_string(out, order[i]->first);
      out.append(':');
      order[i]->second.append_json(out);
    }
    out.append('}');
  }
}

}  // namespace zorvek
