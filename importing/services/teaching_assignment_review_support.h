#pragma once

#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zorvek {

// The source values of a cell in review order: teacher, subject, then the class and the group
// when the cell names them.
std::vector<std::pair<AssignmentEntityType, QString>> cell_source_values(const TeachingAssignmentCell& cell);
// The cell's value of one type; empty when it has none.
QString cell_source_value(const TeachingAssignmentCell& cell, AssignmentEntityType type);

// HMAC-SHA-256 under the project's import secret of the texts joined by the unit separator,
// as 64 lower-case hexadecimal digits.
QString keyed_text_digest(const QByteArray& secret, const QStringList& parts);

// The grade label of a class name by the grade rule of the class index: "9. évfolyam" for
// 9.a, empty where the name states no grade (14.a, a plain word).
QString class_grade_label(const QString& class_name);

}  // namespace zorvek
