/*
 * Builds the three demo schools through their generator functions and checks the finished projects
 * as a school would: reproducible, free of clashes, plannable and plausible. The tests loop over
 * DEMOS and take their project from project_of, which builds it on first use and keeps it, so no
 * test depends on another having run first. The clash and Napközi tests read the placements
 * through facts_of, which turns them into clock times with the resources they tie up. The
 * remaining tests work directly on cards, rules and groups, unplaced cards included.
 */
#include "domain/records/lesson_card.h"
#include "domain/timetable_spans.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace zorvek::demo {
namespace {

struct Demo {
  const char* name;
  ProjectAggregate (*build)();
};

// The order matters: the last test picks the basic, complex and expert demos by index 0, 1 and 2.
const Demo DEMOS[] = {{"basic", build_basic_demo},
                      {"complex", build_complex_demo},
                      {"expert", build_expert_demo}};

// The cache key is the address of the DEMOS entry, so callers must pass the entry by reference; a
// copy would miss the cache and be built again. std::map never moves its nodes, so a returned
// reference, and the card pointers taken from it, stay valid while the other demos are added.
const ProjectAggregate& project_of(const Demo& demo) {
  static std::map<const Demo*, ProjectAggregate> built;
  auto found = built.find(&demo);
  if (found == built.end()) found = built.emplace(&demo, demo.build()).first;
  return found->second;
}

// Two modes share a week when the AND of their bits is not zero: A and B give 1 & 2 = 0, A and an
// every-week lesson give 1 & 3 = 1. Any text other than "A" or "B" counts as every week.
int week_bits(const QString& mode) { return mode == u"A" ? 1 : mode == u"B" ? 2 : 3; }

// A placed lesson as clock time on a weekday, with everybody and everything it ties up.
struct Fact {
  // Points into the project's lesson_cards, so the project must outlive the fact.
  const LessonCard* card;
  int weekday;
  int start;
  int end;
  int weeks;
  QStringList keys;  // "teacher:", "room:", "class:" and "group:" followed by the id
};

// Resolves every placement to the bell periods it covers under the schedule profile of its day.
// Comparing clock times instead of period ids lets lessons from different bell schedules be
// checked against each other.
std::vector<Fact> facts_of(const ProjectAggregate& project) {
  std::vector<Fact> facts;
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard& card = project.lesson_cards.at(card_id);
    const TeachingDay& day = project.teaching_days.at(placement.teaching_day_id);
    const auto span = occupied_lesson_periods(project, day.schedule_profile_id,
                                               placement.bell_period_id, card.duration_units);
    // A double lesson placed on the last period would give a span of one instead of two and is
    // reported here. EXPECT rather than ASSERT, because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_EQ(span.size(), static_cast<std::size_t>(card.duration_units)) << qPrintable(card_id);
    if (span.empty()) continue;
    // Runs from the start of the first period to the end of the last, so a break inside a double
    // lesson counts as occupied too.
    Fact fact{&card, day.weekday_key, clock_minute(span.front().start_time).value(),
              clock_minute(span.back().end_time).value(), week_bits(card.week_mode), {}};
    for (const QString& id : card.all_teacher_ids()) fact.keys << QStringLiteral("teacher:") + id;
    for (const QString& id : card.all_room_ids()) fact.keys << QStringLiteral("room:") + id;
    QStringList classes = card.all_class_ids();
    // A group's lesson also ties up all classes the group draws from, which is how it can clash
    // with a whole-class lesson.
    if (card.group_id) {
      fact.keys << QStringLiteral("group:") + *card.group_id;
      classes << project.groups.at(*card.group_id).class_ids();
    }
    // A class may come from both the card and its group. Left in twice, it would list the same
    // fact twice under one key and the lesson would clash with itself.
    classes.removeDuplicates();
    for (const QString& id : classes) fact.keys << QStringLiteral("class:") + id;
    facts.push_back(fact);
  }
  return facts;
}

// Whether two group cards belong to one mandatory parallel rule.
bool declared_parallel(const ProjectAggregate& project, const LessonCard& a, const LessonCard& b) {
  // A card for a whole class has no group and so can never be excused as parallel. Two cards of
  // the same group can pass the test below, but their clash still shows under the "group:" key,
  // since the caller excuses "class:" keys only.
  if (!a.group_id || !b.group_id) return false;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (rule.rule_type == u"parallel_groups_same_time" && rule.requirement_level == u"mandatory" &&
        rule.targets.groups.contains(*a.group_id) && rule.targets.groups.contains(*b.group_id)) {
      return true;
    }
  }
  return false;
}

TEST(DemoProjectsTest, EveryBuildGivesTheSameProject) {
  for (const Demo& demo : DEMOS) {
    SCOPED_TRACE(demo.name);
    // Compares a fresh build with the cached one; anything in the generator that varies from run
    // to run would show up here.
    EXPECT_TRUE(demo.build() == project_of(demo));
    EXPECT_NO_THROW(project_of(demo).validate());
  }
}

TEST(DemoProjectsTest, PlacedLessonsNeverMeetForATeacherRoomClassOrGroup) {
  for (const Demo& demo : DEMOS) {
    SCOPED_TRACE(demo.name);
    const ProjectAggregate& project = project_of(demo);
    const std::vector<Fact> facts = facts_of(project);
    std::map<std::pair<QString, int>, std::vector<const Fact*>> by_key;
    for (const Fact& fact : facts) {
      for (const QString& key : fact.keys) by_key[{key, fact.weekday}].push_back(&fact);
    }
    int clashes = 0;
    for (const auto& [key, list] : by_key) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
          const Fact& a = *list[i];
          const Fact& b = *list[j];
          // The ends are exclusive: a lesson that starts the minute another ends does not overlap
          // it.
          if (!(a.start < b.end && b.start < a.end) || !(a.weeks & b.weeks)) continue;
          // Halves of a class taught side by side share the class, and nothing else.
          if (key.first.startsWith(u"class:") && a.start == b.start &&
              declared_parallel(project, *a.card, *b.card)) {
            continue;
          }
          ADD_FAILURE() << qPrintable(key.first) << " day " << key.second << ": "
                        << qPrintable(a.card->id) << " and " << qPrintable(b.card->id);
          ++clashes;
        }
      }
    }
    EXPECT_EQ(clashes, 0);
  }
}

TEST(DemoProjectsTest, NapkoziFollowsTheClassesLessonsOfTheDay) {
  int activities = 0;
  for (const Demo& demo : DEMOS) {
    SCOPED_TRACE(demo.name);
    const ProjectAggregate& project = project_of(demo);
    const std::vector<Fact> facts = facts_of(project);
    for (const Fact& activity : facts) {
      if (project.subjects.at(activity.card->subject_id).name != u"Napközi") continue;
      ++activities;
      const QString class_key = QStringLiteral("class:") + activity.card->class_id;
      bool earlier = false;
      for (const Fact& other : facts) {
        // Weeks are not compared, so a lesson held in week A alone must also end before the
        // activity. Group lessons count as well, through the class keys of their facts.
        if (&other == &activity || other.weekday != activity.weekday || !other.keys.contains(class_key)) continue;
        // Without this flag a day with no other lesson of the class would pass, as the check below
        // would never run.
        earlier = earlier || other.end <= activity.start;
        EXPECT_LE(other.end, activity.start) << qPrintable(other.card->id);
      }
      EXPECT_TRUE(earlier) << qPrintable(activity.card->id);
    }
  }
  // Keeps the test from passing on demos that place no such activities.
  EXPECT_GT(activities, 50);
}

TEST(DemoProjectsTest, ParallelGroupsArePlacedTogether) {
  for (const Demo& demo : DEMOS) {
    SCOPED_TRACE(demo.name);
    const ProjectAggregate& project = project_of(demo);
    int rules = 0;
    for (const auto& [rule_id, rule] : project.timetable_rules) {
      if (rule.rule_type != u"parallel_groups_same_time") continue;
      ++rules;
      // The rule pairs each group's cards of one length and week in ascending id order.
      std::map<std::pair<int, QString>, std::vector<std::vector<QString>>> runs;
      for (const QString& group : rule.targets.groups) {
        std::map<std::pair<int, QString>, std::vector<QString>> own;
        for (const auto& [card_id, card] : project.lesson_cards) {
          if (card.group_id == group) own[{card.duration_units, card.week_mode}].push_back(card_id);
        }
        // Sorting makes the k-th id of one group the partner of the k-th id of the others,
        // whatever order the cards were visited in.
        for (auto& [signature, ids] : own) {
          std::sort(ids.begin(), ids.end());
          runs[signature].push_back(ids);
        }
      }
      for (const auto& [signature, groups] : runs) {
        // A group adds a run only for the signatures it has. If two of three groups had double
        // lessons, there would be 2 runs against 3 targets, and the pairing would fail here.
        ASSERT_EQ(groups.size(), static_cast<std::size_t>(rule.targets.groups.size()));
        for (std::size_t k = 0; k < groups.front().size(); ++k) {
          const Placement* first = project.placements.find(groups.front()[k]);
          for (const auto& ids : groups) {
            ASSERT_EQ(ids.size(), groups.front().size());
            const Placement* other = project.placements.find(ids[k]);
            // Partners are either all placed or all unplaced; the null check below then covers
            // both pointers.
            ASSERT_EQ(first == nullptr, other == nullptr) << qPrintable(ids[k]);
            if (first) {
              EXPECT_EQ(other->teaching_day_id, first->teaching_day_id);
              EXPECT_EQ(other->bell_period_id, first->bell_period_id);
            }
          }
        }
      }
    }
    EXPECT_GT(rules, 10);
  }
}

// Every lesson card, placed or not, fits in its week: no room and no teacher is booked for more
// lesson time in week A or week B than the week holds, so the whole school can be planned.
TEST(DemoProjectsTest, NoRoomOrTeacherIsBookedBeyondItsWeek) {
  for (const Demo& demo : DEMOS) {
    SCOPED_TRACE(demo.name);
    const ProjectAggregate& project = project_of(demo);
    std::map<QString, int> lessons_of_profile;
    for (const auto& [id, period] : project.bell_periods) {
      if (period.slot_type == u"lesson") ++lessons_of_profile[period.schedule_profile_id];
    }
    std::map<QString, int> days_of_profile;
    for (const auto& [id, day] : project.teaching_days) ++days_of_profile[day.schedule_profile_id];
    std::map<std::pair<QString, int>, int> booked;  // (resource, week bit) → lesson slots
    std::map<QString, int> week_length;             // resource → the longest week of its profiles
    for (const auto& [card_id, card] : project.lesson_cards) {
      const QString& branch = project.class_branch_assignments.at(card.class_id);
      const QString& profile = project.education_branches.at(branch).schedule_profile_id;
      // Lessons per day times days per week: 8 lessons on 5 days give 40 slots.
      const int length = lessons_of_profile[profile] * days_of_profile[profile];
      QStringList resources;
      // Resources are keyed by name, with a prefix that keeps a teacher and a room of the same
      // name apart. Two teachers sharing a name would be added together; the uniqueness of teacher
      // names is checked in the next test.
      for (const QString& id : card.all_teacher_ids()) resources << QStringLiteral("teacher ") + project.teachers.at(id).name;
      for (const QString& id : card.all_room_ids()) resources << QStringLiteral("room ") + project.rooms.at(id).name;
      for (const QString& resource : resources) {
        week_length[resource] = std::max(week_length[resource], length);
        for (int week : {1, 2}) {
          // An every-week double adds 2 to both weeks, a week-A double adds 2 to week A alone.
          if (week_bits(card.week_mode) & week) booked[{resource, week}] += card.duration_units;
        }
      }
    }
    for (const auto& [key, lessons] : booked) {
      EXPECT_LE(lessons, week_length.at(key.first)) << qPrintable(key.first) << " in week " << key.second;
    }
  }
}

// Matches the subject by its displayed name, not its id, and expects every group to have a
// subject.
int count_groups(const ProjectAggregate& project, const char16_t* subject, const char16_t* type) {
  return static_cast<int>(std::count_if(project.groups.begin(), project.groups.end(), [&](const auto& entry) {
    const Group& group = entry.second;
    return project.subjects.at(*group.subject_id).name == subject && group.group_type == type;
  }));
}

TEST(DemoProjectsTest, LooksLikeAHungarianSchool) {
  for (const Demo& demo : DEMOS) {
    SCOPED_TRACE(demo.name);
    const ProjectAggregate& project = project_of(demo);
    EXPECT_GT(count_groups(project, u"Angol nyelv", u"Bontott csoport"), 10);
    EXPECT_GT(count_groups(project, u"Testnevelés", u"Összevont csoport"), 3);
    std::map<QString, int> load;
    for (const auto& [id, card] : project.lesson_cards) {
      for (const QString& teacher : card.all_teacher_ids()) load[teacher] += *card.weekly_weight_half_units;
    }
    std::set<QString> names;
    for (const auto& [id, teacher] : project.teachers) {
      // The load is in half lessons, hence 52 for 26. A teacher without any card gets a load of 0
      // from the map and fails the lower bound.
      EXPECT_TRUE(load[id] > 0 && load[id] <= 52) << qPrintable(teacher.name);  // at most 26 lessons
      EXPECT_EQ(teacher.name.split(u' ').size(), 2) << qPrintable(teacher.name);
      names.insert(teacher.name);
    }
    // The set drops duplicates, so equal sizes mean that no two teachers share a name.
    EXPECT_EQ(names.size(), project.teachers.size());
    for (const auto& [id, school_class] : project.classes) {
      EXPECT_TRUE(school_class.homeroom_teacher_id.has_value()) << qPrintable(school_class.name);
    }
  }
  const ProjectAggregate& basic = project_of(DEMOS[0]);
  EXPECT_EQ(count_groups(basic, u"Napközi", u"Egyéb"), 8);  // grades 1 to 4

  const ProjectAggregate& complex = project_of(DEMOS[1]);
  EXPECT_TRUE(complex.metadata.ab_week_enabled);
  for (const auto& [id, profile] : complex.schedule_profiles) EXPECT_EQ(profile.week_cycle_mode, u"AB");
  const auto lab_doubles = std::count_if(complex.lesson_cards.begin(), complex.lesson_cards.end(),
                                         [](const auto& entry) {
                                           return entry.second.duration_units == 2 &&
                                                  entry.second.week_mode != u"every";
                                         });
  EXPECT_GE(lab_doubles, 2 * 7);  // grades 10 and 11 take their labs in alternating halves
  const auto conflicts = std::count_if(complex.timetable_rules.begin(), complex.timetable_rules.end(),
                                       [](const auto& entry) {
                                         return entry.second.rule_type == u"student_conflict_groups_not_same_time";
                                       });
  EXPECT_GT(conflicts, 0);

  const ProjectAggregate& expert = project_of(DEMOS[2]);
  EXPECT_EQ(expert.site_travel_times.size(), 6u);  // both directions between three sites
  std::set<QString> first_bells;
  for (const auto& [id, period] : expert.bell_periods) {
    // Collects the distinct start times of lesson 1; profiles that begin at the same time would
    // count once.
    if (period.lesson_number == 1) first_bells.insert(period.start_time);
  }
  EXPECT_EQ(first_bells.size(), 2u);  // two bell schedules
  EXPECT_GT(count_groups(expert, u"Matematika", u"Évfolyamcsoport"), 0);  // elective bands
}

}  // namespace
}  // namespace zorvek::demo
