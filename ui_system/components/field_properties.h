#pragma once

#include <QString>

class QWidget;

namespace zorvek {

// The property changes that every kit input field shares, each followed by a re-polish so
// that the stylesheet's property selectors apply at once.
void set_field_compact(QWidget* field, bool compact);
// Fixes the height of the field's size variant again. The stylesheet's height rules count the
// border as well and would leave a compact field 38 px high, so fields call this after every
// polish.
void keep_field_height(QWidget* field);
// Sets `invalid`; an invalid field with a message shows it as tooltip and accessible
// description. Returns whether the message was taken over.
bool set_field_invalid(QWidget* field, bool invalid, const QString& message);
void set_field_read_only(QWidget* field, bool read_only);

}  // namespace zorvek
