#include "domain/hungarian_article.h"

namespace zorvek {

namespace {

bool is_vowel(QChar letter) {
  static const QString VOWELS = QStringLiteral("aáeéiíoóöőuúüű");
  return VOWELS.contains(letter.toLower());
}

// Capital letters whose Hungarian name starts with a vowel when read alone: ef, el, em, en,
// er, es, iksz, ipszilon.
bool letter_name_starts_with_vowel(QChar letter) {
  return is_vowel(letter) || QStringLiteral("FLMNRSXY").contains(letter);
}

// A number read aloud starts with a vowel when its first word is "egy", "egymillió", "ezer"
// (a leading 1 in the ones, thousands or millions place) or any word of "öt".
bool number_starts_with_vowel(const QString& digits) {
  const QChar first = digits.front();
  if (first == u'5') return true;
  return first == u'1' && digits.size() % 3 == 1;
}

}  // namespace

QString hungarian_article(const QString& name, bool capitalised) {
  qsizetype at = 0;
  while (at < name.size() && !name[at].isLetterOrNumber()) ++at;
  bool vowel = false;
  if (at < name.size()) {
    const QChar first = name[at];
    if (first.isDigit()) {
      qsizetype end = at;
      while (end < name.size() && name[end].isDigit()) ++end;
      const QString digits = name.mid(at, end - at);
      vowel = number_starts_with_vowel(digits);
    } else {
      const bool alone = at + 1 == name.size() || !name[at + 1].isLetter();
      vowel = alone && first.isUpper() ? letter_name_starts_with_vowel(first) : is_vowel(first);
    }
  }
  if (capitalised) return vowel ? QStringLiteral("Az") : QStringLiteral("A");
  return vowel ? QStringLiteral("az") : QStringLiteral("a");
}

}  // namespace zorvek
