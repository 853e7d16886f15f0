#include "domain/records/resources.h"

#include "domain/colors.h"

namespace zorvek {
namespace {

void normalize_entity_color(const QString& id, QString& mode, QString& value) {
  mode = normalize_color_mode(mode);
  value = value.trimmed().isEmpty() ? default_entity_color(id) : normalize_hex_color(value);
}

}  // namespace

Teacher make_teacher(Teacher fields) {
  normalize_entity_color(fields.id, fields.color_mode, fields.color_value);
  return fields;
}

NamedEntity make_named_entity(NamedEntity fields) {
  normalize_entity_color(fields.id, fields.color_mode, fields.color_value);
  return fields;
}

}  // namespace zorvek
