#pragma once

#include <QString>

namespace zorvek::demo {

// The short code of a subject the demo schools teach, as Hungarian timetables abbreviate
// it ("MAT" for Matematika). Raises std::logic_error for a subject without one.
QString subject_code(const QString& subject);

}  // namespace zorvek::demo
