#include "domain/sorted_texts.h"

#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {

QStringList sorted_distinct(QStringList texts) {
  std::sort(texts.begin(), texts.end(), code_point_less);
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

}  // namespace zorvek
