/*
 * Decides when two spellings name the same class by reducing each to a key, and formats the
 * spellings that were joined for a warning text.
 */
#include "importing/class_identity.h"

#include "importing/group_class_resolution.h"
#include "importing/normalization.h"

#include <QRegularExpression>

#include <algorithm>

namespace zorvek {

QString class_identity_key(const QString& name) {
  const QString display = normalize_text(name).display;
  // The anchors make the whole name fit: "9/A" gives "9.A", but "14.A" does not match, since after
  // the grade 1 the 4 is neither separator nor letter, and so falls to the comparison form.
  static const QRegularExpression grade_and_letters(
      QStringLiteral("^(1[0-3]|[1-9])\\s*[./\\-]?\\s*([A-Z]{1,4})$"));
  const QRegularExpressionMatch match = grade_and_letters.match(fold_marker_text(display));
  // The upper-case letters keep the key apart from every comparison form, which is case-folded.
  if (match.hasMatch()) return match.captured(1) + u'.' + match.captured(2);
  return normalize_text(display).comparison;
}

QString joined_spellings_text(const std::vector<std::pair<QString, QStringList>>& joined) {
  constexpr std::size_t SHOWN = 5;
  QStringList parts;
  // Seven joined names show the first five and then "és további 2".
  for (std::size_t index = 0; index < std::min(joined.size(), SHOWN); ++index) {
    QStringList others;
    for (const QString& spelling : joined[index].second) others.append(QStringLiteral("„%1”").arg(spelling));
    parts.append(QStringLiteral("„%1” (%2)").arg(joined[index].first, others.join(QStringLiteral(", "))));
  }
  QString text = parts.join(QStringLiteral(", "));
  if (joined.size() > SHOWN) text += QStringLiteral(" és további %1").arg(joined.size() - SHOWN);
  return text;
}

}  // namespace zorvek
