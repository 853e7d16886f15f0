#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvek {

// Where an import takes the ids of the records it makes: by default fresh random ids, but a
// caller may hand out its own, so that a test can show that nothing the import decides follows
// from which ids it happened to get.
using ImportIdSource = std::function<QString()>;

// One id from the source, or a new random id when there is no source.
QString next_import_id(const ImportIdSource& source);

// `count` ids from the source in ascending text order, whatever order the source gives them
// in: handed out in the caller's own order, they make whatever orders records by id follow it.
QStringList import_ids_in_order(const ImportIdSource& source, qsizetype count);

}  // namespace zorvek
