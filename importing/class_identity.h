#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zorvek {

// Whether two class names are one class, as every import decides it. KRÉTA's files and the
// people who edit them write one class as "9.A", "9/A", "9. A" or "9.a": a name that is only a
// grade (1 to 13) and a letter or a short run of letters ("9.NY"), joined by a full stop, a
// slash, a hyphen, spaces or nothing, is that grade and those letters, whatever their case,
// accents and spacing. Any other name is its comparison form (normalize_text), so that names
// that are no grade and letter still meet whatever their case and spacing. Two names are one
// class exactly when their keys are equal; an empty name has an empty key.
QString class_identity_key(const QString& name);

// The names that an import joined (classes, teachers, subjects), each with the other
// spellings it met, for its warning: "„9.A” („9/A”, „9. A”)" for the first few, in the given
// order, then how many more.
QString joined_spellings_text(const std::vector<std::pair<QString, QStringList>>& joined);

}  // namespace zorvek
