#include "importing/services/teaching_assignment_review_support.h"

#include "importing/group_class_resolution.h"
#include "importing/normalization.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace zorvek {


std::vector<std::pair<AssignmentEntityType, QString>> cell_source_values(const TeachingAssignmentCell& cell) {
  std::vector<std::pair<AssignmentEntityType, QString>> values{{AssignmentEntityType::Teacher, cell.teacher_name},
                                                               {AssignmentEntityType::Subject, cell.subject_name}};
  if (!cell.class_name.isEmpty()) values.emplace_back(AssignmentEntityType::Class, cell.class_name);
  if (cell.group_name && !cell.group_name->isEmpty()) values.emplace_back(AssignmentEntityType::Group, *cell.group_name);
  return values;
}

QString cell_source_value(const TeachingAssignmentCell& cell, AssignmentEntityType type) {
  switch (type) {
    case AssignmentEntityType::Teacher: return cell.teacher_name;
    case AssignmentEntityType::Subject: return cell.subject_name;
    case AssignmentEntityType::Class: return cell.class_name;
    case AssignmentEntityType::Group: return cell.group_name.value_or(QString());
  }
  return {};
}

QString keyed_text_digest(const QByteArray& secret, const QStringList& parts) {
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(parts.join(QChar(0x1F)).toUtf8(), secret, QCryptographicHash::Sha256).toHex());
}

QString class_grade_label(const QString& class_name) {
  // The class index reads a grade only from an explicit class marker such as 9.a or 10 B, so
  // a name like 14.a, whose number is no grade, gets no label rather than a wrong one.
  const ParsedGroupClassMarker marker = parse_group_class_marker(class_name);
  // A grade and a run of letters that make up the whole name (9.NY) is one class too.
  const bool whole_compressed = marker.pattern_kind == GroupClassPatternKind::CompactMulti &&
                                marker.matched_text.trimmed() == fold_marker_text(class_name).trimmed();
  const bool explicit_class = marker.pattern_kind == GroupClassPatternKind::ExplicitSingle ||
                              marker.pattern_kind == GroupClassPatternKind::GradeWide || whole_compressed;
  if (!explicit_class || !marker.grade) return {};
  return QStringLiteral("%1. évfolyam").arg(*marker.grade);
}

}  // namespace zorvek
