#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zorvek {

class CanonicalData;

// A type that has a free function `canonical_data(const T&)` (found by argument-dependent
// lookup) converts to CanonicalData implicitly; records and enumerations opt in this way.
template <class T>
concept HasCanonicalData = requires(const T& value) {
  { canonical_data(value) } -> std::same_as<CanonicalData>;
};

// The canonical form of a value: a JSON value (null, boolean, integer, text, array, object)
// from which every fingerprint of the system is hashed. Values that JSON cannot hold exactly
// become tagged single-member objects when they are converted: a floating-point number
// {"$float_hex": …}, a byte string {"$bytes_sha256": …}, a date {"$iso": …}.
// Objects remember whether they came from a record, so that the semantic project form can
// leave out a record's change times while it keeps a map's keys whatever their text.
class CanonicalData {
 public:
  using List = std::vector<CanonicalData>;
  using Member = std::pair<QString, CanonicalData>;

  struct Object {
    std::vector<Member> members;  // any order; the JSON text sorts them
    bool is_record = false;
  };

  CanonicalData() = default;  // null
  CanonicalData(std::nullptr_t) {}
  CanonicalData(bool value) : value_(value) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  CanonicalData(T value) : value_(static_cast<qint64>(value)) {
    static_assert(sizeof(T) < sizeof(qint64) || std::is_signed_v<T>,
                  "unsigned 64-bit integers do not fit the canonical integer");
  }
  // Raises std::logic_error for an infinity or not-a-number.
  CanonicalData(double value);
  CanonicalData(const QString& value) : value_(value) {}
  CanonicalData(QString&& value) : value_(std::move(value)) {}
  CanonicalData(const char* utf8) : value_(QString::fromUtf8(utf8)) {}
  CanonicalData(const char16_t* text) : value_(QString::fromUtf16(text)) {}
  CanonicalData(QDate date);  // {"$iso": "YYYY-MM-DD"}; an invalid (null) date is null
  // JSON values as they are, a JSON object as a map. Integers stay integers; Qt's JSON
  // stores a floating-point number with a whole value as an integer, so it counts as one.
  CanonicalData(const QJsonValue& value);
  CanonicalData(const QJsonObject& object);
  CanonicalData(const QJsonArray& array);
  CanonicalData(List items) : value_(std::move(items)) {}
  CanonicalData(Object object) : value_(std::move(object)) {}

  template <class T>
    requires std::constructible_from<CanonicalData, const T&>
  CanonicalData(const std::vector<T>& items) : value_(convert_items(items)) {}
  template <class T>
    requires std::constructible_from<CanonicalData, const T&>
  CanonicalData(const QList<T>& items) : value_(convert_items(items)) {}
  template <class T>
    requires std::constructible_from<CanonicalData, const T&>
  CanonicalData(const std::optional<T>& value) {
    if (value) *this = CanonicalData(*value);
  }
  template <class K, class V, class C, class A>
  CanonicalData(const std::map<K, V, C, A>& entries) : value_(convert_map(entries)) {}
  template <class K, class V>
  CanonicalData(const QMap<K, V>& entries) : value_(convert_map(entries)) {}
  template <class K, class V>
  CanonicalData(const QHash<K, V>& entries) : value_(convert_map(entries)) {}
  template <HasCanonicalData T>
  CanonicalData(const T& value) : CanonicalData(canonical_data(value)) {}

  // The tagged form of a byte string: the SHA-256 of its bytes, never the bytes themselves.
  static CanonicalData bytes(const QByteArray& data);
  // A map (keys kept whatever their text) and a record (one member per declared field).
  // The initializer lists copy their members: for large nested values use ObjectBuilder.
  static CanonicalData map(std::initializer_list<Member> members);
  static CanonicalData record(std::initializer_list<Member> members);
  static CanonicalData map(std::vector<Member> members);
  static CanonicalData record(std::vector<Member> members);
  // Any container of key-value pairs with text keys (insertion-ordered maps among them).
  template <class Entries>
  static CanonicalData map_of(const Entries& entries) {
    return CanonicalData(convert_map(entries));
  }

  bool is_null() const { return std::holds_alternative<std::monostate>(value_); }
  const bool* as_bool() const { return std::get_if<bool>(&value_); }
  const qint64* as_integer() const { return std::get_if<qint64>(&value_); }
  const QString* as_text() const { return std::get_if<QString>(&value_); }
  const List* as_list() const { return std::get_if<List>(&value_); }
  const Object* as_object() const { return std::get_if<Object>(&value_); }
  Object* as_object() { return std::get_if<Object>(&value_); }
  List* as_list() { return std::get_if<List>(&value_); }

  // The compact canonical JSON text of this value, UTF-8 encoded.
  QByteArray json() const;

 private:
  void write_json(std::string& out) const;

  template <class Items>
  static List convert_items(const Items& items) {
    List list;
    list.reserve(static_cast<std::size_t>(items.size()));
    for (const auto& item : items) list.emplace_back(item);
    return list;
  }

  template <class Entries>
  static Object convert_map(const Entries& entries) {
    Object object;
    object.members.reserve(static_cast<std::size_t>(entries.size()));
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      const auto& [key, value] = entry_of(it);
      static_assert(std::is_convertible_v<std::decay_t<decltype(key)>, QString>,
                    "Fingerprint mappings require string keys");
      object.members.emplace_back(QString(key), CanonicalData(value));
    }
    return object;
  }

  // Qt's associative iterators dereference to the value; the standard ones to a pair.
  template <class It>
  static auto entry_of(const It& it) {
    if constexpr (requires { it.key(); it.value(); }) {
      return std::pair<const decltype(it.key())&, const decltype(it.value())&>(it.key(),
                                                                               it.value());
    } else {
      return std::pair<const decltype(it->first)&, const decltype(it->second)&>(it->first,
                                                                                it->second);
    }
  }

  std::variant<std::monostate, bool, qint64, QString, List, Object> value_;
};

// Builds a record or a map member by member, moving each value in without a copy.
class CanonicalObjectBuilder {
 public:
  static CanonicalObjectBuilder record(std::size_t expected_members = 0) {
    return CanonicalObjectBuilder(true, expected_members);
  }
  static CanonicalObjectBuilder map(std::size_t expected_members = 0) {
    return CanonicalObjectBuilder(false, expected_members);
  }

  CanonicalObjectBuilder& add(QString key, CanonicalData value) & {
    object_.members.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  CanonicalObjectBuilder&& add(QString key, CanonicalData value) && {
    object_.members.emplace_back(std::move(key), std::move(value));
    return std::move(*this);
  }
  CanonicalData build() && { return CanonicalData(std::move(object_)); }

 private:
  CanonicalObjectBuilder(bool is_record, std::size_t expected_members) {
    object_.is_record = is_record;
    object_.members.reserve(expected_members);
  }

  CanonicalData::Object object_;
};

// The exact hexadecimal text of a finite double, such as 0x1.999999999999ap-4 for 0.1.
QString float_hex(double value);

}  // namespace zorvek
