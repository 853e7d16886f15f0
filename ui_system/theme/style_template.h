#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

namespace zorvek {

// The values that stylesheet templates name as "${name}": every colour token by its field
// name, typography sizes as "font_<role>" and radii as "radius_<name>" (with "px"), control
// heights as "control_<name>" (with "px"), "font_family", and the icon files as ready
// url("…") values "url_caret_up", "url_caret_down" and "url_checkbox_check".
using StyleValues = QHash<QString, QString>;

StyleValues style_values();

// Replaces every "${name}" of `text` by its value. A name without a value stays as it is,
// which the stylesheet parser then refuses, so a typo cannot pass unnoticed.
QString fill_style_template(QStringView text, const StyleValues& values);

// A file path as a stylesheet url("…") with forward slashes; a quotation mark or a
// backslash in the path is escaped, so no path can end the string early.
QString css_url(const QString& path);

}  // namespace zorvek
