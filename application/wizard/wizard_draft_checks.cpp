// The step checks of the new-project draft: every problem of a step becomes one Hungarian
// message under its field key, so that a page can show them all before the user moves on.
#include "application/wizard/wizard_draft.h"

#include "domain/errors.h"
#include "domain/text_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace zorvek {

// Hours and minutes need two digits, so "8:00" fails, and so does "24:00": no slot can end at
// midnight. validate_profile_slots relies on this fixed width when it compares times as text.
bool is_clock_time(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
  return form.match(text).hasMatch();
}

namespace {

// A second problem under a key replaces the first text, so where checks share a key the later one
// wins.
void set_message(StepMessages& messages, const QString& key, const QString& message) {
  messages.insert_or_assign(key, message);
}

// Whether any name is empty or two are equal, stripped and case-folded.
template <class Records>
bool names_clash(const Records& records) {
  std::set<QString> seen;
  // An empty list never clashes, so the callers test for emptiness themselves. "Gimnázium" and "
  // gimnázium " give the same key and do clash.
  for (const auto& record : records) {
    const QString key = case_folded(record.name.trimmed());
    if (key.isEmpty() || !seen.insert(key).second) return true;
  }
  return false;
}

// The rule of names_clash for plain texts; periods_and_days uses it for period names and for their
// short names.
bool texts_clash(const std::vector<QString>& texts) {
  std::set<QString> seen;
  for (const QString& text : texts) {
    const QString key = case_folded(text.trimmed());
    if (key.isEmpty() || !seen.insert(key).second) return true;
  }
  return false;
}

// Missing text, a wrong form and a day that the calendar lacks all give nullopt, so the caller has
// one case to handle. "2025-02-30" passes the pattern and is refused only by isValid.
std::optional<QDate> iso_date(const std::optional<QString>& text) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  if (!text || !form.match(*text).hasMatch()) return std::nullopt;
  const QDate date = QDate::fromString(*text, Qt::ISODate);
  return date.isValid() ? std::optional(date) : std::nullopt;
}

StepMessages project_basics(const WizardDraftState& draft) {
  StepMessages messages;
  // The text rules report by throwing. Catching here, once per field, turns the exception into a
  // message and lets the remaining fields be checked too.
  const auto required = [&](const QString& key, const QString& value, const QString& label) {
    try {
      required_text(value, label, 200);
    } catch (const ValidationError& error) {
      set_message(messages, key, error.message());
    }
  };
  required(QStringLiteral("institution_name"), draft.institution_name, QStringLiteral("Intézmény neve"));
  required(QStringLiteral("project_name"), draft.project_name, QStringLiteral("Projekt neve"));
  try {
    optional_om_identifier(draft.om_identifier);
  } catch (const ValidationError& error) {
    set_message(messages, QStringLiteral("om_identifier"), error.message());
  }
  static const QRegularExpression year_form(QString::fromLatin1(SCHOOL_YEAR_PATTERN));
  const QRegularExpressionMatch year = year_form.match(draft.school_year.trimmed());
  // The pattern alone accepts any two years of the century, hence the sum: "2025/2026" passes,
  // while "2025/2027" and "2025/2025" fail. "2099/2100" already fails the pattern. The captures
  // are read only after a match.
  if (!year.hasMatch() || year.captured(2).toInt() != year.captured(1).toInt() + 1) {
    set_message(messages, QStringLiteral("school_year"),
                QStringLiteral("A tanév formátuma YYYY/YYYY, egymást követő évekkel."));
  }
  // Surrounding spaces don't count here, and an empty short name is accepted; the notes below are
  // counted with their spaces.
  if (character_count(draft.short_name.trimmed()) > 30) {
    set_message(messages, QStringLiteral("short_name"), QStringLiteral("A rövid név legfeljebb 30 karakter lehet."));
  }
  if (character_count(draft.notes) > 1000) {
    set_message(messages, QStringLiteral("notes"), QStringLiteral("A megjegyzés legfeljebb 1000 karakter lehet."));
  }
  return messages;
}

StepMessages structure(const WizardDraftState& draft) {
  StepMessages messages;
  if (draft.branches.empty()) {
    set_message(messages, QStringLiteral("branches"), QStringLiteral("Legalább egy intézménytípus szükséges."));
  }
  if (draft.sites.empty()) {
    set_message(messages, QStringLiteral("sites"), QStringLiteral("Legalább egy feladatellátási hely szükséges."));
  }
  if (draft.profiles.empty()) {
    set_message(messages, QStringLiteral("profiles"), QStringLiteral("Legalább egy órarendi profil szükséges."));
  }
  const QString unique_names = QStringLiteral("A nevek kötelezők és típuson belül egyediek.");
  // These calls reuse the keys set above. They can't overwrite an "at least one" message, because
  // names_clash is false for an empty list.
  if (names_clash(draft.branches)) set_message(messages, QStringLiteral("branches"), unique_names);
  if (names_clash(draft.sites)) set_message(messages, QStringLiteral("sites"), unique_names);
  // Only profiles that a branch uses must have distinct names, since only those are created. The
  // emptiness test above counts unused profiles as well.
  if (names_clash(draft.used_profiles())) set_message(messages, QStringLiteral("profiles"), unique_names);
  const auto has_site = [&](const QString& id) {
    return std::any_of(draft.sites.begin(), draft.sites.end(), [&](const WizardSite& s) { return s.id == id; });
  };
  const auto has_profile = [&](const QString& id) {
    return std::any_of(draft.profiles.begin(), draft.profiles.end(),
                       [&](const WizardScheduleProfile& p) { return p.id == id; });
  };
  for (const WizardBranch& branch : draft.branches) {
    // The isEmpty test is needed because all_of is true for an empty set. Ids of sites that are no
    // longer in the draft fail here too.
    if (branch.site_ids.isEmpty() || !std::all_of(branch.site_ids.begin(), branch.site_ids.end(), has_site)) {
      // The branch id in the key keeps the messages of several branches apart; with a plain key
      // the last failing branch would replace the others.
      set_message(messages, QStringLiteral("branch_site:") + branch.id,
                  QStringLiteral("Minden intézménytípushoz legalább egy létező feladatellátási hely szükséges."));
    }
    if (!has_profile(branch.schedule_profile_id)) {
      set_message(messages, QStringLiteral("branch_profile:") + branch.id,
                  QStringLiteral("Minden intézménytípushoz egy létező órarendi profil szükséges."));
    }
    // An open range is accepted: the order is judged only when both ends are given. 5 to 5 passes,
    // 8 to 5 fails.
    if (branch.grade_from && branch.grade_to && *branch.grade_from > *branch.grade_to) {
      set_message(messages, QStringLiteral("grade:") + branch.id, QStringLiteral("Az évfolyamtartomány fordított."));
    }
  }
  return messages;
}

// The dates of one profile's periods; the first problem ends the check. Overlap is judged
// in date order, so periods that merely stand out of order in the list do not clash.
void period_dates(const std::vector<WizardTeachingPeriod>& periods, StepMessages& messages) {
  std::vector<std::pair<QDate, QDate>> spans;
  for (const WizardTeachingPeriod& period : periods) {
    const std::optional<QDate> start = iso_date(period.start_date);
    const std::optional<QDate> end = iso_date(period.end_date);
    if (!start || !end) {
      set_message(messages, QStringLiteral("teaching_period_dates"),
                  QStringLiteral("Minden időszakhoz érvényes kezdő és záró dátum szükséges."));
      return;
    }
    if (*start > *end) {
      set_message(messages, QStringLiteral("teaching_period_dates"),
                  QStringLiteral("Az időszak kezdete nem lehet később a végénél."));
      return;
    }
    spans.emplace_back(*start, *end);
  }
  // Pairs sort by start and then by end, and after that comparing neighbours is enough: if a later
  // span starts within an earlier one, the span right after the earlier one does so too.
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    // Both dates belong to the period, so a shared day is an overlap: after an end on 2026-01-16
    // the next period may start on 2026-01-17 at the earliest.
    if (spans[i].first <= spans[i - 1].second) {
      set_message(messages, QStringLiteral("teaching_period_overlap"),
                  QStringLiteral("A tanítási időszakok nem fedhetik át egymást."));
      return;
    }
  }
}

StepMessages periods_and_days(const WizardDraftState& draft) {
  StepMessages messages;
  // This looks at every period, including those of profiles that no branch uses, and one stray
  // period is enough for the message.
  for (const WizardTeachingPeriod& period : draft.teaching_periods) {
    const bool known = std::any_of(draft.profiles.begin(), draft.profiles.end(),
                                   [&](const WizardScheduleProfile& p) { return p.id == period.schedule_profile_id; });
    if (!known) {
      set_message(messages, QStringLiteral("teaching_periods"),
                  QStringLiteral("A tanítási időszak órarendi profilja nem található."));
      break;
    }
  }
  const std::vector<WizardScheduleProfile> used = draft.used_profiles();
  // The checks of a profile build on each other: periods exist, names are distinct, short names
  // are distinct, dates fit. The first failure moves on to the next profile, so dates are judged
  // only for periods that passed the rest.
  for (const WizardScheduleProfile& profile : used) {
    const std::vector<WizardTeachingPeriod> periods = draft.periods_for_profile(profile.id);
    if (periods.empty()) {
      set_message(messages, QStringLiteral("teaching_periods:") + profile.id,
                  QStringLiteral("A(z) „%1” profilhoz legalább egy tanítási időszak szükséges.").arg(profile.name));
      continue;
    }
    std::vector<QString> names;
    std::vector<QString> codes;
    for (const WizardTeachingPeriod& period : periods) {
      names.push_back(period.name);
      codes.push_back(period.short_name);
    }
    if (texts_clash(names)) {
      set_message(messages, QStringLiteral("teaching_periods:") + profile.id,
                  QStringLiteral("A tanítási időszakok neve profilon belül kötelező és egyedi."));
      continue;
    }
    if (texts_clash(codes)) {
      set_message(messages, QStringLiteral("teaching_period_codes:") + profile.id,
                  QStringLiteral("Az időszakok rövid neve profilon belül kötelező és egyedi."));
      continue;
    }
    // The date messages carry no profile id in their keys, so profiles with the same kind of date
    // problem share one entry.
    period_dates(periods, messages);
  }
  // A separate loop, so that a profile left early above still has its days and week cycle checked.
  // It also puts all period messages before these, which matters to require_valid, as it reports
  // the first.
  for (const WizardScheduleProfile& profile : used) {
    if (profile.enabled_weekdays().empty()) {
      set_message(messages, QStringLiteral("days:") + profile.id,
                  QStringLiteral("A(z) „%1” profilhoz legalább egy tanítási nap szükséges.").arg(profile.name));
    }
    if (profile.week_cycle_mode != u"AB" && profile.week_cycle_mode != u"single") {
      set_message(messages, QStringLiteral("cycle:") + profile.id, QStringLiteral("Érvénytelen hétciklus."));
    }
    // An unset first_week_type differs from both letters and so fails as well. In "single" mode
    // its value is not looked at.
    if (profile.week_cycle_mode == u"AB" && profile.first_week_type != u"A" && profile.first_week_type != u"B") {
      set_message(messages, QStringLiteral("first_week:") + profile.id, QStringLiteral("Válaszd ki az első hét A/B típusát."));
    }
  }
  return messages;
}

StepMessages time_slots(const WizardDraftState& draft) {
  StepMessages messages;
  // Each profile yields at most one message, because the slot check throws at its first problem. A
  // draft without used profiles passes this step; the structure step reports what is absent.
  for (const WizardScheduleProfile& profile : draft.used_profiles()) {
    try {
      WizardDraftState::validate_profile_slots(profile);
    } catch (const ValidationError& error) {
      set_message(messages, QStringLiteral("time_slots:") + profile.id, error.message());
    }
  }
  return messages;
}

}  // namespace

StepMessages WizardDraftState::validate_step(int step) const {
  switch (step) {
    case 1:
      return project_basics(*this);
    case 2:
      return structure(*this);
    case 3:
      return periods_and_days(*this);
    case 4:
      return time_slots(*this);
    default:
      return {};
  }
}

DraftMessages WizardDraftState::validate_all() const {
  DraftMessages result;
  for (int step = 1; step <= 4; ++step) {
    StepMessages messages = validate_step(step);
    // Only failing steps are stored, so an empty result means a valid draft, and every stored map
    // has a first message for require_valid to read.
    if (!messages.empty()) result.emplace(step, std::move(messages));
  }
  return result;
}

void WizardDraftState::require_valid() const {
  const DraftMessages problems = validate_all();
  if (problems.empty()) return;
  // The map is ordered by step number, so begin is the lowest failing step. With an empty
  // institution name and overlapping slots, the user gets the message about the name.
  throw ValidationError(problems.begin()->second.nth(0).second);
}

void WizardDraftState::validate_profile_slots(const WizardScheduleProfile& profile) {
  // none_of is true for an empty list, so a profile without any slots is refused here too.
  if (std::none_of(profile.time_slots.begin(), profile.time_slots.end(),
                   [](const WizardTimeSlot& slot) { return slot.slot_type == u"lesson"; })) {
    throw ValidationError(QStringLiteral("Legalább egy tanóra szükséges."));
  }
  std::set<QString> ids;
  std::set<int> lesson_numbers;
  for (std::size_t i = 0; i < profile.time_slots.size(); ++i) {
    const WizardTimeSlot& slot = profile.time_slots[i];
    if (!ids.insert(slot.id).second) throw ValidationError(QStringLiteral("Ismétlődő idősor-azonosító."));
    if (slot.slot_type != u"break" && slot.slot_type != u"lunch" && slot.slot_type != u"lesson") {
      throw ValidationError(QStringLiteral("Ismeretlen idősor-típus."));
    }
    // This must come before the comparisons below: as text "9:00" sorts after "10:00", so only the
    // fixed form makes them valid.
    if (!is_clock_time(slot.start_time) || !is_clock_time(slot.end_time)) {
      throw ValidationError(QStringLiteral("Az időpont formátuma HH:MM."));
    }
    // Times of this form compare as text in time order.
    if (slot.start_time >= slot.end_time) {
      throw ValidationError(QStringLiteral("Az idősor kezdetének korábbinak kell lennie a végénél."));
    }
    // Slots are not sorted first: the list itself must be in time order, and a slot out of place
    // is reported as an overlap. Touching is allowed, so a break may start at 08:45 when the
    // lesson before it ends then. As every slot also ends after it starts, checking the previous
    // one covers the whole list.
    if (i > 0 && slot.start_time < profile.time_slots[i - 1].end_time) {
      throw ValidationError(QStringLiteral("Az órarendi idősorok átfedik egymást."));
    }
    // sort_order must equal the list index, 0, 1, 2 and so on, so inserting, removing or moving a
    // slot means renumbering those after it.
    if (slot.sort_order != static_cast<int>(i)) {
      throw ValidationError(QStringLiteral("Az idősorok sorrendje nem determinisztikus."));
    }
    if (slot.slot_type == u"lesson") {
      // Numbers must be present and distinct, but may have gaps, start at 0 or stand in any order.
      // The presence test comes first because the insert reads the optional.
      if (!slot.lesson_number || !lesson_numbers.insert(*slot.lesson_number).second) {
        throw ValidationError(QStringLiteral("A tanórák óraszáma profilon belül egyedi."));
      }
    } else if (slot.lesson_number) {
      throw ValidationError(QStringLiteral("Szünethez nem tartozhat óraszám."));
    }
  }
}

}  // namespace zorvek
