#include "ui/planning/planning_texts.h"

#include "application/planning/services/planning_depth.h"
#include "editing_session/planning_service_entries.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// A whole word or phrase: no letter, digit or underscore of any script right before or after
// it, so an accented Hungarian letter next to a listed word prevents the match.
const QString WORD_START = u"(?<![\\p{L}\\p{N}_])"_s;
const QString WORD_END = u"(?![\\p{L}\\p{N}_])"_s;

QString whole(const QString& body) { return WORD_START + body + WORD_END; }

QRegularExpression pattern(const QString& text, bool ignore_case) {
  QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
  if (ignore_case) options |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(text, options);
}

// A UUID, a run of 32 to 64 hexadecimal digits (a longer run is left alone), or a compound,
// occurrence or legacy identifier up to the next blank, comma or semicolon.
const QRegularExpression& internal_identifier_pattern() {
  static const QRegularExpression regex = pattern(
      whole(u"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"_s) + u'|' +
          whole(u"[0-9A-Fa-f]{32,64}"_s) + u'|' + WORD_START + u"(?i:compound|occurrence|legacy):[^\\s,;]+"_s,
      false);
  return regex;
}

// An underscore-joined code such as "profile_missing" or "no_target".
const QRegularExpression& internal_reason_code_pattern() {
  static const QRegularExpression regex = pattern(whole(u"[A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)+"_s), false);
  return regex;
}

const QRegularExpression& internal_solver_term_pattern() {
  static const QRegularExpression regex = pattern(whole(u"unsat core"_s), true);
  return regex;
}

// Applied one after the other, each to the result of the one before: a longer word goes
// before the shorter one it starts with.
const std::vector<std::pair<QRegularExpression, QString>>& public_word_replacements() {
  static const std::vector<std::pair<QRegularExpression, QString>> replacements = [] {
    const std::pair<QStringView, QStringView> table[] = {
        {u"scope-closure", u"kapcsolt órák bevonása"},
        {u"scope-on kívüli", u"érintett körön kívüli"},
        {u"scoped", u"érintett"},
        {u"scope", u"érintett kör"},
        {u"mandatory", u"kötelező"},
        {u"placementek", u"elhelyezések"},
        {u"placement", u"elhelyezés"},
        {u"valid", u"szabályos"},
        {u"blocker", u"akadályozó ok"},
        {u"candidate", u"lehetséges"},
        {u"atomi egység", u"együtt kezelendő óracsoport"},
        {u"every", u"minden hét"},
        {u"pending", u"A/B hét nincs kiválasztva"},
        {u"soft penalty", u"ajánlási eltérés"},
        {u"hard constraint", u"kötelező szabály"},
        {u"fail-first", u"óránként haladó"},
        {u"solver", u"tervező"},
        {u"explicit", u"külön megadott"},
        {u"occurrence", u"óraalkalom"},
        {u"frontier", u"tervezési lépés"},
        {u"backtracking|backtrack", u"újrapróbálás"},
        {u"nogood", u"sikertelen próbálkozás"},
        {u"MRV", u"legszűkebb lehetőség"},
        {u"LNS", u"helyi javítás"},
    };
    std::vector<std::pair<QRegularExpression, QString>> built;
    for (const auto& [word, replacement] : table) {
      // The words are fixed texts; only the alternation of the two backtracking forms is
      // written as a pattern.
      const QString body = word.contains(u'|') ? word.toString() : QRegularExpression::escape(word.toString());
      built.emplace_back(pattern(whole(u"(?:"_s + body + u')'), true), replacement.toString());
    }
    return built;
  }();
  return replacements;
}

// The replacement inserted as written: the matched text never reaches it, so no capture
// reference of the replacement syntax can apply.
QString replace_all(const QString& text, const QRegularExpression& regex, const QString& replacement) {
  QString result;
  qsizetype position = 0;
  for (QRegularExpressionMatchIterator it = regex.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    result += QStringView(text).sliced(position, match.capturedStart() - position);
    result += replacement;
    position = match.capturedEnd();
  }
  if (position == 0) return text;
  result += QStringView(text).sliced(position);
  return result;
}

QString scrubbed_or(const QString& text, const QString& fallback) {
  const QString scrubbed = public_planning_text(text);
  return scrubbed.isEmpty() ? fallback : scrubbed;
}

// A finite number of milliseconds, from a number or from a text that holds one.
std::optional<double> milliseconds_of(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  double number = 0.0;
  if (value.typeId() == QMetaType::QString) {
    number = value.toString().trimmed().toDouble(&ok);
  } else if (value.canConvert<double>() && value.typeId() != QMetaType::QStringList) {
    number = value.toDouble(&ok);
  }
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Exactly one decimal, correctly rounded from the binary value (an exact half to the even
// digit), with a decimal comma.
QString one_decimal(double value) {
  char buffer[64];
  const std::to_chars_result written =
      std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed, 1);
  return QString::fromLatin1(buffer, written.ptr - buffer).replace(u'.', u',');
}

// Recorded while the program loads, before any run can start.
const PlanningServiceEntries ENTRIES_AT_START = planning_service_entries();

}  // namespace

SearchBudget PlanningDepthOption::budget() const {
  return depth_preset(depth);
}

int valid_planning_depth_index(int index) {
  return index >= 0 && index < static_cast<int>(PLANNING_MODE_OPTIONS.size()) ? index : DEFAULT_PLANNING_DEPTH_INDEX;
}

QString week_mode_label(const QString& week_mode) {
  if (week_mode == u"every") return u"Minden héten"_s;
  if (week_mode == u"A") return u"A héten"_s;
  if (week_mode == u"B") return u"B héten"_s;
  if (week_mode == u"pending") return u"A/B hét nincs kiválasztva"_s;
  return u"Ismeretlen heti rend"_s;
}

QString planning_depth_result_label(PlanningDepth depth) {
  switch (depth) {
    case PlanningDepth::Quick:
      return u"Gyors"_s;
    case PlanningDepth::Normal:
      return u"Normál"_s;
    case PlanningDepth::Thorough:
      return u"Alapos"_s;
    case PlanningDepth::VeryThorough:
      return u"Nagyon alapos"_s;
  }
  throw std::logic_error("Unknown planning depth.");
}

QString week_scope_label(const QString& week_scope) {
  if (week_scope == u"auto") return u"Aktuális hét"_s;
  if (week_scope == u"all") return u"A és B hét"_s;
  if (week_scope == u"every") return u"Minden hét"_s;
  if (week_scope == u"A") return u"A hét"_s;
  if (week_scope == u"B") return u"B hét"_s;
  return u"Ismeretlen hétnézet"_s;
}

QString format_elapsed_ms(const QVariant& milliseconds) {
  const std::optional<double> number = milliseconds_of(milliseconds);
  if (!number) return u"—"_s;
  const double seconds = std::max(0.0, *number / 1000.0);
  // The minute test comes before the rounding, so 59.96 s stays "60,0 mp".
  if (seconds < 60.0) return one_decimal(seconds) + u" mp"_s;
  // The default rounding mode sends an exact half to the even number.
  const auto whole_seconds = static_cast<long long>(std::nearbyint(seconds));
  const long long minutes = whole_seconds / 60;
  const long long rest = whole_seconds % 60;
  if (rest == 0) return QStringLiteral("%1 perc").arg(minutes);
  return QStringLiteral("%1 perc %2 mp").arg(QString::number(minutes), QString::number(rest));
}

QString public_planning_text(const QString& text) {
  QString result = text.trimmed();
  if (result.isEmpty()) return {};
  // Identifiers go first, so a compound identifier with an underscore in its tail is
  // replaced whole; reason codes before the word list, so "hard_constraint" is a code.
  result = replace_all(result, internal_identifier_pattern(), u"a kapcsolódó elem"_s);
  result = replace_all(result, internal_reason_code_pattern(), u"belső technikai ok"_s);
  result = replace_all(result, internal_solver_term_pattern(), u"ellentmondó szabályok"_s);
  for (const auto& [regex, replacement] : public_word_replacements()) result = replace_all(result, regex, replacement);
  return result;
}

QString plain_planning_note(const QString& note) {
  static const QHash<QString, QString> PLAIN{
      {u"Terv utáni tömörítés"_s, u"Áthelyezve, hogy a napok tömörebbek legyenek"_s},
      {u"Tömörítés cserékkel"_s, u"Másik órával helyet cserélt, hogy kevesebb legyen a lyukasóra"_s},
      {u"Cserés javítás"_s, u"Más órák arrébb tételével került be"_s},
      {u"Egylépéses előnézeti helycsere"_s, u"Egy másik órával helyet cserélt"_s},
      {u"Kétlépéses előnézeti visszakeresés"_s, u"Két másik óra arrébb tételével került be"_s},
      {u"A változtatás magasabb prioritású órarendi mutatót nem ront."_s,
       u"Az új hely egyetlen fontosabb szempontot sem ront."_s},
  };
  static const QRegularExpression QUALITY_ROUND(u"^Minőségjavító kör \\d+$"_s);
  QStringList parts;
  for (const QString& raw : note.split(u" · "_s)) {
    const QString part = raw.trimmed();
    QString plain = PLAIN.value(part, part);
    if (QUALITY_ROUND.match(part).hasMatch()) plain = u"Áthelyezve a jobb órarendért"_s;
    if (!plain.isEmpty() && !parts.contains(plain)) parts.append(plain);
  }
  return public_planning_text(parts.join(u" · "_s));
}

QString planning_diagnostic_text(const PlanningDiagnostic& parts) {
  const QStringList lines{
      u"Mi történt?"_s,
      scrubbed_or(parts.happened, u"Az óra nem került be az automatikus tervbe."_s),
      QString(),
      u"Mi akadályozta?"_s,
      scrubbed_or(parts.blocker, u"A megadott feltételek mellett nem maradt használható időpont."_s),
      QString(),
      u"Mit érdemes tenni?"_s,
      scrubbed_or(parts.guidance, u"Nyisd meg az érintett órát és ellenőrizd a kötelező beállításait."_s),
  };
  return lines.join(u'\n');
}

QString preview_deviation_summary(const QStringList& deviations) {
  QStringList lines;
  for (const QString& deviation : deviations) {
    const QString line = deviation.trimmed();
    if (!line.isEmpty()) lines << line;
  }
  if (lines.isEmpty()) return {};
  const auto forced = std::count_if(lines.cbegin(), lines.cend(),
                                    [](const QString& line) { return line.startsWith(u"Kényszermegoldás"); });
  if (forced == lines.size()) {
    return QStringLiteral("Figyelem: %1 óra csak rendkívüli időpontban helyezhető el.").arg(forced);
  }
  return QStringLiteral("Figyelem: %1 elhelyezés külön ellenőrzést igényel.").arg(lines.size());
}

bool planning_services_are_spawn_safe() { return planning_service_entries() == ENTRIES_AT_START; }

QString result_search_stats_for_budget(int explored_states, double elapsed_ms,
                                       const std::optional<SearchBudget>& budget) {
  QStringList parts;
  if (budget) {
    parts.push_back(QStringLiteral("Tervezési mód: %1").arg(planning_depth_result_label(planning_depth(*budget))));
  }
  parts.push_back(QStringLiteral("Átnézett lehetséges helyek: %1").arg(explored_states));
  parts.push_back(QStringLiteral("Időtartam: %1").arg(format_elapsed_ms(elapsed_ms)));
  return parts.join(QStringLiteral(" · "));
}

}  // namespace zorvek
