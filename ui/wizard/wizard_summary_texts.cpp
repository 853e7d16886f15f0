/*
 * Turns the wizard's draft into display text without changing it: rows for a live summary, a
 * verdict sentence over the validation messages, and four card texts for the summary page. The
 * live rows and the verdict are plain text, while the card texts are HTML, so names and other free
 * text from the draft are escaped before they enter a card. Live rows and cards both take their
 * profiles from used_profiles(), and small shared helpers word the week cycle, weekdays and lesson
 * range.
 */
#include "ui/wizard/wizard_summary_texts.h"

#include <QStringList>

#include <algorithm>

namespace zorvek {

namespace {

// Inserted text goes into HTML as it is, so a caller passing a name from the draft must escape it
// first.
const QString CAPTION = QStringLiteral("<span style='color:#6A7F93'>%1</span>");

QString trimmed_or_empty(const QString& text) { return text.trimmed(); }

// toHtmlEscaped() leaves the apostrophe alone, so it is replaced afterwards. Doing it first would
// turn the ampersand of the new entity into &amp; and show the entity as text.
QString escaped(const QString& text) {
  QString result = text.toHtmlEscaped();
  result.replace(u'\'', QStringLiteral("&#39;"));
  return result;
}

// Any mode other than AB reads as identical weeks.
QString cycle_text(const WizardScheduleProfile& profile) {
  return profile.week_cycle_mode == u"AB" ? QStringLiteral("Váltakozó A/B hetek")
                                          : QStringLiteral("Minden tanítási hét azonos");
}

QStringList day_names(const WizardScheduleProfile& profile) {
  QStringList names;
  for (int key : profile.enabled_weekdays()) names << weekday_name(key);
  return names;
}

// Keeps a card from being blank when it has nothing to list.
QString or_dash(const QStringList& blocks, const QString& separator) {
  return blocks.isEmpty() ? QStringLiteral("—") : blocks.join(separator);
}

}  // namespace

// Returns 0 when there is no lesson slot. Slots of other types are ignored, and a lesson without a
// number counts as 0.
int last_lesson_of(const WizardScheduleProfile& profile) {
  int last = 0;
  for (const WizardTimeSlot& slot : profile.time_slots) {
    if (slot.slot_type == u"lesson") last = std::max(last, slot.lesson_number.value_or(0));
  }
  return last;
}

QString lesson_range_text(const WizardScheduleProfile& profile) {
  // An empty lesson number does not compare equal to 0, so only an explicit lesson 0 lowers the
  // start. Lessons 0 to 6 give "0–6. óra", lessons 1 to 6 give "1–6. óra".
  const bool zero = std::any_of(profile.time_slots.begin(), profile.time_slots.end(), [](const WizardTimeSlot& slot) {
    return slot.slot_type == u"lesson" && slot.lesson_number == 0;
  });
  return QStringLiteral("%1–%2. óra").arg(zero ? 0 : 1).arg(last_lesson_of(profile));
}

// The values are plain text, not escaped. The schedule row covers at most the first two used
// profiles, and the days row the first one only, being empty when no profile is in use.
std::vector<LiveSummaryRow> live_summary_rows(const WizardDraftState& draft) {
  const std::vector<WizardScheduleProfile> used = draft.used_profiles();
  QStringList sites;
  for (const WizardSite& site : draft.sites) sites << site.name;
  QStringList profiles;
  for (const WizardScheduleProfile& profile : used) profiles << profile.name;
  QStringList schedule;
  for (std::size_t i = 0; i < used.size() && i < 2; ++i) {
    schedule << QStringLiteral("%1: %2").arg(used[i].name, lesson_range_text(used[i]));
  }
  return {
      {QStringLiteral("institution"), trimmed_or_empty(draft.institution_name), {}},
      {QStringLiteral("om_identifier"), trimmed_or_empty(draft.om_identifier), {}},
      {QStringLiteral("project"), trimmed_or_empty(draft.project_name), {}},
      {QStringLiteral("school_year"), draft.school_year, {}},
      {QStringLiteral("short_name"), trimmed_or_empty(draft.short_name), {}},
      {QStringLiteral("notes"), trimmed_or_empty(draft.notes), {}},
      // What was set up, not which questions were answered: A/B weeks alone keep one branch
      // at one site.
      {QStringLiteral("structure"),
       draft.branches.size() > 1 || draft.sites.size() > 1 ? QStringLiteral("Több intézményegység vagy feladatellátási hely")
                                                           : QStringLiteral("Egyszerű intézmény"),
       QString::number(draft.branches.size())},
      {QStringLiteral("sites"), sites.join(QStringLiteral(", ")), QString::number(draft.sites.size())},
      {QStringLiteral("profiles"), profiles.join(QStringLiteral(", ")), QString::number(used.size())},
      {QStringLiteral("days"), used.empty() ? QString() : day_names(used.front()).join(QStringLiteral(", ")), {}},
      {QStringLiteral("schedule"), schedule.join(u'\n'), {}},
  };
}

// The draft is valid exactly when no step holds a message. Otherwise the count covers all
// messages, but only the first three are spelled out.
std::pair<bool, QString> summary_banner_text(const DraftMessages& problems) {
  QStringList list;
  for (const auto& [step, messages] : problems) {
    for (const auto& [key, message] : messages) {
      // The messages are joined with semicolons and the sentence adds its own full stop, so
      // trailing ones are cut from a copy.
      QString text = message;
      while (text.endsWith(u'.')) text.chop(1);
      // Passing both strings to one arg() call fills the places in a single pass, so a "%2" inside
      // a message is not taken for a placeholder.
      list << QStringLiteral("%1. lépés: %2").arg(QString::number(step), text);
    }
  }
  if (list.isEmpty()) return {true, QStringLiteral("Minden kötelező adat megadva. A projekt létrehozható.")};
  const qsizetype count = list.size();
  // With five messages, three are quoted and this adds " (és még 2)".
  const QString more = count > 3 ? QStringLiteral(" (és még %1)").arg(count - 3) : QString();
  return {false, QStringLiteral("Ellenőrzés szükséges: %1 ellenőrzendő beállítás maradt. %2%3.")
                     .arg(QString::number(count), list.mid(0, 3).join(QStringLiteral("; ")), more)};
}

std::array<QString, 4> summary_card_texts(const WizardDraftState& draft) {
  // The fallback is inserted unescaped, so it must be fixed text and not come from the draft.
  const auto value_or = [](const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : escaped(text);
  };
  const QString institution =
      CAPTION.arg(QStringLiteral("Intézmény neve")) + QStringLiteral("<br><b>%1</b><br><br>").arg(value_or(draft.institution_name, QStringLiteral("—"))) +
      CAPTION.arg(QStringLiteral("OM-azonosító")) + QStringLiteral("<br>%1<br><br>").arg(value_or(draft.om_identifier, QStringLiteral("Nincs megadva"))) +
      CAPTION.arg(QStringLiteral("Projekt · Tanév")) +
      QStringLiteral("<br><b>%1</b> · %2<br>").arg(value_or(draft.project_name, QStringLiteral("—")), escaped(draft.school_year)) +
      CAPTION.arg(QStringLiteral("Rövid név:")) + u' ' + value_or(draft.short_name, QStringLiteral("Nincs megadva"));

  const std::vector<WizardScheduleProfile> used = draft.used_profiles();
  // Looks the id up among all of the draft's profiles and shows a dash for an id that matches
  // none.
  const auto profile_name = [&](const QString& id) {
    const auto it = std::find_if(draft.profiles.begin(), draft.profiles.end(),
                                 [&](const WizardScheduleProfile& p) { return p.id == id; });
    return it == draft.profiles.end() ? QStringLiteral("—") : escaped(it->name);
  };
  QStringList branches;
  for (const WizardBranch& branch : draft.branches) {
    // A branch with no profile assigned is left off the card.
    if (branch.schedule_profile_id.isEmpty()) continue;
    QStringList sites;
    // Known sites follow the draft's site order, not the branch's. Ids without a site come after
    // them as dashes: ids b, x, a with sites a and b give "A, B, —".
    for (const WizardSite& site : draft.sites) {
      if (branch.site_ids.contains(site.id)) sites << escaped(site.name);
    }
    for (const QString& id : branch.site_ids) {
      const bool known = std::any_of(draft.sites.begin(), draft.sites.end(), [&](const WizardSite& s) { return s.id == id; });
      if (!known) sites << QStringLiteral("—");
    }
    branches << QStringLiteral("<b>●&nbsp; %1</b><br>%2&nbsp;&nbsp;·&nbsp;&nbsp;%3")
                    .arg(escaped(branch.name), sites.join(QStringLiteral(", ")), profile_name(branch.schedule_profile_id));
  }

  QStringList profiles;
  for (const WizardScheduleProfile& profile : used) {
    // Counts slots rather than taking the highest number, so lessons 0 to 6 make 7 a day.
    const auto lessons = std::count_if(profile.time_slots.begin(), profile.time_slots.end(),
                                       [](const WizardTimeSlot& s) { return s.slot_type == u"lesson"; });
    profiles << QStringLiteral("<b>●&nbsp; %1</b><br>%2 tanóra / nap&nbsp;&nbsp;·&nbsp;&nbsp;%3")
                    .arg(escaped(profile.name), QString::number(lessons), cycle_text(profile));
  }

  QStringList days_blocks;
  if (!draft.teaching_periods.empty()) {
    QStringList groups;
    for (const WizardScheduleProfile& profile : used) {
      const std::vector<WizardTeachingPeriod> periods = draft.periods_for_profile(profile.id);
      if (periods.empty()) continue;
      QStringList lines;
      for (const WizardTeachingPeriod& period : periods) {
        lines << QStringLiteral("%1 · %2 – %3")
                     .arg(escaped(period.name), escaped(period.start_date.value_or(QStringLiteral("—"))),
                          escaped(period.end_date.value_or(QStringLiteral("—"))));
      }
      // The profile name is needed only to tell several profiles' periods apart.
      const QString caption = used.size() > 1 ? CAPTION.arg(escaped(profile.name)) + QStringLiteral("<br>") : QString();
      groups << caption + lines.join(QStringLiteral("<br>"));
    }
    days_blocks << QStringLiteral("<b>Tanítási időszakok</b><br>") + groups.join(QStringLiteral("<br><br>"));
  }
  // Used profiles with the same days and week cycle share one block. The names are stored already
  // escaped, because the heading joins them straight into HTML.
  struct DayGroup {
    QString days;
    QString cycle;
    QStringList names;
  };
  std::vector<DayGroup> groups;
  for (const WizardScheduleProfile& profile : used) {
    const QStringList names = day_names(profile);
    const QString days = names.isEmpty() ? QStringLiteral("Nincs tanítási nap") : names.join(QStringLiteral(", "));
    const QString cycle = cycle_text(profile);
    // Compares the display texts, and groups keep the order in which they first appear. If A and B
    // teach the same days weekly and C alternates A/B weeks, the result is one block for "A, B"
    // and one for "C".
    const auto it = std::find_if(groups.begin(), groups.end(),
                                 [&](const DayGroup& g) { return g.days == days && g.cycle == cycle; });
    if (it == groups.end()) {
      groups.push_back({days, cycle, {escaped(profile.name)}});
    } else {
      it->names << escaped(profile.name);
    }
  }
  for (const DayGroup& group : groups) {
    // A group holding every used profile gets the general heading instead of the names, which is
    // also the case when just one profile is in use.
    const QString heading = group.names.size() == static_cast<qsizetype>(used.size())
                                ? QStringLiteral("Minden órarendi profil")
                                : group.names.join(QStringLiteral(", "));
    days_blocks << QStringLiteral("<b>%1</b><br>%2<br>").arg(heading, group.days) + CAPTION.arg(group.cycle);
  }
  // The order must match the card list in the summary page's constructor: institution, branches,
  // days, profiles. The institution text always has its captions, so it needs no dash.
  return {institution, or_dash(branches, QStringLiteral("<br><br>")), or_dash(days_blocks, QStringLiteral("<br><br>")),
          or_dash(profiles, QStringLiteral("<br><br>"))};
}

}  // namespace zorvek
