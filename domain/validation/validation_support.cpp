/*
 * Holds the shared tests for required texts, names unique without regard to case, and calendar
 * dates; the first two raise ValidationError, the last only answers.
 */
#include "domain/validation/validation_support.h"

#include "domain/hungarian_article.h"
#include "domain/text_rules.h"

#include <QDate>

namespace zorvek::validation {

void check_stored_required_text(const QString& value, const QString& label, int limit) {
  required_text(value, label, limit);
  if (character_count(trimmed_spaces(value)) > limit) {
    throw ValidationError(text_too_long_message(label, limit));
  }
  // The file measures a text only up to a NUL, and a name is one line for people to read.
  if (has_control_character(value)) {
    throw ValidationError(QStringLiteral("%1 „%2” nem tartalmazhat vezérlőkaraktert.").arg(hungarian_article(label, true), label));
  }
}

void check_nocase_unique_name(TextSet& seen, const QString& name, const QString& label,
                              const char* repeat_message) {
  check_stored_required_text(name, label, 200);
  // Reached only by a name that passed the text check, so a refused name never enters seen.
  if (!seen.insert(nocase_key(name)).second) fail(repeat_message);
}

bool is_iso_date(const QString& text) {
  // The length is tested first, which keeps every at() below in range.
  if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-') return false;
  for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text.at(i) < u'0' || text.at(i) > u'9') return false;
  }
  // The shape alone would let 2023-02-30 through; the parse refuses it.
  return QDate::fromString(text, Qt::ISODate).isValid();
}

}  // namespace zorvek::validation
