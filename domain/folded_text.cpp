/*
 * Builds the keys by which texts are compared without regard to case or accent encoding. Each key
 * ends in folded_text, which composes the text before folding case; accent_folded_text strips the
 * marks first, and sorted_timetable_names orders by the key.
 */
#include "domain/folded_text.h"

#include "domain/text_rules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace zorvek {

QString folded_text(const QString& text) {
  if (text.isEmpty()) return QString();
  // Aliases the buffer of text without copying it, so text must outlive this object.
  const icu::UnicodeString unicode(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString normalised = U_SUCCESS(status) ? nfc->normalize(unicode, status) : unicode;
  // The NFC instance is built into ICU; should it ever fail, folding the text as given
  // still yields a usable, deterministic key.
  if (U_FAILURE(status)) return case_folded(text);
  return case_folded(QString(reinterpret_cast<const QChar*>(normalised.getBuffer()), normalised.length()));
}

QString accent_folded_text(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_KD);
  QString bare;
  bare.reserve(decomposed.size());
  for (const QChar character : decomposed) {
    // Decomposition turns "é" into "e" and U+0301, whose combining class is 230, so only the "e"
    // stays.
    if (character.combiningClass() == 0) bare.append(character);
  }
  return folded_text(bare);
}

QStringList sorted_timetable_names(QStringList names) {
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(static_cast<std::size_t>(names.size()));
  for (QString& name : names) keyed.emplace_back(folded_text(name), std::move(name));
  std::sort(keyed.begin(), keyed.end(), code_point_pair_less<std::pair<QString, QString>>);
  QStringList sorted;
  for (auto& [key, name] : keyed) {
    // Sorting puts equal names side by side, so comparing with the last one suffices. "Anna" and
    // "anna" share a key but both stay.
    if (sorted.isEmpty() || sorted.back() != name) sorted.append(std::move(name));
  }
  return sorted;
}

}  // namespace zorvek
