// The verdicts of the timetable principles on one card at its candidate places.

#include "application/checks/timetable_principles_classification.h"

#include "application/checks/timetable_principles_indexes.h"

#include <QVarLengthArray>

#include <algorithm>

namespace zorvek::principles {

namespace {

const QString CARD_MISSING = QStringLiteral("Az órakártya nem található.");
const QString NOT_A_LESSON_ROW = QStringLiteral("A célhely nem használható tanítási óraként.");
const QString ZERO_LESSON_FORBIDDEN =
    QStringLiteral("A 0. óra csak külön, erre az órára beállított szabállyal használható.");
const QString ZERO_LESSON_ALLOWED = QStringLiteral("A beállított szabály kifejezetten engedélyezi a 0. órát.");
const QString THREE_IN_A_ROW = QStringLiteral(
    "Három azonos tantárgyi óra nem kerülhet egymás után, kivéve kifejezetten beállított órablokkban.");
const QString SECOND_PHYSICAL_EDUCATION = QStringLiteral(
    "Testnevelésből egy osztálynak alapból naponta legfeljebb egy óra helyezhető el. Több csak kifejezetten "
    "beállított órablokkban készülhet.");
const QString BEFORE_AFTERNOON = QStringLiteral("A délutáni foglalkozás a profil délutáni időszaka előtt kezdődne.");

// Starts a fresh verdict, so reasons and penalties gathered before the refusal are dropped and the
// one given reason remains.
CandidatePrincipleEvaluation prohibited(const QString& reason) {
  CandidatePrincipleEvaluation evaluation{.allowed = false, .kind = QStringLiteral("prohibited")};
  evaluation.reasons_hu.append(reason);
  return evaluation;
}

// Length of the longest run of consecutive numbers; the argument is sorted in place. Repeats
// neither extend nor break a run: 2, 3, 3, 4 gives 3, while 1, 2, 4 gives 2 and an empty list 0.
template <class Orders>
int longest_run(Orders& orders) {
  std::sort(orders.begin(), orders.end());
  int longest = 0;
  int current = 0;
  for (qsizetype index = 0; index < orders.size(); ++index) {
    if (index > 0 && orders[index] == orders[index - 1]) continue;
    current = index > 0 && orders[index] == orders[index - 1] + 1 ? current + 1 : 1;
    longest = std::max(longest, current);
  }
  return longest;
}

using Context = SubjectRunContext;
using Indexes = PrincipleIndexes;

// The finding of the subject-run test, or null.
const QString* forbidden_subject_run(const Indexes& indexes, const PrincipleCard& card, const PrincipleProfile& profile,
                                     const PrincipleRow& row, GridCell target, const Context& context) {
  // Without a usable context there is nothing to test against. The column check also guards the
  // index into the days below.
  if (!context.eligible || !context.profile || target.column < 0 ||
      target.column >= static_cast<int>(context.profile->day_ids.size())) {
    return nullptr;
  }
  const std::vector<Context::Entry>& same_day = context.entries_by_column[static_cast<std::size_t>(target.column)];
  // A block is exempt while every other lesson of that day is in a block too. all_of holds for an
  // empty day, so a block alone on its day passes whatever its length; one ordinary lesson there
  // brings the test back.
  if (context.candidate_block &&
      std::all_of(same_day.begin(), same_day.end(), [](const Context::Entry& entry) { return entry.explicit_block; })) {
    return nullptr;
  }
  // The lesson orders the card would fill from this row on. They are sorted and made unique
  // because the partner test below compares them element by element.
  QVarLengthArray<int, 12> candidate;
  indexes.span_orders(profile, row.period_id, card.record->duration_units, candidate);
  std::sort(candidate.begin(), candidate.end());
  candidate.erase(std::unique(candidate.begin(), candidate.end()), candidate.end());
  QVarLengthArray<int, 64> positions(candidate.begin(), candidate.end());
  // Starts at one for the candidate itself.
  int same_day_lessons = 1;
  for (const Context::Entry& entry : same_day) {
    // A partner's orders are added even when it counts as the same lesson; longest_run ignores the
    // repeats.
    positions.append(entry.orders.data(), entry.orders.size());
    // A parallel partner in the very same slots is the same lesson for the class.
    const bool same_lesson = entry.parallel_partner && std::equal(entry.orders.begin(), entry.orders.end(),
                                                                  candidate.begin(), candidate.end());
    if (!same_lesson) ++same_day_lessons;
  }
  // With lessons at 2 and 3, a candidate at 4 makes a run of three. This test comes first, so a
  // physical education card that breaks both rules gets this reason.
  if (longest_run(positions) >= 3) return &THREE_IN_A_ROW;
  if (indexes.physical_education[static_cast<std::size_t>(card.subject)] && same_day_lessons >= 2) {
    return &SECOND_PHYSICAL_EDUCATION;
  }
  return nullptr;
}

}  // namespace

// A given profile id that is unknown leads to no profile, not to the card's own. The result is
// shared so that one scan can serve many targets.
std::shared_ptr<const SubjectRunContext> subject_run_context(const PrincipleIndexes& indexes, const QString& card_id,
                                                             const std::optional<QString>& profile_id) {
  const PrincipleCard* card = indexes.card(card_id);
  const PrincipleProfile* profile =
      profile_id ? indexes.profile(*profile_id) : (card ? indexes.profile_of(*card) : nullptr);
  auto context = std::make_shared<SubjectRunContext>();
  indexes.fill_subject_run_context(card, profile, *context);
  return context;
}

// Refusals come first: missing card, unusable row, forbidden zero lesson. What remains allowed
// then collects penalties, each with its reason.
CandidatePrincipleEvaluation classify_candidate(const PrincipleIndexes& indexes, const QString& card_id, GridCell target,
                                                const std::optional<QString>& profile_id,
                                                const SubjectRunContext* subject_run) {
  const PrincipleCard* card = indexes.card(card_id);
  if (!card) return prohibited(CARD_MISSING);
  const PrincipleProfile* profile = profile_id ? indexes.profile(*profile_id) : indexes.profile_of(*card);
  // A row exists only when a profile does, so once the next check has passed, both can be
  // dereferenced.
  const PrincipleRow* row = profile && target.row >= 0 && target.row < static_cast<int>(profile->rows.size())
                                ? &profile->rows[static_cast<std::size_t>(target.row)]
                                : nullptr;
  if (!row || !row->lesson) return prohibited(NOT_A_LESSON_ROW);

  CandidatePrincipleEvaluation evaluation{.allowed = true};
  // Permission adds a reason but no penalty, and the remaining tests still apply.
  if (row->zero) {
    if (!card->explicit_allows_zero) return prohibited(ZERO_LESSON_FORBIDDEN);
    evaluation.reasons_hu.append(ZERO_LESSON_ALLOWED);
  }

  // Declared outside the branch because `subject_run` may point to it until the end of the call.
  Context own_context;
  if (!subject_run) {
    indexes.fill_subject_run_context(card, profile, own_context);
    subject_run = &own_context;
  }
  // The same finding weighs differently by subject: it rules the place out for physical education,
  // while other subjects stay allowed at a cost of 12.
  if (const QString* finding = forbidden_subject_run(indexes, *card, *profile, *row, target, *subject_run)) {
    if (indexes.physical_education[static_cast<std::size_t>(card->subject)]) return prohibited(*finding);
    evaluation.student_penalty += 12;
    evaluation.reasons_hu.append(*finding);
  }

  if (card->regular) {
    // Each lesson beyond the recommended latest costs one point: lesson 7 with a latest of 5 adds
    // 2, or 14 in all together with a subject run.
    const int latest = indexes.recommended_latest_lesson(*card, profile);
    if (row->lesson_number > latest) {
      evaluation.student_penalty += row->lesson_number - latest;
      evaluation.reasons_hu.append(indexes.latest_lesson_reasons[static_cast<std::size_t>(latest)]);
    }
  } else if (profile->afternoon_start_time && row->start_time < *profile->afternoon_start_time) {
    // A flat point, however early the start. Starting exactly at the afternoon start costs
    // nothing.
    evaluation.student_penalty += 1;
    evaluation.reasons_hu.append(BEFORE_AFTERNOON);
  }
  return evaluation;
}

std::vector<std::pair<GridCell, CandidatePrincipleEvaluation>> classify_candidates(
    const PrincipleIndexes& indexes, const QString& card_id, std::span<const GridCell> targets,
    const std::optional<QString>& profile_id, const QSet<QString>& absent_card_ids) {
  // The profile is settled once for all targets. For a missing card the id may stay empty, which
  // does no harm: classify_candidate refuses on the card before it looks at the profile.
  const PrincipleCard* card = indexes.card(card_id);
  const QString profile =
      profile_id ? *profile_id : (card && card->profile >= 0 ? indexes.profiles[std::size_t(card->profile)].id : QString());
  std::shared_ptr<const SubjectRunContext> context;
  if (absent_card_ids.isEmpty()) {
    context = subject_run_context(indexes, card_id, profile);
  } else {
    // The context reads the placements of the few cards that share a subject and a class with
    // this one: asking those whether they are absent costs less than a copy of every card's.
    auto own = std::make_shared<SubjectRunContext>();
    indexes.fill_subject_run_context(card, indexes.profile(profile), *own, nullptr, &absent_card_ids);
    context = std::move(own);
  }
  std::vector<std::pair<GridCell, CandidatePrincipleEvaluation>> verdicts;
  verdicts.reserve(targets.size());
  // Every target gets the same context, so classify_candidate does not scan the placements again.
  for (const GridCell target : targets) {
    verdicts.emplace_back(target, classify_candidate(indexes, card_id, target, profile, context.get()));
  }
  return verdicts;
}

}  // namespace zorvek::principles
