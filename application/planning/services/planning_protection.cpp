/*
 * Gives the run verdicts their stable text values and their Hungarian labels, and builds the
 * checked protection and settings of a run. The make_ functions validate and, for the protection,
 * normalise the fields; the fingerprints then hash the canonical form of whatever the record holds
 * at that moment. A record filled in directly skips those checks.
 */
#include "application/planning/services/planning_protection.h"

#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "fingerprints/stable_fingerprint.h"

namespace zorvek {

using namespace Qt::StringLiterals;

// Four values, "not_proven", "cancelled", "stale" and "invalid_configuration", are also
// regeneration values, so the text alone does not tell which kind of run ended.
QString optimisation_status_value(OptimisationStatus status) {
  switch (status) {
    case OptimisationStatus::Improved: return u"improved"_s;
    case OptimisationStatus::NoBetterPlan: return u"no_better_plan"_s;
    case OptimisationStatus::NotProven: return u"not_proven"_s;
    case OptimisationStatus::Cancelled: return u"cancelled"_s;
    case OptimisationStatus::Stale: return u"stale"_s;
    case OptimisationStatus::InvalidConfiguration: return u"invalid_configuration"_s;
    case OptimisationStatus::NoMovable: return u"no_movable"_s;
  }
  // Reached only by a number outside the enumeration, since each enumerator returns above.
  return {};
}

// NoBetterPlan and NotProven stay distinct for the user: the second says that no better plan was
// made within the chosen time.
QString optimisation_status_label(OptimisationStatus status) {
  switch (status) {
    case OptimisationStatus::Improved: return u"Javított terv készült"_s;
    case OptimisationStatus::NoBetterPlan: return u"Nem talált jobb tervet"_s;
    case OptimisationStatus::NotProven: return u"A választott idő alatt nem készült jobb terv"_s;
    case OptimisationStatus::Cancelled: return u"Megszakítva"_s;
    case OptimisationStatus::Stale: return u"Elavult eredmény"_s;
    case OptimisationStatus::InvalidConfiguration: return u"Beállítás javítása szükséges"_s;
    case OptimisationStatus::NoMovable: return u"Nincs áthelyezhető óra az érintett körben"_s;
  }
  return {};
}

QString regeneration_status_value(RegenerationStatus status) {
  switch (status) {
    case RegenerationStatus::Complete: return u"complete"_s;
    case RegenerationStatus::ImprovedScope: return u"improved_scope"_s;
    case RegenerationStatus::NoPlan: return u"no_plan"_s;
    case RegenerationStatus::NotProven: return u"not_proven"_s;
    case RegenerationStatus::Cancelled: return u"cancelled"_s;
    case RegenerationStatus::Stale: return u"stale"_s;
    case RegenerationStatus::InvalidConfiguration: return u"invalid_configuration"_s;
  }
  return {};
}

QString regeneration_status_label(RegenerationStatus status) {
  switch (status) {
    case RegenerationStatus::Complete: return u"Teljes újratervezési terv készült"_s;
    case RegenerationStatus::ImprovedScope: return u"A terv érintett része javult"_s;
    case RegenerationStatus::NoPlan: return u"Nincs alkalmazható új terv"_s;
    case RegenerationStatus::NotProven: return u"Nem született biztos eredmény"_s;
    case RegenerationStatus::Cancelled: return u"Megszakítva"_s;
    case RegenerationStatus::Stale: return u"Elavult eredmény"_s;
    case RegenerationStatus::InvalidConfiguration: return u"A kijelölés vagy a beállítás javítása szükséges"_s;
  }
  return {};
}

// An empty list passes and protects nothing.
PlanningProtection make_planning_protection(QStringList protected_card_ids) {
  for (const QString& id : protected_card_ids) {
    if (id.isEmpty()) throw ValidationError(QStringLiteral("A védelem csak nem üres stabil kártya-ID-kat tartalmazhat."));
  }
  // Order and repeats must not reach the fingerprint: {b, a, b} and {a, b} both become {a, b} and
  // hash alike.
  return {.protected_card_ids = sorted_distinct(std::move(protected_card_ids))};
}

// Hashed anew at each call, so a later change to the ids shows in the next fingerprint.
QString PlanningProtection::fingerprint() const { return stable_fingerprint(canonical_data(*this)); }

QString OptimisationSettings::fingerprint() const { return stable_fingerprint(canonical_data(*this)); }

OptimisationSettings make_optimisation_settings(OptimisationSettings fields) {
  // Zero is accepted; the other fields, the budget among them, pass through unchecked here.
  if (fields.change_budget < 0) throw ValidationError(QStringLiteral("A változtatási keret nem lehet negatív."));
  return fields;
}

}  // namespace zorvek
