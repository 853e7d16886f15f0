#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorvek {

// Reads the members of one JSON object into the fields of a record, one typed member at a
// time. The planning records cross a process boundary as JSON, and what comes back from the
// other side is outside input: every member must be present with exactly its type (a whole
// number for an integer, a list of texts for an id list, null or the type for an optional
// field). The first missing or mistyped member marks the reader failed; the getters then
// return defaults and the caller turns a failed reader into no record at all.
class JsonFields {
 public:
  explicit JsonFields(const QJsonValue& value);

  bool ok() const { return ok_; }
  // Marks the reader failed, for checks the getters cannot make (a nested record that did
  // not read, a value outside its range).
  void fail() { ok_ = false; }

  QString text(const char* key);
  std::optional<QString> optional_text(const char* key);
  int integer(const char* key);
  std::optional<int> optional_integer(const char* key);
  qint64 integer64(const char* key);
  double real(const char* key);
  std::optional<double> optional_real(const char* key);
  bool boolean(const char* key);
  QStringList texts(const char* key);
  // A list of whole numbers, each within [minimum, maximum].
  QList<int> integers(const char* key, int minimum, int maximum);
  // The member as it is, for a nested record; undefined (and the reader failed) when absent.
  QJsonValue value(const char* key);

  // A nested record read by `read` (a function returning std::optional of the record).
  template <class Read>
  auto record(const char* key, Read read) -> std::remove_cvref_t<decltype(*read(QJsonValue()))> {
    using Record = std::remove_cvref_t<decltype(*read(QJsonValue()))>;
    auto parsed = read(value(key));
    if (!parsed) {
      fail();
      return Record{};
    }
    return std::move(*parsed);
  }

  // A nested record that may be null.
  template <class Read>
  auto optional_record(const char* key, Read read) -> std::optional<std::remove_cvref_t<decltype(*read(QJsonValue()))>> {
    const QJsonValue member = value(key);
    if (member.isNull()) return std::nullopt;
    auto parsed = read(member);
    if (!parsed) fail();
    return parsed;
  }

  // A list of nested records, each read by `read`.
  template <class Read>
  auto list(const char* key, Read read) -> std::vector<std::remove_cvref_t<decltype(*read(QJsonValue()))>> {
    std::vector<std::remove_cvref_t<decltype(*read(QJsonValue()))>> items;
    const QJsonValue member = value(key);
    if (!member.isArray()) {
      fail();
      return items;
    }
    const QJsonArray array = member.toArray();
    items.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue& item : array) {
      auto parsed = read(item);
      if (!parsed) {
        fail();
        return {};
      }
      items.push_back(std::move(*parsed));
    }
    return items;
  }

 private:
  QJsonObject object_;
  bool ok_ = true;
};

// Whether a JSON number is a whole number within the range given.
std::optional<qint64> json_whole_number(const QJsonValue& value, qint64 minimum, qint64 maximum);

// The JSON of an optional value: null for none.
inline QJsonValue optional_json(const std::optional<QString>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue optional_json(const std::optional<int>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue optional_json(const std::optional<double>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
// The JSON list of records written by `write`.
template <class Items, class Write>
QJsonArray json_list(const Items& items, Write write) {
  QJsonArray array;
  for (const auto& item : items) array.append(write(item));
  return array;
}

}  // namespace zorvek
