/*
 * Explains in Hungarian why a card was left unplaced, as a PlanningDeferral with a reason code, a
 * title, guidance and the related rules. defer_compound_unit is the entry for a whole linked unit:
 * for each card it takes the unit's own issue first, then a group policy that applies to the card,
 * and last the general case of no common target. group_policy_deferral can also be asked about a
 * single card and gives nothing when no mandatory policy covers it. The texts are built from the
 * project and its placements as they stand at the call, so they describe that moment of the run.
 */
#include "application/planning/engine/group_policy_deferrals.h"

#include "application/planning/engine/incremental_planner.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/checks/rule_config.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/card_profile_lookup.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/hungarian_article.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <set>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

bool is_mandatory_policy(const TimetableRule& rule) {
  return rule.rule_type == u"group_placement_policy" && rule.requirement_level == u"mandatory";
}

// Orders by code point and drops repeats. std::unique removes only neighbouring equals, so the
// sort has to come first; class_names needs this because its caller may pass the same class once
// for each unplaced card.
QStringList sorted(QStringList ids) {
  std::sort(ids.begin(), ids.end(), code_point_less);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// An explicit list of source classes wins over the group's single class_id. A missing group, or
// one with neither, gives an empty list, and then no card can count as a source lesson.
QStringList source_classes_of(const Group* group) {
  if (group == nullptr) return {};
  if (!group->source_class_ids.isEmpty()) return group->source_class_ids;
  return group->class_id.isEmpty() ? QStringList{} : QStringList{group->class_id};
}

// The names follow the order of the ids, not of the names. Ids without a record are left out, so
// the text can be empty even for a non-empty list; callers put a general phrase in its place.
QString class_names(const ProjectAggregate& project, QStringList ids) {
  ids = sorted(std::move(ids));
  QStringList names;
  for (const QString& id : ids) {
    if (const NamedEntity* record = project.classes.find(id)) names.push_back(record->name);
  }
  return names.join(u", "_s);
}

// "{subject} – {group or class}", with fallback words for missing records.
QString card_label(const ProjectAggregate& project, const LessonCard& card) {
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  // This wording stays when the card names a group that has no record. The class is looked up only
  // for a card without a group, so such a card does not fall back to its class name.
  QString owner = u"ismeretlen csoport"_s;
  if (card.group_id) {
    if (const Group* group = project.groups.find(*card.group_id)) owner = group->name;
  } else if (const NamedEntity* record = project.classes.find(card.class_id)) {
    owner = record->name;
  }
  return (subject != nullptr ? subject->name : u"Óra"_s) + u" – "_s + owner;
}

QStringList others_of(const LinkedPlanningUnit& unit, const QString& lesson_id) {
  QStringList others;
  for (const QString& id : unit.lesson_ids) {
    if (id != lesson_id) others.push_back(id);
  }
  return sorted(others);
}

}  // namespace

// Whether a mandatory policy in allowed_periods mode matches this group card in the given profile.
// It reads the session's active rules, while group_policy_deferral reads the effective ones, so
// the two need not agree on a card.
bool GroupPolicyDeferrals::has_mandatory_fixed_group_policy(const QString& lesson_id,
                                                            const QString& profile_id) {
  const ProjectAggregate& project = session_.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr || !card->group_id) return false;
  return std::any_of(session_.active_rules().begin(), session_.active_rules().end(), [&](const TimetableRule& rule) {
    if (!is_mandatory_policy(rule)) return false;
    const RuleConfig config(rule.config);
    if (config.text_or(u"mode", QString()) != u"allowed_periods") return false;
    const QString week = config.text_or(u"week_mode", u"every"_s);
    // Weeks conflict only when both sides name a week and the names differ. A rule or a card set
    // to "every" meets any week, and a rule without week_mode counts as "every".
    if (week != u"every" && card->week_mode != u"every" && week != card->week_mode) return false;
    return batch_card_matches_rule(project, *card, rule, profile_id);
  });
}

// Picks one policy for the card and then one of three explanations: no free place in the allowed
// periods, source classes not yet fully placed, or no free place after their lessons. The order
// matters, because the last text is only reached when no unplaced source lesson was found.
std::optional<PlanningDeferral> GroupPolicyDeferrals::group_policy_deferral(const QString& lesson_id,
                                                                            const QString& profile_id) {
  const ProjectAggregate& project = session_.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr || !card->group_id) return std::nullopt;
  const QList<TimetableRule>& effective = session_.effective_rules();
  std::vector<const TimetableRule*> candidates;
  for (const TimetableRule& rule : effective) {
    // The rule must list the card's group itself; matching the card through its other targets is
    // not enough here.
    if (!is_mandatory_policy(rule) || !rule.targets.groups.contains(*card->group_id)) continue;
    if (batch_card_matches_rule(project, *card, rule, profile_id)) candidates.push_back(&rule);
  }
  if (candidates.empty()) return std::nullopt;
  // The lowest id wins, so the policy named in the message does not depend on the order of the
  // rules. The candidates are pointers into the effective list, which must stay unchanged while
  // they are used.
  const TimetableRule& policy = **std::min_element(candidates.begin(), candidates.end(),
                                                  [](const TimetableRule* a, const TimetableRule* b) {
                                                    return code_point_less(a->id, b->id);
                                                  });
  const Group* group = project.groups.find(*card->group_id);
  const QString group_name = group != nullptr ? group->name : u"A csoportos foglalkozás"_s;
  PlanningDeferral deferral{.lesson_id = lesson_id, .profile_id = profile_id, .related_rule_ids = {policy.id}};
  // Any other mode, and a missing one, is explained below as a placement after the source classes'
  // lessons.
  if (RuleConfig(policy.config).text_or(u"mode", QString()) == u"allowed_periods") {
    deferral.reason_code = u"group_policy_no_allowed_target"_s;
    deferral.reason = u"%1 „%2” számára kijelölt napokon és tanítási órákban nincs olyan szabad hely, amikor a "
                      u"tanár, az érintett osztályok és a terem is elérhető."_s.arg(hungarian_article(group_name, true),
                                                                                   group_name);
    deferral.title = u"Nincs hely az engedélyezett idősávban"_s;
    deferral.guidance = u"Bővítsd az engedélyezett tanítási órákat, vagy oldd fel az érintett tanár-, terem- és "
                        u"osztályütközést."_s;
    deferral.detail = u"Beállítás: "_s + policy.name;
    return deferral;
  }
  const QStringList sources = source_classes_of(group);
  QString source_text_all = class_names(project, sources);
  if (source_text_all.isEmpty()) source_text_all = u"az érintett osztály"_s;
  QStringList teacher_names;
  for (const QString& id : card->all_teacher_ids()) {
    if (const Teacher* teacher = project.teachers.find(id)) teacher_names.push_back(teacher->name);
  }
  const QString teacher_text = teacher_names.isEmpty() ? u"nincs megadott tanár"_s : teacher_names.join(u", "_s);

  QStringList incomplete;
  QStringList incomplete_classes;
  for (const auto& [id, other] : project.lesson_cards) {
    // Collects the source classes' own lessons that still have no placement. Group cards and cards
    // whose week is still pending do not count towards the incomplete timetable.
    if (project.placements.contains(id) || other.group_id || other.week_mode == u"pending") continue;
    if (!sources.contains(other.class_id)) continue;
    // A lesson held in one week does not hold back a group that meets only in the other; "every"
    // on either side keeps the lesson in the count.
    if (other.week_mode != u"every" && card->week_mode != u"every" && other.week_mode != card->week_mode) continue;
    // Only regular lessons decide when the classes' day ends, so terminal activities and other
    // non-regular cards are not reported as missing.
    if (!principles_.is_regular_lesson(id) || card_is_terminal_activity(project, &other)) continue;
    incomplete.push_back(id);
    incomplete_classes.push_back(other.class_id);
  }
  // While source lessons are unplaced, the end of the classes' day is not known, so a claim that
  // no later place was free would be premature. This case therefore returns before that text is
  // built.
  if (!incomplete.isEmpty()) {
    QString source_text = class_names(project, incomplete_classes);
    if (source_text.isEmpty()) source_text = u"a forrásosztályok"_s;
    deferral.reason_code = u"group_source_schedule_incomplete"_s;
    deferral.reason = u"A következő forrásosztályok rendes órarendje még nem teljes: %1. Ezért a tanórák utáni "
                      u"kezdés még nem állapítható meg."_s.arg(source_text);
    deferral.title = u"A forrásórarend még hiányos"_s;
    deferral.guidance = u"A Hatókörnél jelöld ki együtt a forrásosztályokat (%1), vagy válaszd a teljes projektet, "
                        u"majd helyezd el a rendes óráikat."_s.arg(source_text);
    // The number counts cards, while the reason names classes: three unplaced lessons of one class
    // give 3 here and the class name once above.
    deferral.detail = u"%1 elhelyezetlen rendes óra · %2"_s.arg(QString::number(incomplete.size()), policy.name);
    deferral.related_lesson_ids = sorted(incomplete);
    return deferral;
  }
  deferral.reason_code = u"group_after_source_no_target"_s;
  // The values go in through a single arg call, which substitutes in one pass, so a group name
  // that itself contains "%3" stays as it is. Chained calls would replace inside names already
  // inserted.
  deferral.reason = u"%1 „%2” nem talált szabad helyet %3 %4 utolsó rendes órája után. A későbbi időpontokban "
                    u"%5, az osztály vagy a szükséges terem már foglalt volt."_s.arg(
                        hungarian_article(group_name, true), group_name, hungarian_article(source_text_all),
                        source_text_all, teacher_text);
  deferral.title = u"Nincs hely a tanórák után"_s;
  deferral.guidance = u"Ellenőrizd a megnevezett tanár későbbi elfoglaltságait. Szükség esetén szabadíts fel egy "
                      u"tanórák utáni időpontot, engedj több napot, vagy csökkentsd a beállított ráhagyást."_s;
  deferral.detail =
      u"Forrásosztály: %1 · Tanár: %2 · Beállítás: %3"_s.arg(source_text_all, teacher_text, policy.name);
  return deferral;
}

// Adds exactly one deferral for each card of the unit, so that every member carries its own reason
// and points to the others. Cards of one unit can get different reasons, since the policy check is
// made card by card.
void GroupPolicyDeferrals::defer_compound_unit(const LinkedPlanningUnit& unit, ConstructionState& state) {
  const ProjectAggregate& project = session_.project();
  for (const QString& id : unit.lesson_ids) {
    const QString profile = card_profile_id_or_empty(project, id);
    // A fault in the unit's setup applies to all of its cards and comes before any search result,
    // so the policies are not consulted for such a unit.
    if (!unit.issue_code.isEmpty()) {
      PlanningDeferral deferral{.lesson_id = id,
                                .profile_id = profile,
                                .reason_code = unit.issue_code,
                                .reason = unit.issue_message,
                                .title = unit.issue_code == u"parallel_unit_incomplete"
                                             ? u"A párhuzamos kapcsolat egyik oldala hiányos"_s
                                             : u"Az összetartozó órák beállítása hibás"_s,
                                .detail = unit.label(),
                                .related_rule_ids = unit.rule_ids,
                                .related_lesson_ids = others_of(unit, id)};
      if (unit.issue_code == u"compound_scope_incomplete") {
        deferral.guidance = u"Vond be az összes összetartozó órát."_s;
      } else if (unit.issue_code == u"parallel_unit_incomplete") {
        deferral.guidance = u"Rendelj órakártyát a megnevezett csoporthoz, vagy kapcsold ki a felesleges "
                            u"párhuzamos kapcsolatot."_s;
      } else {
        deferral.guidance = u"Ellenőrizd az összetartozó órák párosítását és kapcsolati szabályát."_s;
      }
      state.deferrals.push_back(std::move(deferral));
    } else if (std::optional<PlanningDeferral> policy = group_policy_deferral(id, profile)) {
      state.deferrals.push_back(std::move(*policy));
    } else {
      // The unit has no issue and no group policy covers this card, which leaves the lack of a
      // common target.
      state.deferrals.push_back(compound_no_target_deferral(unit, id, profile));
    }
    // A deferred card also joins the completed set, whichever branch explained it: completed means
    // dealt with in this run, not placed.
    state.completed.insert(id);
  }
}

// Looks first for a cause that can be named: a teacher shared by two parallel cards whose rooms do
// not overlap. Only without one does it give the general text about busy teachers, classes, groups
// or rooms.
PlanningDeferral GroupPolicyDeferrals::compound_no_target_deferral(const LinkedPlanningUnit& unit,
                                                                   const QString& lesson_id,
                                                                   const QString& profile_id) const {
  const ProjectAggregate& project = session_.project();
  // Labels that differ only in case are listed once, ordered by their folded form, and emplace
  // keeps the first spelling met. label_of still holds each card's own label for the clash text.
  std::map<QString, QString> labels_by_fold;
  QHash<QString, QString> label_of;
  for (const QString& id : unit.lesson_ids) {
    if (const LessonCard* card = project.lesson_cards.find(id)) {
      const QString label = card_label(project, *card);
      label_of.insert(id, label);
      labels_by_fold.emplace(label.toCaseFolded(), label);
    }
  }
  QStringList labels;
  for (const auto& [fold, label] : labels_by_fold) labels.push_back(label);

  // The comparator is a function pointer, so it must be passed to the constructor; a
  // default-constructed set would hold a null one. The order keeps the names in the message the
  // same from run to run.
  std::set<QString, decltype(&code_point_less)> teachers(&code_point_less);
  std::set<QString, decltype(&code_point_less)> clashing(&code_point_less);
  for (const CompoundRelation& relation : unit.relations) {
    if (relation.kind != u"parallel") continue;
    QStringList ids;
    for (const QString& id : relation.card_ids) {
      // Ids without a card are dropped here, so the at() calls below always find their card.
      if (project.lesson_cards.contains(id)) ids.push_back(id);
    }
    for (qsizetype first = 0; first < ids.size(); ++first) {
      for (qsizetype second = first + 1; second < ids.size(); ++second) {
        const LessonCard& a = project.lesson_cards.at(ids[first]);
        const LessonCard& b = project.lesson_cards.at(ids[second]);
        const QStringList rooms_a = a.all_room_ids();
        const QStringList rooms_b = b.all_room_ids();
        // A card without rooms cannot contradict the other's, so the pair is no clash. One common
        // room is enough as well: {R1, R2} against {R2} is skipped, while {R1} against {R3} goes
        // on to the teacher check.
        if (rooms_a.isEmpty() || rooms_b.isEmpty()) continue;
        if (std::any_of(rooms_a.begin(), rooms_a.end(), [&](const QString& room) { return rooms_b.contains(room); })) {
          continue;
        }
        for (const QString& teacher : a.all_teacher_ids()) {
          if (!b.all_teacher_ids().contains(teacher)) continue;
          teachers.insert(teacher);
          clashing.insert(a.id);
          clashing.insert(b.id);
        }
      }
    }
  }
  PlanningDeferral deferral{.lesson_id = lesson_id,
                            .profile_id = profile_id,
                            .reason_code = u"linked_unit_blocked"_s,
                            .detail = u"Kapcsolat: %1 · Együtt kezelendő órák: %2"_s.arg(unit.rule_name,
                                                                                         labels.join(u", "_s)),
                            .related_rule_ids = unit.rule_ids,
                            .related_lesson_ids = others_of(unit, lesson_id)};
  if (!teachers.empty()) {
    QStringList names;
    for (const QString& id : teachers) {
      if (const Teacher* teacher = project.teachers.find(id)) names.push_back(teacher->name);
    }
    QStringList conflict_labels;
    for (const QString& id : clashing) {
      // The fallback label is computed even when label_of has the card, as arguments are evaluated
      // first. That is sound because clashing holds only ids of cards found in the project.
      const QString label = label_of.value(id, card_label(project, project.lesson_cards.at(id)));
      if (!conflict_labels.contains(label)) conflict_labels.push_back(label);
    }
    deferral.reason = u"%1 két párhuzamos órán is tanárként szerepel, de a kártyák különböző termeket adnak meg: %2. "
                      u"Egy tanár csak akkor tarthatja őket közösen, ha ugyanazon a helyen vannak."_s
                          .arg(names.join(u", "_s), conflict_labels.join(u", "_s));
    deferral.title = u"A közös tanárhoz eltérő termek tartoznak"_s;
    deferral.guidance = u"Rendeld a közösen tartott órákat ugyanahhoz a teremhez, hagyd üresen a termet, vagy adj "
                        u"külön tanárt az egyik csoportnak."_s;
    return deferral;
  }
  // No single cause was found, so the text speaks only of the partial plan built so far and says
  // outright that another arrangement might still work.
  deferral.reason = u"Az eddig elkészített résztervben nem maradt olyan közös szabad időpont, amikor egyszerre "
                    u"megtartható: %1. Legalább az egyik érintett tanár, osztály, csoport vagy terem minden közös "
                    u"időpontban foglalt volt. Ez nem bizonyítja, hogy a teljes órarend más elrendezésben is "
                    u"lehetetlen."_s.arg(labels.join(u", "_s));
  deferral.title = u"Ebben a futásban nem maradt közös hely"_s;
  deferral.guidance = u"Válaszd az Újratervezés módot, jelöld ki az érintett osztályokat, kapcsold be az érintett "
                      u"órák körének automatikus bővítését, majd indíts Alapos tervezést. Ha sok óra már "
                      u"elhelyezett, emeld a változtatási keretet legalább az érintett órák számáig. Ha így sincs "
                      u"hely, szabadíts fel közös időpontot a megnevezett tanároknál vagy termeknél."_s;
  return deferral;
}

}  // namespace zorvek
