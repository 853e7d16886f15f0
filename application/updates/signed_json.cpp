/*
 * Reads JSON text into a tree of SignedJsonValue and writes a tree back in one fixed byte form, so
 * blanks and member order in the source do not affect the bytes a signature covers. StrictReader
 * descends recursively: its read methods start at the first character of their element and leave
 * pos_ just behind the last one. Objects are built through reject_duplicate_keys, which gives them
 * unique names. Integers stay digit strings and so keep their full size. Malformed text and values
 * without a canonical form end in ManifestValidationError.
 */
#include "application/updates/signed_json.h"

#include "application/updates/manifest_validation_error.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <set>

namespace zorvek {

namespace {

const QString INVALID_JSON = QStringLiteral("A manifest nem érvényes JSON.");
const QString NOT_CANONICAL = QStringLiteral("Az aláírt payload nem kanonizálható.");
// Deeper documents fail as invalid JSON; a manifest needs three levels.
constexpr int MAX_DEPTH = 64;

class StrictReader {
 public:
  explicit StrictReader(const QString& text) : text_(text) {}

  SignedJsonValue read_document() {
    skip_blanks();
    SignedJsonValue value = read_value(0);
    skip_blanks();
    // Only blanks may follow the value; a second one, as in "{} {}", makes the document invalid.
    if (pos_ != text_.size()) fail();
    return value;
  }

 private:
  [[noreturn]] static void fail() { throw ManifestValidationError(INVALID_JSON); }

  bool at_end() const { return pos_ >= text_.size(); }
  // The NUL at the end matches nothing the grammar looks for, so lookahead works without a
  // separate end test.
  char16_t peek() const { return at_end() ? u'\0' : text_.at(pos_).unicode(); }

  void skip_blanks() {
    while (!at_end()) {
      const char16_t c = peek();
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return;
      ++pos_;
    }
  }

  // Checks only the letters of the word. In "truex" the x is left over and fails in the caller,
  // which expects a comma, a bracket or the end.
  void expect_word(const char* word) {
    for (const char* p = word; *p != '\0'; ++p) {
      if (at_end() || peek() != static_cast<char16_t>(*p)) fail();
      ++pos_;
    }
  }

  SignedJsonValue read_value(int depth) {
    // The outermost value has depth 0, so depth 64 still passes and 65 fails. This bounds the
    // recursion here and also in append_canonical when it walks a tree that was read.
    if (depth > MAX_DEPTH || at_end()) fail();
    const char16_t c = peek();
    SignedJsonValue value;
    switch (c) {
      case u'{':
        return read_object(depth);
      case u'[':
        return read_array(depth);
      case u'"':
        value.kind = SignedJsonValue::Kind::String;
        value.text = read_string();
        return value;
      case u't':
        expect_word("true");
        value.kind = SignedJsonValue::Kind::Boolean;
        value.boolean = true;
        return value;
      case u'f':
        expect_word("false");
        value.kind = SignedJsonValue::Kind::Boolean;
        return value;
      case u'n':
        expect_word("null");
        return value;
      default:
        if (c == u'-' || (c >= u'0' && c <= u'9')) return read_number();
        fail();
    }
  }

  SignedJsonValue read_object(int depth) {
    ++pos_;
    std::vector<SignedJsonMember> members;
    skip_blanks();
    if (!consume(u'}')) {
      do {
        skip_blanks();
        // Also refuses a trailing comma, as in {"a":1,}, because a comma must be followed by
        // another name.
        if (peek() != u'"') fail();
        QString name = read_string();
        skip_blanks();
        if (!consume(u':')) fail();
        skip_blanks();
        SignedJsonValue value = read_value(depth + 1);
        members.push_back(SignedJsonMember{.name = std::move(name), .value = std::move(value)});
      } while (another_element(u'}'));
    }
    return reject_duplicate_keys(std::move(members));
  }

  SignedJsonValue read_array(int depth) {
    ++pos_;
    SignedJsonValue array;
    array.kind = SignedJsonValue::Kind::Array;
    skip_blanks();
    if (consume(u']')) return array;
    do {
      skip_blanks();
      // After a trailing comma read_value meets the closing bracket, which starts no value, and
      // fails.
      array.elements.push_back(read_value(depth + 1));
    } while (another_element(u']'));
    return array;
  }

  bool consume(char16_t expected) {
    if (peek() != expected) return false;
    ++pos_;
    return true;
  }

  // After an element of an object or array: a comma announces another one, anything but the
  // closing bracket is malformed.
  bool another_element(char16_t closing) {
    skip_blanks();
    if (consume(u',')) return true;
    if (!consume(closing)) fail();
    return false;
  }

  int hex_digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    fail();
  }

  QString read_string() {
    ++pos_;
    QString out;
    while (true) {
      if (at_end()) fail();
      const char16_t c = peek();
      ++pos_;
      if (c == u'"') return out;
      // Control characters may appear in a JSON string only as escapes.
      if (c < 0x20) fail();
      if (c != u'\\') {
        out.append(QChar(c));
        continue;
      }
      if (at_end()) fail();
      const char16_t e = peek();
      ++pos_;
      switch (e) {
        case u'"': out.append(u'"'); break;
        case u'\\': out.append(u'\\'); break;
        case u'/': out.append(u'/'); break;
        case u'b': out.append(QChar(0x08)); break;
        case u'f': out.append(QChar(0x0C)); break;
        case u'n': out.append(u'\n'); break;
        case u'r': out.append(u'\r'); break;
        case u't': out.append(u'\t'); break;
        case u'u': {
          if (pos_ + 4 > text_.size()) fail();
          int unit = 0;
          for (int i = 0; i < 4; ++i) unit = unit * 16 + hex_digit(text_.at(pos_ + i).unicode());
          pos_ += 4;
          // Kept as one UTF-16 unit: two escapes of a pair join, a lone one stays unpaired.
          out.append(QChar(static_cast<char16_t>(unit)));
          break;
        }
        default:
          fail();
      }
    }
  }

  SignedJsonValue read_number() {
    const qsizetype start = pos_;
    bool negative = false;
    if (peek() == u'-') {
      negative = true;
      ++pos_;
    }
    const qsizetype int_start = pos_;
    if (peek() == u'0') {
      ++pos_;
      // A leading zero must stand alone: 01 fails, while 0 and 0.5 pass.
      if (peek() >= u'0' && peek() <= u'9') fail();
    } else if (peek() >= u'1' && peek() <= u'9') {
      while (peek() >= u'0' && peek() <= u'9') ++pos_;
    } else {
      fail();
    }
    // Holds the integer part without its sign, taken before pos_ moves on over a fraction or
    // exponent.
    const QString digits = text_.mid(int_start, pos_ - int_start);
    bool real = false;
    if (peek() == u'.') {
      real = true;
      ++pos_;
      if (!(peek() >= u'0' && peek() <= u'9')) fail();
      while (peek() >= u'0' && peek() <= u'9') ++pos_;
    }
    if (peek() == u'e' || peek() == u'E') {
      real = true;
      ++pos_;
      if (peek() == u'+' || peek() == u'-') ++pos_;
      if (!(peek() >= u'0' && peek() <= u'9')) fail();
      while (peek() >= u'0' && peek() <= u'9') ++pos_;
    }
    SignedJsonValue value;
    // The spelling decides the kind, not the value: 1e2 becomes a Real although it is a whole
    // number, while 100 becomes an Integer.
    if (real) {
      value.kind = SignedJsonValue::Kind::Real;
      value.real = text_.mid(start, pos_ - start).toDouble();
      return value;
    }
    value.kind = SignedJsonValue::Kind::Integer;
    // -0 is stored as 0, so both spellings get the same canonical form; -12 keeps its sign.
    value.integer_digits = (negative && digits != QStringLiteral("0")) ? u'-' + digits : digits;
    return value;
  }

  // Only a reference, so the text must outlive the reader. read_signed_json creates and uses the
  // reader within one expression.
  const QString& text_;
  qsizetype pos_ = 0;
};

// Escapes only quotes, backslashes and control characters. A slash or a letter beyond ASCII is
// written as itself, however the source spelled it.
void append_canonical_string(QString& out, const QString& text) {
  out.append(u'"');
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    switch (c) {
      case u'"': out.append(QStringLiteral("\\\"")); break;
      case u'\\': out.append(QStringLiteral("\\\\")); break;
      case 0x08: out.append(QStringLiteral("\\b")); break;
      case 0x09: out.append(QStringLiteral("\\t")); break;
      case 0x0A: out.append(QStringLiteral("\\n")); break;
      case 0x0C: out.append(QStringLiteral("\\f")); break;
      case 0x0D: out.append(QStringLiteral("\\r")); break;
      default:
        if (c < 0x20) {
          out.append(QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0')));
        } else {
          out.append(ch);
        }
    }
  }
  out.append(u'"');
}

// Writes no blanks between tokens and calls itself for nested values, appending to one shared
// text.
void append_canonical(QString& out, const SignedJsonValue& value) {
  using Kind = SignedJsonValue::Kind;
  switch (value.kind) {
    case Kind::Null: out.append(QStringLiteral("null")); return;
    case Kind::Boolean: out.append(value.boolean ? QStringLiteral("true") : QStringLiteral("false")); return;
    case Kind::Integer: out.append(value.integer_digits); return;
    case Kind::Real:
      // Infinity and NaN have no JSON spelling, so they are refused here rather than written.
      if (!std::isfinite(value.real)) throw ManifestValidationError(NOT_CANONICAL);
      // Seventeen significant digits are enough to tell any two doubles apart; 0.1 is written as
      // 0.10000000000000001.
      out.append(QString::number(value.real, 'g', 17));
      return;
    case Kind::String: append_canonical_string(out, value.text); return;
    case Kind::Array: {
      out.append(u'[');
      bool first = true;
      // Elements keep their order, since it carries meaning in an array; only object members are
      // sorted.
      for (const SignedJsonValue& element : value.elements) {
        if (!first) out.append(u',');
        first = false;
        append_canonical(out, element);
      }
      out.append(u']');
      return;
    }
    case Kind::Object: {
      // Code point order equals UTF-8 byte order; UTF-16 unit order differs above U+D7FF.
      std::vector<const SignedJsonMember*> sorted;
      // Sorting pointers leaves the given value unchanged and copies no subtree.
      for (const SignedJsonMember& member : value.members) sorted.push_back(&member);
      std::sort(sorted.begin(), sorted.end(), [](const SignedJsonMember* a, const SignedJsonMember* b) {
        return a->name.toUcs4() < b->name.toUcs4();
      });
      out.append(u'{');
      bool first = true;
      for (const SignedJsonMember* member : sorted) {
        if (!first) out.append(u',');
        first = false;
        append_canonical_string(out, member->name);
        out.append(u':');
        append_canonical(out, member->value);
      }
      out.append(u'}');
      return;
    }
  }
}

bool has_unpaired_surrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate()) {
      if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()) return true;
      // Steps over the low half of a pair, which would otherwise be taken for an unpaired one on
      // the next round.
      ++i;
    } else if (c.isLowSurrogate()) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The pointer leads into this object and is valid only as long as members is unchanged; it is null
// when no member has the name.
const SignedJsonValue* SignedJsonValue::member(const QString& name) const {
  for (const SignedJsonMember& m : members) {
    if (m.name == name) return &m.value;
  }
  return nullptr;
}

SignedJsonValue read_signed_json(const QString& text) { return StrictReader(text).read_document(); }

SignedJsonValue reject_duplicate_keys(std::vector<SignedJsonMember> members) {
  std::set<QString> seen;
  for (const SignedJsonMember& member : members) {
    if (!seen.insert(member.name).second) {
      throw ManifestValidationError(QStringLiteral("Ismétlődő manifest mező: %1").arg(member.name));
    }
  }
  SignedJsonValue object;
  object.kind = SignedJsonValue::Kind::Object;
  // The vector is moved only after the loop, which still reads the names from it.
  object.members = std::move(members);
  return object;
}

QByteArray canonicalize_signed_payload(const SignedJsonValue& value) {
  QString text;
  // The finished text can be tested for surrogates as a whole: quotes surround every string, so
  // halves from two strings cannot meet and pass as a pair.
  append_canonical(text, value);
  // A lone surrogate has no UTF-8 form; refusing it keeps the signed bytes well defined.
  if (has_unpaired_surrogate(text)) throw ManifestValidationError(NOT_CANONICAL);
  return text.toUtf8();
}

}  // namespace zorvek
