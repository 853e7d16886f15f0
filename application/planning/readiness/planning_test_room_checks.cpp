// The room checks of the readiness test: cards without a room, mandatory room lists that
// leave a card no usable common room, and weekly room minimums that cannot be met.
#include "application/checks/room_minimums.h"
#include "application/planning/readiness/cards_without_room.h"
#include "application/planning/readiness/planning_test_checks.h"
#include "domain/hungarian_article.h"
#include "domain/rule_catalog.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A room requirement names the rooms every lesson of its cards must use. A weekly room
// minimum of the same rule type only asks for some lessons in its rooms, so two minimums with
// different rooms can both be met: they are no lists to intersect.
bool is_mandatory_room_list(const TimetableRule& rule) {
  if (rule.rule_type != ROOM_PREFERENCE_RULE_TYPE || is_weekly_room_minimum_rule(rule)) return false;
  const RuleTargets& targets = rule.targets;
  // Rooms alone do not make a list here. rule_matches_card reads an empty kind of target as no
  // restriction, so a rule without any of these targets would match every card.
  return !targets.subjects.isEmpty() || !targets.teachers.isEmpty() || !targets.classes.isEmpty() ||
         !targets.groups.isEmpty() || !targets.schedule_profiles.isEmpty();
}

// The students the card's room must hold: its group's count, else the sum of its source
// classes' counts when every one of them is known; none when it cannot be told.
std::optional<int> head_count(const ProjectAggregate& project, const LessonCard& card) {
  QStringList sources;
  const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
  if (group) {
    // A group without its own count falls through to the sum over its classes.
    if (group->student_count) return group->student_count;
    sources = group->class_ids();
  } else {
    sources = card.all_class_ids();
  }
  // No source classes means an unknown size, not a size of zero.
  if (sources.isEmpty()) return std::nullopt;
  int total = 0;
  for (const QString& id : sources) {
    const NamedEntity* school_class = project.classes.find(id);
    // One class of unknown size makes the whole sum unknown: 28 students plus an unknown class
    // gives none, not 28, because a partial sum would understate the audience.
    if (!school_class || !school_class->student_count) return std::nullopt;
    total += *school_class->student_count;
  }
  return total;
}

QString subject_name(const ProjectAggregate& project, const LessonCard& card) {
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  return subject ? subject->name : u"ismeretlen tantárgy"_s;
}

QString teacher_names(const ProjectAggregate& project, const LessonCard& card) {
  QStringList names;
  // Teacher ids without a record are skipped, so the joined text can be shorter than the card's
  // list or empty.
  for (const QString& id : card.all_teacher_ids()) {
    if (const Teacher* teacher = project.teachers.find(id)) names.push_back(teacher->name);
  }
  return names.join(u", "_s);
}

// Collects the mandatory room lists that apply to the card, intersects their rooms and reports an
// obstacle when no room left over is active and large enough. The detail text covers all three
// causes in one sentence and does not say which of them applied.
std::optional<PlanningTestFinding> room_list_finding(PlanningTestTerms& terms, const LessonCard& card) {
  const ProjectAggregate& project = terms.project();
  std::vector<const TimetableRule*> lists;
  for (const TimetableRule* rule : terms.mandatory_rules()) {
    if (is_mandatory_room_list(*rule) && terms.rule_matches_card(*rule, card)) lists.push_back(rule);
  }
  if (lists.size() < 2) return std::nullopt;

  // Starts from the first list's rooms; the loop then intersects that list with itself once, which
  // changes nothing. Lists of R1, R2 and of R2, R3 leave only R2.
  QSet<QString> common(lists.front()->targets.rooms.begin(), lists.front()->targets.rooms.end());
  QStringList rule_ids;
  for (const TimetableRule* rule : lists) {
    common &= QSet<QString>(rule->targets.rooms.begin(), rule->targets.rooms.end());
    rule_ids.push_back(rule->id);
  }
  const std::optional<int> students = head_count(project, card);
  const bool some_room_fits = std::any_of(common.begin(), common.end(), [&](const QString& id) {
    const Room* room = project.rooms.find(id);
    // An unknown capacity or an unknown head count passes as a fit, so the obstacle is reported
    // only when it is proven. With 30 places, 30 students fit and 31 do not. A room id without a
    // record never fits.
    return room && room->active && (!room->capacity || !students || *room->capacity >= *students);
  });
  if (some_room_fits) return std::nullopt;
  return PlanningTestFinding{
      .category = u"Termek"_s,
      .level = PlanningTestLevel::Red,
      .title_hu = u"Nincs közös kötelező terem"_s,
      .detail_hu = u"%1 %2 – %3 órára vonatkozó kötelező teremlisták metszete üres, nincs aktív közös terem, vagy "
                   u"egyik közös terem férőhelye sem elegendő."_s.arg(hungarian_article(subject_name(project, card), true),
                                                                      subject_name(project, card),
                                                                      teacher_names(project, card)),
      .guidance_hu = u"Bővíts legalább egy kötelező teremlistát, vagy tedd ajánlottá."_s,
      .card_ids = {card.id},
      .rule_ids = sorted_distinct(rule_ids),
      .target_kind = u"card"_s,
      .target_id = card.id};
}

// Falls back to the bare id when neither a class nor a group has it, so a finding still names its
// audience.
QString audience_name(const ProjectAggregate& project, const QString& id) {
  if (const NamedEntity* school_class = project.classes.find(id)) return school_class->name;
  if (const Group* group = project.groups.find(id)) return group->name;
  return id;
}

// Tests one weekly minimum rule in two stages: first whether its rooms can be used at all, then,
// for each audience and configured week, whether there are enough lesson units to meet the sum of
// the minimums.
void append_rule_minimum_findings(PlanningTestTerms& terms, const TimetableRule& rule,
                                  std::vector<PlanningTestFinding>& findings) {
  const ProjectAggregate& project = terms.project();
  const QStringList cards = matching_card_ids(project, rule);
  // The rule is judged only when the selection holds every card it matches. If it matches four
  // cards and three are selected, it gives no finding at all, neither for rooms nor for sums.
  if (cards.isEmpty() ||
      !std::all_of(cards.begin(), cards.end(), [&](const QString& id) { return terms.is_selected(id); })) {
    return;
  }
  const QMap<QString, int> minimums = room_minimums(rule);

  QStringList inactive_names;
  QString first_inactive;
  // A QMap is walked in key order, so the names are listed by room id and the finding's target is
  // the smallest unusable id.
  for (auto entry = minimums.begin(); entry != minimums.end(); ++entry) {
    const Room* room = project.rooms.find(entry.key());
    // A room that no longer exists counts as inactive too and is listed by its id for want of a
    // name.
    if (room && room->active) continue;
    if (first_inactive.isEmpty()) first_inactive = entry.key();
    inactive_names.push_back(room ? room->name : entry.key());
  }
  if (!inactive_names.isEmpty()) {
    findings.push_back({.category = u"Termek"_s,
                        .level = PlanningTestLevel::Red,
                        .title_hu = u"A heti minimumhoz inaktív terem tartozik"_s,
                        .detail_hu = u"%1 %2 terem nem használható, pedig heti minimum tartozik hozzá."_s.arg(
                            hungarian_article(inactive_names.join(u", "_s), true), inactive_names.join(u", "_s)),
                        .guidance_hu = u"Aktiváld a termet, vagy töröld hozzá a heti minimumot."_s,
                        .card_ids = cards,
                        .rule_ids = {rule.id},
                        .target_kind = u"room"_s,
                        .target_id = first_inactive});
    // With an unusable room the rule cannot be met whatever the sums are, so it gets this single
    // finding and no comparison by audience.
    return;
  }

  int required = 0;
  // The minimums add up because they are for different rooms: two lessons in R1 and one in R2 need
  // three in all.
  for (const int minimum : minimums) required += minimum;
  const bool by_class = !rule.targets.classes.isEmpty();
  // Classes take precedence: when a rule names both classes and groups, only the classes are
  // walked as audiences.
  const QStringList& audiences = by_class ? rule.targets.classes : rule.targets.groups;
  for (const QString& audience : audiences) {
    for (const QString& week : configured_weeks(rule)) {
      QStringList week_cards;
      int available = 0;
      for (const QString& id : cards) {
        const LessonCard& card = project.lesson_cards.at(id);
        // Both conditions must hold: the card belongs to this audience under the rule, and it
        // takes place in this week. The same card can therefore count for several audiences and
        // for both weeks.
        if (!rule_card_partitions(project, rule, card).contains(audience) || !card_counts_in_week(card, week)) continue;
        week_cards.push_back(id);
        // Units are summed, not cards, so a double lesson adds 2 to what the minimums can draw on.
        available += card.duration_units;
      }
      const QString name = audience_name(project, audience);
      PlanningTestFinding finding{.category = u"Termek"_s,
                                  .card_ids = week_cards,
                                  .rule_ids = {rule.id},
                                  .target_kind = by_class ? u"class"_s : u"group"_s,
                                  .target_id = audience};
      // Five required against four available is an obstacle, and the guidance asks to lower the
      // minimums by the difference, here 1.
      if (required > available) {
        finding.level = PlanningTestLevel::Red;
        finding.title_hu = u"A heti teremminimumok meghaladják az óraszámot"_s;
        finding.detail_hu = u"%1 %2 hetén %3 érintett óra van, miközben a teremminimumok összege %4."_s
            .arg(name, week, QString::number(available), QString::number(required));
        finding.guidance_hu = u"Csökkentsd a minimumokat legalább %1 órával, vagy adj további órakártyát ehhez a "
                              u"tantárgyhoz."_s.arg(required - available);
      } else if (required == available && available > 0) {
        // Four required of four available can still be met, but every lesson's room is then bound.
        // The test for more than zero keeps an audience with no lessons in the week from being
        // reported when nothing is required either.
        finding.level = PlanningTestLevel::Yellow;
        finding.title_hu = u"A teremelosztás minden érintett órát leköt"_s;
        finding.detail_hu = u"%1 %2 heti mind %3 %4 órájának terme előre meghatározott minimumhoz szükséges."_s
                                .arg(name, week, hungarian_article(QString::number(available)), QString::number(available));
        finding.guidance_hu = u"Ellenőrizd, hogy ez szándékos; eltérésre nem marad tartalék."_s;
      } else {
        // One unit to spare is enough to stay silent: four required of five available gives no
        // finding.
        continue;
      }
      findings.push_back(std::move(finding));
    }
  }
}

}  // namespace

void append_cards_without_room_finding(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings) {
  const QStringList roomless = card_ids_without_room(terms.project(), terms.selection());
  // The early return also protects the front() call below, which needs a non-empty list.
  if (roomless.isEmpty()) return;
  // A lesson without a room is placed without one: worth knowing, never a tight condition.
  findings.push_back({.category = u"Termek"_s,
                      .level = PlanningTestLevel::Warning,
                      .title_hu = cards_without_room_title(),
                      .detail_hu = u"%1 órának nincs helyisége."_s.arg(roomless.size()),
                      .guidance_hu = where_rooms_are_given_text(),
                      .card_ids = sorted_distinct(roomless),
                      .target_kind = u"card"_s,
                      .target_id = roomless.front()});
}

void append_mandatory_room_list_findings(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings) {
  // Cards alike in subject, teachers and lists give one finding that names all of them.
  std::vector<PlanningTestFinding> merged;
  // Walks the cards in selection order, so the merged findings come out in the order in which
  // their first card was met.
  for (const QString& id : terms.selection()) {
    const LessonCard* card = terms.project().lesson_cards.find(id);
    // Ids in the selection without a card are passed over.
    if (!card) continue;
    std::optional<PlanningTestFinding> finding = room_list_finding(terms, *card);
    if (!finding) continue;
    // The comparison goes by the finished texts and the rule ids. The detail text holds the
    // subject and teacher names, so cards that differ in either stay apart, while cards that
    // differ only in head count are merged.
    const auto same = std::find_if(merged.begin(), merged.end(), [&](const PlanningTestFinding& kept) {
      return kept.title_hu == finding->title_hu && kept.detail_hu == finding->detail_hu &&
             kept.guidance_hu == finding->guidance_hu && kept.rule_ids == finding->rule_ids;
    });
    if (same == merged.end()) {
      merged.push_back(std::move(*finding));
    } else {
      // Only the card ids grow; the target stays the first card's. Sorting again keeps the order
      // that the finding's card_ids promise.
      same->card_ids = sorted_distinct(same->card_ids + finding->card_ids);
    }
  }
  findings.insert(findings.end(), merged.begin(), merged.end());
}

void append_weekly_room_minimum_findings(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings) {
  std::vector<const TimetableRule*> rules;
  for (const TimetableRule* rule : terms.mandatory_rules()) {
    if (is_weekly_room_minimum_rule(*rule)) rules.push_back(rule);
  }
  // Sorting by id makes the order of the findings independent of the order in which the mandatory
  // rules were collected.
  std::sort(rules.begin(), rules.end(),
            [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  for (const TimetableRule* rule : rules) append_rule_minimum_findings(terms, *rule, findings);
}

}  // namespace zorvek
