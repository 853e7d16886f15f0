/*
 * Shortens a list of class names by gathering the classes made of a grade and one letter under
 * their grade. Names are first collected into parts, one per grade or per name of another form,
 * and each part is then printed by how much of its grade it covers.
 */
#include "exporting/layouts/short_class_list.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

struct LetteredClass {
  QString grade;   // "11."
  QString letter;  // "A"
};

std::optional<LetteredClass> lettered_class(const QString& name) {
  static const QRegularExpression PATTERN(uR"(^(\d{1,2}\.)\s*(\p{L})$)"_s);
  const QRegularExpressionMatch match = PATTERN.match(name.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  return LetteredClass{.grade = match.captured(1), .letter = match.captured(2)};
}

int classes_of_grade(const QStringList& school_classes, const QString& grade) {
  int count = 0;
  for (const QString& name : school_classes) {
    if (const auto parsed = lettered_class(name); parsed && parsed->grade == grade) ++count;
  }
  return count;
}

}  // namespace

QString short_class_list(const QStringList& names, const QStringList& school_classes) {
  // One part per grade, in the order its first class comes; a class of another form is a part.
  struct Part {
    QString grade{};
    QStringList letters{};
    QString whole{};
  };
  std::vector<Part> parts;
  for (const QString& name : names) {
    const std::optional<LetteredClass> parsed = lettered_class(name);
    if (!parsed) {
      parts.push_back({.whole = name.trimmed()});
      continue;
    }
    auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& candidate) {
      return candidate.whole.isEmpty() && candidate.grade == parsed->grade;
    });
    // Growing the vector may move its parts, so the iterator is taken anew from insert.
    if (part == parts.end()) part = parts.insert(parts.end(), Part{.grade = parsed->grade});
    if (!part->letters.contains(parsed->letter)) part->letters << parsed->letter;
  }
  QStringList shown;
  for (const Part& part : parts) {
    if (!part.whole.isEmpty()) {
      shown << part.whole;
    } else if (part.letters.size() > 1 && part.letters.size() >= classes_of_grade(school_classes, part.grade)) {
      // At least two letters are needed, so a grade's only class keeps its name. With 9.A, 9.B and
      // 9.C in the school, 9.A and 9.B give "9.AB" because 2 is less than 3; adding 9.C gives "9.
      // évf.".
      shown << part.grade + u" évf."_s;
    } else {
      shown << part.grade + part.letters.join(QString());
    }
  }
  return shown.join(u',');
}

}  // namespace zorvek
