#include "application/editing/teaching_task_planning.h"

#include "application/editing/group_link_planner.h"
#include "application/editing/manual_lesson_card_service.h"
#include "application/editing/teaching_task_support.h"
#include "application/project/project_owner_access.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/lesson_structures.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QSet>

#include <algorithm>

namespace zorvek::teaching_tasks {
namespace {

using namespace Qt::StringLiterals;

struct CardShape {
  int duration;
  QString week_mode;
};

struct Member {
  QString teacher_id;
  std::optional<QString> group_id;
};

bool is_parallel_template(const QString& code) { return code == u"parallel"_s || code == u"split_group"_s; }

// The durations and week modes of a new task's cards.
std::vector<CardShape> new_task_shapes(const TeachingTaskEditRequest& request) {
  const int weight = request.weekly_weight_half_units;
  std::vector<CardShape> shapes;
  if (!request.occurrence_durations.isEmpty()) {
    if (weight % 2 != 0) {
      refuse(u"A 0,5-ös heti súly legacy eset marad; standard órastruktúrában nem értelmezhető fizikai félóraként."_s);
    }
    validate_distribution(weight / 2, request.occurrence_durations);
    for (int duration : request.occurrence_durations) shapes.push_back({duration, u"every"_s});
    return shapes;
  }
  if (request.week_strategy == u"auto"_s) {
    for (int index = 0; index < weight / 2; ++index) shapes.push_back({1, u"every"_s});
    if (weight % 2 != 0) shapes.push_back({1, u"pending"_s});
    return shapes;
  }
  if (request.week_strategy == u"preserve"_s) refuse(u"Új tanítási feladatnál nincs megőrizhető hétbeosztás."_s);
  const int card_weight = request.week_strategy == u"every"_s ? 2 : 1;
  if (weight % card_weight != 0) refuse(u"A megadott heti óraszám nem osztható fel a választott hétbeosztással."_s);
  for (int index = 0; index < weight / card_weight; ++index) shapes.push_back({1, request.week_strategy});
  return shapes;
}

QString name_of_group_or_class(const ProjectAggregate& project, const std::optional<QString>& group_id,
                               const QString& class_id) {
  if (group_id) return project.groups.at(*group_id).name;
  const NamedEntity* school_class = project.classes.find(class_id);
  return school_class ? school_class->name : QString();
}

}  // namespace

void validate_task_request(const ProjectAggregate& live, const TeachingTaskEditRequest& request) {
  for (const QString& id : request.all_teacher_ids()) {
    const Teacher* teacher = live.teachers.find(id);
    if (!teacher || !teacher->active) refuse(u"Csak aktív, létező tanár választható."_s);
  }
  const NamedEntity* subject = live.subjects.find(request.subject_id);
  if (!subject || !subject->active) refuse(u"Csak aktív, létező tantárgy választható."_s);
  const QStringList classes = request.all_class_ids();
  for (const QString& id : classes) {
    const NamedEntity* school_class = live.classes.find(id);
    if (!school_class || !school_class->active) refuse(u"Csak aktív, létező osztály választható."_s);
  }
  const auto covers_classes = [&](const Group& group) {
    const QStringList sources = group.class_ids();
    return std::all_of(classes.begin(), classes.end(), [&](const QString& id) { return sources.contains(id); });
  };
  if (request.group_id) {
    const Group* group = live.groups.find(*request.group_id);
    if (!group || !group->active) refuse(u"Csak aktív, létező csoport választható."_s);
    if (!covers_classes(*group)) refuse(u"A kiválasztott osztályok egyike nem forrásosztálya a csoportnak."_s);
  }
  for (const QString& id : request.parallel_group_ids) {
    const Group* group = live.groups.find(id);
    if (!group || !group->active) refuse(u"Csak aktív, létező párhuzamos csoport választható."_s);
    if (!covers_classes(*group)) refuse(u"Az egyik párhuzamos csoport nem a kiválasztott osztályhoz tartozik."_s);
  }
  for (const QString& id : request.parallel_teacher_ids) {
    const Teacher* teacher = live.teachers.find(id);
    if (!teacher || !teacher->active) refuse(u"Minden párhuzamos taghoz aktív, létező tanár szükséges."_s);
  }
  static const QStringList strategies{u"A"_s, u"B"_s, u"auto"_s, u"every"_s, u"pending"_s, u"preserve"_s};
  if (!strategies.contains(request.week_strategy)) refuse(u"Érvénytelen hétmód."_s);
  if (request.weekly_weight_half_units < 1 || request.weekly_weight_half_units > 80) {
    refuse(u"A heti óraszám 0,5 és 40 óra között lehet."_s);
  }
  for (const QString& id : request.all_room_ids()) {
    const Room* room = live.rooms.find(id);
    if (!room || !room->active) refuse(u"Csak aktív, létező tanterem választható."_s);
    const std::optional<QString> room_site = live.room_site_id(id);
    for (const QString& class_id : classes) {
      const QString& class_site = live.classes.at(class_id).site_id;
      if (!class_site.isEmpty() && room_site != class_site) {
        refuse(u"Az egyik kiválasztott terem nem az osztály feladatellátási helyéhez tartozik."_s);
      }
    }
  }
}

TeachingTaskEditPlan plan_task_creation(const ProjectReader& projects, const TeachingTaskEditRequest& request) {
  const ProjectAggregate& live = projects.project();
  validate_task_request(live, request);
  const std::vector<CardShape> shapes = new_task_shapes(request);

  const bool parallel = is_parallel_template(request.structure_template_code);
  QStringList target_groups;
  if (request.group_id) target_groups.push_back(*request.group_id);
  if (parallel) {
    for (const QString& id : request.parallel_group_ids) {
      if (!target_groups.contains(id)) target_groups.push_back(id);
    }
  }
  std::vector<Member> members;
  if (parallel && !request.parallel_group_ids.isEmpty()) {
    if (!request.group_id) refuse(u"A párhuzamos starterhez válassz elsődleges csoportot."_s);
    if (target_groups.size() < 2) refuse(u"A párhuzamos kapcsolathoz legalább két különböző csoport szükséges."_s);
    if (request.parallel_teacher_ids.size() != target_groups.size() - 1) {
      refuse(u"Minden további párhuzamos csoporthoz válassz külön tanárt."_s);
    }
    QStringList teachers{request.teacher_id};
    teachers += request.parallel_teacher_ids;
    if (QSet<QString>(teachers.begin(), teachers.end()).size() != target_groups.size()) {
      refuse(u"A párhuzamos tagokhoz különböző tanárok szükségesek."_s);
    }
  } else if (parallel && request.parallel_rule_enabled) {
    refuse(u"A párhuzamos szabályhoz legalább két kapcsolható csoport szükséges."_s);
  }
  // A parallel template with no group at all would have no member and create nothing, which
  // the user could not tell from success.
  if (parallel && target_groups.isEmpty()) {
    refuse(u"A párhuzamos vagy csoportbontásos feladathoz válassz csoportot."_s);
  }
  if (parallel) {
    for (qsizetype index = 0; index < target_groups.size(); ++index) {
      const QString teacher = index == 0 ? request.teacher_id : request.parallel_teacher_ids.at(index - 1);
      members.push_back({teacher, target_groups.at(index)});
    }
  } else {
    members.push_back({request.teacher_id, request.group_id});
  }

  const QString stamp = utc_now();
  const QString subject_name = live.subjects.at(request.subject_id).name;
  // Over the read-only side of the owner: the planner previews cards and never stores one.
  const ManualLessonCardService cards(projects);
  TeachingTaskState after;
  for (std::size_t member_index = 0; member_index < members.size(); ++member_index) {
    const Member& member = members[member_index];
    const bool first = member_index == 0;
    QList<LessonCard> member_cards;
    for (const CardShape& shape : shapes) {
      const ManualLessonCardRequest card{
          .teacher_id = member.teacher_id,
          .subject_id = request.subject_id,
          .class_id = request.class_id,
          .group_id = member.group_id,
          .room_id = first ? request.room_id : std::nullopt,
          .duration_units = shape.duration,
          .week_mode = shape.week_mode,
          .period_scope_kind = request.period_scope_kind.value_or(QStringLiteral("all_periods")),
          .teaching_period_id = request.period_scope_kind == u"specific_period"_s ? request.teaching_period_id
                                                                                   : std::nullopt,
          .counts_towards_class_daily_max = request.counts_towards_class_daily_max,
          .planning_enabled = request.planning_enabled,
          .teacher_ids = members.size() == 1 ? request.all_teacher_ids() : QStringList{member.teacher_id},
          .room_ids = first ? request.all_room_ids() : QStringList{},
          .class_ids = request.all_class_ids()};
      member_cards.push_back(cards.preview_create(card));
    }
    if (!request.occurrence_durations.isEmpty()) {
      const bool unlinked = parallel && !request.parallel_rule_enabled;
      QString display_name = request.structure_display_name.trimmed();
      if (display_name.isEmpty()) {
        display_name = subject_name + u" · "_s + name_of_group_or_class(live, member.group_id, request.class_id);
        if (unlinked) display_name += u" · párhuzamos kapcsolat nélkül"_s;
      }
      std::optional<QString> preset = request.structure_preset_code;
      if (unlinked) preset = u"unlinked:"_s + request.structure_preset_code.value_or(u"custom"_s);
      const LessonStructure structure{.id = prefixed_id(u"structure-"_s),
                                      .display_name = display_name,
                                      .mode = request.structure_mode,
                                      .required_weekly_weight_half_units = request.weekly_weight_half_units,
                                      .preset_code = preset,
                                      .template_code = request.structure_template_code,
                                      .preferred_time_window = request.preferred_time_window.trimmed(),
                                      .created_at = stamp,
                                      .updated_at = stamp};
      after.structures.push_back(structure);
      after.occurrences += structure_occurrences(structure.id, member_cards, stamp);
    }
    after.cards += member_cards;
  }
  TeachingTaskState before;
  if (parallel && request.parallel_rule_enabled) {
    const RuleReadService rules(projects);
    const EntityConstraintsPlan links =
        GroupLinkPlanner(rules).plan_group_parallel_constraints(target_groups.front(), target_groups.mid(1));
    before.rules = links.before;
    after.rules = links.after;
  }

  ProjectAggregate candidate = live;
  for (const LessonCard& card : after.cards) {
    if (candidate.lesson_cards.contains(card.id)) refuse(u"Az új órakártya azonosítója már használatban van."_s);
    candidate.lesson_cards.insert_or_assign(card.id, card);
  }
  for (const LessonStructure& structure : after.structures) candidate.lesson_structures.insert_or_assign(structure.id, structure);
  for (const LessonStructureOccurrence& occurrence : after.occurrences) {
    candidate.lesson_structure_occurrences.insert_or_assign(occurrence.id, occurrence);
  }
  for (const TimetableRule& rule : before.rules) candidate.timetable_rules.erase(rule.id);
  for (const TimetableRule& rule : after.rules) candidate.timetable_rules.insert_or_assign(rule.id, rule);
  candidate.validate();
  return {.before = before, .after = after, .placed_count = 0, .import_owned = false};
}

TeachingTaskEditPlan plan_task_deletion(const ProjectAggregate& live, const QStringList& lesson_ids) {
  const QStringList ids = sorted_ids(lesson_ids, u"Nincs kiválasztott tanítási feladat."_s);
  const QList<LessonCard> selected = selected_task_cards(live, ids);
  const LessonCard& source = selected.front();

  QList<LessonStructureOccurrence> occurrences;
  QSet<QString> structure_ids;
  for (const auto& [id, occurrence] : live.lesson_structure_occurrences) {
    if (occurrence.active && ids.contains(occurrence.lesson_card_id)) {
      occurrences.push_back(occurrence);
      structure_ids.insert(occurrence.structure_id);
    }
  }
  QList<LessonStructure> structures;
  if (structure_ids.size() == 1) {
    const QString structure_id = *structure_ids.begin();
    QList<LessonStructureOccurrence> all_of_structure;
    QSet<QString> structure_cards;
    for (const auto& [id, occurrence] : live.lesson_structure_occurrences) {
      if (occurrence.structure_id != structure_id) continue;
      all_of_structure.push_back(occurrence);
      structure_cards.insert(occurrence.lesson_card_id);
    }
    if (structure_cards == QSet<QString>(ids.begin(), ids.end())) {
      structures.push_back(live.lesson_structures.at(structure_id));
      occurrences = all_of_structure;
    }
  }
  const QList<LessonCard> task_cards = source.is_import_owned() ? assignment_cards(live, source) : selected;
  if (structures.isEmpty()) {
    for (const LessonCard& card : task_cards) {
      if (!same_target(card, source) || card.all_room_ids() != source.all_room_ids()) {
        refuse(u"Több különböző tanítási feladat nem törölhető egy műveletben."_s);
      }
    }
  }
  const QList<Placement> placements = placements_of(live, task_cards);
  ProjectAggregate candidate = live;
  for (const LessonStructureOccurrence& occurrence : occurrences) candidate.lesson_structure_occurrences.erase(occurrence.id);
  for (const LessonStructure& structure : structures) candidate.lesson_structures.erase(structure.id);
  for (const LessonCard& card : task_cards) {
    candidate.lesson_cards.erase(card.id);
    candidate.placements.erase(card.id);
  }
  candidate.validate();
  return {.before = {.cards = task_cards, .placements = placements, .structures = structures, .occurrences = occurrences},
          .after = {},
          .placed_count = static_cast<int>(placements.size()),
          .import_owned = any_imported(task_cards)};
}

TeachingTaskEditPlan plan_structure_from_cards(const ProjectAggregate& live, const QStringList& lesson_ids,
                                               const QString& display_name) {
  QStringList ids;
  for (const QString& id : lesson_ids) {
    if (!ids.contains(id)) ids.push_back(id);
  }
  if (ids.isEmpty()) refuse(u"Nincs kijelölt órakártya."_s);
  QList<LessonCard> cards;
  for (const QString& id : ids) {
    const LessonCard* card = live.lesson_cards.find(id);
    if (!card) refuse(u"A kijelölt órakártyák egyike nem található."_s);
    cards.push_back(*card);
  }
  for (const auto& entry : live.lesson_structure_occurrences) {
    if (ids.contains(entry.second.lesson_card_id)) refuse(u"Az egyik kijelölt órakártya már struktúrához tartozik."_s);
  }
  const LessonCard& first = cards.front();
  for (const LessonCard& card : cards) {
    if (card.subject_id != first.subject_id || card.all_class_ids() != first.all_class_ids() ||
        card.group_id != first.group_id) {
      refuse(u"Csak azonos tantárgyhoz és célhoz tartozó kártyákból készíthető órastruktúra."_s);
    }
  }
  const QString stamp = utc_now();
  int weight = 0;
  for (const LessonCard& card : cards) weight += card.weekly_weight_half_units.value_or(0);
  QString name = display_name.trimmed();
  if (name.isEmpty()) {
    const NamedEntity* subject = live.subjects.find(first.subject_id);
    name = (subject ? subject->name : QString()) + u" · "_s + name_of_group_or_class(live, first.group_id, first.class_id);
  }
  const LessonStructure structure{.id = prefixed_id(u"structure-"_s),
                                  .display_name = name,
                                  .mode = u"custom"_s,
                                  .required_weekly_weight_half_units = weight,
                                  .preset_code = std::nullopt,
                                  .template_code = u"normal"_s,
                                  .preferred_time_window = QString(),
                                  .created_at = stamp,
                                  .updated_at = stamp};
  const QList<LessonStructureOccurrence> occurrences =
      structure_occurrences(structure.id, cards, stamp);
  ProjectAggregate candidate = live;
  candidate.lesson_structures.insert_or_assign(structure.id, structure);
  for (const LessonStructureOccurrence& occurrence : occurrences) {
    candidate.lesson_structure_occurrences.insert_or_assign(occurrence.id, occurrence);
  }
  candidate.validate();
  const QList<Placement> placements = placements_of(live, cards);
  return {.before = {.cards = cards, .placements = placements},
          .after = {.cards = cards, .placements = placements, .structures = {structure}, .occurrences = occurrences},
          .placed_count = static_cast<int>(placements.size()),
          .import_owned = any_imported(cards)};
}

}  // namespace zorvek::teaching_tasks
