#pragma once

#include "domain/errors.h"
#include "domain/ordered_map.h"

#include <QString>
#include <QStringList>

#include <QStringView>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace zorvek::validation {

// Sets and maps of texts for the checks, hashed like the aggregate's maps.
using TextSet = std::unordered_set<QString, IdHash>;
template <class V>
using TextMap = std::unordered_map<QString, V, IdHash>;

// The value of key, or fallback when the map has none.
template <class V>
V value_or(const TextMap<V>& map, const QString& key, V fallback) {
  const auto found = map.find(key);
  return found == map.end() ? std::move(fallback) : found->second;
}

// Refuses the aggregate with a Hungarian message given as UTF-8.
[[noreturn]] inline void fail(const char* message) {
  throw ValidationError(QString::fromUtf8(message));
}

// A record that belongs to the institution itself: filed under its own id, and owned by the
// project's institution.
template <class Record>
void check_institution_record(const QString& key, const Record& record, const QString& institution_id,
                              const char* broken_id_message, const char* foreign_message) {
  if (key != record.id) fail(broken_id_message);
  if (record.institution_id != institution_id) fail(foreign_message);
}

// A required text as the domain checks it (trimmed, not empty, at most limit characters),
// also within the limit as the project file measures it: the file trims spaces only, so a
// name padded with other white space must still fit when only spaces are removed. No
// control character other than tab and line feed is allowed.
void check_stored_required_text(const QString& value, const QString& label, int limit);

// A name that the project file keeps unique under its NOCASE collation: a stored required
// text of at most 200 characters, refused with repeat_message when an earlier name in seen
// equals it ignoring ASCII case.
void check_nocase_unique_name(TextSet& seen, const QString& name, const QString& label,
                              const char* repeat_message);

// Whether the text is a calendar date written exactly as YYYY-MM-DD.
bool is_iso_date(const QString& text);

// A key of several texts for a TextSet or TextMap: the parts joined by NUL, which no id or
// name holds, so distinct part lists never share a key.
// Built in one allocation: the checks make such a key for nearly every record.
inline QString joined_key(std::initializer_list<QString> parts) {
  qsizetype size = 0;
  for (const QString& part : parts) size += part.size() + 1;
  QString key;
  key.reserve(size);
  for (const QString& part : parts) {
    if (&part != parts.begin()) key.append(QChar(u'\0'));
    key.append(part);
  }
  return key;
}

// Whether the value is one of the given texts.
inline bool one_of(const QString& value, std::initializer_list<const char16_t*> choices) {
  for (const char16_t* choice : choices) {
    if (value == choice) return true;
  }
  return false;
}

// Whether a vocabulary of texts holds the value.
template <std::size_t N>
bool contains_text(const QString& value, const std::array<QStringView, N>& vocabulary) {
  return std::find(vocabulary.begin(), vocabulary.end(), QStringView(value)) != vocabulary.end();
}

// Whether a short id list names an id twice (a pairwise scan beats building a set).
inline bool has_repeats(const QStringList& ids) {
  for (qsizetype i = 1; i < ids.size(); ++i) {
    if (ids.indexOf(ids.at(i)) < i) return true;
  }
  return false;
}

// An optional reference with the empty text read as none.
inline std::optional<QString> null_if_empty(const std::optional<QString>& id) {
  return id && id->isEmpty() ? std::nullopt : id;
}

// Whether an optional reference is set and names nothing in the collection. An empty id
// counts as set: the project file would store it and refuse it as a broken reference.
template <class Collection>
bool names_missing(const std::optional<QString>& id, const Collection& collection) {
  return id.has_value() && !collection.contains(*id);
}

}  // namespace zorvek::validation
