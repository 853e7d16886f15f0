/*
 * Answers questions about cards, profiles, bell periods and whole plans from one set of indexes
 * built out of the project at construction. Simple queries look an id up there and return a
 * neutral value when it is unknown. Verdicts on candidate places, waiting slots and plan quality
 * are handed to functions in the principles namespace, which read the same indexes. To judge one
 * card at many places, a caller can fetch its subject-run context first and pass it to each
 * verdict, or ask for all the verdicts in one call.
 */
#include "application/checks/timetable_principles_evaluator.h"

#include "application/checks/after_source_waiting.h"
#include "application/checks/plan_quality_computation.h"
#include "application/checks/timetable_principles_classification.h"
#include "application/checks/timetable_principles_indexes.h"
#include "application/checks/timetable_principles_tables.h"

#include <algorithm>

namespace zorvek {

TimetablePrinciplesEvaluator::TimetablePrinciplesEvaluator(const ProjectAggregate& project)
    : indexes_(std::make_unique<PrincipleIndexes>(project)) {}

// Defined here, where PrincipleIndexes is a complete type, as unique_ptr needs in order to delete
// it.
TimetablePrinciplesEvaluator::~TimetablePrinciplesEvaluator() = default;

// An unknown card counts as "normal", and is_regular_lesson judges it as such.
QString TimetablePrinciplesEvaluator::activity_type(const QString& card_id) const {
  const PrincipleCard* card = indexes_->card(card_id);
  return card ? card->activity_type : QStringLiteral("normal");
}

bool TimetablePrinciplesEvaluator::is_regular_lesson(const QString& card_id) const {
  return !is_special_activity_type(activity_type(card_id));
}

bool TimetablePrinciplesEvaluator::is_student_core_lesson(const QString& card_id) const {
  return indexes_->core_ids.contains(card_id);
}

// Refers to the set inside the indexes, so it must not be used after the evaluator is gone.
const QSet<QString>& TimetablePrinciplesEvaluator::student_core_card_ids() const { return indexes_->core_ids; }

// Unknown cards get no permission for the zero lesson.
bool TimetablePrinciplesEvaluator::explicit_allows_zero(const QString& card_id) const {
  const PrincipleCard* card = indexes_->card(card_id);
  return card && card->explicit_allows_zero;
}

bool TimetablePrinciplesEvaluator::explicit_only_zero(const QString& card_id) const {
  const PrincipleCard* card = indexes_->card(card_id);
  return card && card->explicit_only_zero;
}

// Passes the stored policy on only when it is one of ZERO_PERIOD_POLICIES. An unknown profile, one
// without a record and an unlisted text all give "avoid", so callers need to handle listed values
// only.
QString TimetablePrinciplesEvaluator::zero_period_policy(const QString& profile_id) const {
  const PrincipleProfile* profile = indexes_->profile(profile_id);
  if (profile && profile->record &&
      std::find(ZERO_PERIOD_POLICIES.begin(), ZERO_PERIOD_POLICIES.end(),
                QStringView(profile->record->regular_zero_period_policy)) != ZERO_PERIOD_POLICIES.end()) {
    return profile->record->regular_zero_period_policy;
  }
  return QStringLiteral("avoid");
}

QStringList TimetablePrinciplesEvaluator::student_target_ids(const QString& card_id) const {
  const PrincipleCard* card = indexes_->card(card_id);
  return card ? card->student_target_ids : QStringList();
}

// "every" stands for both weeks; any other text becomes the only week, without a check, so "A"
// gives just A.
QStringList TimetablePrinciplesEvaluator::effective_weeks(const QString& week_mode) {
  return week_mode == u"every" ? QStringList{QStringLiteral("A"), QStringLiteral("B")} : QStringList{week_mode};
}

// Empty both for an unknown card and for a card without a grade; the caller cannot tell the two
// apart.
std::optional<int> TimetablePrinciplesEvaluator::card_grade(const QString& card_id) const {
  const PrincipleCard* card = indexes_->card(card_id);
  return card ? card->grade : std::nullopt;
}

// A period without a lesson order gives no value, which keeps it distinct from order 0.
std::optional<int> TimetablePrinciplesEvaluator::lesson_order(const QString& bell_period_id) const {
  const auto it = indexes_->lesson_orders.find(bell_period_id);
  return it == indexes_->lesson_orders.end() ? std::nullopt : std::optional<int>(it->second);
}

// Here 0 also stands for an unknown profile.
int TimetablePrinciplesEvaluator::first_regular_lesson_order(const QString& profile_id) const {
  const PrincipleProfile* profile = indexes_->profile(profile_id);
  return profile ? profile->first_regular_lesson_order : 0;
}

// The subject's position in `subjects` is its index into `physical_education`. An unknown subject
// has no position and counts as not physical education.
bool TimetablePrinciplesEvaluator::subject_is_physical_education(const QString& subject_id) const {
  const std::optional<int> subject = indexes_->subjects.find(subject_id);
  return subject && indexes_->physical_education[static_cast<std::size_t>(*subject)];
}

const CompoundPlanningGraph& TimetablePrinciplesEvaluator::compound_graph() const { return indexes_->graph().graph; }

// The context holds for one card and one profile. Pass it to classify_candidate with the same two,
// because target columns are looked up in the days of the context's profile.
std::shared_ptr<const SubjectRunContext> TimetablePrinciplesEvaluator::subject_run_context(
    const QString& card_id, const std::optional<QString>& profile_id) const {
  return principles::subject_run_context(*indexes_, card_id, profile_id);
}

// With no context given, each call scans the placements anew, which adds up over many targets.
CandidatePrincipleEvaluation TimetablePrinciplesEvaluator::classify_candidate(const QString& card_id, GridCell target,
                                                                            const std::optional<QString>& profile_id,
                                                                            const SubjectRunContext* subject_run) const {
  return principles::classify_candidate(*indexes_, card_id, target, profile_id, subject_run);
}

std::vector<std::pair<GridCell, CandidatePrincipleEvaluation>> TimetablePrinciplesEvaluator::classify_candidates(
    const QString& card_id, std::span<const GridCell> targets, const std::optional<QString>& profile_id,
    const QSet<QString>& absent_card_ids) const {
  return principles::classify_candidates(*indexes_, card_id, targets, profile_id, absent_card_ids);
}

int TimetablePrinciplesEvaluator::after_source_waiting_slots(const QString& card_id, GridCell target,
                                                            const std::optional<QString>& profile_id) const {
  return principles::after_source_waiting_slots(*indexes_, card_id, target, profile_id);
}

// The placements come from the caller, so a plan that the project does not hold can be measured
// too.
TimetablePlanQuality TimetablePrinciplesEvaluator::plan_quality(const OrderedMap<QString, Placement>& placements,
                                                               std::span<const CheckIssue> preview_warnings) const {
  return principles::plan_quality(*indexes_, placements, preview_warnings);
}

}  // namespace zorvek
