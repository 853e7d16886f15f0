#pragma once

#include "importing/services/kreta_timetable_import_service.h"
#include "ui/import/kreta_timetable_class_selector.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The grade of a class name: the one or two digits it starts with when a full stop or a
// blank follows them ("9.A" and "10 B" have grades, "9A" and "123.A" none).
std::optional<int> timetable_class_grade(const QString& name);

// Class names as selector items: the name is id and label, active, with its grade.
std::vector<KretaClassItem> timetable_class_items(const QStringList& names);

// Every group of the preview, those with classes from the file and those without, in the
// order of their case-folded names.
QStringList timetable_group_names(const KretaTimetablePreview& preview);

// The classes that the file names together with the group; empty when it names none.
QStringList file_given_classes(const KretaTimetablePreview& preview, const QString& group);

// The preview without the excluded groups: their lessons and group entries are left out of
// the source preview, while the class names are the ones given (so added classes stay).
KretaTimetablePreview timetable_without_groups(const KretaTimetablePreview& source, const QStringList& class_names,
                                               const QStringList& excluded_groups);

// A group's list after the user's choice: the file's classes first, then the chosen ones in
// their order, each once.
QStringList group_class_list(const QStringList& file_given, const QStringList& chosen);

// "{file} · {n} óra · … csoport", with the exclusions appended when there are any.
QString timetable_summary_line(const KretaTimetablePreview& working, qsizetype source_lesson_count,
                               qsizetype excluded_group_count);

// What still keeps the project from being created, in the order the user reads it.
QStringList timetable_readiness_reasons(const QString& institution_name, const QString& display_name,
                                        qsizetype groups_without_classes, qsizetype lesson_count);
// The readiness sentence of the reasons: "A létrehozáshoz …." or the all-ready text.
QString timetable_readiness_message(const QStringList& reasons);

}  // namespace zorvek
