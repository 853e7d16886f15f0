#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace zorvek {

struct SignedJsonMember;

// One value of a signed JSON document, kept exactly enough to rebuild its canonical form:
// integers keep their digits (they may be larger than any machine integer), strings are
// UTF-16 and may hold an unpaired surrogate that a \u escape produced, and objects keep their
// members in document order.
struct SignedJsonValue {
  enum class Kind { Null, Boolean, Integer, Real, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  // Plain decimal without leading zeros, a leading "-" for a negative number ("0" for -0).
  QString integer_digits;
  double real = 0.0;
  QString text;
  std::vector<SignedJsonValue> elements;
  std::vector<SignedJsonMember> members;

  bool is_object() const { return kind == Kind::Object; }
  bool is_string() const { return kind == Kind::String; }
  // The member of that name, or nullptr. Only for objects that passed the duplicate test.
  const SignedJsonValue* member(const QString& name) const;
};

struct SignedJsonMember {
  QString name;
  SignedJsonValue value;
};

// Reads a whole JSON text strictly: no byte-order mark, no data after the value, no raw
// controls in strings, no leading zeros, a bounded nesting depth. Every object is checked by
// reject_duplicate_keys when it closes, so a duplicate in a nested object is reported before
// one in the object around it. Raises ManifestValidationError "Ismétlődő manifest mező: {key}"
// for a duplicate and "A manifest nem érvényes JSON." for every other reading error.
SignedJsonValue read_signed_json(const QString& text);

// The object builder of the reader: raises for the first member name that occurs a second
// time (names compared after unescaping); returns the object otherwise.
SignedJsonValue reject_duplicate_keys(std::vector<SignedJsonMember> members);

// The bytes that an Ed25519 signature covers: compact JSON, members sorted by code point at
// every depth, the minimal string escapes, UTF-8. Raises "Az aláírt payload nem kanonizálható."
// for a number that is not finite or a string with an unpaired surrogate.
QByteArray canonicalize_signed_payload(const SignedJsonValue& value);

}  // namespace zorvek
