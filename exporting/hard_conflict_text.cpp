/*
 * Composes the message about clashing lessons from a flat list of card ids, where each two
 * neighbours form one pair. Rows are looked up by card id to describe a pair, repeated pairs count
 * once, and at most three are spelled out. The closing advice is added in every case, even when no
 * pair could be described.
 */
#include "exporting/hard_conflict_text.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace zorvek {

namespace {

constexpr qsizetype SHOWN_CLASH_PAIRS = 3;
const QString STEP = QStringLiteral(
    " Tedd át más időpontra, vagy vedd ki az órarendből minden ütköző párból az egyik órát, majd exportálj újra.");

QString clash_card_text(const TimetableLessonRow& row) {
  // The slot label is used only when there is no positive lesson number; with neither, the text
  // reads "0. óra".
  const QString lesson = row.lesson_number > 0 || row.slot_label.isEmpty()
                             ? QStringLiteral("%1. óra").arg(row.lesson_number)
                             : row.slot_label;
  QString when = row.day_name + u' ' + lesson;
  if (row.week_mode == u"A" || row.week_mode == u"B") when += QStringLiteral(", %1 hét").arg(row.week_mode);
  return QStringLiteral("%1 %2 (%3, %4)").arg(row.target_name(), row.subject_name, row.teacher_name, when);
}

}  // namespace

QString hard_conflict_text(const std::vector<TimetableLessonRow>& rows, const QStringList& pairs) {
  QHash<QString, const TimetableLessonRow*> first_row;
  for (const TimetableLessonRow& row : rows) {
    // A card may have several rows, and the first one describes it. The map holds pointers into
    // rows, which stays unchanged throughout the call.
    if (!first_row.contains(row.card_id)) first_row.insert(row.card_id, &row);
  }
  const QSet<QString> cards(pairs.begin(), pairs.end());
  QSet<std::pair<QString, QString>> seen;
  QStringList shown;
  qsizetype pair_count = 0;
  // Steps by two; an unpaired last id is skipped here but still counts among the cards.
  for (qsizetype index = 0; index + 1 < pairs.size(); index += 2) {
    // The smaller id goes first, so (b, a) and (a, b) are recognised as the same pair.
    const std::pair<QString, QString> pair = pairs[index] < pairs[index + 1] ? std::pair{pairs[index], pairs[index + 1]}
                                                                              : std::pair{pairs[index + 1], pairs[index]};
    if (seen.contains(pair)) continue;
    seen.insert(pair);
    ++pair_count;
    const TimetableLessonRow* left = first_row.value(pairs[index], nullptr);
    const TimetableLessonRow* right = first_row.value(pairs[index + 1], nullptr);
    // A pair with a card that has no row is counted but not described, so it ends up in the
    // remainder below.
    if (shown.size() < SHOWN_CLASH_PAIRS && left != nullptr && right != nullptr) {
      shown.append(QStringLiteral("%1 és %2").arg(clash_card_text(*left), clash_card_text(*right)));
    }
  }
  // Counts distinct cards, not pairs: a, b, b, c gives 3 cards in 2 pairs.
  QString text = QStringLiteral("%1 órakártya kemény órarendi ütközésben érintett.").arg(cards.size());
  if (!shown.isEmpty()) {
    text += QStringLiteral(" Ütközik: %1").arg(shown.join(QStringLiteral("; ")));
    // With 5 distinct pairs and 3 shown, the text names 2 more.
    if (pair_count > shown.size()) text += QStringLiteral("; és további %1 ütköző pár").arg(pair_count - shown.size());
    text += u'.';
  }
  return text + STEP;
}

}  // namespace zorvek
