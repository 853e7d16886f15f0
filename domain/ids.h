#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// A new random (version 4) UUID as 36-character lower-case hyphenated text.
QString new_id();

// `count` new random ids in ascending text order. Handed out in the caller's own order, they
// make everything that orders records by id follow that order instead of chance.
QStringList new_ids_in_order(qsizetype count);

// The version 5 (name-based, SHA-1) UUID of the text in the URL namespace of RFC 4122, as
// lower-case hyphenated text.
QString url_name_uuid(const QString& name);

// A reproducible id: the version 5 UUID in the URL namespace of "zorvek-v2:{kind}:{value}",
// as lower-case hyphenated text. The same kind and value give the same id on every run.
QString stable_id(const QString& kind, const QString& value);

// The ids in their order, each once at its first place.
QStringList without_repeats(QStringList ids);

}  // namespace zorvek
