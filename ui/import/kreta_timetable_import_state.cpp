/*
 * Derives the lists and texts that the timetable import dialog shows. The functions share no state
 * and change none of their arguments, so the dialog can call them again after every edit. One part
 * filters the source preview down to the groups still wanted and merges a group's classes from the
 * file with the chosen ones. The other part phrases the result: the readiness reasons are gathered
 * as a list first, and an empty list is what the message takes as ready.
 */
#include "ui/import/kreta_timetable_import_state.h"

#include "domain/folded_text.h"

#include <QSet>

namespace zorvek {

// "10 B" has two digits and then a blank, so it gives 10; "9" has nothing after the digit and
// gives none.
std::optional<int> timetable_class_grade(const QString& name) {
  // ASCII digits only: a grade is never written in another script's digits.
  const auto is_digit = [](QChar character) { return character >= u'0' && character <= u'9'; };
  // Counting stops at three digits, enough to tell that there are more than two.
  qsizetype digits = 0;
  while (digits < name.size() && digits < 3 && is_digit(name.at(digits))) ++digits;
  // Refusing a name that is all digits also keeps the at() below within the name.
  if (digits == 0 || digits > 2 || digits == name.size()) return std::nullopt;
  const QChar next = name.at(digits);
  if (next != u'.' && !next.isSpace()) return std::nullopt;
  return name.left(digits).toInt();
}

// As the id is the name itself, the ids that the selector returns can be stored as class names
// without a lookup.
std::vector<KretaClassItem> timetable_class_items(const QStringList& names) {
  std::vector<KretaClassItem> items;
  items.reserve(static_cast<std::size_t>(names.size()));
  for (const QString& name : names) {
    items.push_back({.id = name, .label = name, .supporting_text = {}, .grade = timetable_class_grade(name), .active = true});
  }
  return items;
}

QStringList timetable_group_names(const KretaTimetablePreview& preview) {
  QStringList names = preview.unresolved_groups;
  for (const auto& [group, classes] : preview.group_class_names) names.append(group);
  return sorted_timetable_names(names);
}

// The first entry with the exact name wins. A group listed only as unresolved has no entry and
// gets the empty list.
QStringList file_given_classes(const KretaTimetablePreview& preview, const QString& group) {
  for (const auto& [name, classes] : preview.group_class_names) {
    if (name == group) return classes;
  }
  return {};
}

// Starts from a full copy, so whatever is not filtered below, such as the source name, carries
// over unchanged.
KretaTimetablePreview timetable_without_groups(const KretaTimetablePreview& source, const QStringList& class_names,
                                               const QStringList& excluded_groups) {
  const QSet<QString> excluded(excluded_groups.begin(), excluded_groups.end());
  KretaTimetablePreview working = source;
  working.class_names = class_names;
  working.lessons.clear();
  for (const KretaTimetableLesson& lesson : source.lessons) {
    // A lesson without a group name belongs to no group that could be left out, so it is always
    // kept.
    if (lesson.group_name.isEmpty() || !excluded.contains(lesson.group_name)) working.lessons.push_back(lesson);
  }
  working.group_class_names.clear();
  for (const auto& entry : source.group_class_names) {
    if (!excluded.contains(entry.first)) working.group_class_names.push_back(entry);
  }
  working.unresolved_groups.clear();
  for (const QString& group : source.unresolved_groups) {
    if (!excluded.contains(group)) working.unresolved_groups.append(group);
  }
  return working;
}

// The file's 9.A with the choice 9.B, 9.A gives 9.A, 9.B: the first occurrence fixes the place.
// Names are compared exactly, not folded.
QStringList group_class_list(const QStringList& file_given, const QStringList& chosen) {
  QStringList list;
  for (const QStringList* part : {&file_given, &chosen}) {
    for (const QString& name : *part) {
      if (!list.contains(name)) list.append(name);
    }
  }
  return list;
}

QString timetable_summary_line(const KretaTimetablePreview& working, qsizetype source_lesson_count,
                               qsizetype excluded_group_count) {
  // The arg() call with several strings replaces all places in one pass, so a file name that
  // itself contains "%2" is left as it is. This form needs every argument to be a string, hence
  // the conversions.
  QString line = QStringLiteral("%1 · %2 óra · %3 tanár · %4 osztály · %5 csoport")
                     .arg(working.source_name, QString::number(working.lesson_count()),
                          QString::number(working.teacher_count()), QString::number(working.class_count()),
                          QString::number(working.group_count()));
  // The left-out lessons are the difference of the two counts: 120 in the source and 112 in the
  // working preview show as 8. Both counts must therefore come from the same source.
  if (excluded_group_count > 0) {
    line += QStringLiteral(" · Kihagyva: %1 csoport, %2 óra")
                .arg(QString::number(excluded_group_count),
                     QString::number(source_lesson_count - working.lesson_count()));
  }
  return line;
}

// A name of blanks only counts as missing. The order of the checks is the order of the reasons in
// the message.
QStringList timetable_readiness_reasons(const QString& institution_name, const QString& display_name,
                                        qsizetype groups_without_classes, qsizetype lesson_count) {
  QStringList reasons;
  if (institution_name.trimmed().isEmpty()) reasons.append(QStringLiteral("add meg az intézmény nevét"));
  if (display_name.trimmed().isEmpty()) reasons.append(QStringLiteral("add meg a projekt nevét"));
  if (groups_without_classes > 0) {
    reasons.append(QStringLiteral("rendelj osztályt még %1 csoporthoz").arg(groups_without_classes));
  }
  if (lesson_count == 0) reasons.append(QStringLiteral("vonj vissza egy kihagyást, mert nem maradt importálható óra"));
  return reasons;
}

// The reasons are sentence fragments in lower case without a full stop, because they are joined
// with semicolons behind a common opening and the stop is added once at the end.
QString timetable_readiness_message(const QStringList& reasons) {
  if (reasons.isEmpty()) return QStringLiteral("Minden szükséges adat megvan. Létrehozhatod a projektet.");
  return QStringLiteral("A létrehozáshoz ") + reasons.join(QStringLiteral("; ")) + u'.';
}

}  // namespace zorvek
