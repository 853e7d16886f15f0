// The after-lessons check of the group placement policies works from an index of the source
// classes' lessons. This compares it, on the shipped demonstration schools, with a plain
// evaluation written here that scans every card and every fact for each group lesson.

#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/project/demo_catalog.h"
#include "domain/text_rules.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/application/checks/rule_test_support.h"
#include "tests/support/built_demo_folder.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace zorvek {
namespace {

using testing::built_demo_file;
using Facts = std::vector<const PlacementFact*>;

// "every" stands for both weeks, A and B. An unknown mode gives an empty list, which shares a week
// with nothing.
QStringList concrete_weeks(const QString& week_mode) {
  if (week_mode == u"every") return {QStringLiteral("A"), QStringLiteral("B")};
  if (week_mode == u"A" || week_mode == u"B") return {week_mode};
  return {};
}

bool share_week(const QString& week_mode, const QStringList& weeks) {
  const QStringList own = concrete_weeks(week_mode);
  return std::any_of(own.begin(), own.end(), [&weeks](const QString& week) { return weeks.contains(week); });
}

// Works on its own copy, so the caller's list keeps its order.
QStringList sorted(QStringList ids) {
  std::sort(ids.begin(), ids.end(), code_point_less);
  return ids;
}

// How far the plain evaluation got with the group lessons it judged, so that a comparison
// that only ever met the early exits does not pass for a full one.
struct Reached {
  // Counted once a lesson belongs to a target group and shares a week with the rule, before the
  // other tests.
  int judged = 0;
  int kept = 0;  // compared with the sources' end and found late enough
  std::map<QString, int> raised{};  // by check type
};

// The after-lessons policy read straight from its description: for every group lesson, all
// cards of the project are searched for the source classes' ordinary lessons, and all facts
// for those lessons' placements on the day.
std::vector<CheckIssue> plain_after_source_issues(const ProjectAggregate& project, const std::vector<PlacementFact>& facts,
                                                  const TimetableRule& rule, Reached& reached) {
  const QJsonObject& config = rule.config;
  // A rule without a week mode holds in both weeks.
  const QStringList configured_weeks = concrete_weeks(config.value(u"week_mode").toString(QStringLiteral("every")));
  QList<int> weekdays;
  for (const QJsonValue& day : config.value(u"weekdays").toArray()) weekdays << day.toInt();
  // The list also goes into the context of a finding, where its order would show.
  std::sort(weekdays.begin(), weekdays.end());
  const int buffer = config.value(u"buffer_periods").toInt(0);
  const QString severity = rule.requirement_level == u"mandatory" ? QStringLiteral("error") : QStringLiteral("warning");
  // A higher priority gives a smaller weight, at least 1: priority 400 gives 600, and 1000 or more
  // gives 1.
  const int weight = std::max(1, 1000 - rule.priority);

  // These are pointers into `facts`, which must stay unchanged while they are in use. Facts
  // without a card, day or slot are left out here, so the code below reads the card and the slot
  // without asking again.
  Facts complete;
  for (const PlacementFact& fact : facts) {
    if (fact.has_card_day_and_slot()) complete.push_back(&fact);
  }
  std::vector<CheckIssue> issues;
  // Builds the finding, counts it by type and stores it. The violation value is raised to at least
  // 1, so a distance of 0 or less still weighs something.
  const auto raise = [&](const PlacementFact* fact, const char* type, const char* description, IssueMembers context,
                         int value) {
    CheckIssue found = fact_issue({.check_type = QString::fromUtf8(type),
                                            .severity = severity,
                                            .category = QStringLiteral("Csoport elhelyezése"),
                                            .description = QString::fromUtf8(description),
                                            .facts = {fact},
                                            .rule_id = rule.id,
                                            .affected_ids = rule.targets.groups,
                                            .context = std::move(context),
                                            .violation_value = std::max(1, value)});
    // The penalty is value times weight, so a value of 3 at priority 400 costs 1800. Errors get
    // neither figure here.
    if (severity == u"warning") {
      found.effective_weight = weight;
      found.quality_penalty = found.violation_value * weight;
    }
    ++reached.raised[found.check_type];
    issues.push_back(std::move(found));
  };

  // A group lesson gets at most one finding. The tests run in a fixed order, namely allowed day,
  // complete sources, sources with lessons on that day, and start time, and each failure ends the
  // work on that lesson. The later tests rely on the earlier ones having passed.
  for (const PlacementFact* fact : complete) {
    const LessonCard& card = *fact->card;
    if (!(card.group_id && rule.targets.groups.contains(*card.group_id))) continue;
    // The weeks in which both the lesson and the rule hold: a lesson of every week under a rule
    // for week A is judged for A alone. The source lessons below are matched against this list,
    // not against the lesson's own mode.
    QStringList weeks;
    for (const QString& week : concrete_weeks(fact->week_mode)) {
      if (configured_weeks.contains(week)) weeks << week;
    }
    if (weeks.isEmpty()) continue;
    ++reached.judged;
    const int weekday = fact->weekday.value_or(0);
    if (!weekdays.contains(weekday)) {
      raise(fact, "group_placement_day_violation", "A csoportos foglalkozás nem engedélyezett tanítási napra került.",
            {{QStringLiteral("allowed_weekdays"), weekdays}, {QStringLiteral("actual_weekday"), weekday}}, 1);
      continue;
    }
    const Group* group = project.groups.find(*card.group_id);
    if (group == nullptr) continue;
    // A group without listed source classes is measured against its own class, so there is at
    // least one source.
    QStringList sources = group->source_class_ids.isEmpty() ? QStringList{group->class_id} : group->source_class_ids;
    // The number of classes becomes the violation value, so a class listed twice would count
    // double.
    sources.removeDuplicates();

    // Decides whether a card is an ordinary lesson of the class that matters for this group
    // lesson. The card itself, cards with a group and terminal activities do not count; an empty
    // group id is taken as no group.
    const auto is_reference = [&](const LessonCard& other, const QString& class_id) {
      if (other.id == card.id || (other.group_id && !other.group_id->isEmpty())) return false;
      if (card_is_terminal_activity(project, &other) || !share_week(other.week_mode, weeks)) return false;
      // A card bound to one teaching period counts only if the group lesson's placement covers
      // that period; one that names no period does not count.
      if (other.period_scope_kind == u"specific_period" &&
          !(other.teaching_period_id && fact->teaching_period_ids.contains(*other.teaching_period_id))) {
        return false;
      }
      return other.all_class_ids().contains(class_id);
    };
    // Looks for source classes that still have an unplaced ordinary lesson. The search stops at
    // the first such card, so each class appears once and the violation value counts classes, not
    // cards.
    QStringList incomplete;
    for (const QString& class_id : sources) {
      for (const auto& [id, other] : project.lesson_cards) {
        if (is_reference(other, class_id) && !project.placements.contains(id)) {
          incomplete << class_id;
          break;
        }
      }
    }
    // As long as a source lesson is unplaced the end of the day could still move, so the start is
    // not judged.
    if (!incomplete.isEmpty()) {
      raise(fact, "group_source_schedule_incomplete",
            "A forrásosztály rendes órarendje még nem teljes; a tanórák utáni kezdés nem állapítható meg biztonságosan.",
            {{QStringLiteral("source_class_ids"), incomplete}}, static_cast<int>(incomplete.size()));
      continue;
    }
    QStringList empty;
    // Starts empty, which sorts before any time. The times are compared as text here and below,
    // which gives the right order only if they are written with equal width, as in 08:00.
    QString latest_end;
    for (const QString& class_id : sources) {
      bool any = false;
      for (const PlacementFact* other : complete) {
        if (!is_reference(*other->card, class_id) || other->weekday != fact->weekday) continue;
        // is_reference has looked at the week mode of the card; this looks at the week mode and
        // the periods of its placement.
        if (!fact_periods_overlap(*other, *fact) || !share_week(other->week_mode, weeks)) continue;
        any = true;
        latest_end = std::max(latest_end, other->end);
      }
      if (!any) empty << class_id;
    }
    // One source class without a lesson on this day is enough for the finding, even if the others
    // have some. Past this point `latest_end` comes from at least one real lesson.
    if (!empty.isEmpty()) {
      raise(fact, "group_source_day_empty", "Az egyik forrásosztálynak ezen a napon nincs lezárt rendes órarendje.",
            {{QStringLiteral("source_class_ids"), sorted(empty)}}, static_cast<int>(empty.size()));
      continue;
    }
    std::vector<const BellPeriod*> lessons;
    for (const auto& [id, period] : project.bell_periods) {
      if (period.schedule_profile_id == fact->profile_id && period.slot_type == u"lesson" && period.active) {
        lessons.push_back(&period);
      }
    }
    // Positions in this list become distances in the violation value, so equal start times need a
    // fixed order: by sort order, then by id.
    std::sort(lessons.begin(), lessons.end(), [](const BellPeriod* first, const BellPeriod* second) {
      if (first->start_time != second->start_time) return first->start_time < second->start_time;
      if (first->sort_order != second->sort_order) return first->sort_order < second->sort_order;
      return code_point_less(first->id, second->id);
    });
    // The positions of the lessons that start at or after the sources' end. With starts at 08:00,
    // 09:00, 10:00 and 11:00 and an end at 09:45 these are 2 and 3; a buffer of 0 requires
    // position 2, a buffer of 1 position 3.
    std::vector<int> after;
    for (std::size_t index = 0; index < lessons.size(); ++index) {
      if (lessons[index]->start_time >= latest_end) after.push_back(static_cast<int>(index));
    }
    // If the buffer reaches past the last of these lessons, no slot of the day is late enough and
    // the lesson is a violation wherever it stands.
    const bool has_required = buffer < static_cast<int>(after.size());
    const BellPeriod* required = has_required ? lessons[static_cast<std::size_t>(after[static_cast<std::size_t>(buffer)])]
                                              : nullptr;
    if (required != nullptr && fact->start >= required->start_time) {
      ++reached.kept;
      continue;
    }
    // Stays -1 when the lesson's slot is not among the active lesson periods of the profile, which
    // places it before the first one.
    int own = -1;
    for (std::size_t index = 0; index < lessons.size(); ++index) {
      if (lessons[index]->id == fact->slot->id) own = static_cast<int>(index);
    }
    // Without a required lesson the position is counted on past the end of the list: four lessons
    // and a buffer of 1 give 5, so a lesson at position 1 is 4 off. In the case above, with 3
    // required, it would be 2 off.
    const int required_position =
        has_required ? after[static_cast<std::size_t>(buffer)] : static_cast<int>(lessons.size()) + buffer;
    raise(fact, "group_before_source_classes_finished",
          "A csoportos foglalkozás a forrásosztályok utolsó rendes órája előtt kezdődne.",
          {{QStringLiteral("latest_reference_end"), latest_end},
           {QStringLiteral("required_start_time"), required ? required->start_time : QString()},
           {QStringLiteral("buffer_periods"), buffer}},
          required_position - own);
  }
  return issues;
}

bool is_after_source_policy(const TimetableRule& rule) {
  return rule.rule_type == u"group_placement_policy" && rule.config.value(u"mode").toString() == u"after_source_classes";
}

// Reduces each finding to type, cards and value, so that a mismatch prints as readable lines.
QStringList described(const std::vector<CheckIssue>& issues) {
  QStringList lines;
  for (const CheckIssue& issue : issues) {
    lines << issue.check_type + u' ' + issue.lesson_card_ids.join(u',') + u' ' + QString::number(issue.violation_value);
  }
  return lines;
}

// The after-lessons policies of the project's effective rules, both ways; the tally counts
// what the plain evaluation got to see.
void expect_same_findings(const ProjectAggregate& project, Reached& reached) {
  const DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  const std::vector<PlacementFact> facts = placement_facts(owner.project());
  for (const TimetableRule& rule : checks.effective_rules(owner.project())) {
    if (!is_after_source_policy(rule)) continue;
    SCOPED_TRACE(qPrintable(rule.id));
    // The plain evaluation looks at the target groups and ignores other kinds of target, so a rule
    // with such targets would give differences that mean nothing. A failure here leaves this
    // function, and the remaining rules of the project are skipped.
    ASSERT_TRUE(rule.targets.teachers.isEmpty() && rule.targets.classes.isEmpty() && rule.targets.subjects.isEmpty() &&
                rule.targets.rooms.isEmpty() && rule.targets.schedule_profiles.isEmpty())
        << "the plain evaluation selects by groups only";
    const std::vector<CheckIssue> indexed = checks.rule_checks().evaluate_rule(owner.project(), facts, rule);
    const std::vector<CheckIssue> plain = plain_after_source_issues(owner.project(), facts, rule, reached);
    // This comparison makes a difference legible; the next one covers the findings as a whole,
    // including their order.
    EXPECT_EQ(described(indexed), described(plain));
    EXPECT_TRUE(indexed == plain);
  }
}

// The ids are copied out first, so callers can change or erase placements while they go through
// them.
QStringList placed_card_ids(const ProjectAggregate& project) {
  QStringList ids;
  for (const auto& [card_id, placement] : project.placements) ids << card_id;
  return ids;
}

// The unplaced ordinary lessons left out, so that every source timetable is complete and the
// group lessons are compared with the end of their sources' day.
ProjectAggregate with_sources_complete(ProjectAggregate project) {
  // Collected first and erased afterwards, because erasing from the map during its own loop would
  // upset the iteration. The erased cards have no placement, so no placement is left pointing to a
  // missing card.
  QStringList unplaced;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.group_id && !project.placements.contains(id)) unplaced << id;
  }
  for (const QString& id : unplaced) project.lesson_cards.erase(id);
  return project;
}

// The group lessons of the after-lessons policies moved to the first lesson of their day.
ProjectAggregate with_group_lessons_first(ProjectAggregate project) {
  // The sources are completed first; otherwise the finding about incomplete sources would end the
  // check before the start times are compared.
  project = with_sources_complete(std::move(project));
  QSet<QString> groups;
  for (const TimetableRule& rule : effective_planning_rules(project)) {
    if (is_after_source_policy(rule)) groups.unite(QSet<QString>(rule.targets.groups.begin(), rule.targets.groups.end()));
  }
  QHash<QString, QString> first_lesson;  // by profile
  for (const auto& [id, period] : project.bell_periods) {
    if (period.slot_type != u"lesson" || !period.active) continue;
    const QString current = first_lesson.value(period.schedule_profile_id);
    // The comparison is strict, so of two lessons with the same start the one met first stays.
    if (current.isEmpty() || period.start_time < project.bell_periods.at(current).start_time) {
      first_lesson.insert(period.schedule_profile_id, id);
    }
  }
  for (const QString& card_id : placed_card_ids(project)) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    const TeachingDay* day = project.teaching_days.find(project.placements.at(card_id).teaching_day_id);
    if (!card || !day || !card->group_id || !groups.contains(*card->group_id)) continue;
    // Only the slot changes; the lesson keeps its day, and the slot is taken from the profile of
    // that day.
    project.placements.mutable_at(card_id).bell_period_id = first_lesson.value(day->schedule_profile_id);
  }
  return project;
}

// The ordinary lessons of Friday moved to Thursday, so that Friday's sources are empty.
ProjectAggregate with_ordinary_fridays_moved(ProjectAggregate project) {
  // Incomplete sources are reported before empty days, so they have to be completed for the empty
  // Friday to be seen.
  project = with_sources_complete(std::move(project));
  QHash<QString, QString> thursday;  // by profile
  for (const auto& [id, day] : project.teaching_days) {
    // If a profile has several such days, the last one met replaces the others.
    if (day.weekday_key == 4) thursday.insert(day.schedule_profile_id, id);
  }
  for (const QString& card_id : placed_card_ids(project)) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    const TeachingDay* day = project.teaching_days.find(project.placements.at(card_id).teaching_day_id);
    // Lessons with a group stay on Friday, since they are the ones to be judged there. Lessons
    // whose profile has no Thursday stay too.
    if (!card || card->group_id || !day || day->weekday_key != 5 || !thursday.contains(day->schedule_profile_id)) continue;
    project.placements.mutable_at(card_id).teaching_day_id = thursday.value(day->schedule_profile_id);
  }
  return project;
}

// One ordinary lesson of every class with an after-lessons group taken off the grid, so that
// those sources are incomplete again (the shipped schools keep such classes whole).
ProjectAggregate with_a_source_lesson_unplaced(ProjectAggregate project) {
  // The classes that still have to lose a lesson; the loop over the placed cards takes each one
  // out when its lesson is found.
  QSet<QString> source_classes;
  for (const TimetableRule& rule : effective_planning_rules(project)) {
    if (!is_after_source_policy(rule)) continue;
    for (const QString& group_id : rule.targets.groups) {
      const Group* group = project.groups.find(group_id);
      if (group == nullptr) continue;
      for (const QString& class_id : group->class_ids()) source_classes.insert(class_id);
    }
  }
  for (const QString& card_id : placed_card_ids(project)) {
    const LessonCard& card = project.lesson_cards.at(card_id);
    // remove() succeeds only the first time for a class, so each class loses one lesson. The group
    // test must come first: a group lesson would otherwise use up its class without being taken
    // off.
    if (card.group_id || !source_classes.remove(card.class_id)) continue;
    project.placements.erase(card_id);
  }
  return project;
}

TEST(AfterSourceReferenceTest, TheIndexedCheckFindsWhatThePlainOneFindsOnEveryDemoSchool) {
  const SQLiteProjectRepository repository;
  // The shipped schools keep the classes with after-lessons groups whole; the variants take a
  // source lesson off, or complete every source and then move lessons, so that every finding
  // of the check occurs.
  const std::vector<std::pair<const char*, std::function<ProjectAggregate(ProjectAggregate)>>> variants = {
      {"as shipped", [](ProjectAggregate project) { return project; }},
      {"a source lesson unplaced", with_a_source_lesson_unplaced},
      {"sources complete", with_sources_complete},
      {"group lessons first", with_group_lessons_first},
      {"ordinary Fridays moved", with_ordinary_fridays_moved},
  };
  // One tally runs over all schools and variants, so the expectations at the end ask that each
  // case occurs somewhere, not in every school.
  Reached reached;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    const ProjectAggregate shipped = repository.load(built_demo_file(descriptor));
    for (const auto& [name, variant] : variants) {
      SCOPED_TRACE(name);
      // Each variant takes the project by value and so changes a copy; the next one starts again
      // from the shipped state.
      expect_same_findings(variant(shipped), reached);
    }
  }
  // Two empty lists of findings would also be equal, so these counts make sure that lessons were
  // judged and that some passed the last test.
  EXPECT_GT(reached.judged, 0);
  EXPECT_GT(reached.kept, 0);
  for (const char* type : {"group_source_schedule_incomplete", "group_source_day_empty",
                           "group_before_source_classes_finished"}) {
    // A type that was never raised is entered with 0 by this access and so fails the expectation.
    EXPECT_GT(reached.raised[type], 0) << type;
  }
}

}  // namespace
}  // namespace zorvek
