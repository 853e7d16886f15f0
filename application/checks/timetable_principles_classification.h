#pragma once

// The verdicts of the timetable principles on one card at its candidate places, read from the
// evaluator's indexes (see TimetablePrinciplesEvaluator, which answers through these).

#include "application/checks/candidate_principle_evaluation.h"
#include "application/timetable/grid_cell.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zorvek {
struct PrincipleIndexes;
struct SubjectRunContext;
}  // namespace zorvek

namespace zorvek::principles {

// The placed lessons of the card's subject that meet its classes and weeks, by day, in the
// profile (none: the card's own), as the project holds them now.
std::shared_ptr<const SubjectRunContext> subject_run_context(const PrincipleIndexes& indexes, const QString& card_id,
                                                             const std::optional<QString>& profile_id);
// The verdict on the card at the target; a context given is used unchanged, else one is built.
CandidatePrincipleEvaluation classify_candidate(const PrincipleIndexes& indexes, const QString& card_id, GridCell target,
                                                const std::optional<QString>& profile_id,
                                                const SubjectRunContext* subject_run);
// One verdict per target, in order, against one scan of the placements without those of the
// absent cards.
std::vector<std::pair<GridCell, CandidatePrincipleEvaluation>> classify_candidates(
    const PrincipleIndexes& indexes, const QString& card_id, std::span<const GridCell> targets,
    const std::optional<QString>& profile_id, const QSet<QString>& absent_card_ids);

}  // namespace zorvek::principles
