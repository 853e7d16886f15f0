// Lessons whose site cannot be told, and consecutive lessons of one teacher at two sites
// with too little time between them or no travel time recorded for that direction.

#include "application/checks/travel_checks.h"

#include "application/checks/fact_issue.h"
#include "domain/timetable_spans.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace zorvek {
namespace {

// The category that both kinds of finding in these checks carry.
const QString TRAVEL_CATEGORY = QStringLiteral("Utazási idő");

// These words go into a finding's context as site_status, apart from the Hungarian description.
// Each enumerator returns inside the switch, so the last return serves a value outside the
// enumeration.
QString status_text(SiteResolutionStatus status) {
  switch (status) {
    case SiteResolutionStatus::Resolved: return QStringLiteral("resolved");
    case SiteResolutionStatus::Unknown: return QStringLiteral("unknown");
    case SiteResolutionStatus::Ambiguous: return QStringLiteral("ambiguous");
    case SiteResolutionStatus::Invalid: return QStringLiteral("invalid");
  }
  return QStringLiteral("unknown");
}

// The reason is tested before the status, because lessons whose required rooms lie on several
// sites bring their own display message. Otherwise the status picks the sentence, and Unknown
// falls through to the general one. Resolved shares that branch to complete the switch;
// travel_issues skips resolved sites before it calls this.
QString unresolved_description(const SiteResolution& site) {
  if (site.reason == u"required_rooms_on_multiple_sites") return site.display_message;
  switch (site.status) {
    case SiteResolutionStatus::Ambiguous: return QStringLiteral("Az óra helyszíne több forrás alapján nem egyértelmű.");
    case SiteResolutionStatus::Invalid: return QStringLiteral("Az óra helyszínhivatkozása érvénytelen vagy inaktív.");
    case SiteResolutionStatus::Resolved:
    case SiteResolutionStatus::Unknown: break;
  }
  return QStringLiteral("Az óra helyszíne nem állapítható meg.");
}

// Takes minutes since midnight and pads both halves to two digits: 485 gives 485 / 60 = 8 and 485
// % 60 = 5, so "08:05".
QString clock_text(int minutes) {
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString card_label(const ProjectAggregate& project, const QString& card_id) {
  const LessonCard* card = project.lesson_cards.find(card_id);
  if (card == nullptr) return card_id;
  QStringList classes;
  for (const QString& class_id : card->all_class_ids()) {
    if (const NamedEntity* school_class = project.classes.find(class_id)) classes << school_class->name;
  }
  QStringList parts;
  // The joined text is tested and not the list, so a single class with an empty name adds no part
  // and leaves no dangling dash.
  if (!classes.join(QStringLiteral(" + ")).isEmpty()) parts << classes.join(QStringLiteral(" + "));
  if (const NamedEntity* subject = project.subjects.find(card->subject_id); subject && !subject->name.isEmpty()) {
    parts << subject->name;
  }
  return parts.isEmpty() ? card_id : parts.join(QStringLiteral(" – "));
}

// The id stands in for a site that the project does not hold; an existing site's name is used even
// when it is empty.
QString site_name(const ProjectAggregate& project, const QString& site_id) {
  const Site* site = project.sites.find(site_id);
  return site ? site->name : site_id;
}

// A null fact gives an empty text, which happens when no fact carries the occurrence's placement
// id. A profile missing from the project is shown by its id.
QString profile_label(const ProjectAggregate& project, const PlacementFact* fact) {
  if (fact == nullptr) return {};
  const ScheduleProfile* profile = project.schedule_profiles.find(fact->profile_id);
  return profile ? profile->name : fact->profile_id;
}

// The placements whose day's profile can be timed: one unreadable clock text would make the
// occurrence builder give up on the whole project.
std::vector<Placement> timed_placements(const ProjectAggregate& project, const std::vector<const PlacementFact*>& facts) {
  QSet<QString> untimed_profiles;
  // One period with an unreadable start or end rules out its whole profile, even when the
  // profile's other periods are fine. A profile with no periods at all never enters the set, so
  // its placements pass.
  for (const auto& [id, period] : project.bell_periods) {
    if (!clock_minute(period.start_time) || !clock_minute(period.end_time)) {
      untimed_profiles.insert(period.schedule_profile_id);
    }
  }
  std::vector<Placement> placements;
  for (const PlacementFact* fact : facts) {
    if (!untimed_profiles.contains(fact->profile_id)) placements.push_back(fact->placement);
  }
  return placements;
}

// The facts by placement id, the last fact winning. A preview judges a few occurrences
// against every fact of the project and names at most a handful of them, so the first
// lookups scan the facts; hashing every fact on every call cost more than the checks.
class FactsByPlacement {
 public:
  // Keeps a reference to the caller's vector and copies nothing, so the vector must outlive this
  // object and stay unchanged while lookups run.
  explicit FactsByPlacement(const std::vector<const PlacementFact*>& facts) : facts_(facts) {}

  // The first 16 lookups each scan the vector, and the 17th fills the hash table that answers it
  // and the later ones. Both ways give the last fact for a repeated id and null for an unknown
  // one. The method is not const, because every scan uses up one of the allowed scans.
  const PlacementFact* value(const QString& placement_id) {
    if (scans_left_ > 0) {
      --scans_left_;
      // The scan runs from the back so that the last fact wins, just as a later insert overwrites
      // an earlier one in the table. Scanning forwards would make the answer for a repeated id
      // depend on how many lookups came before.
      const auto found = std::find_if(facts_.rbegin(), facts_.rend(), [&placement_id](const PlacementFact* fact) {
        return fact->placement.id == placement_id;
      });
      return found == facts_.rend() ? nullptr : *found;
    }
    if (table_.isEmpty()) {
      for (const PlacementFact* fact : facts_) table_.insert(fact->placement.id, fact);
    }
    return table_.value(placement_id);
  }

 private:
  static constexpr int SCANNED_LOOKUPS = 16;

  const std::vector<const PlacementFact*>& facts_;
  int scans_left_ = SCANNED_LOOKUPS;
  QHash<QString, const PlacementFact*> table_;
};

// Looks at the occurrences of all teachers together and passes over those without a site id. True
// therefore does not mean that one teacher changes site: two teachers at one site each also give
// true. False does rule out any pair at two known sites, which is what lets travel_issues stop
// early.
bool spans_two_sites(const std::vector<TeacherOccurrence>& occurrences) {
  std::optional<QString> seen;
  for (const TeacherOccurrence& occurrence : occurrences) {
    const std::optional<QString> site = occurrence.site.site_id();
    if (!site) continue;
    if (!seen) seen = site;
    else if (*seen != *site) return true;
  }
  return false;
}

}  // namespace

// A caller that already holds this result can pass it to travel_issues, which then builds nothing
// itself.
std::vector<TeacherOccurrence> teacher_occurrences(const ProjectAggregate& project,
                                                                 const std::vector<const PlacementFact*>& facts) {
  return build_daily_teacher_occurrences(project, timed_placements(project, facts));
}

// The pointers refer to elements of the caller's vector, which stays alive throughout the call, so
// no fact is copied before the work passes to the pointer overload.
std::vector<CheckIssue> travel_issues(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                                    const std::optional<std::vector<TeacherOccurrence>>& occurrences) {
  std::vector<const PlacementFact*> pointers;
  pointers.reserve(facts.size());
  for (const PlacementFact& fact : facts) pointers.push_back(&fact);
  return travel_issues(project, pointers, occurrences);
}

// Works in two passes over the same occurrences: first the sites that cannot be told, then
// neighbouring lessons at two known sites. The findings of the first pass therefore come first in
// the result. The facts supply the placements when no occurrences are given, and in both cases the
// facts attached to each finding.
std::vector<CheckIssue> travel_issues(const ProjectAggregate& project,
                                                    const std::vector<const PlacementFact*>& facts,
                                                    const std::optional<std::vector<TeacherOccurrence>>& occurrences) {
  // An empty list that is passed in differs from no list: the former ends the check with no
  // findings, the latter has the occurrences built from the facts.
  const std::vector<TeacherOccurrence> built = occurrences ? *occurrences : teacher_occurrences(project, facts);
  if (built.empty()) return {};
  FactsByPlacement fact_of(facts);
  // Ids without a fact are left out, so the result may be shorter than the list asked for. The
  // lambda shares fact_of with the direct lookups further down, and both draw on the same 16
  // scans.
  const auto facts_of = [&fact_of](std::initializer_list<QString> placement_ids) {
    std::vector<const PlacementFact*> found;
    for (const QString& id : placement_ids) {
      if (const PlacementFact* fact = fact_of.value(id)) found.push_back(fact);
    }
    return found;
  };

  std::vector<CheckIssue> issues;
  // Occurrences that repeat a card and placement would repeat the same finding, so each such pair
  // is reported once, with the site data of its first unresolved occurrence.
  QSet<std::pair<QString, QString>> reported_sites;
  for (const TeacherOccurrence& occurrence : built) {
    const SiteResolution& site = occurrence.site;
    if (site.status == SiteResolutionStatus::Resolved) continue;
    if (reported_sites.contains({occurrence.card_id, occurrence.placement_id})) continue;
    reported_sites.insert({occurrence.card_id, occurrence.placement_id});
    // Only an invalid site reference is an error; unknown and ambiguous sites are warnings.
    issues.push_back(fact_issue(
        {.check_type = QStringLiteral("lesson_site_unresolved"),
         .severity = site.status == SiteResolutionStatus::Invalid ? QStringLiteral("error") : QStringLiteral("warning"),
         .category = TRAVEL_CATEGORY,
         .description = unresolved_description(site),
         .facts = facts_of({occurrence.placement_id}),
         .affected_ids = site.site_ids,
         .context = {{QStringLiteral("card_id"), occurrence.card_id},
                     {QStringLiteral("placement_id"), occurrence.placement_id},
                     {QStringLiteral("site_status"), status_text(site.status)},
                     {QStringLiteral("site_reason"), site.reason},
                     {QStringLiteral("site_ids"), site.site_ids}}}));
  }

  // Only neighbouring lessons at two sites raise a finding, so a timetable whose lessons all
  // stand at one site (or none known) needs no pairing of neighbours.
  if (!spans_two_sites(built)) return issues;
  for (const AdjacentTravelEvaluation& evaluation : evaluate_adjacent_travel(built, DirectionalSiteTravelResolver(project))) {
    const std::optional<QString> from = evaluation.previous.site.site_id();
    const std::optional<QString> to = evaluation.following.site.site_id();
    // The early exit looked at all occurrences together, so a single pair can still lack a site or
    // stay at one. Such a pair needs no trip.
    if (!from || !to || *from == *to) continue;
    const bool insufficient = evaluation.status == AdjacentTravelStatus::Insufficient;
    // Unknown is kept beside Insufficient because a direction with no recorded time cannot be
    // judged; any other status gives no finding.
    if (!insufficient && evaluation.status != AdjacentTravelStatus::Unknown) continue;
    const TeacherOccurrence& previous = evaluation.previous;
    const TeacherOccurrence& following = evaluation.following;
    const Teacher* teacher = project.teachers.find(previous.teacher_id);
    // The texts go into one arg call, which fills all nine places in a single pass. Chained calls
    // would search the inserted names again, and a name containing "%2" could then be taken for a
    // placeholder.
    QString description =
        QStringLiteral("%1: %2 → %3. Előző óra: %4, %5–%6. Következő óra: %7, %8–%9. ")
            .arg(teacher ? teacher->name : previous.teacher_id, site_name(project, *from), site_name(project, *to),
                 card_label(project, previous.card_id), clock_text(previous.start_minute), clock_text(previous.end_minute),
                 card_label(project, following.card_id), clock_text(following.start_minute),
                 clock_text(following.end_minute)) +
        QStringLiteral("Elérhető idő: %1 perc. ").arg(evaluation.available_minutes);
    // With 20 minutes required and 15 available the shortfall is 5. When no time is recorded, the
    // 0 is only a filler: the description then uses neither number, and violation_value is set to
    // 0 instead of the shortfall.
    const int required = evaluation.required_minutes.value_or(0);
    const int shortfall = required - evaluation.available_minutes;
    description += insufficient
                       ? QStringLiteral("Szükséges idő: %1 perc. Hiány: %2 perc.")
                           .arg(QString::number(required), QString::number(shortfall))
                       : QStringLiteral("Nincs megadva utazási idő a két helyszín között; a megvalósíthatóság nem ellenőrizhető.");
    // Either pointer may be null when the occurrences came from the caller and the facts lack that
    // placement. profile_label then gives an empty text, and facts_of leaves the fact out.
    const PlacementFact* previous_fact = fact_of.value(previous.placement_id);
    const PlacementFact* following_fact = fact_of.value(following.placement_id);
    // A known but too short time is an error, an unrecorded one a warning. The teacher, week and
    // weekday are read from the earlier lesson of the pair.
    issues.push_back(fact_issue(
        {.check_type = insufficient ? QStringLiteral("teacher_site_travel_time_insufficient")
                                    : QStringLiteral("teacher_site_travel_time_missing"),
         .severity = insufficient ? QStringLiteral("error") : QStringLiteral("warning"),
         .category = TRAVEL_CATEGORY,
         .description = description,
         .facts = facts_of({previous.placement_id, following.placement_id}),
         .affected_ids = {previous.teacher_id, *from, *to},
         .context = {{QStringLiteral("teacher_id"), previous.teacher_id},
                     {QStringLiteral("previous_card_id"), previous.card_id},
                     {QStringLiteral("previous_placement_id"), previous.placement_id},
                     {QStringLiteral("next_card_id"), following.card_id},
                     {QStringLiteral("next_placement_id"), following.placement_id},
                     {QStringLiteral("from_site_id"), *from},
                     {QStringLiteral("to_site_id"), *to},
                     {QStringLiteral("effective_week"), previous.effective_week},
                     {QStringLiteral("weekday"), previous.weekday},
                     {QStringLiteral("previous_profile"), profile_label(project, previous_fact)},
                     {QStringLiteral("next_profile"), profile_label(project, following_fact)}},
         .violation_value = insufficient ? shortfall : 0}));
  }
  return issues;
}

}  // namespace zorvek
