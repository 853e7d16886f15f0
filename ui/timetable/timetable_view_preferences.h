#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

class SettingsStore;

// The view preferences of the timetable editor in the settings store, read once when the main
// window is built and written on every change; values outside their sets read as the default.

// "auto", "class", "subject" or "teacher"; anything else is "auto".
QString normalized_color_basis(const QString& basis);
// "weekly" or "day_class"; anything else is "weekly".
QString normalized_full_view_layout(const QString& layout);

QString stored_color_basis(const SettingsStore& settings);
QString stored_full_view_layout(const SettingsStore& settings);
// The grade keys of the day-by-class layout: "timetable/dayClassGrades" as a list or as one
// text joined by ",", each part trimmed and empty parts dropped; when that gives nothing, the
// older single grade "timetable/dayClassGrade".
QStringList stored_day_class_grades(const SettingsStore& settings);

void store_color_basis(SettingsStore& settings, const QString& basis);
void store_full_view_layout(SettingsStore& settings, const QString& layout);
// Writes the list joined by "," and its first key (or "") as the single grade for older
// readers.
void store_day_class_grades(SettingsStore& settings, const QStringList& grades);

}  // namespace zorvek
