/*
 * Keeps a field's state in dynamic properties for the stylesheet to select on, and repolishes
 * after each change. The fixed height is set after the polish, never before it, because polishing
 * can replace it.
 */
#include "ui_system/components/field_properties.h"

#include "ui_system/components/repolish.h"
#include "ui_system/metrics.h"

#include <QWidget>

namespace zorvek {

namespace {

void repolish_field(QWidget* field) {
  repolish(field);
  // A field that never got a size variant keeps whatever height it has.
  if (field->property("sizeVariant").isValid()) {
    keep_field_height(field);
  }
}

}  // namespace

void set_field_compact(QWidget* field, bool compact) {
  field->setProperty("sizeVariant", compact ? QStringLiteral("compact") : QStringLiteral("default"));
  repolish(field);
  keep_field_height(field);
}

void keep_field_height(QWidget* field) {
  const bool compact = field->property("sizeVariant").toString() == QLatin1String("compact");
  field->setFixedHeight(compact ? CONTROLS.control_compact : CONTROLS.default_);
}

bool set_field_invalid(QWidget* field, bool invalid, const QString& message) {
  field->setProperty("invalid", invalid);
  // On a false result the tooltip and description are untouched, so an earlier text stays until
  // the caller replaces it.
  const bool shows_message = invalid && !message.isEmpty();
  if (shows_message) {
    field->setToolTip(message);
    field->setAccessibleDescription(message);
  }
  repolish_field(field);
  return shows_message;
}

void set_field_read_only(QWidget* field, bool read_only) {
  field->setProperty("readOnly", read_only);
  repolish_field(field);
}


}  // namespace zorvek
