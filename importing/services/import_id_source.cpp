/*
 * An empty function means no source, and the program's own new ids are used; ids from a source are
 * drawn first and sorted afterwards.
 */
#include "importing/services/import_id_source.h"

#include "domain/ids.h"

#include <algorithm>

namespace zorvek {

QString next_import_id(const ImportIdSource& source) { return source ? source() : new_id(); }

QStringList import_ids_in_order(const ImportIdSource& source, qsizetype count) {
  if (!source) return new_ids_in_order(count);
  QStringList ids;
  ids.reserve(count);
  for (qsizetype i = 0; i < count; ++i) ids.append(source());
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace zorvek
