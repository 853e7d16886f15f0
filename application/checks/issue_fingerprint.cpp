/*
 * Turns a finding's check type and members into sorted JSON bytes and hashes them, so the same
 * facts gathered in another order give the same fingerprint. Canonicalisation runs bottom-up: the
 * items of a list are made canonical first, then written out as sort keys, then reordered by those
 * keys. The keys decide only the order of items, while the hashed bytes come from the JSON writer.
 * A change to the key text can still reorder a list and so change fingerprints that are already
 * stored.
 */
#include "application/checks/issue_fingerprint.h"

#include "domain/text_rules.h"
#include "fingerprints/sha256.h"

#include <QChar>

#include <algorithm>
#include <utility>

namespace zorvek {
namespace {

bool printable(char32_t code_point) {
  // The plain space is let through first because its own category, Separator_Space, is refused
  // below; a no-break space therefore gets escaped, as \xa0.
  if (code_point == U' ') return true;
  switch (QChar::category(code_point)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
      return false;
    default:
      return true;
  }
}

QString hex_escape(char32_t code_point) {
  if (code_point < 0x100) return QStringLiteral("\\x%1").arg(static_cast<uint>(code_point), 2, 16, QChar(u'0'));
  if (code_point < 0x10000) return QStringLiteral("\\u%1").arg(static_cast<uint>(code_point), 4, 16, QChar(u'0'));
  return QStringLiteral("\\U%1").arg(static_cast<uint>(code_point), 8, 16, QChar(u'0'));
}

// The quoted form of a text that orders sequence items; it is a sort key only, never stored.
// Characters that need no escape are copied in runs, as the code units they came in (a
// surrogate pair whole): every fingerprint quotes many texts.
QString quoted(const QString& text) {
  // Double quotes wrap the text only when it holds an apostrophe and no double quote; a text with
  // both is wrapped in apostrophes and its own apostrophes are escaped.
  const QChar quote = text.contains(u'\'') && !text.contains(u'"') ? QChar(u'"') : QChar(u'\'');
  QString out(quote);
  out.reserve(text.size() + 2);
  const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
  qsizetype plain = 0;  // where the run of characters copied as they are begins
  // Writes the pending plain run up to first, then the escape, and lets the next run begin at
  // next. For a, tab, b the tab writes the a and its escape, and the line after the loop writes
  // the b.
  const auto escape = [&](qsizetype first, qsizetype next, const QString& escaped) {
    out += QStringView(units + plain, first - plain);
    out += escaped;
    plain = next;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype first = i;
    char32_t code_point = units[i];
    if (QChar::isHighSurrogate(code_point) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1])) {
      code_point = QChar::surrogateToUcs4(static_cast<char16_t>(code_point), units[++i]);
    }
    if (code_point == U'\\') {
      escape(first, i + 1, QStringLiteral("\\\\"));
    } else if (code_point == quote.unicode()) {
      escape(first, i + 1, u'\\' + QString(quote));
    } else if (code_point == U'\t') {
      escape(first, i + 1, QStringLiteral("\\t"));
    } else if (code_point == U'\n') {
      escape(first, i + 1, QStringLiteral("\\n"));
    } else if (code_point == U'\r') {
      escape(first, i + 1, QStringLiteral("\\r"));
    } else if (!printable(code_point)) {
      escape(first, i + 1, hex_escape(code_point));
    }
  }
  out += QStringView(units + plain, text.size() - plain);
  out += quote;
  return out;
}

// The members of an object by key; a key given twice keeps its last value, as the JSON text does.
std::vector<const CanonicalData::Member*> members_by_key(const CanonicalData::Object& object) {
  std::vector<const CanonicalData::Member*> order;
  for (const CanonicalData::Member& member : object.members) order.push_back(&member);
  // The sort must be stable: equal keys stay in their given order, so skipping a member whose
  // successor has the same key leaves the last one. The members a=1, b=2, a=3 give a=3, b=2.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return code_point_less(a->first, b->first);
  });
  std::vector<const CanonicalData::Member*> unique;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size() && order[i + 1]->first == order[i]->first) continue;
    unique.push_back(order[i]);
  }
  return unique;
}

// Whatever is not null, a boolean, an integer, a text or a list is taken to be an object, so a new
// kind of value needs its own branch before as_object() is dereferenced.
QString text_form(const CanonicalData& value) {
  if (value.is_null()) return QStringLiteral("None");
  if (const bool* flag = value.as_bool()) return *flag ? QStringLiteral("True") : QStringLiteral("False");
  if (const qint64* number = value.as_integer()) return QString::number(*number);
  if (const QString* text = value.as_text()) return quoted(*text);
  if (const CanonicalData::List* list = value.as_list()) {
    QStringList items;
    for (const CanonicalData& item : *list) items << text_form(item);
    return u'[' + items.join(QStringLiteral(", ")) + u']';
  }
  QStringList members;
  for (const CanonicalData::Member* member : members_by_key(*value.as_object())) {
    members << quoted(member->first) + QStringLiteral(": ") + text_form(member->second);
  }
  return u'{' + members.join(QStringLiteral(", ")) + u'}';
}

// Children are handled before their parent because an item's key is its text after its own
// sorting: [[2, 1], [1, 2]] becomes [[1, 2], [1, 2]].
CanonicalData canonicalized(const CanonicalData& value) {
  if (const CanonicalData::List* list = value.as_list()) {
    std::vector<std::pair<QString, CanonicalData>> keyed;
    keyed.reserve(list->size());
    for (const CanonicalData& item : *list) {
      CanonicalData canonical = canonicalized(item);
      QString key = text_form(canonical);
      keyed.emplace_back(std::move(key), std::move(canonical));
    }
    // Keys are compared as text, so 2, 12 and the text a, whose key starts with an apostrophe, end
    // up as a, 12, 2.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return code_point_less(a.first, b.first); });
    CanonicalData::List sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed) sorted.push_back(std::move(entry.second));
    return CanonicalData(std::move(sorted));
  }
  if (const CanonicalData::Object* object = value.as_object()) {
    // Members keep their given order and any repeats here; text_form orders them itself when the
    // object serves as a list item's key.
    CanonicalData::Object canonical{.members = {}, .is_record = object->is_record};
    for (const CanonicalData::Member& member : object->members) {
      canonical.members.emplace_back(member.first, canonicalized(member.second));
    }
    return CanonicalData(std::move(canonical));
  }
  return value;
}

}  // namespace

QByteArray canonical_issue_payload(const QString& check_type, const IssueMembers& members) {
  std::vector<CanonicalData::Member> payload{{QStringLiteral("check_type"), CanonicalData(check_type)}};
  for (const CanonicalData::Member& member : members) payload.push_back(member);
  return canonicalized(CanonicalData::map(std::move(payload))).json();
}

QString issue_fingerprint(const QString& check_type, const IssueMembers& members) {
  return sha256_hex(canonical_issue_payload(check_type, members));
}

}  // namespace zorvek
