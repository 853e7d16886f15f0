/*
 * Makes ids as lower-case UUID text without braces, either random or derived from a text, so that
 * equal input gives an equal derived id.
 */
#include "domain/ids.h"

#include <algorithm>

#include <QUuid>

namespace zorvek {

QString new_id() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QStringList new_ids_in_order(qsizetype count) {
  QStringList ids;
  ids.reserve(count);
  for (qsizetype i = 0; i < count; ++i) ids.append(new_id());
  std::sort(ids.begin(), ids.end());
  return ids;
}

QString url_name_uuid(const QString& name) {
  static const QUuid url_namespace(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
  return QUuid::createUuidV5(url_namespace, name).toString(QUuid::WithoutBraces);
}

QString stable_id(const QString& kind, const QString& value) {
  // Both values are filled in one pass, so a "%2" inside kind stays literal text.
  return url_name_uuid(QStringLiteral("zorvek-v2:%1:%2").arg(kind, value));
}

QStringList without_repeats(QStringList ids) {
  ids.removeDuplicates();
  return ids;
}

}  // namespace zorvek
