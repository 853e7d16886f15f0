/*
 * Splits accent-folded text into words of ASCII letters and digits in one pass, and keeps recent
 * results in one memo shared by all callers.
 */
#include "application/checks/normalized_words.h"

#include "application/checks/recent_text_memo.h"
#include "domain/folded_text.h"

namespace zorvek {
namespace {

constexpr std::size_t MEMO_CAPACITY = 4096;

QStringList computed_words(const QString& text) {
  const QString folded = accent_folded_text(text);
  QStringList words;
  QString word;
  for (const QChar character : folded) {
    const char16_t unit = character.unicode();
    if ((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z')) {
      word.append(character);
    } else if (!word.isEmpty()) {
      words << word;
      word.clear();
    }
  }
  // A word that runs to the end of the text has no separator after it to close it.
  if (!word.isEmpty()) words << word;
  return words;
}

}  // namespace

QStringList normalized_words(const QString& text) {
  if (text.isEmpty()) return {};
  static RecentTextMemo<QStringList> memo(MEMO_CAPACITY);
  return memo.get(text, computed_words);
}

}  // namespace zorvek
