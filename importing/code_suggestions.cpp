/*
 * Derives short codes from display names and makes them unique. A name is split into upper-case
 * tokens, stop words and generic words are dropped, and what remains is shortened by rules that
 * depend on the entity kind; for a group, a class marker is first cut out and put back as a
 * suffix. The result is then cut to the policy's length and numbered until it clashes with no
 * reserved code. The only shared state is constant word lists.
 */
#include "importing/code_suggestions.h"

#include "domain/errors.h"
#include "domain/text_rules.h"
#include "importing/group_class_resolution.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

// DZS must come before DZ, because initial_of takes the first entry that the word starts with.
const QStringList HUNGARIAN_INITIALS{QStringLiteral("DZS"), QStringLiteral("CS"), QStringLiteral("DZ"),
                                     QStringLiteral("GY"),  QStringLiteral("LY"), QStringLiteral("NY"),
                                     QStringLiteral("SZ"),  QStringLiteral("TY"), QStringLiteral("ZS")};
const QStringList GENERIC_SUFFIXES{QStringLiteral("FOCI"),        QStringLiteral("TEREM"),       QStringLiteral("CSOPORT"),
                                   QStringLiteral("HELYISEG"),    QStringLiteral("TANTARGY"),    QStringLiteral("FEJLESZTO"),
                                   QStringLiteral("PEDAGOGUS"),   QStringLiteral("FEJLESZTES"),  QStringLiteral("FOGLALKOZAS"),
                                   QStringLiteral("SZAKTANTEREM")};
const QStringList KNOWN_ACRONYMS{QStringLiteral("SNI"), QStringLiteral("BTMN"), QStringLiteral("DÖK")};

bool is_class_or_group(const QString& kind) { return kind == u"class" || kind == u"group"; }

// For a class or group a lone A is kept, since it can be the section letter: "9 A" must not shrink
// to "9".
QStringList stop_words(const QString& kind) {
  if (is_class_or_group(kind)) return {QStringLiteral("AZ"), QStringLiteral("ES")};
  return {QStringLiteral("A"), QStringLiteral("AZ"), QStringLiteral("ES")};
}

QString fallback(const QString& kind) {
  if (kind == u"class") return QStringLiteral("OSZ");
  if (kind == u"group") return QStringLiteral("CSO");
  if (kind == u"subject") return QStringLiteral("TAN");
  if (kind == u"room") return QStringLiteral("TER");
  return QStringLiteral("KOD");
}

// The empty check is needed because std::all_of is true for an empty range.
bool is_number(const QString& token) {
  return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringList folded_tokens(const QString& name) {
  static const QRegularExpression run(QStringLiteral("[A-Z0-9]+"));
  QStringList tokens;
  for (auto it = run.globalMatch(fold_marker_text(name)); it.hasNext();) tokens.append(it.next().captured(0));
  return tokens;
}

// Unlike folded_tokens this keeps accents, which the entry "DÖK" needs to be found. An underscore
// does not split a token but is dropped from it: "SNI_2" becomes "SNI2", which is no known
// acronym.
QStringList acronym_tokens(const QString& name) {
  static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}_]+"));
  QStringList tokens;
  for (const QString& piece : name.normalized(QString::NormalizationForm_KC).toUpper().split(separators)) {
    QString kept;
    for (const QChar c : piece) {
      if (c.isLetterOrNumber()) kept.append(c);
    }
    if (!kept.isEmpty()) tokens.append(kept);
  }
  return tokens;
}

QString initial_of(const QString& word) {
  for (const QString& initial : HUNGARIAN_INITIALS) {
    if (word.startsWith(initial)) return initial;
  }
  return word.left(1);
}

QString lexical_base_code(const QString& kind, const QString& name) {
  // A known acronym decides the code alone, and the rest of the name, numbers included, is
  // ignored: "SNI 2" gives "SNI".
  for (const QString& token : acronym_tokens(name)) {
    if (KNOWN_ACRONYMS.contains(token)) return token;
  }
  const QStringList stops = stop_words(kind);
  QStringList words;
  for (const QString& token : folded_tokens(name)) {
    if (!stops.contains(token)) words.append(token);
  }
  QStringList meaningful;
  for (const QString& word : words) {
    if (!GENERIC_SUFFIXES.contains(word)) meaningful.append(word);
  }
  // A name made up only of generic or stop words ends here: the room "Terem" gives "TER".
  if (meaningful.isEmpty()) return fallback(kind);
  // Without this case the five letters of ANGOL would be kept whole by the one-word rule for
  // groups below.
  if (kind == u"group" && meaningful.size() == 1 && meaningful.front() == u"ANGOL") return QStringLiteral("ANG");
  const QString joined = meaningful.join(QString());
  if (joined.size() <= 3) return joined;
  if (std::any_of(meaningful.begin(), meaningful.end(), is_number)) {
    // Returning here when every token is a number guarantees that the search below finds a word,
    // so its iterator can be dereferenced.
    if (std::all_of(meaningful.begin(), meaningful.end(), is_number)) return joined;
    const auto word = std::find_if_not(meaningful.begin(), meaningful.end(), is_number);
    // FOCI is looked up in `words` because the generic filter has already removed it from
    // `meaningful`. The group "Csapat foci 2" gives "CSAPAT2"; without "foci" it would give
    // "CSA2".
    const bool whole = kind == u"group" && word->size() <= 6 && words.contains(QStringLiteral("FOCI"));
    const QString prefix = whole ? *word : word->left(3);
    QString suffix;
    // Only numbers and single letters after the first word join the suffix, so the subject
    // "Informatika 2 B" gives "INF2B".
    for (auto after = word + 1; after != meaningful.end(); ++after) {
      if (is_number(*after) || after->size() == 1) suffix += *after;
    }
    // Reached when nothing usable follows the word, as in "2 informatika": the numbers before it
    // are taken instead, which gives "INF2".
    if (suffix.isEmpty()) {
      for (const QString& token : meaningful) {
        if (is_number(token)) suffix += token;
      }
    }
    return prefix + suffix;
  }
  if (meaningful.size() == 1) {
    const QString& word = meaningful.front();
    if (kind == u"group") return word.size() <= 6 ? word : word.left(4);
    return word.left(3);
  }
  QString initials;
  // Several words without a number give their initials, where a Hungarian multi-letter consonant
  // counts as one: "Magyar nyelv" gives "MNY".
  for (const QString& word : meaningful) initials += initial_of(word);
  return initials;
}

QString group_base_code(const QString& name) {
  const ParsedGroupClassMarker marker = parse_group_class_marker(name);
  if (marker.pattern_kind == GroupClassPatternKind::None) return lexical_base_code(QStringLiteral("group"), name);
  QString rest = name;
  if (marker.span_start >= 0 && marker.span_end > marker.span_start) {
    // The span is clamped to the name, and a space replaces it so that the words on either side do
    // not run together into one token.
    const qsizetype start = std::min(marker.span_start, rest.size());
    const qsizetype end = std::min(marker.span_end, rest.size());
    rest = rest.left(start) + u' ' + rest.mid(end);
  }
  QString suffix;
  // Grade 9 with sections A and B gives the suffix "9AB". A marker without a grade contributes its
  // own letters and digits.
  if (marker.grade) {
    suffix = QString::number(*marker.grade) + marker.sections.join(QString());
  } else {
    for (const QChar c : marker.normalized_marker) {
      if (c.isLetterOrNumber()) suffix.append(c);
    }
  }
  return lexical_base_code(QStringLiteral("group"), rest) + suffix;
}

}  // namespace

CodePolicy code_policy(int max_length, const QString& collision_separator) {
  if (max_length < 1) throw std::logic_error("max_length must be positive");
  if (!std::all_of(collision_separator.begin(), collision_separator.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
    throw std::logic_error("collision_separator must be alphanumeric");
  }
  return CodePolicy{.max_length = max_length, .collision_separator = collision_separator};
}

CodeSuggestion suggest_code_folded(const QString& entity_kind, const QString& display_name,
                                   const QSet<QString>& folded_reserved, const CodePolicy& given) {
  // CodePolicy is a plain struct that a caller can fill in directly, so its limits are checked
  // again here.
  const CodePolicy policy = code_policy(given.max_length, given.collision_separator);
  const QString raw = entity_kind == u"group" ? group_base_code(display_name) : lexical_base_code(entity_kind, display_name);
  QString base;
  for (const QChar c : raw) {
    if (c.isLetterOrNumber()) base.append(c);
  }
  if (base.isEmpty()) base = fallback(entity_kind);
  base = base.left(policy.max_length);
  if (!folded_reserved.contains(case_folded(base))) return {.code = base, .base_code = base, .collision_index = 1};
  // Numbering starts at 2, as the bare base counts as 1. The loop ends at the first free candidate
  // or once the suffix outgrows the policy.
  for (int index = 2;; ++index) {
    const QString suffix = policy.collision_separator + QString::number(index);
    // A code never grows past the policy: once the suffix alone no longer fits, no numbered
    // candidate exists, and the base stays so that the review reports the clash.
    if (suffix.size() > policy.max_length) return {.code = base, .base_code = base, .collision_index = 1};
    // The base gives way to the suffix: with a length of 4 and "MATE" taken, the candidates run
    // "MAT2" to "MAT9", then "MA10".
    const QString candidate = base.left(policy.max_length - suffix.size()) + suffix;
    if (!folded_reserved.contains(case_folded(candidate))) {
      return {.code = candidate, .base_code = base, .collision_index = index};
    }
  }
}

CodeSuggestion suggest_code(const QString& entity_kind, const QString& display_name, const QStringList& reserved_codes,
                            const CodePolicy& policy) {
  QSet<QString> folded;
  for (const QString& code : reserved_codes) {
    if (!code.isEmpty()) folded.insert(case_folded(code));
  }
  return suggest_code_folded(entity_kind, display_name, folded, policy);
}

// Length is measured after trimming, so surrounding blanks do not count. Clashes with reserved
// codes are not looked at here.
QString validate_code_override(const QString& value, const CodePolicy& policy) {
  const QString code = value.trimmed();
  if (code.isEmpty()) throw ValidationError(QStringLiteral("Az új adathoz rövid kód kell."));
  if (character_count(code) > policy.max_length) {
    throw ValidationError(QStringLiteral("A rövid kód legfeljebb %1 karakter lehet.").arg(policy.max_length));
  }
  return code;
}

}  // namespace zorvek
