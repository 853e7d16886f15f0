/*
 * Condenses the skips of a placement plan into a ranked list of advice in two steps. The first
 * groups skips that share a cause into evidence records, with their cards, count and a few
 * details. The second words each record as what happened, what blocked it and what to do, then
 * sorts by urgency. The reason code travels as the evidence's category and decides both the
 * severity and, where a skip brought no guidance, the default advice.
 */
#include "application/planning/services/planning_advisor.h"

#include "application/planning/services/planning_deferral_categories.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype MAX_EVIDENCE_DETAILS = 3;

bool advice_texts_less(const QStringList& a, const QStringList& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), code_point_less);
}

// (reason code, title, guidance, related rules, target kind, target id). The reason text is
// left out: it names the card's own blocking finding (a teacher's trip at one time, say), and
// the same cause met by many cards is one piece of advice with its count and cards.
struct EvidenceKey {
  QString code;
  QString title;
  QString guidance;
  QStringList rules;
  QString target_kind;
  QString target_id;

  // Orders the map's keys, so it must stay a strict ordering over every field: a field left out
  // here would merge skips that differ only in it. Rule lists are compared element by element, so
  // the same ids in another order make a separate group.
  bool operator<(const EvidenceKey& other) const {
    const QString* mine[] = {&code, &title, &guidance};
    const QString* theirs[] = {&other.code, &other.title, &other.guidance};
    for (int index = 0; index < 3; ++index) {
      if (*mine[index] != *theirs[index]) return code_point_less(*mine[index], *theirs[index]);
    }
    if (rules != other.rules) return advice_texts_less(rules, other.rules);
    if (target_kind != other.target_kind) return code_point_less(target_kind, other.target_kind);
    return code_point_less(target_id, other.target_id);
  }
};

// Fallback advice chosen by the deferral category of the reason code; a code outside the four
// tested categories gets the request to supply the missing placement method.
QString default_guidance(const QString& code) {
  const QString category = classify_planning_deferral(code);
  if (category == DEFERRAL_INVALID_CONFIGURATION) return u"Javítsd a hivatkozott beállítást."_s;
  if (category == DEFERRAL_DEPENDENCY) return u"Előbb készítsd el a szükséges forrásórarendet."_s;
  if (category == DEFERRAL_NO_TARGET) return u"Vizsgáld felül a kötelező idő- és erőforrás-korlátokat."_s;
  if (category == DEFERRAL_SEARCH_LIMIT) return u"Próbáld meg az Alapos tervezési módot."_s;
  return u"Add meg a hiányzó elhelyezési módot."_s;
}

}  // namespace

std::vector<BottleneckEvidence> evidence_from_plan(const BatchPlacementPlan& plan) {
  std::map<EvidenceKey, std::vector<const BatchPlacementSkip*>> groups;
  for (const BatchPlacementSkip& skip : plan.skipped) {
    // Guidance is trimmed before it enters the key, so stray blanks around it do not split a
    // group.
    groups[{skip.reason_code, skip.title, skip.guidance.trimmed(), skip.related_rule_ids, skip.target_kind,
            skip.target_id}]
        .push_back(&skip);
  }
  std::vector<BottleneckEvidence> evidence;
  // The map yields the groups in key order, whatever the order of the plan's skips; within a group
  // the skips keep the plan's order.
  for (const auto& [key, skips] : groups) {
    QStringList cards;
    QStringList details;
    for (const BatchPlacementSkip* skip : skips) {
      cards.push_back(skip->lesson_id);
      const QString detail = skip->detail.trimmed();
      // Empty and repeated details are dropped, so the limit below counts distinct texts.
      if (!detail.isEmpty() && !details.contains(detail)) details.push_back(detail);
    }
    std::sort(cards.begin(), cards.end(), code_point_less);
    // A long run of card-by-card details would bury the advice: the first few stand for all.
    if (details.size() > MAX_EVIDENCE_DETAILS) {
      // Counted before the list is cut. Five distinct details give hidden = 2: the first three
      // stay and a fourth entry says that 2 more are similar.
      const qsizetype hidden = details.size() - MAX_EVIDENCE_DETAILS;
      details.resize(MAX_EVIDENCE_DETAILS);
      details.push_back(u"… és további %1 hasonló"_s.arg(hidden));
    }
    QString target_kind = key.target_kind;
    QString target_id = key.target_id;
    // A skip without a target kind points at its rules if it has some, otherwise at the cards; a
    // missing id is filled with the first related rule.
    if (target_kind.isEmpty()) target_kind = key.rules.isEmpty() ? u"cards"_s : u"rule"_s;
    if (target_id.isEmpty() && !key.rules.isEmpty()) target_id = key.rules.front();
    evidence.push_back({.category = key.code,
                        .title_hu = key.title,
                        .explanation_hu = skips.front()->reason,
                        .affected_card_ids = cards,
                        .exclusion_count = static_cast<int>(skips.size()),
                        .severity = is_direct_planning_blocker(key.code) ? u"error"_s : u"warning"_s,
                        .target_kind = target_kind,
                        .target_id = target_id,
                        .guidance_hu = key.guidance,
                        .detail_hu = details.join(u" · "_s)});
  }
  return evidence;
}

std::vector<AdvisorSuggestion> rank_advisor_suggestions(const std::vector<BottleneckEvidence>& evidence) {
  std::vector<AdvisorSuggestion> suggestions;
  for (const BottleneckEvidence& record : evidence) {
    const QString guidance = record.guidance_hu.isEmpty() ? default_guidance(record.category) : record.guidance_hu;
    QString blocker = record.explanation_hu;
    if (!record.detail_hu.isEmpty()) blocker += u"\n"_s + record.detail_hu;
    // The three texts go in through one arg call, which substitutes in a single pass: a percent
    // sign followed by a digit inside a title or detail is not taken for a placeholder.
    suggestions.push_back({.title_hu = record.title_hu,
                           .explanation_hu = u"Mi történt?\n%1\n\nMi akadályozta?\n%2\n\nMit érdemes tenni?\n%3"_s.arg(
                               record.title_hu, blocker, guidance),
                           .affected_card_ids = record.affected_card_ids,
                           .exclusion_count = record.exclusion_count,
                           .severity = record.severity,
                           .confidence = record.severity == u"error" ? u"magas"_s : u"közepes"_s,
                           .target_kind = record.target_kind,
                           .target_id = record.target_id});
  }
  // An error affecting one card comes before a warning affecting nine; within a severity more
  // cards win. Evidence from evidence_from_plan has one card entry per skip, so its exclusion
  // count equals its card count and decides nothing there. Target and case-folded title settle the
  // rest, and full ties keep the evidence order.
  std::stable_sort(suggestions.begin(), suggestions.end(), [](const AdvisorSuggestion& a, const AdvisorSuggestion& b) {
    const bool a_error = a.severity == u"error";
    const bool b_error = b.severity == u"error";
    if (a_error != b_error) return a_error;
    if (a.affected_card_ids.size() != b.affected_card_ids.size()) {
      return a.affected_card_ids.size() > b.affected_card_ids.size();
    }
    if (a.exclusion_count != b.exclusion_count) return a.exclusion_count > b.exclusion_count;
    if (a.target_kind != b.target_kind) return code_point_less(a.target_kind, b.target_kind);
    if (a.target_id != b.target_id) return code_point_less(a.target_id, b.target_id);
    return code_point_less(case_folded(a.title_hu), case_folded(b.title_hu));
  });
  return suggestions;
}

}  // namespace zorvek
