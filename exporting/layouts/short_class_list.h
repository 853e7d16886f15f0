#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// The classes of a lesson as a narrow strip prints them: the lettered classes of one grade
// share their grade ("11.A", "11.B", "11.C" as "11.ABC"), every class of a grade of several
// stands as the grade ("9. évf."), grades apart by a comma ("9.AB,10.A"). `names` are in reading
// order; `school_classes` are the names of the classes that a whole grade has (those of the
// lesson's education branches).
// A class whose name is not a grade and one letter stays whole.
QString short_class_list(const QStringList& names, const QStringList& school_classes);

}  // namespace zorvek
