// Stages 1 to 4: the header, the institution, teaching periods and schedule profiles.
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

#include <algorithm>
#include <vector>

namespace zorvek::validation {

// Stops at the first broken rule, like the other checks here. The order matters: later checks read
// the institution through project.institution without testing it again.
void check_header_and_institution(const ProjectAggregate& project) {
  const ProjectMetadata& header = project.metadata;
  check_stored_required_text(header.institution_name, QStringLiteral("Intézmény neve"), 200);
  check_stored_required_text(header.display_name, QStringLiteral("Projekt neve"), 200);
  check_stored_required_text(header.school_year, QStringLiteral("Tanév"), 20);
  if (header.state != u"draft") fail("A projekt állapota érvénytelen.");

  // The record is optional, and the next line dereferences it, so this test has to come first.
  if (!project.institution) fail("A projekt intézményi struktúrája hiányzik.");
  const Institution& institution = *project.institution;
  check_stored_required_text(institution.name, QStringLiteral("Intézmény neve"), 200);
  // Blanks around the identifier pass; the file stores it trimmed.
  optional_om_identifier(institution.om_identifier);
  // The name is stored twice, in the header and in the institution, and the two copies must match
  // exactly. A difference in letter case alone is refused, so a rename has to write both.
  if (institution.name != header.institution_name) {
    fail("A projekt és az intézmény neve nincs összhangban.");
  }
  if (project.sites.empty() || project.education_branches.empty() ||
      project.schedule_profiles.empty()) {
    fail("Legalább egy intézménytípus, helyszín és órarendi profil szükséges.");
  }
  // An empty or stale selection fails too, because the id is looked up among the profiles that
  // exist.
  if (!project.schedule_profiles.contains(project.selected_schedule_profile_id)) {
    fail("Nincs érvényes kiválasztott órarendi profil.");
  }
  if (project.teaching_periods.empty()) fail("Legalább egy tanítási időszak szükséges.");
}

// Uniqueness is counted within one schedule profile: two profiles may both have a period of the
// same name, but inside one profile names that differ only in case collide. Inactive or unusual
// periods get no exemption here.
void check_teaching_periods(const ProjectAggregate& project) {
  TextSet names;  // profile id, NUL, folded trimmed name
  TextSet short_names;
  for (const auto& [key, period] : project.teaching_periods) {
    if (key != period.id) fail("A tanítási időszak azonosítója sérült.");
    if (!project.schedule_profiles.contains(period.schedule_profile_id)) {
      fail("A tanítási időszak órarendi profilja nem található.");
    }
    check_stored_required_text(period.name, QStringLiteral("Tanítási időszak neve"), 200);
    check_stored_required_text(period.short_name, QStringLiteral("Tanítási időszak rövidítése"), 20);
    const QString& scope = period.schedule_profile_id;
    const QString name_key = joined_key({scope, case_folded(period.name.trimmed())});
    if (!names.insert(name_key).second) fail("A tanítási időszakok neve legyen egyedi.");
    const QString short_key = joined_key({scope, case_folded(period.short_name.trimmed())});
    if (!short_names.insert(short_key).second) fail("A tanítási időszakok rövidítése legyen egyedi.");
    if (period.sort_order < 0) fail("A tanítási időszak sorrendje nem lehet negatív.");
    // Both dates are optional fields. Proving them present here is what lets the lines below, and
    // later check_period_ranges, dereference them without a test.
    if (!period.start_date || !period.end_date) {
      fail("Minden tanítási időszakhoz kezdő- és záródátum szükséges.");
    }
    if (!is_iso_date(*period.start_date) || !is_iso_date(*period.end_date)) {
      fail("A tanítási időszak dátuma érvénytelen.");
    }
    // The form was checked just above, and ISO dates sort as text in calendar order, so a plain
    // comparison is enough. A period of a single day, with equal dates, passes.
    if (*period.start_date > *period.end_date) {
      fail("A tanítási időszak kezdete nem lehet későbbi a végénél.");
    }
  }
}

// Groups the periods by profile, then looks for overlaps inside each group. It needs
// check_teaching_periods to have passed, since it dereferences the dates directly.
void check_period_ranges(const ProjectAggregate& project) {
  TextMap<std::vector<const TeachingPeriod*>> by_profile;
  for (const auto& entry : project.teaching_periods) {
    by_profile[entry.second.schedule_profile_id].push_back(&entry.second);
  }
  // The walk goes over the profiles and not over the groups, because a profile without periods has
  // no group and would otherwise go unnoticed.
  for (const auto& profile_entry : project.schedule_profiles) {
    const auto found = by_profile.find(profile_entry.first);
    if (found == by_profile.end()) {
      fail("Minden órarendi profilhoz legalább egy tanítási időszak szükséges.");
    }
    std::vector<const TeachingPeriod*> periods = found->second;
    // Sorted by start date, only neighbours need comparing: once each period starts after the
    // previous one ends, no two distant ones can meet. The end date and id make the order
    // complete.
    std::sort(periods.begin(), periods.end(), [](const TeachingPeriod* a, const TeachingPeriod* b) {
      return std::tie(*a->start_date, *a->end_date, a->id) <
             std::tie(*b->start_date, *b->end_date, b->id);
    });
    for (std::size_t i = 1; i < periods.size(); ++i) {
      // The end date belongs to the period, so equality is an overlap: after a period ending on
      // the 15th, a start on the 15th is refused and one on the 16th passes.
      if (*periods[i]->start_date <= *periods[i - 1]->end_date) {
        fail("Egy profilon belül a tanítási időszakok dátumtartománya nem fedheti egymást.");
      }
    }
  }
}

void check_schedule_profiles(const ProjectAggregate& project) {
  const QString& institution_id = project.institution->id;
  TextSet names;
  for (const auto& [key, profile] : project.schedule_profiles) {
    check_institution_record(key, profile, institution_id, "Az órarendi profil azonosítója sérült.",
                             "Az órarendi profil más intézményhez tartozik.");
    if (!one_of(profile.week_cycle_mode, {u"AB", u"single"})) fail("Érvénytelen hétciklus.");
    const bool has_first_week = profile.first_week_type.has_value();
    // The presence test stands first in the condition, so the optional is dereferenced only when
    // it holds a value.
    if (profile.week_cycle_mode == u"AB" &&
        (!has_first_week || !one_of(*profile.first_week_type, {u"A", u"B"}))) {
      fail("Az A/B hét kezdőtípusa hiányzik.");
    }
    // The project file pairs a single-week cycle with no first week at all.
    if (profile.week_cycle_mode == u"single" && has_first_week) {
      fail("Egyhetes profilhoz nem adható meg A/B kezdőhét.");
    }
    if (!one_of(profile.regular_zero_period_policy, {u"avoid", u"allowed", u"forbidden"})) {
      fail("A rendes tanórák nulladikóra-beállítása érvénytelen.");
    }
    // One entry is expected per grade, so a list of 11 or 13 is refused before its values are
    // looked at.
    if (profile.latest_periods_by_grade.size() != 12) {
      fail("Az ajánlott legkésőbbi tanórát mind a 12 évfolyamhoz add meg.");
    }
    // Both ends are allowed. The same range serves the per-grade values and the value for an
    // unknown grade.
    const auto in_range = [](int value) { return value >= 1 && value <= 24; };
    if (!std::all_of(profile.latest_periods_by_grade.begin(), profile.latest_periods_by_grade.end(),
                     in_range) ||
        !in_range(profile.latest_period_unknown)) {
      fail("Az ajánlott legkésőbbi tanóra 1 és 24 közé essen.");
    }
    for (const QString* strength : {&profile.student_gap_strength,
                                    &profile.weekly_distribution_strength,
                                    &profile.placement_preservation_strength}) {
      if (!one_of(*strength, {u"off", u"normal", u"strong"})) {
        fail("Az órarendi alapelv erőssége érvénytelen.");
      }
    }
    if (profile.afternoon_start_period_id) {
      const BellPeriod* slot = project.bell_periods.find(*profile.afternoon_start_period_id);
      // The null test has to lead. An inactive slot, a break and a slot of another profile are
      // refused with the same message as an unknown id.
      if (!slot || !slot->active || slot->slot_type != u"lesson" ||
          slot->schedule_profile_id != profile.id) {
        fail("A délutáni időszak kezdete a profil aktív tanítási periódusa legyen.");
      }
    }
    // The set lives across the whole loop, so names are compared between all profiles, not within
    // a narrower scope.
    check_nocase_unique_name(names, profile.name, QStringLiteral("Órarendi profil neve"),
                             "Az órarendi profilok neve legyen egyedi.");
  }
}

}  // namespace zorvek::validation
