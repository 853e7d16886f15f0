/*
 * Normalises the colour fields of teachers, classes and subjects through one shared helper, which
 * the make functions reach before they stamp the record.
 */
#include "domain/records/resources.h"

#include "domain/colors.h"
#include "domain/records/record_stamps.h"

namespace zorvek {
namespace {

// The default colour is derived from the id, so the id must be set beforehand. A value of spaces
// alone counts as empty.
void normalize_entity_color(const QString& id, QString& mode, QString& value) {
  mode = normalize_color_mode(mode);
  value = value.trimmed().isEmpty() ? default_entity_color(id) : normalize_hex_color(value);
}

}  // namespace

Teacher normalized_teacher(Teacher fields) {
  normalize_entity_color(fields.id, fields.color_mode, fields.color_value);
  return fields;
}

NamedEntity normalized_named_entity(NamedEntity fields) {
  normalize_entity_color(fields.id, fields.color_mode, fields.color_value);
  return fields;
}

Teacher make_teacher(Teacher fields, const UtcClock& clock) {
  return stamped_as_new(normalized_teacher(std::move(fields)), clock);
}

NamedEntity make_named_entity(NamedEntity fields, const UtcClock& clock) {
  return stamped_as_new(normalized_named_entity(std::move(fields)), clock);
}

}  // namespace zorvek
