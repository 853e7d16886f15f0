#pragma once

#include "application/planning/process/planning_json_fields.h"
#include "domain/errors.h"
#include "domain/record_fields.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>

#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorvek {

// The JSON form of a described record (domain/record_fields.h): both directions walk the
// record's one description, each field in its form: a plain field as PlainJsonCodec writes its
// type, a described nested record by its own description, and any other field by the JSON
// codec given as its form.
//
//   QJsonObject to_json(const Placement& p) { return write_json_fields(p, PLACEMENT_FIELDS); }
//   std::optional<Placement> placement_from_json(const QJsonValue& v) {
//     return read_json_fields<Placement>(v, PLACEMENT_FIELDS);
//   }
//
// Reading follows JsonFields: every member present with exactly its type, or no record.

template <class Record, class... Fields>
QJsonObject write_json_fields(const Record& record, const std::tuple<Fields...>& fields);
template <class Record, class... Fields>
std::optional<Record> read_json_fields(const QJsonValue& value, const std::tuple<Fields...>& fields);

// The record's own validation decides what it accepts; a refusal reads as no record.
template <class Make, class Fields>
auto validated(Make make, Fields fields) -> std::optional<decltype(make(std::move(fields)))> {
  try {
    return make(std::move(fields));
  } catch (const ValidationError&) {
    return std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// A record read by its description and kept only as its `make` accepts it.
template <class Record, class Fields, class Make>
std::optional<Record> read_validated_json_fields(const QJsonValue& value, const Fields& fields, Make make) {
  std::optional<Record> record = read_json_fields<Record>(value, fields);
  if (!record) return std::nullopt;
  return validated(make, std::move(*record));
}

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

// Texts, whole numbers, reals, flags, id lists, their optional forms (null for none), dates (ISO
// text, null for none; a text that is no date fails the reader), lists of whole numbers and
// lists of id lists: the values every record holds.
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
    } else if constexpr (std::is_same_v<Value, QDate>) {
      return value.isValid() ? QJsonValue(value.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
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
    } else if constexpr (std::is_same_v<Value, QDate>) {
      const std::optional<QString> text = fields.optional_text(key);
      if (!text) return QDate();
      const QDate date = QDate::fromString(*text, Qt::ISODate);
      if (!date.isValid()) fields.fail();
      return date;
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

// A nested record written by its own description and read only as its `make` accepts it.
template <class Record, class Fields, class Make>
struct DescribedJsonCodec {
  DescribedForm<Record, Fields, Make> form;

  QJsonValue write(const Record& record) const { return write_json_fields(record, form.fields); }
  Record read(JsonFields& fields, const char* key) const {
    return fields.record(key, [this](const QJsonValue& value) {
      return read_validated_json_fields<Record>(value, form.fields, form.make);
    });
  }
};

namespace json_codec_detail {

template <class Form>
struct described_record {};
template <class Record, class Fields, class Make>
struct described_record<DescribedForm<Record, Fields, Make>> {
  using type = Record;
};

// The JSON codec of a field by its form.
template <class Value, class Form>
auto codec_of(const Form& form) {
  if constexpr (std::is_same_v<Form, PlainForm>) {
    return PlainJsonCodec<Value>{};
  } else if constexpr (requires { typename described_record<Form>::type; }) {
    return DescribedJsonCodec<Value, decltype(form.fields), decltype(form.make)>{form};
  } else {
    return form;
  }
}

template <class Record, class Field>
using field_value_t = std::remove_cvref_t<decltype(std::declval<const Field&>().of(std::declval<const Record&>()))>;

}  // namespace json_codec_detail

// The JSON object of a record by its description.
template <class Record, class... Fields>
QJsonObject write_json_fields(const Record& record, const std::tuple<Fields...>& fields) {
  QJsonObject object;
  const auto write = [&](const auto& field) {
    using Value = json_codec_detail::field_value_t<Record, std::remove_cvref_t<decltype(field)>>;
    object.insert(QLatin1StringView(field.key), json_codec_detail::codec_of<Value>(field.form).write(field.of(record)));
  };
  std::apply([&](const auto&... field) { (write(field), ...); }, fields);
  return object;
}

// The record of a JSON object by its description; nothing when a member is missing or mistyped.
template <class Record, class... Fields>
std::optional<Record> read_json_fields(const QJsonValue& value, const std::tuple<Fields...>& fields) {
  JsonFields reader(value);
  Record record{};
  const auto read = [&](const auto& field) {
    using Value = json_codec_detail::field_value_t<Record, std::remove_cvref_t<decltype(field)>>;
    json_codec_detail::assign(field.of(record), json_codec_detail::codec_of<Value>(field.form).read(reader, field.key));
  };
  std::apply([&](const auto&... field) { (read(field), ...); }, fields);
  if (!reader.ok()) return std::nullopt;
  return record;
}

}  // namespace zorvek
