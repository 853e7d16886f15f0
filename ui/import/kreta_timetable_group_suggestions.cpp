#include "ui/import/kreta_timetable_group_suggestions.h"

#include "domain/folded_text.h"

#include <QChar>

namespace zorvek {

namespace {

// Letters of any script, decimal digits and the underscore join a token.
bool is_word_character(char32_t code_point) {
  return QChar::isLetter(code_point) || QChar::category(code_point) == QChar::Number_DecimalDigit ||
         code_point == U'_';
}

// The code point that ends just before `position`, surrogate pairs taken whole.
char32_t code_point_before(const QString& text, qsizetype position) {
  const QChar last = text.at(position - 1);
  if (last.isLowSurrogate() && position >= 2 && text.at(position - 2).isHighSurrogate()) {
    return QChar::surrogateToUcs4(text.at(position - 2), last);
  }
  return last.unicode();
}

char32_t code_point_at(const QString& text, qsizetype position) {
  const QChar first = text.at(position);
  if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate()) {
    return QChar::surrogateToUcs4(first, text.at(position + 1));
  }
  return first.unicode();
}

bool contains_as_token(const QString& haystack, const QString& needle) {
  if (needle.isEmpty()) return false;
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
    const qsizetype end = at + needle.size();
    const bool free_before = at == 0 || !is_word_character(code_point_before(haystack, at));
    const bool free_after = end == haystack.size() || !is_word_character(code_point_at(haystack, end));
    if (free_before && free_after) return true;
  }
  return false;
}

}  // namespace

QStringList suggested_group_classes(const QString& group, const QStringList& class_names) {
  // Both sides folded the same way, so "ß" and "SS" or a decomposed accent still match.
  const QString folded_group = folded_text(group);
  QStringList suggested;
  for (const QString& name : class_names) {
    if (contains_as_token(folded_group, folded_text(name))) suggested.append(name);
  }
  return suggested;
}

}  // namespace zorvek
