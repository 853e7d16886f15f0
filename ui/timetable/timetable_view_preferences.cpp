/*
 * Keeps the view preferences as text in the settings store. Reading trims and normalises a value,
 * while writing stores it as given, so an unknown value is caught at the next read. The grades
 * live under two keys: the writer sets both, and the reader turns to the single one only when the
 * list is empty.
 */
#include "ui/timetable/timetable_view_preferences.h"

#include "application/project/settings_store.h"

#include <QVariant>

namespace zorvek {

namespace {

const QString COLOR_BASIS_KEY = QStringLiteral("timetable/colorBasis");
const QString LAYOUT_KEY = QStringLiteral("timetable/fullViewLayout");
const QString GRADES_KEY = QStringLiteral("timetable/dayClassGrades");
const QString GRADE_KEY = QStringLiteral("timetable/dayClassGrade");

// Keeps the order and any duplicates: the parts " 5", "" and "6 " give "5" and "6".
QStringList trimmed_parts(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    const QString trimmed = part.trimmed();
    if (!trimmed.isEmpty()) kept.append(trimmed);
  }
  return kept;
}

}  // namespace

QString normalized_color_basis(const QString& basis) {
  static const QStringList KNOWN{QStringLiteral("auto"), QStringLiteral("class"), QStringLiteral("subject"),
                                 QStringLiteral("teacher")};
  // The match is exact and case-sensitive, so "Class" gives "auto"; the stored value is trimmed
  // before it gets here.
  return KNOWN.contains(basis) ? basis : QStringLiteral("auto");
}

QString normalized_full_view_layout(const QString& layout) {
  return layout == QLatin1String("day_class") ? layout : QStringLiteral("weekly");
}

QString stored_color_basis(const SettingsStore& settings) {
  return normalized_color_basis(settings.value(COLOR_BASIS_KEY, QStringLiteral("auto")).toString().trimmed());
}

QString stored_full_view_layout(const SettingsStore& settings) {
  return normalized_full_view_layout(settings.value(LAYOUT_KEY, QStringLiteral("weekly")).toString().trimmed());
}

QStringList stored_day_class_grades(const SettingsStore& settings) {
  const QVariant stored = settings.value(GRADES_KEY);
  // A missing value takes the text branch: splitting the empty text gives one empty part, which is
  // dropped.
  QStringList grades = stored.typeId() == QMetaType::QStringList
                           ? trimmed_parts(stored.toStringList())
                           : trimmed_parts(stored.toString().split(QLatin1Char(',')));
  if (grades.isEmpty()) grades = trimmed_parts({settings.value(GRADE_KEY).toString()});
  return grades;
}

void store_color_basis(SettingsStore& settings, const QString& basis) { settings.setValue(COLOR_BASIS_KEY, basis); }

void store_full_view_layout(SettingsStore& settings, const QString& layout) { settings.setValue(LAYOUT_KEY, layout); }

void store_day_class_grades(SettingsStore& settings, const QStringList& grades) {
  settings.setValue(GRADES_KEY, grades.join(QLatin1Char(',')));
  // An empty list must also blank the single grade, or the next read would fall back to it and
  // bring the old grade back.
  settings.setValue(GRADE_KEY, grades.isEmpty() ? QString() : grades.front());
}

}  // namespace zorvek
