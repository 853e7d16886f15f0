/*
 * Gives a status its stable text and its Hungarian label, and compares two results by a chosen
 * list of fields. Both switches name the statuses without a default, so a compiler that warns
 * about unhandled enumerators can point out a new one.
 */
#include "application/planning/services/feasibility_result.h"

#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

QString feasibility_status_value(FeasibilityStatus status) {
  switch (status) {
    case FeasibilityStatus::Feasible: return u"feasible"_s;
    case FeasibilityStatus::PartiallyFeasible: return u"partially_feasible"_s;
    case FeasibilityStatus::Infeasible: return u"infeasible"_s;
    case FeasibilityStatus::NotProven: return u"not_proven"_s;
    case FeasibilityStatus::Cancelled: return u"cancelled"_s;
    case FeasibilityStatus::Stale: return u"stale"_s;
    case FeasibilityStatus::InvalidConfiguration: return u"invalid_configuration"_s;
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return {};
}

QString feasibility_status_label(FeasibilityStatus status) {
  switch (status) {
    case FeasibilityStatus::Feasible: return u"Megvalósítható"_s;
    case FeasibilityStatus::PartiallyFeasible: return u"A terv egy része elkészült"_s;
    case FeasibilityStatus::Infeasible: return u"Nem megvalósítható a jelenlegi feltételekkel"_s;
    case FeasibilityStatus::NotProven: return u"Nem született biztos eredmény"_s;
    case FeasibilityStatus::Cancelled: return u"Megszakítva"_s;
    case FeasibilityStatus::Stale: return u"Elavult eredmény"_s;
    case FeasibilityStatus::InvalidConfiguration: return u"Beállítás javítása szükséges"_s;
  }
  return {};
}

// A new field takes part in equality only once it is added to this list. The elapsed time is in
// it, so results that differ only in 12.0 and 12.5 ms are unequal.
bool FeasibilityResult::operator==(const FeasibilityResult& other) const {
  const auto fields = [](const FeasibilityResult& r) {
    // The tuple holds references into the argument, so no field is copied, and r must stay a
    // reference parameter.
    return std::tie(r.status, r.snapshot_fingerprint, r.scope, r.evidence, r.advisor, r.explored_states, r.elapsed_ms,
                    r.message_hu, r.breakdown, r.backtracks, r.nogood_hits, r.propagated_values, r.backjumps,
                    r.conflict_edges, r.lns_neighborhoods, r.lns_states, r.lns_improvements);
  };
  return fields(*this) == fields(other);
}

}  // namespace zorvek
