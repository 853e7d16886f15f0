/*
 * Looks in the timetable rows of one group name for proof that several groups share it, and
 * divides those rows into the parts that must stay together. The search compares rows pairwise and
 * returns pointers to the first clashing pair, from which the two Hungarian messages are worded.
 * The division is a union-find over row indexes: rows join through a common teacher or through a
 * lesson given together, and each resulting set becomes one share. Both work on pointers into the
 * caller's list, which must outlive the evidence.
 */
#include "importing/services/kreta_timetable_split_evidence.h"

#include "domain/hungarian_article.h"
#include "domain/kreta_timetable_names.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace zorvek {

namespace {

// "every" overlaps with any week, while two named weeks overlap only when they are the same one.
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

// The article depends on how the number is spoken, so it is chosen for each row: "az 5." but "a
// 6.".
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
  // The later row drives the outer loop, so the pair that is complete earliest in the list wins:
  // with clashes at indexes (0, 3) and (1, 2), the answer is (1, 2). Fewer than two rows never
  // enter the loop.
  for (std::size_t second = 1; second < rows.size(); ++second) {
    for (std::size_t first = 0; first < second; ++first) {
      if (one_time(*rows[first], *rows[second]) && two_lessons(*rows[first], *rows[second])) {
        return KretaSplitEvidence{.first = rows[first], .second = rows[second]};
      }
    }
  }
  return std::nullopt;
}

namespace {

// "Az „angol1” csoportnak az 5. és a 6. sora egy időben van (Hétfő 1. óra), két tanárral (…, …):
// egy csoportnak nem lehet egyszerre két órája, ezért ez több osztály azonos nevű csoportja."
QString split_evidence_text(const QString& group, const KretaSplitEvidence& evidence) {
  const KretaTimetableLesson& first = *evidence.first;
  const KretaTimetableLesson& second = *evidence.second;
  // Weekdays count from 1 and the name table from 0, so a weekday of 0 would index outside the
  // table.
  QString when = QStringLiteral("%1 %2. óra")
                     .arg(kreta_timetable::DAY_NAMES[static_cast<std::size_t>(first.weekday - 1)])
                     .arg(first.lesson_number);
  // The two rows meet, so if neither is "every" they name the same week and either will do. If one
  // is "every", the other's week is the one in which they clash.
  const QString week = first.week_mode != u"every" ? first.week_mode : second.week_mode;
  if (week != u"every") when += QStringLiteral(", %1 hét").arg(week);
  const QString quoted = QStringLiteral("„%1”").arg(group);
  return QStringLiteral("%1 %2 csoportnak %3 és %4 sora egy időben van (%5), két tanárral (%6, %7): egy csoportnak "
                        "nem lehet egyszerre két órája, ezért ez több osztály azonos nevű csoportja.")
      .arg(hungarian_article(quoted, true), quoted, row_text(first.row_number), row_text(second.row_number), when,
           first.teacher_name, second.teacher_name);
}

}  // namespace

QString split_question(const QString& group, const KretaSplitEvidence& evidence) {
  return split_evidence_text(group, evidence) +
         QStringLiteral(" Írd a sorok Osztály oszlopába az osztályukat, és importáld újra; ha mégis egy csoport, add "
                        "meg az osztályait.");
}

QString split_offer(const QString& group, const KretaSplitEvidence& evidence) {
  return split_evidence_text(group, evidence) +
         QStringLiteral(" Bontsd szét osztályonként: tanáronként megadod, melyik osztály csoportja; ha mégis egy "
                        "csoport, válaszd ki az osztályait.");
}

std::vector<KretaSplitShare> split_shares(const std::vector<KretaTimetableLesson>& lessons, const QString& group) {
  std::vector<const KretaTimetableLesson*> rows;
  for (const KretaTimetableLesson& lesson : lessons) {
    if (lesson.group_name == group) rows.push_back(&lesson);
  }
  std::vector<std::size_t> parent(rows.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  // Follows parents up to the row that is its own parent, shortening the path on the way so that
  // later lookups take fewer steps.
  const auto root = [&parent](std::size_t index) {
    while (parent[index] != index) index = parent[index] = parent[parent[index]];
    return index;
  };
  // The earlier row stays the root, so that a share is known by its first row.
  const auto join = [&](std::size_t first, std::size_t second) {
    const std::size_t left = root(first);
    const std::size_t right = root(second);
    if (left != right) parent[std::max(left, right)] = std::min(left, right);
  };
  QHash<QString, std::size_t> first_of_teacher;
  // The week is left out of the key because "every" meets any named week, which equal keys could
  // not express; one_time decides that below.
  std::map<std::tuple<int, int, QString, QString>, std::vector<std::size_t>> by_lesson;  // day, number, subject, room
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const KretaTimetableLesson& row = *rows[index];
    const auto known = first_of_teacher.constFind(row.teacher_name);
    if (known != first_of_teacher.cend()) {
      join(*known, index);
    } else {
      first_of_teacher.insert(row.teacher_name, index);
    }
    by_lesson[{row.weekday, row.lesson_number, row.subject_name, row.room_name}].push_back(index);
  }
  for (const auto& [lesson, members] : by_lesson) {
    for (std::size_t second = 1; second < members.size(); ++second) {
      for (std::size_t first = 0; first < second; ++first) {
        // Joins are transitive: rows of two different weeks do not meet, yet both end up in one
        // share if an "every" row of the same lesson meets each of them.
        if (one_time(*rows[members[first]], *rows[members[second]])) join(members[first], members[second]);
      }
    }
  }
  // With rows 4 and 6 of one teacher and row 5 of another in a different lesson, index 2 joins
  // index 0, giving the shares {4, 6} and {5}.
  std::map<std::size_t, KretaSplitShare> by_root;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    KretaSplitShare& share = by_root[root(index)];
    if (!share.teachers.contains(rows[index]->teacher_name)) share.teachers.append(rows[index]->teacher_name);
    share.row_numbers.push_back(rows[index]->row_number);
  }
  std::vector<KretaSplitShare> shares;
  for (auto& [first, share] : by_root) {
    std::sort(share.row_numbers.begin(), share.row_numbers.end());
    shares.push_back(std::move(share));
  }
  // Every share holds at least one row, so front() is valid, and after the sort above it is the
  // lowest row number.
  std::sort(shares.begin(), shares.end(), [](const KretaSplitShare& left, const KretaSplitShare& right) {
    return left.row_numbers.front() < right.row_numbers.front();
  });
  return shares;
}

QString split_share_text(const KretaSplitShare& share) {
  QStringList rows;
  for (const qint64 row : share.row_numbers) rows.append(QStringLiteral("%1.").arg(row));
  return QStringLiteral("%1 · %2 sor").arg(share.teachers.join(QStringLiteral(", ")), rows.join(QStringLiteral(", ")));
}

}  // namespace zorvek
