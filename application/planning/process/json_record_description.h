#pragma once

#include "application/planning/process/planning_json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>

#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorvek {

// A record's written form described once: a tuple of fields, each a JSON name, the record's
// member and the codec that writes and reads the member's value. Both directions walk the same
// description, so a name cannot differ between them, and a new field is one more line.
//
//   constexpr auto PLACEMENT_FIELDS = std::tuple{json_field("id", &Placement::id), …};
//   QJsonObject to_json(const Placement& p) { return write_json_fields(p, PLACEMENT_FIELDS); }
//   std::optional<Placement> placement_from_json(const QJsonValue& v) {
//     return read_json_fields<Placement>(v, PLACEMENT_FIELDS);
//   }
//
// Reading follows JsonFields: every member present with exactly its type, or no record.

namespace json_codec_detail {

template <class Value>
struct is_optional : std::false_type {};
template <class Value>
struct is_optional<std::optional<Value>> : std::true_type {};

template <class Value>
inline constexpr bool always_false = false;

template <class Value>
inline constexpr bool is_list_of_texts =
    std::is_same_v<Value, std::vector<QStringList>> || std::is_same_v<Value, QList<QStringList>>;

// One id list inside a list of them.
inline std::optional<QStringList> texts_from_json(const QJsonValue& value) {
  JsonFields fields(QJsonObject{{"texts", value}});
  QStringList texts = fields.texts("texts");
  if (!fields.ok()) return std::nullopt;
  return texts;
}

inline std::optional<int> integer_from_json(const QJsonValue& value) {
  const auto whole = json_whole_number(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!whole) return std::nullopt;
  return static_cast<int>(*whole);
}

// Stores a value read for a member: as it is, or a list read into a std::vector taken over by
// the member's own container (a QList).
template <class Value, class Read>
void assign(Value& member, Read&& read) {
  if constexpr (std::is_assignable_v<Value&, Read&&>) {
    member = std::forward<Read>(read);
  } else {
    member = Value(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  }
}

// The record type that a reader function returns in a std::optional.
template <class Read>
using read_record_t = std::remove_cvref_t<decltype(*std::declval<Read>()(QJsonValue()))>;

}  // namespace json_codec_detail

// Texts, whole numbers, reals, flags, id lists, their optional forms (null for none), lists of
// whole numbers and lists of id lists: the values every record holds.
template <class Value>
struct PlainJsonCodec {
  QJsonValue write(const Value& value) const {
    if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, int> || std::is_same_v<Value, double> ||
                  std::is_same_v<Value, QString>) {
      return QJsonValue(value);
    } else if constexpr (std::is_integral_v<Value>) {
      return QJsonValue(static_cast<qint64>(value));
    } else if constexpr (std::is_same_v<Value, QStringList>) {
      return QJsonArray::fromStringList(value);
    } else if constexpr (std::is_same_v<Value, std::vector<int>>) {
      return json_list(value, [](int item) { return QJsonValue(item); });
    } else if constexpr (json_codec_detail::is_list_of_texts<Value>) {
      return json_list(value, [](const QStringList& texts) { return QJsonArray::fromStringList(texts); });
    } else if constexpr (json_codec_detail::is_optional<Value>::value) {
      return optional_json(value);
    } else {
      static_assert(json_codec_detail::always_false<Value>, "no plain JSON form for this type: give a codec");
    }
  }

  Value read(JsonFields& fields, const char* key) const {
    if constexpr (std::is_same_v<Value, bool>) {
      return fields.boolean(key);
    } else if constexpr (std::is_same_v<Value, int>) {
      return fields.integer(key);
    } else if constexpr (std::is_integral_v<Value> && sizeof(Value) == sizeof(qint64)) {
      return static_cast<Value>(fields.integer64(key));
    } else if constexpr (std::is_same_v<Value, double>) {
      return fields.real(key);
    } else if constexpr (std::is_same_v<Value, QString>) {
      return fields.text(key);
    } else if constexpr (std::is_same_v<Value, QStringList>) {
      return fields.texts(key);
    } else if constexpr (std::is_same_v<Value, std::vector<int>>) {
      return fields.list(key, json_codec_detail::integer_from_json);
    } else if constexpr (json_codec_detail::is_list_of_texts<Value>) {
      auto lists = fields.list(key, json_codec_detail::texts_from_json);
      return Value(std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end()));
    } else if constexpr (std::is_same_v<Value, std::optional<QString>>) {
      return fields.optional_text(key);
    } else if constexpr (std::is_same_v<Value, std::optional<int>>) {
      return fields.optional_integer(key);
    } else if constexpr (std::is_same_v<Value, std::optional<double>>) {
      return fields.optional_real(key);
    } else {
      static_assert(json_codec_detail::always_false<Value>, "no plain JSON form for this type: give a codec");
    }
  }
};

// A nested record: written by `write` (its to_json unless given), read by `read`, which
// returns std::optional of the record and nothing for a value it refuses.
template <class Read, class Write>
struct RecordJsonCodec {
  Read read_record;
  Write write_record;

  template <class Record>
  QJsonValue write(const Record& record) const {
    return write_record(record);
  }
  auto read(JsonFields& fields, const char* key) const { return fields.record(key, read_record); }
};

// A nested record that may be null.
template <class Read, class Write>
struct OptionalRecordJsonCodec {
  Read read_record;
  Write write_record;

  template <class Record>
  QJsonValue write(const std::optional<Record>& record) const {
    return record ? QJsonValue(write_record(*record)) : QJsonValue(QJsonValue::Null);
  }
  auto read(JsonFields& fields, const char* key) const { return fields.optional_record(key, read_record); }
};

// A list of items, each written by `write` and read by `read`.
template <class Read, class Write>
struct ListJsonCodec {
  Read read_item;
  Write write_item;

  template <class Items>
  QJsonValue write(const Items& items) const {
    return json_list(items, write_item);
  }
  auto read(JsonFields& fields, const char* key) const { return fields.list(key, read_item); }
};

// Whole numbers, each within [minimum, maximum].
struct BoundedIntegersJsonCodec {
  int minimum;
  int maximum;

  QJsonValue write(const QList<int>& values) const {
    return json_list(values, [](int value) { return QJsonValue(value); });
  }
  QList<int> read(JsonFields& fields, const char* key) const { return fields.integers(key, minimum, maximum); }
};

// A value of a fixed set written as its text: an unknown text fails the reader.
template <class Value, std::size_t N, class Text>
struct EnumJsonCodec {
  std::array<Value, N> values;
  Text text_of;

  QJsonValue write(const Value& value) const { return QJsonValue(text_of(value)); }
  Value read(JsonFields& fields, const char* key) const {
    const QString text = fields.text(key);
    for (const Value value : values) {
      if (text_of(value) == text) return value;
    }
    fields.fail();
    return values.front();
  }
};

// A value with a form of its own: `write` gives its JSON, `read(fields, key)` takes it and
// fails the reader for anything else.
template <class Write, class Read>
struct CustomJsonCodec {
  Write write_value;
  Read read_value;

  template <class Value>
  QJsonValue write(const Value& value) const {
    return write_value(value);
  }
  auto read(JsonFields& fields, const char* key) const { return read_value(fields, key); }
};

// One field of a description: the JSON name, the member (or a member of a member, when the
// wire flattens a nested value) and its codec.
template <class Record, class Value, class Codec>
struct JsonField {
  const char* key;
  Value Record::*member;
  Codec codec;

  const Value& of(const Record& record) const { return record.*member; }
  Value& of(Record& record) const { return record.*member; }
};

template <class Record, class Inner, class Value, class Codec>
struct NestedJsonField {
  const char* key;
  Inner Record::*outer;
  Value Inner::*member;
  Codec codec;

  const Value& of(const Record& record) const { return (record.*outer).*member; }
  Value& of(Record& record) const { return (record.*outer).*member; }
};

template <class Record, class Value>
constexpr auto json_field(const char* key, Value Record::*member) {
  return JsonField<Record, Value, PlainJsonCodec<Value>>{key, member, {}};
}

template <class Record, class Value, class Codec>
constexpr auto json_field(const char* key, Value Record::*member, Codec codec) {
  return JsonField<Record, Value, Codec>{key, member, codec};
}

template <class Record, class Inner, class Value>
constexpr auto json_field(const char* key, Inner Record::*outer, Value Inner::*member) {
  return NestedJsonField<Record, Inner, Value, PlainJsonCodec<Value>>{key, outer, member, {}};
}

// The codecs of nested records and lists; the writer defaults to the record's to_json.
inline constexpr auto json_to_json = [](const auto& record) { return to_json(record); };

template <class Read, class Write = decltype(json_to_json)>
constexpr auto json_record(Read read, Write write = json_to_json) {
  return RecordJsonCodec<Read, Write>{read, write};
}

template <class Read, class Write = decltype(json_to_json)>
constexpr auto json_optional_record(Read read, Write write = json_to_json) {
  return OptionalRecordJsonCodec<Read, Write>{read, write};
}

template <class Read, class Write = decltype(json_to_json)>
constexpr auto json_list_of(Read read, Write write = json_to_json) {
  return ListJsonCodec<Read, Write>{read, write};
}

template <class Value, std::size_t N, class Text>
constexpr auto json_enum(const std::array<Value, N>& values, Text text_of) {
  return EnumJsonCodec<Value, N, Text>{values, text_of};
}

template <class Write, class Read>
constexpr auto json_custom(Write write, Read read) {
  return CustomJsonCodec<Write, Read>{write, read};
}

// The JSON object of a record by its description.
template <class Record, class... Fields>
QJsonObject write_json_fields(const Record& record, const std::tuple<Fields...>& fields) {
  QJsonObject object;
  std::apply(
      [&](const auto&... field) { (object.insert(QLatin1StringView(field.key), field.codec.write(field.of(record))), ...); },
      fields);
  return object;
}

// The record of a JSON object by its description; nothing when a member is missing or mistyped.
template <class Record, class... Fields>
std::optional<Record> read_json_fields(const QJsonValue& value, const std::tuple<Fields...>& fields) {
  JsonFields reader(value);
  Record record{};
  std::apply([&](const auto&... field) { (json_codec_detail::assign(field.of(record), field.codec.read(reader, field.key)), ...); },
             fields);
  if (!reader.ok()) return std::nullopt;
  return record;
}

// A nested record that has no to_json of its own: written and read by its description.
template <class Record, class... Fields>
constexpr auto json_described(const std::tuple<Fields...>& fields) {
  return json_record([fields](const QJsonValue& value) { return read_json_fields<Record>(value, fields); },
                     [fields](const Record& record) { return write_json_fields(record, fields); });
}

}  // namespace zorvek
