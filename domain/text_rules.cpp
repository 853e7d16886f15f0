#include "domain/text_rules.h"

#include "domain/errors.h"
#include "domain/hungarian_article.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zorvek {

qsizetype character_count(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

QString trimmed_spaces(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == u' ') ++first;
  while (last > first && text.at(last - 1) == u' ') --last;
  return text.mid(first, last - first);
}

bool code_point_less(const QString& left, const QString& right) {
  // UTF-16 order differs from code point order only where a surrogate meets a unit from
  // U+E000 up; moving the surrogates above that range restores code point order.
  const auto key = [](char16_t unit) -> int {
    if (unit >= 0xD800 && unit <= 0xDFFF) return unit + 0x2000;
    if (unit >= 0xE000) return unit - 0x800;
    return unit;
  };
  const qsizetype common = std::min(left.size(), right.size());
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t a = left.at(i).unicode();
    const char16_t b = right.at(i).unicode();
    if (a != b) return key(a) < key(b);
  }
  return left.size() < right.size();
}

QString case_folded(const QString& text) {
  icu::UnicodeString folded(reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
  folded.foldCase();
  return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length());
}

QString nocase_key(const QString& text) {
  QString key = text;
  for (QChar& c : key) {
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  return key;
}

bool has_control_character(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n';
  });
}

namespace {

constexpr std::uint64_t LANE_LOW_BITS = 0x0001'0001'0001'0001;
constexpr std::uint64_t LANE_HIGH_BITS = 0x8000'8000'8000'8000;

// Whether any of the four UTF-16 units packed in the word is zero. The borrow of a zero lane
// may mark the lanes above it too, which does not change the answer to "any".
bool has_zero_unit(std::uint64_t units) { return ((units - LANE_LOW_BITS) & ~units & LANE_HIGH_BITS) != 0; }

// Whether any of the four units is NUL, a surrogate (U+D800 to U+DFFF) or from U+F800 up,
// where the noncharacters of the basic plane lie.
bool has_unit_to_inspect(std::uint64_t units) {
  const std::uint64_t top = units & 0xF800'F800'F800'F800;
  return has_zero_unit(units) || has_zero_unit(top ^ 0xD800'D800'D800'D800) || has_zero_unit(top ^ 0xF800'F800'F800'F800);
}

// The 66 code points that Unicode keeps out of interchange: U+FDD0 to U+FDEF and the last two
// of every plane. XML has no place for U+FFFE and U+FFFF, so a workbook holding one is broken.
bool is_noncharacter(char32_t code_point) {
  return (code_point >= 0xFDD0 && code_point <= 0xFDEF) || (code_point & 0xFFFE) == 0xFFFE;
}

}  // namespace

bool is_storable_text(const QString& text) {
  // Every save and every edit checks each text of the project, and nearly all of them hold
  // neither NUL nor a surrogate nor a unit from U+F800 up: four units at a time show that.
  // From the first group that holds one, the text is read unit by unit and its surrogates
  // are paired.
  const QChar* units = text.constData();
  const qsizetype size = text.size();
  qsizetype i = 0;
  for (; i + 4 <= size; i += 4) {
    std::uint64_t group = 0;
    std::memcpy(&group, units + i, sizeof group);
    if (has_unit_to_inspect(group)) break;
  }
  for (; i < size; ++i) {
    const QChar c = units[i];
    if (c.isNull() || c.isLowSurrogate() || is_noncharacter(c.unicode())) return false;
    if (c.isHighSurrogate()) {
      if (i + 1 == size || !units[i + 1].isLowSurrogate()) return false;
      if (is_noncharacter(QChar::surrogateToUcs4(c, units[i + 1]))) return false;
      ++i;
    }
  }
  return true;
}

QString required_text(const QString& value, const QString& label, int limit) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) {
    throw ValidationError(QStringLiteral("%1 „%2” mező nem lehet üres.").arg(hungarian_article(label, true), label));
  }
  if (character_count(trimmed) > limit) throw ValidationError(text_too_long_message(label, limit));
  return trimmed;
}

QString text_too_long_message(const QString& label, int limit) {
  return QStringLiteral("%1 „%2” legfeljebb %3 karakter lehet.").arg(hungarian_article(label, true), label, QString::number(limit));
}

QString optional_om_identifier(const QString& value) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) return trimmed;
  bool six_digits = trimmed.size() == 6;
  for (const QChar c : trimmed) six_digits = six_digits && c >= u'0' && c <= u'9';
  if (!six_digits) {
    throw ValidationError(
        QStringLiteral("Az OM-azonosítónak pontosan 6 számjegyből kell állnia."));
  }
  return trimmed;
}

bool is_sha256_hex(const QString& value) {
  if (value.size() != 64) return false;
  for (const QChar c : value) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

}  // namespace zorvek
