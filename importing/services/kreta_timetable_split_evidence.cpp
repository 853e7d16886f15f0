#include "importing/services/kreta_timetable_split_evidence.h"

#include "domain/hungarian_article.h"
#include "domain/kreta_timetable_names.h"

namespace zorvek {

namespace {

bool weeks_meet(const QString& first, const QString& second) {
  return first == u"every" || second == u"every" || first == second;
}

bool one_time(const KretaTimetableLesson& first, const KretaTimetableLesson& second) {
  return first.weekday == second.weekday && first.lesson_number == second.lesson_number &&
         weeks_meet(first.week_mode, second.week_mode);
}

// Rows that differ only in their teacher are one lesson that two teachers give together.
bool two_lessons(const KretaTimetableLesson& first, const KretaTimetableLesson& second) {
  return first.teacher_name != second.teacher_name &&
         (first.subject_name != second.subject_name || first.room_name != second.room_name);
}

QString row_text(qint64 row) {
  const QString number = QStringLiteral("%1.").arg(row);
  return hungarian_article(number) + u' ' + number;
}

}  // namespace

std::optional<KretaSplitEvidence> split_evidence(const std::vector<KretaTimetableLesson>& lessons, const QString& group) {
  std::vector<const KretaTimetableLesson*> rows;
  for (const KretaTimetableLesson& lesson : lessons) {
    if (lesson.group_name == group) rows.push_back(&lesson);
  }
  for (std::size_t second = 1; second < rows.size(); ++second) {
    for (std::size_t first = 0; first < second; ++first) {
      if (one_time(*rows[first], *rows[second]) && two_lessons(*rows[first], *rows[second])) {
        return KretaSplitEvidence{.first = rows[first], .second = rows[second]};
      }
    }
  }
  return std::nullopt;
}

QString split_question(const QString& group, const KretaSplitEvidence& evidence) {
  const KretaTimetableLesson& first = *evidence.first;
  const KretaTimetableLesson& second = *evidence.second;
  QString when = QStringLiteral("%1 %2. óra")
                     .arg(kreta_timetable::DAY_NAMES[static_cast<std::size_t>(first.weekday - 1)])
                     .arg(first.lesson_number);
  const QString week = first.week_mode != u"every" ? first.week_mode : second.week_mode;
  if (week != u"every") when += QStringLiteral(", %1 hét").arg(week);
  const QString quoted = QStringLiteral("„%1”").arg(group);
  return QStringLiteral("%1 %2 csoportnak %3 és %4 sora egy időben van (%5), két tanárral (%6, %7): egy csoportnak "
                        "nem lehet egyszerre két órája, ezért ez több osztály azonos nevű csoportja. Írd a sorok "
                        "Osztály oszlopába az osztályukat, és importáld újra; ha mégis egy csoport, add meg az "
                        "osztályait.")
      .arg(hungarian_article(quoted, true), quoted, row_text(first.row_number), row_text(second.row_number), when,
           first.teacher_name, second.teacher_name);
}

}  // namespace zorvek
