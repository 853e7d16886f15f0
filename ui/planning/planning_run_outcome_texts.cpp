/*
 * Turns the outcome of a planning run into the Hungarian text the page shows. A completed run is
 * told apart by the type its result holds: a feasibility result gets the label of its status, the
 * other two share one template that counts placed and changed cards. A failed run gets one of two
 * pieces of advice, chosen by matching the wording of its message.
 */
#include "ui/planning/planning_run_outcome_texts.h"

#include "application/planning/process/launcher.h"
#include "ui/planning/planning_texts.h"

#include <QStringList>

#include <algorithm>

namespace zorvek {

namespace {

// The match is case-sensitive and tied to the wording: three texts must open the message, the
// solver's name may stand anywhere in it. If a matched text is reworded at its source, the failure
// falls to the advice that blames the project's settings.
bool planning_machinery_failure(const QString& message) {
  return message.startsWith(u"A tervezőfolyamat váratlanul leállt") ||
         message.startsWith(u"Érvénytelen válasz érkezett a tervezőfolyamattól") ||
         message.startsWith(PLANNING_START_FAILED_PREFIX) || message.contains(u"CP-SAT megoldó");
}

QString change_set_prefix(PlanningMode mode, bool full_regeneration) {
  if (mode == PlanningMode::Optimisation) return QStringLiteral("Optimalizálás elkészült");
  return full_regeneration ? QStringLiteral("Teljes terv elkészült") : QStringLiteral("Újratervezés elkészült");
}

template <typename Result>
QString change_set_status(const Result& result, const QString& prefix) {
  if (!result.change_set) {
    return result.message_hu.isEmpty() ? QStringLiteral("Nem készült új terv") : public_planning_text(result.message_hu);
  }
  // A card in both lists counts once. With movable A, B and unplaced B, C there are three targets;
  // if A and C have placements afterwards, the text says 2/3.
  QStringList targets = result.movable_scope.movable_card_ids;
  targets += result.movable_scope.unplaced_card_ids;
  targets.removeDuplicates();
  int placed = 0;
  for (const QString& card_id : targets) {
    // A card with several placements still adds only one.
    const bool has_placement = std::any_of(
        result.change_set->after_placements.begin(), result.change_set->after_placements.end(),
        [&card_id](const Placement& placement) { return placement.lesson_card_id == card_id; });
    if (has_placement) ++placed;
  }
  const QString placed_text = QStringLiteral("%1 · %2/%3 érintett órakártya elhelyezve")
                                  .arg(prefix, QString::number(placed), QString::number(targets.size()));
  const auto changes = result.change_set->changed_card_ids.size();
  if (changes == 0) return placed_text + QStringLiteral(" · nincs szükség változtatásra");
  return placed_text + QStringLiteral(" · %1 változtatás").arg(changes);
}

}  // namespace

QString completed_run_status_text(PlanningMode mode, bool full_regeneration, const PlanningRunResult& result) {
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    return feasibility_status_label(placement->status);
  }
  const QString prefix = change_set_prefix(mode, full_regeneration);
  if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    return change_set_status(*optimisation, prefix);
  }
  // With any other type held, std::get throws std::bad_variant_access, so a new result type needs
  // its own branch above.
  return change_set_status(std::get<RegenerationResult>(result), prefix);
}

QString run_failure_advice(const QString& message) {
  return planning_machinery_failure(message)
             ? QStringLiteral("A tervezőfolyamat váratlanul leállt; ez nem a projekt hibája. A projekt és a visszavonási "
                              "előzmény változatlan maradt. Indítsd újra a tervezést, szükség esetén másik tervezési módban.")
             : QStringLiteral("A tervezés egy hibás projektbeállítás miatt leállt. Nyisd meg az Ellenőrzések "
                              "oldalt a javítandó elemekhez.");
}

}  // namespace zorvek
