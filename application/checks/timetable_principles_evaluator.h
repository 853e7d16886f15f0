#pragma once

#include "application/checks/candidate_principle_evaluation.h"
#include "application/checks/compound_planning_graph.h"
#include "application/checks/timetable_plan_quality.h"
#include "domain/project_aggregate.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zorvek {

// The placed lessons of one card's subject that meet its classes and weeks, grouped by day;
// built once per card and profile and shared by every target of a batch.
struct SubjectRunContext;
// The evaluator's precomputed indexes (timetable_principles_indexes.h), shared by the files
// that implement it.
struct PrincipleIndexes;

// The human timetable principles that the mandatory rules do not express: the zero lesson only
// where a rule asks for it, no three lessons of one subject in a row and physical education at
// most once a day (unless an explicit block says otherwise), a recommended latest lesson by
// grade, afternoon activities not before the afternoon, and groups after their source classes
// as early as possible. The planner, the editing session and the quality report rank every
// timetable with the same evaluator.
//
// Everything that does not depend on placements is indexed at construction; placements are
// read from the project at each call, so one evaluator stays valid while a planning run moves
// placements on its copy of the project. Any other change of the project needs a new
// evaluator. The project must outlive the evaluator. Calls may run on several threads at once
// as long as nobody changes the project meanwhile.
class TimetablePrinciplesEvaluator {
 public:
  explicit TimetablePrinciplesEvaluator(const ProjectAggregate& project);
  ~TimetablePrinciplesEvaluator();
  TimetablePrinciplesEvaluator(const TimetablePrinciplesEvaluator&) = delete;
  TimetablePrinciplesEvaluator& operator=(const TimetablePrinciplesEvaluator&) = delete;

  // The context for the card in the profile (empty text: the card's own profile). It reads
  // the placements that the project holds now.
  std::shared_ptr<const SubjectRunContext> subject_run_context(const QString& card_id,
                                                               const std::optional<QString>& profile_id = std::nullopt) const;

  // The verdict on the card at the target of the profile (the card's own when none is given).
  // A context given by the caller is used unchanged; without one it is built for this call.
  CandidatePrincipleEvaluation classify_candidate(const QString& card_id, GridCell target,
                                                  const std::optional<QString>& profile_id = std::nullopt,
                                                  const SubjectRunContext* subject_run = nullptr) const;

  // One verdict per target, in the given order, all judged against one scan of the placements,
  // leaving out the placements of the absent cards (a search that moves them judges their
  // clashes itself).
  std::vector<std::pair<GridCell, CandidatePrincipleEvaluation>> classify_candidates(
      const QString& card_id, std::span<const GridCell> targets,
      const std::optional<QString>& profile_id = std::nullopt, const QSet<QString>& absent_card_ids = {}) const;

  // How many lesson slots later than the first permitted one a group under an
  // "after the source classes" policy would start at the target; 0 when nothing is measured.
  int after_source_waiting_slots(const QString& card_id, GridCell target,
                                 const std::optional<QString>& profile_id = std::nullopt) const;

  // The quality of a placement map (the project's placements or a candidate plan), with the
  // recommended-rule warnings of a placement preview folded in. The subject-run test inside
  // reads the project's placements, not the map.
  TimetablePlanQuality plan_quality(const OrderedMap<QString, Placement>& placements,
                                    std::span<const CheckIssue> preview_warnings = {}) const;

  // "normal", "block", "parallel", "split_group" or a special activity type; "normal" for a
  // card that is not in the project.
  QString activity_type(const QString& card_id) const;
  bool is_regular_lesson(const QString& card_id) const;
  // The lessons that make up the complete timetable of a class's students.
  bool is_student_core_lesson(const QString& card_id) const;
  const QSet<QString>& student_core_card_ids() const;
  bool explicit_allows_zero(const QString& card_id) const;
  bool explicit_only_zero(const QString& card_id) const;
  QString zero_period_policy(const QString& profile_id) const;

  // Shared with the planner, which ranks its candidates with the same terms.
  // The classes whose students the card concerns: for a group lesson its classes and the
  // group's source classes (sorted), otherwise the card's classes in order.
  QStringList student_target_ids(const QString& card_id) const;
  // "every" gives A and B, any other week mode itself.
  static QStringList effective_weeks(const QString& week_mode);
  std::optional<int> card_grade(const QString& card_id) const;
  // The position of an active lesson slot within its profile, by start time, sort order, id.
  std::optional<int> lesson_order(const QString& bell_period_id) const;
  int first_regular_lesson_order(const QString& profile_id) const;
  bool subject_is_physical_education(const QString& subject_id) const;
  // Compiled from the project's rules on first use and kept for the evaluator's life.
  const CompoundPlanningGraph& compound_graph() const;

 private:
  std::unique_ptr<PrincipleIndexes> indexes_;
};

}  // namespace zorvek
