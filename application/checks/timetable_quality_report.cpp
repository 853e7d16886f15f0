/*
 * Scores the project's current placements once and turns the resulting counts into four Hungarian
 * sections and an overall rating. Each section builder reads the same quality record together with
 * the project and changes neither. A section's status and wording follow its issue counts, while
 * its value can come from separate penalty fields, so a change to one does not carry over to the
 * other. The rating looks at the mandatory section first and weighs the softer counts only when
 * that section has value zero.
 */
#include "application/checks/timetable_quality_report.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// The non-empty facts joined with "; " and closed with a full stop, or the fallback.
QString facts_sentence(const QStringList& facts, const QString& fallback) {
  return facts.isEmpty() ? fallback : facts.join(QStringLiteral("; ")) + u'.';
}

// The guidance of a quality aspect: its advice when it has an issue, else the one text that
// every aspect without an issue shows.
QString aspect_guidance(bool issue, const QString& advice) {
  return issue ? advice : QStringLiteral("Nincs teendő ennél a szempontnál.");
}

// The text is decoded as UTF-8 because the callers pass narrow literals with accented letters.
QString counted(int count, const char* text) { return QString::number(count) + u' ' + QString::fromUtf8(text); }

// Collects the ids whose charge is above zero. A target listed with charge 0 is left out, and one
// that is charged several times appears once.
QSet<QString> charged(const std::vector<std::pair<QString, int>>& charges) {
  QSet<QString> ids;
  for (const auto& [id, charge] : charges) {
    if (charge > 0) ids.insert(id);
  }
  return ids;
}

// Looks each id up in the records and skips those without one, so the list can be shorter than the
// set. Two records that share a name both stay in it. The sort is needed because a QSet has no
// fixed iteration order, and reports are compared field by field.
template <class Record>
QStringList names_of(const QSet<QString>& ids, const OrderedMap<QString, Record>& records) {
  QStringList names;
  for (const QString& id : ids) {
    if (const Record* record = records.find(id)) names << record->name;
  }
  std::sort(names.begin(), names.end(), code_point_less);
  return names;
}

// Collects the placed cards that the predicate accepts. An unplaced card is dropped before the
// predicate is asked, so the predicate need only judge whom the card concerns. The ids are sorted
// to give the same list for the same project.
template <class Concerns>
QStringList placed_cards_where(const ProjectAggregate& project, Concerns concerns) {
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) {
    if (project.placements.contains(id) && concerns(card)) ids << id;
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// An empty list or an empty set gives false, so a section without charged targets lists no cards
// through this test.
bool meets(const QStringList& ids, const QSet<QString>& set) {
  return std::any_of(ids.begin(), ids.end(), [&set](const QString& id) { return set.contains(id); });
}

// The value is a plain sum of three counts, and the headline names just those above zero. With 2
// unplaced lessons, 1 broken unit and no violations the value is 3 and the headline reads "2
// elhelyezetlen óra; 1 sérült kapcsolati egység." A value above zero also decides the overall
// rating.
TimetableQualityReportItem mandatory_section(const ProjectAggregate& project, const TimetablePlanQuality& quality) {
  const int value = quality.principle_mandatory_violations + quality.broken_compound_units + quality.unplaced_required_lessons;
  QStringList facts;
  if (quality.unplaced_required_lessons > 0) facts << counted(quality.unplaced_required_lessons, "elhelyezetlen óra");
  if (quality.broken_compound_units > 0) facts << counted(quality.broken_compound_units, "sérült kapcsolati egység");
  if (quality.principle_mandatory_violations > 0) {
    facts << counted(quality.principle_mandatory_violations, "kötelező ütközés");
  }
  // Unlike the other sections, this one also lists unplaced cards. A card can come from more than
  // one of these sources, which is why the list passes through sorted_distinct at the end.
  QStringList cards = quality.emergency_card_ids + quality.contradiction_card_ids;
  for (const auto& [id, card] : project.lesson_cards) {
    // A card with planning switched off may stay unplaced without being listed here.
    if (card.planning_enabled && !project.placements.contains(id)) cards << id;
  }
  return {
      .code = QStringLiteral("mandatory"),
      .title_hu = QStringLiteral("Kötelező megfelelőség és teljesség"),
      .status_hu = value > 0 ? QStringLiteral("Nem megfelelő") : QStringLiteral("Rendben"),
      .headline_hu = facts_sentence(facts, QStringLiteral("Minden óra el van helyezve, és nincs kötelező ütközés.")),
      .guidance_hu = value > 0 ? QStringLiteral("Először az elhelyezetlen órákat és a kötelező ütközéseket javítsd; a "
                                                "minőségi finomhangolás csak ezután ad valós képet.")
                               : QStringLiteral("Nincs kötelező teendő; folytathatod a minőségi finomhangolással."),
      .value = value,
      .explanation_hu = QStringLiteral("Ez a rész azt mutatja, hogy a terv teljes-e, és minden kötelező kapcsolatnak "
                                       "vagy alapelvnek megfelel-e."),
      .card_ids = sorted_distinct(cards),
  };
}

// Two sources feed this section: the counts decide whether there is an issue and what the headline
// says, while the charged classes decide the labels and the listed cards.
TimetableQualityReportItem students_section(const ProjectAggregate& project, const TimetablePlanQuality& quality) {
  const QSet<QString> classes = charged(quality.student_target_penalties);
  const QStringList labels = names_of(classes, project.classes);
  // These are the same five counts that add facts below. Keep them in step: a count tested here
  // but without a fact could leave the "nothing found" headline beside an issue status.
  const bool issue = quality.class_gap_period_count > 0 || quality.late_start_day_count > 0 ||
                     quality.late_finish_day_count > 0 || quality.same_subject_clustering > 0 ||
                     quality.weekly_imbalance > 0;
  QStringList facts;
  if (quality.class_gap_period_count > 0) {
    // Both numbers go in with one call: 3 gap periods on 2 class days read "3 lyukasóra 2
    // osztálynapon".
    facts << QStringLiteral("%1 lyukasóra %2 osztálynapon").arg(QString::number(quality.class_gap_period_count),
                                                                QString::number(quality.class_gap_day_count));
  }
  if (quality.late_start_day_count > 0) facts << counted(quality.late_start_day_count, "későn induló osztálynap");
  if (quality.late_finish_day_count > 0) {
    facts << counted(quality.late_finish_day_count, "ajánlottnál később végződő osztálynap");
  }
  if (quality.same_subject_clustering > 0 || quality.weekly_imbalance > 0) {
    facts << counted(static_cast<int>(labels.size()), "osztálynál javítható a tantárgyi vagy heti elosztás");
  }
  // A card concerns a class directly or through its group, so a group lesson is found even if the
  // card itself does not name the class. The group is looked up only when the direct test fails,
  // and a group id without a record counts as no group.
  const auto concerns = [&project, &classes](const LessonCard& card) {
    if (meets(card.all_class_ids(), classes)) return true;
    const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
    return group && meets(group->class_ids(), classes);
  };
  return {
      .code = QStringLiteral("students"),
      .title_hu = QStringLiteral("Tanulói órarend"),
      .status_hu = issue ? QStringLiteral("Javítandó") : QStringLiteral("Rendben"),
      .headline_hu = facts_sentence(facts, QStringLiteral("Nem találtunk tanulói lyukasórát, késői napot vagy elosztási "
                                                          "problémát.")),
      .guidance_hu = aspect_guidance(issue, QStringLiteral("Részleges újratervezéssel először a lyukas és késői "
                                                           "napokat érdemes javítani, majd a tantárgyak heti "
                                                           "elosztását.")),
      .value = quality.class_gaps + quality.leading_empty_class_periods + quality.overlong_class_days +
               quality.same_subject_clustering + quality.weekly_imbalance,
      .explanation_hu = QStringLiteral("A tanulók napjainak folytonosságát, kezdését, befejezését és a tantárgyak "
                                       "heti elosztását vizsgálja."),
      .card_ids = placed_cards_where(project, concerns),
      .target_labels = labels,
  };
}

// The gap period count alone decides the status and the wording, and the value is taken from
// teacher_gaps. The charged teachers supply the labels and the cards.
TimetableQualityReportItem teachers_section(const ProjectAggregate& project, const TimetablePlanQuality& quality) {
  const QSet<QString> teachers = charged(quality.teacher_target_penalties);
  const bool issue = quality.teacher_gap_period_count > 0;
  return {
      .code = QStringLiteral("teachers"),
      .title_hu = QStringLiteral("Tanári órarend"),
      .status_hu = issue ? QStringLiteral("Javítandó") : QStringLiteral("Rendben"),
      .headline_hu = issue ? QStringLiteral("%1 tanári lyukasóra %2 tanári munkanapon.")
                                 .arg(QString::number(quality.teacher_gap_period_count),
                                      QString::number(quality.teacher_gap_day_count))
                           : QStringLiteral("Nem találtunk tanári belső lyukasórát."),
      .guidance_hu = aspect_guidance(issue, QStringLiteral("A leginkább érintett tanárokra szűkített részleges "
                                                           "újratervezéssel csökkenthetők a várakozások.")),
      .value = quality.teacher_gaps,
      .explanation_hu = QStringLiteral("A tanár első és utolsó órája közötti üres tanítási időszakokat számolja."),
      .card_ids = placed_cards_where(project, [&teachers](const LessonCard& card) {
        // One charged teacher is enough to list a card that several teachers share.
        return meets(card.all_teacher_ids(), teachers);
      }),
      .target_labels = names_of(teachers, project.teachers),
  };
}

// No charges per room are read here, so the card list is coarse: every placed card when there is
// at least one change, otherwise none. The target labels stay empty.
TimetableQualityReportItem rooms_section(const ProjectAggregate& project, const TimetablePlanQuality& quality) {
  const bool issue = quality.room_change_count > 0;
  return {
      .code = QStringLiteral("rooms"),
      .title_hu = QStringLiteral("Teremváltások és utazás"),
      .status_hu = issue ? QStringLiteral("Ellenőrizendő") : QStringLiteral("Rendben"),
      .headline_hu = issue ? counted(quality.room_change_count,
                                     "terem- vagy helyszínváltás van egymást követő órák között.")
                           : QStringLiteral("Nem találtunk egymást követő órák közötti teremváltást."),
      .guidance_hu = aspect_guidance(issue, QStringLiteral("Ellenőrizd, hogy a váltások fizikailag "
                                                           "teljesíthetők-e; szükség esetén adj az órákhoz közös "
                                                           "vagy közelebbi termet.")),
      .value = quality.room_travel_penalty,
      .explanation_hu = QStringLiteral("Az egymást közvetlenül követő órák eltérő termeit vagy helyszíneit vizsgálja."),
      .card_ids = issue ? placed_cards_where(project, [](const LessonCard&) { return true; }) : QStringList(),
  };
}

}  // namespace

// The evaluator runs once, and its result is stored in the report before the sections are built
// from it, so the numbers a caller reads in the report are those behind the texts.
TimetableQualityReport build_timetable_quality_report(const ProjectAggregate& project) {
  const TimetablePrinciplesEvaluator evaluator(project);
  TimetableQualityReport report{.quality = evaluator.plan_quality(project.placements)};
  // This refers into the report itself, so the quality member must not be replaced while the
  // sections and the rating are being worked out.
  const TimetablePlanQuality& quality = report.quality;
  report.items = {mandatory_section(project, quality), students_section(project, quality),
                  teachers_section(project, quality), rooms_section(project, quality)};

  // Gaps, late days and room changes count one by one, but clustering and imbalance add at most 1
  // each, however large they are. With 2 class gap periods, 1 late start and a clustering of 7 the
  // sum is 4.
  const int visible_issues = quality.class_gap_period_count + quality.late_start_day_count +
                             quality.late_finish_day_count + quality.teacher_gap_period_count +
                             quality.room_change_count + (quality.same_subject_clustering > 0) +
                             (quality.weekly_imbalance > 0);
  // The limit grows with the size of the project but never falls below 5. Integer division gives 4
  // for 200 cards, so the limit stays 5; 400 cards give 8.
  const int good_limit = std::max(5, static_cast<int>(project.lesson_cards.size() / 50));
  // This relies on the mandatory section being first in the list. It is tested before the soft
  // counts, so an incomplete plan cannot get a better rating by having few gaps.
  if (report.items.front().value > 0) {
    report.rating_hu = QStringLiteral("Javítandó");
    report.summary_hu = QStringLiteral("A terv még nem teljes vagy kötelező eltérést tartalmaz. Először a Kötelező "
                                       "megfelelőség sort nyisd meg.");
  } else if (visible_issues == 0) {
    report.rating_hu = QStringLiteral("Kiváló");
    report.summary_hu = QStringLiteral("A vizsgált minőségi szempontok szerint nincs eltérés.");
  } else if (visible_issues <= good_limit) {
    // With 400 cards, 8 visible issues still end here, and the ninth moves the plan to the last
    // rating.
    report.rating_hu = QStringLiteral("Jó");
    report.summary_hu = QStringLiteral("A terv használható, csak kevés minőségi eltérés található.");
  } else {
    report.rating_hu = QStringLiteral("Fejleszthető");
    report.summary_hu = QStringLiteral("A terv szabályos lehet, de több minőségi szempont javítható.");
  }
  return report;
}

}  // namespace zorvek
