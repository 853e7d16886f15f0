/*
 * Puts text lists into one canonical order, by code point.
 */
#include "domain/sorted_texts.h"

#include "domain/text_rules.h"

#include <algorithm>
#include <utility>

namespace zorvek {

QStringList sorted_distinct(QStringList texts) {
  std::sort(texts.begin(), texts.end(), code_point_less);
  // std::unique drops only neighbouring repeats, so the sort has to come first.
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

QStringList sorted_distinct_non_empty(QStringList texts) {
  // A null QString equals an empty one, so both kinds go.
  texts.removeAll(QString());
  return sorted_distinct(std::move(texts));
}

QStringList sorted_texts(const QSet<QString>& texts) {
  QStringList sorted(texts.begin(), texts.end());
  std::sort(sorted.begin(), sorted.end(), code_point_less);
  return sorted;
}

}  // namespace zorvek
