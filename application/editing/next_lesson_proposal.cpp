/*
 * Works out the number, label and times of the lesson to append after the rows of a slot table.
 * One pass collects the latest end of any row and the number, label and length of the highest
 * numbered lesson; the proposal is then computed from these in minutes after midnight.
 */
#include "application/editing/next_lesson_proposal.h"

#include "domain/errors.h"
#include "domain/timetable_spans.h"

#include <algorithm>
#include <optional>

namespace zorvek {
namespace {

// 470 minutes; with the break added, an empty table gives a first lesson from 08:00 to 08:45.
constexpr int EARLIEST_END = 7 * 60 + 50;
constexpr int BREAK_MINUTES = 10;
constexpr int DEFAULT_LENGTH = 45;
constexpr int DAY_MINUTES = 24 * 60;

// A number text made of ASCII digits only, as a whole number; none for anything else.
std::optional<int> digits_number(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // Checked by hand because toInt would also accept a sign, as in "+5".
  for (const QChar character : trimmed) {
    if (character < u'0' || character > u'9') return std::nullopt;
  }
  // Digits alone can still overflow an int, and such a number is treated as none.
  bool ok = false;
  const int value = trimmed.toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QString clock_text(int minutes) {
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

LessonProposal propose_next_lesson(const std::vector<SlotTableRow>& rows) {
  int latest_end = EARLIEST_END;
  std::optional<int> previous_number;
  QString previous_label;
  int length = DEFAULT_LENGTH;
  for (const SlotTableRow& row : rows) {
    const std::optional<int> start = clock_minute(row.start_time);
    const std::optional<int> end = clock_minute(row.end_time);
    // Breaks and lunches count here too, so this comes before the lesson filter.
    if (end) latest_end = std::max(latest_end, *end);
    if (row.slot_type != u"lesson") continue;
    const std::optional<int> number = digits_number(row.number_text);
    // On equal numbers the first row wins.
    if (!number || (previous_number && *number <= *previous_number)) continue;
    previous_number = number;
    previous_label = row.label.trimmed();
    // An end at or before the start still gives one minute.
    length = start && end ? std::max(*end - *start, 1) : DEFAULT_LENGTH;
  }
  const int start = latest_end + BREAK_MINUTES;
  const int end = start + length;
  // A latest end of 23:04 gives 23:59 and passes; 23:05 gives 1440 and is refused.
  if (end >= DAY_MINUTES) throw ValidationError(QStringLiteral("A következő tanóra már nem fér el az adott napon."));
  const int number = previous_number ? *previous_number + 1 : 1;
  QString suffix = QStringLiteral("óra");
  if (previous_number) {
    const QString prefix = QString::number(*previous_number) + QLatin1Char('.');
    // "6. tanóra" yields "tanóra"; a label without its own number, or with nothing after it, falls
    // back to "óra".
    if (previous_label.startsWith(prefix)) {
      const QString rest = previous_label.mid(prefix.size()).trimmed();
      if (!rest.isEmpty()) suffix = rest;
    }
  }
  return LessonProposal{.lesson_number = number,
                        .label = QStringLiteral("%1. %2").arg(QString::number(number), suffix),
                        .start_time = clock_text(start),
                        .end_time = clock_text(end)};
}

}  // namespace zorvek
