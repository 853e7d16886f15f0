/*
 * Turns the curriculum of each grade into draft lesson cards and gathers them into units, sets of
 * cards that share one start. add_lessons builds the grades first, lets the fillers bring the
 * cards up to the planned number, and adds conflict rules last, because they read the splits
 * recorded on the way. The builders choose teachers, book their load on the shared roster and
 * refer to cards by index into school_.cards, which only grows here. Odd half-week cards of
 * whole-class lines wait for pair_alternating_weeks, and homeroom lessons follow the other lines
 * of the grade. A plan that does not work out ends in std::logic_error.
 */
#include "tools/demo_builder/generator/demo_school_lessons.h"

#include "domain/records/lesson_card.h"
#include "domain/text_rules.h"

#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace zorvek::demo {
namespace {

// Placement order: units that tie up many resources go first.
enum Rank : int {
  // The placement sorts by this number in ascending order, but only after the terminal flag and
  // the count of missed rounds. A unit that failed to find a start can therefore overtake a lower
  // rank in a later round.
  RankGradeGroups = 0,
  RankGenderPair = 1,
  RankHalves = 2,
  RankLab = 3,
  RankDouble = 4,
  RankAlternating = 5,
  RankSingle = 6,
  // Whole-class A or B cards that found no partner of the same duration in pair_alternating_weeks;
  // the pairs themselves get RankAlternating.
  RankHalfWeek = 7,
  RankFiller = 8,
  RankTerminal = 9,
};

// Compared with the subject text of the curriculum lines, so the two spellings must agree exactly.
// A line with this subject skips the split handling and goes to add_homeroom_lessons.
const QString HOMEROOM_SUBJECT = QStringLiteral("Osztályfőnöki");

// A short group code: words with digits stay, other words give their first three letters.
QString group_code(const QString& name) {
  QStringList parts;
  for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
    const bool keeps = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
    // "7.a angol 1" becomes "7.a ANG 1": the first and last words hold digits and stay as they
    // are. A word shorter than three letters is kept whole, in capitals.
    parts.append(keeps ? word : word.left(3).toUpper());
  }
  return parts.join(u' ');
}

// Load is counted in half-weeks: a weekly lesson of duration 1 weighs 2, and one held only in week
// A or B weighs 1. Three halves at duration 2 weigh 6. add_fillers passes a bare 2 for its weekly
// cards, so a change of scale here must reach that place too.
int weekly_weight(int duration, int halves) { return duration * halves; }

}  // namespace

// Walks the branches in plan order and each branch's grades upwards. A grade without classes is
// left out, so the callers may take the first class of a grade without checking. The result points
// into school_.plan, which must stay unchanged while it is in use.
std::vector<DemoLessonWriter::Grade> DemoLessonWriter::grades() const {
  std::vector<Grade> result;
  for (const BranchPlan& branch : school_.plan.branches) {
    for (int number = branch.grade_from; number <= branch.grade_to; ++number) {
      Grade grade{&branch, number, {}};
      for (const ClassPlan& school_class : school_.plan.classes) {
        if (school_class.branch_key == branch.key && school_class.grade == number) {
          grade.classes.push_back(&school_class);
        }
      }
      if (!grade.classes.empty()) result.push_back(std::move(grade));
    }
  }
  return result;
}

void DemoLessonWriter::add_lessons() {
  for (const Grade& grade : grades()) add_grade_lessons(grade);
  add_fillers();
  // The placement ratios are later applied to this total, so a wrong number of cards stops the
  // build here.
  if (school_.cards.size() != static_cast<std::size_t>(school_.plan.card_count)) {
    throw std::logic_error("the demo school has " + std::to_string(school_.cards.size()) +
                           " lesson cards instead of " + std::to_string(school_.plan.card_count));
  }
  if (school_.plan.conflict_groups) {
    // Grade-wide groups share students with the splits of each of their classes.
    for (const ParallelSet& wide : parallel_sets_) {
      if (!wide.whole_grade) continue;
      for (const ParallelSet& split : parallel_sets_) {
        // Takes the first split, in creation order, that draws on the first class of the
        // grade-wide set. Splits over two classes count as well, since only sets made from
        // GradeGroups lines carry whole_grade. The break limits each grade-wide set to one rule,
        // between the first group of either side.
        if (split.whole_grade || !split.class_ids.contains(wide.class_ids.first())) continue;
        const QString& first = wide.group_ids.first();
        const QString& second = split.group_ids.first();
        add_rule(QStringLiteral("Közös diákok: %1 – %2")
                     .arg(school_.project.groups.at(first).name, school_.project.groups.at(second).name),
                 QStringLiteral("student_conflict_groups_not_same_time"), {first, second});
        break;
      }
    }
  }
}

// Lines split across classes are built once for the grade, the others once per class. The second
// loop must wait until the first is done: it pairs the leftover half-week cards and names the form
// teachers, and both depend on what the ordinary lines have produced. A grade that has classes but
// no curriculum throws.
void DemoLessonWriter::add_grade_lessons(const Grade& grade) {
  const auto& curriculum = school_.plan.curricula.at(grade.branch->key).by_grade;
  const auto found = curriculum.find(grade.number);
  if (found == curriculum.end()) {
    throw std::logic_error("no curriculum for grade " + std::to_string(grade.number));
  }
  const std::vector<SubjectLine>& lines = found->second;
  for (const SubjectLine& line : lines) {
    if (line.subject == HOMEROOM_SUBJECT) continue;  // after the others: see below
    if (line.split == Split::GenderPair) {
      add_gender_pairs(grade, line);
    } else if (line.split == Split::GradeGroups) {
      add_grade_groups(grade, line);
    } else {
      for (const ClassPlan* school_class : grade.classes) add_class_line(*school_class, line);
    }
  }
  for (const ClassPlan* school_class : grade.classes) {
    const QString class_id = school_.class_ids.at(school_class->name);
    pair_alternating_weeks(*school_class);
    // The form teacher is the one who teaches the class most; in the lower grades the
    // class's first tanító.
    const auto homeroom_line = std::find_if(lines.begin(), lines.end(), [](const SubjectLine& l) {
      return l.subject == HOMEROOM_SUBJECT;
    });
    if (homeroom_line != lines.end()) {
      add_homeroom_lessons(*school_class, *homeroom_line);
      continue;
    }
    // Without a homeroom line the class still gets a form teacher, but no card. The first entry in
    // class_teachers_ wins if teacher_for has filled the list; otherwise the roster picks, with
    // weight 0 because there is no lesson to book.
    const auto own = class_teachers_.find(class_id);
    const int teacher = own != class_teachers_.end() ? own->second.front()
                                                     : school_.roster.pick_homeroom(class_id, 0);
    school_.roster.mark_homeroom(teacher);
    school_.project.classes.mutable_at(class_id).homeroom_teacher_id = school_.roster.at(teacher).id;
  }
}

int DemoLessonWriter::site_index_of_class(const QString& class_id) const {
  return school_.site_index.at(school_.project.classes.at(class_id).site_id);
}

// Only chooses a teacher; the callers book the weight with assign afterwards. A line with
// class_teacher above 0 asks for the class's own teacher of that number, counted from 1, and other
// lines go by specialty, with the subject name standing in for an empty one.
int DemoLessonWriter::teacher_for(const SubjectLine& line, const QString& class_id, int weight,
                                   const std::vector<int>& excluded) {
  if (line.class_teacher > 0) {
    std::vector<int>& own = class_teachers_[class_id];
    // Grows the list on demand, leaving out the teachers already in it. If the first such line
    // asks for number 2, two teachers are picked and the second is returned; a later line asking
    // for number 1 then reuses the first.
    while (own.size() < static_cast<std::size_t>(line.class_teacher)) {
      own.push_back(school_.roster.pick(QStringLiteral("Tanító"), weight, class_id,
                                 site_index_of_class(class_id), own));
    }
    const int teacher = own[static_cast<std::size_t>(line.class_teacher - 1)];
    // A teacher taken from the list was picked for the weight of an earlier line, so the room for
    // this one has to be checked again.
    if (!school_.roster.has_room(teacher, weight)) {
      throw std::logic_error("the tanító of " + class_id.toStdString() + " is overloaded");
    }
    return teacher;
  }
  const QString specialty = line.specialty.isEmpty() ? line.subject : line.specialty;
  return school_.roster.pick(specialty, weight, class_id, site_index_of_class(class_id), excluded);
}

// The toggle starts at 0 and flips before it is read, so the odd lessons of a class get A, B, A
// and so on. Whole-class lines and parallel splits draw on the same toggle, which spreads the
// half-week lessons of a class over both weeks.
QString DemoLessonWriter::next_half_week(const QString& class_id) {
  int& toggle = half_week_toggle_[class_id];
  toggle = 1 - toggle;
  return toggle == 1 ? QStringLiteral("A") : QStringLiteral("B");
}

// HOME_POOL is not looked up in school_.pools: it stands for the home rooms of the given classes,
// one entry per class in the same order. The order matters to the callers, since the first room
// becomes the card's initial room. An unknown pool name throws.
std::vector<QString> DemoLessonWriter::pool_rooms(const QString& pool,
                                                   const QStringList& class_ids) const {
  if (pool == HOME_POOL) {
    std::vector<QString> rooms;
    for (const QString& class_id : class_ids) {
      rooms.push_back(school_.room_ids.at(school_.class_plans.at(class_id)->home_room));
    }
    return rooms;
  }
  const auto found = school_.pools.find(pool);
  if (found == school_.pools.end()) throw std::logic_error("unknown room pool " + pool.toStdString());
  return found->second;
}

// weekly_halves counts half-week lessons. With 5, every is 2 and odd is true, so a whole-class
// line gives two weekly cards and one card in week A or B. The split kind decides how many
// teachers, groups and cards come out of this.
void DemoLessonWriter::add_class_line(const ClassPlan& school_class, const SubjectLine& line) {
  const QString class_id = school_.class_ids.at(school_class.name);
  const QStringList classes{class_id};
  const int duration = line.duration;
  const int every = line.weekly_halves / 2;
  const bool odd = line.weekly_halves % 2 == 1;
  const int weight = weekly_weight(duration, line.weekly_halves);
  const QString label = line.label.isEmpty() ? line.subject.toLower() : line.label;
  const QString prefix = school_class.name + u' ' + label;

  switch (line.split) {
    case Split::Whole: {
      const int teacher = teacher_for(line, class_id, weight);
      school_.roster.assign(teacher, weight, classes);
      const auto rooms = pool_rooms(line.pool, classes);
      const int rank = duration > 1 ? RankDouble : RankSingle;
      for (int k = 0; k < every; ++k) {
        add_unit({add_card(school_class.name + u'|' + line.subject + u'|' + QString::number(k),
                           line.subject, teacher, classes, {}, duration, QStringLiteral("every"),
                           rooms)},
                 rank);
      }
      if (odd) {
        const QString week = next_half_week(class_id);
        // No unit is made yet: the card is kept until pair_alternating_weeks has seen all lines of
        // the class and can look for a partner in the other week. Without that later step the card
        // would belong to no unit and would not be placed.
        half_week_cards_[class_id].push_back(
            add_card(school_class.name + u'|' + line.subject + u'|' + week, line.subject,
                     teacher, classes, {}, duration, week, rooms));
      }
      break;
    }
    case Split::Halves: {
      // The first group takes the odd student: a class of 27 gives groups of 14 and 13.
      const int half = school_class.students / 2;
      const int first = teacher_for(line, class_id, weight);
      school_.roster.assign(first, weight, classes);
      const int second = teacher_for(line, class_id, weight, {first});
      school_.roster.assign(second, weight, classes);
      const QString second_pool = line.second_pool.isEmpty() ? line.pool : line.second_pool;
      std::vector<SplitGroup> groups{
          {add_group(prefix + QStringLiteral(" 1"), classes, QStringLiteral("Bontott csoport"), line.subject,
                     first, school_class.students - half),
           first, line.subject, pool_rooms(line.pool, classes)},
          {add_group(prefix + QStringLiteral(" 2"), classes, QStringLiteral("Bontott csoport"), line.subject,
                     second, half),
           second, line.subject, pool_rooms(second_pool, classes)},
      };
      // Both groups meet at the same time, so with equal room lists they would start from the same
      // first choice. Moving the second list on by one turns R1, R2, R3 into R2, R3, R1. A single
      // shared room is left as it is, since there is nothing to rotate.
      if (groups[1].rooms == groups[0].rooms && groups[1].rooms.size() > 1) {
        std::rotate(groups[1].rooms.begin(), groups[1].rooms.begin() + 1, groups[1].rooms.end());
      }
      add_parallel_split(prefix + QStringLiteral(" bontás"), groups, classes, line, RankHalves);
      break;
    }
    case Split::LabAb: {
      // One teacher takes one half of the class in week A and the other half in week B, so the
      // teacher is busy in both weeks. The load is therefore built from the sessions, not from
      // weekly_halves: a line with 1 half still gives one session, two cards and a weight of 2 at
      // duration 1.
      const int sessions = std::max(1, line.weekly_halves / 2);
      const int teacher = teacher_for(line, class_id, 2 * duration * sessions);
      school_.roster.assign(teacher, 2 * duration * sessions, classes);
      const int half = school_class.students / 2;
      const QString first = add_group(prefix + QStringLiteral(" 1"), classes, QStringLiteral("Bontott csoport"),
                                      line.subject, teacher, school_class.students - half);
      const QString second = add_group(prefix + QStringLiteral(" 2"), classes, QStringLiteral("Bontott csoport"),
                                       line.subject, teacher, half);
      const auto rooms = pool_rooms(line.pool, classes);
      for (int k = 0; k < sessions; ++k) {
        const QString n = QString::number(k);
        // The two cards never fall in the same week, so they can share slot, teacher and room as
        // one unit.
        add_unit({add_card(prefix + QStringLiteral(" 1|A|") + n, line.subject, teacher, classes, first, duration,
                           QStringLiteral("A"), rooms),
                  add_card(prefix + QStringLiteral(" 2|B|") + n, line.subject, teacher, classes, second,
                           duration, QStringLiteral("B"), rooms)},
                 RankLab);
      }
      break;
    }
    case Split::Terminal: {
      const int teacher = teacher_for(line, class_id, weight);
      school_.roster.assign(teacher, weight, classes);
      // Two thirds of the class take part, and multiplying before dividing keeps the rounding
      // small: 28 students give 56 / 3 = 18.
      const QString group = add_group(prefix, classes, QStringLiteral("Egyéb"), line.subject,
                                      teacher, school_class.students * 2 / 3);
      const auto rooms = pool_rooms(line.pool, classes);
      for (int k = 0; k < every; ++k) {
        const std::size_t card = add_card(prefix + u'|' + QString::number(k), line.subject,
                                          teacher, classes, group, duration,
                                          QStringLiteral("every"), rooms);
        // Pushed directly because add_unit clears both flags and sets the earliest lesson to 1,
        // while this unit is terminal and brings its earliest lesson from the line.
        school_.units.push_back(DemoDraftUnit{{card}, RankTerminal, true, false, line.earliest_lesson});
      }
      break;
    }
    // add_grade_lessons sends these two kinds to add_gender_pairs and add_grade_groups, so
    // reaching this point means the dispatch there has changed.
    case Split::GenderPair:
    case Split::GradeGroups:
      throw std::logic_error("grade-wide split handled per class");
  }
}

void DemoLessonWriter::add_gender_pairs(const Grade& grade, const SubjectLine& line) {
  const int weight = weekly_weight(line.duration, line.weekly_halves);
  const QString second_pool = line.second_pool.isEmpty() ? line.pool : line.second_pool;
  const QString label = line.label.isEmpty() ? line.subject.toLower() : line.label;
  // Neighbouring classes are joined two by two in plan order. With three classes the first two
  // form a pair and the third is split on its own, under its own name.
  for (std::size_t i = 0; i < grade.classes.size(); i += 2) {
    QStringList classes{school_.class_ids.at(grade.classes[i]->name)};
    QString pair_name = grade.classes[i]->name;
    int students = grade.classes[i]->students;
    if (i + 1 < grade.classes.size()) {
      classes.append(school_.class_ids.at(grade.classes[i + 1]->name));
      pair_name += u'–' + grade.classes[i + 1]->name;
      students += grade.classes[i + 1]->students;
    }
    const int boys_teacher = teacher_for(line, classes.first(), weight);
    school_.roster.assign(boys_teacher, weight, classes);
    // The first teacher is passed as excluded because the two groups run in parallel. Both picks
    // go by the first class of the pair, its site included, while the load is booked for both
    // classes.
    const int girls_teacher = teacher_for(line, classes.first(), weight, {boys_teacher});
    school_.roster.assign(girls_teacher, weight, classes);
    std::vector<SplitGroup> groups{
        {add_group(pair_name + QStringLiteral(" fiú ") + label, classes, QStringLiteral("Összevont csoport"),
                   line.subject, boys_teacher, students / 2),
         boys_teacher, line.subject, pool_rooms(line.pool, classes)},
        {add_group(pair_name + QStringLiteral(" lány ") + label, classes, QStringLiteral("Összevont csoport"),
                   line.subject, girls_teacher, students - students / 2),
         girls_teacher, line.subject, pool_rooms(second_pool, classes)},
    };
    if (groups[1].rooms == groups[0].rooms && groups[1].rooms.size() > 1) {
      std::rotate(groups[1].rooms.begin(), groups[1].rooms.begin() + 1, groups[1].rooms.end());
    }
    add_parallel_split(pair_name + u' ' + label, groups, classes, line, RankGenderPair);
  }
}

// Mixes the students of all classes of the grade and splits them into the groups the line lists,
// each with its own subject and teacher. All groups share the duration and the weekly halves of
// the line, which add_parallel_split needs to match their cards one to one.
void DemoLessonWriter::add_grade_groups(const Grade& grade, const SubjectLine& line) {
  QStringList classes;
  int students = 0;
  for (const ClassPlan* school_class : grade.classes) {
    classes.append(school_.class_ids.at(school_class->name));
    students += school_class->students;
  }
  const int weight = weekly_weight(line.duration, line.weekly_halves);
  const QString prefix = QStringLiteral("%1. évf. ").arg(grade.number);
  std::vector<SplitGroup> groups;
  std::vector<int> taken;
  for (std::size_t i = 0; i < line.grade_groups.size(); ++i) {
    const GradeGroupPlan& plan = line.grade_groups[i];
    // A copy of the line, so that teacher_for sees the group's subject and specialty in place of
    // the line's own.
    SubjectLine group_line = line;
    group_line.subject = plan.subject;
    group_line.specialty = plan.specialty;
    const int teacher = teacher_for(group_line, classes.first(), weight, taken);
    school_.roster.assign(teacher, weight, classes);
    taken.push_back(teacher);
    // Each group prefers another room, so that they do not queue for the same one.
    auto rooms = pool_rooms(line.pool, classes);
    // With three rooms the groups start at rooms 0, 1, 2, and the fourth begins at 0 again. The
    // pool must hold at least one room, because i is taken modulo its size.
    std::rotate(rooms.begin(), rooms.begin() + static_cast<std::ptrdiff_t>(i % rooms.size()),
                rooms.end());
    // Rounded down for each group: 80 students in 3 groups give 26 each, and the remaining 2 are
    // not counted anywhere.
    const int size = students / static_cast<int>(line.grade_groups.size());
    groups.push_back({add_group(prefix + plan.label, classes, QStringLiteral("Évfolyamcsoport"),
                                plan.subject, teacher, size),
                      teacher, plan.subject, rooms});
  }
  add_parallel_split(prefix + line.label, groups, classes, line, RankGradeGroups);
}

// Runs after the other lines of the grade have their teachers, so that pick_homeroom can judge by
// the lessons already booked. The chosen teacher is marked, booked and written to the class in one
// go, and the lessons are held in the home room of the class.
void DemoLessonWriter::add_homeroom_lessons(const ClassPlan& school_class,
                                             const SubjectLine& line) {
  const QString class_id = school_.class_ids.at(school_class.name);
  const int weight = weekly_weight(line.duration, line.weekly_halves);
  const int teacher = school_.roster.pick_homeroom(class_id, weight);
  school_.roster.mark_homeroom(teacher);
  school_.roster.assign(teacher, weight, {class_id});
  school_.project.classes.mutable_at(class_id).homeroom_teacher_id = school_.roster.at(teacher).id;
  const auto rooms = pool_rooms(HOME_POOL, {class_id});
  for (int k = 0; k < line.weekly_halves / 2; ++k) {
    add_unit({add_card(school_class.name + u'|' + line.subject + u'|' + QString::number(k),
                       line.subject, teacher, {class_id}, {}, line.duration,
                       QStringLiteral("every"), rooms)},
             RankSingle);
  }
}

void DemoLessonWriter::pair_alternating_weeks(const ClassPlan& school_class) {
  // A week-A lesson and a week-B lesson of the class share one slot, so that the class has
  // no gap in either week.
  const QString class_id = school_.class_ids.at(school_class.name);
  std::vector<std::size_t> week_a;
  std::vector<std::size_t> week_b;
  for (std::size_t card : half_week_cards_[class_id]) {
    (school_.cards[card].card.week_mode == u"A" ? week_a : week_b).push_back(card);
  }
  for (std::size_t i = 0; i < std::max(week_a.size(), week_b.size()); ++i) {
    // The lists can differ in length, as parallel splits use up letters of the same toggle without
    // leaving a card here: A for one line, B for a split and A for the next line leave two A cards
    // and no B. Cards are matched by position, and only equal durations share a unit, because a
    // unit takes its duration from its first card. The rest become units of their own.
    if (i < week_a.size() && i < week_b.size() &&
        school_.cards[week_a[i]].card.duration_units == school_.cards[week_b[i]].card.duration_units) {
      add_unit({week_a[i], week_b[i]}, RankAlternating);
      continue;
    }
    if (i < week_a.size()) add_unit({week_a[i]}, RankHalfWeek);
    if (i < week_b.size()) add_unit({week_b[i]}, RankHalfWeek);
  }
  // The cards now belong to units, so the waiting list is dropped; a second call for the same
  // class would otherwise put them into units twice.
  half_week_cards_.erase(class_id);
}

void DemoLessonWriter::add_parallel_split(const QString& rule_name,
                                           const std::vector<SplitGroup>& groups,
                                           const QStringList& class_ids, const SubjectLine& line,
                                           int rank) {
  const bool odd = line.weekly_halves % 2 == 1;
  // Drawn once, before the loop over the groups, so that all of them get the same week. One draw
  // per group would put the halves of a split into different weeks.
  const QString odd_week = odd ? next_half_week(class_ids.first()) : QString();
  // Cards of each group by week mode; the parallel rule pairs the groups' cards of one kind
  // in ascending id order, and the units follow the same pairing.
  std::vector<std::map<QString, std::vector<std::size_t>>> by_week(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const SplitGroup& group = groups[g];
    const QString name = school_.project.groups.at(group.group_id).name;
    for (int k = 0; k < line.weekly_halves / 2; ++k) {
      by_week[g][QStringLiteral("every")].push_back(
          add_card(name + u'|' + group.subject + u'|' + QString::number(k), group.subject,
                   group.teacher, class_ids, group.group_id, line.duration,
                   QStringLiteral("every"), group.rooms));
    }
    if (odd) {
      by_week[g][odd_week].push_back(add_card(name + u'|' + group.subject + u'|' + odd_week,
                                              group.subject, group.teacher, class_ids,
                                              group.group_id, line.duration, odd_week,
                                              group.rooms));
    }
  }
  for (auto& cards : by_week) {
    for (auto& [week, list] : cards) {
      std::sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) {
        return school_.cards[a].card.id < school_.cards[b].card.id;
      });
    }
  }
  // Unit k of a week mode takes card k of each group. The at calls rely on every group having the
  // same modes and counts, which the loop above ensures by using the same line for all. Three
  // weekly halves and two groups give one weekly unit and one half-week unit, with two cards each.
  // There must be at least one group.
  for (const auto& [week, first_list] : by_week.front()) {
    for (std::size_t k = 0; k < first_list.size(); ++k) {
      std::vector<std::size_t> unit;
      for (const auto& cards : by_week) unit.push_back(cards.at(week).at(k));
      add_unit(unit, rank);
    }
  }
  QStringList group_ids;
  for (const SplitGroup& group : groups) group_ids.append(group.group_id);
  add_rule(rule_name, QStringLiteral("parallel_groups_same_time"), group_ids);
  parallel_sets_.push_back({group_ids, class_ids, line.split == Split::GradeGroups});
}

// Collects the possible extracurricular groups first, one per class or one per grade, and then
// deals out as many single weekly cards as the plan still lacks. The curriculum cards must all
// exist by now, as the gap is measured from them. A curriculum that already exceeds the plan
// throws, and no gap means no filler groups.
void DemoLessonWriter::add_fillers() {
  struct Slot {
    const FillerPlan* plan;
    QString name;
    QStringList classes;
    int students;
  };
  std::vector<Slot> offers;
  for (const FillerPlan& plan : school_.plan.fillers) {
    for (const Grade& grade : grades()) {
      if (grade.branch->key != plan.branch_key ||
          std::find(plan.grades.begin(), plan.grades.end(), grade.number) == plan.grades.end()) {
        continue;
      }
      if (plan.per_class) {
        for (const ClassPlan* school_class : grade.classes) {
          offers.push_back({&plan, school_class->name + u' ' + plan.label,
                           {school_.class_ids.at(school_class->name)}, school_class->students / 3});
        }
        continue;
      }
      Slot slot{&plan, QStringLiteral("%1. évf. %2").arg(grade.number).arg(plan.label), {}, 0};
      for (const ClassPlan* school_class : grade.classes) {
        slot.classes.append(school_.class_ids.at(school_class->name));
        // Each class adds a quarter of its students, rounded down on its own: classes of 27 and 26
        // add 6 each, which makes 12.
        slot.students += school_class->students / 4;
      }
      offers.push_back(slot);
    }
  }
  const auto missing = static_cast<std::ptrdiff_t>(school_.plan.card_count) -
                       static_cast<std::ptrdiff_t>(school_.cards.size());
  if (missing < 0) {
    throw std::logic_error("the curriculum has " + std::to_string(-missing) + " cards too many");
  }
  if (missing > 0 && offers.empty()) throw std::logic_error("no extracurricular groups to fill");
  std::map<std::size_t, std::pair<QString, int>> made;  // slot → group id and teacher
  for (std::ptrdiff_t i = 0; i < missing; ++i) {
    // Goes round the offers in turn: 5 missing cards over 3 offers give 2, 2 and 1. The group and
    // its teacher are made on the first visit and reused later, so an offer whose turn never comes
    // leaves no empty group behind.
    const auto index = static_cast<std::size_t>(i) % offers.size();
    const Slot& slot = offers[index];
    auto found = made.find(index);
    if (found == made.end()) {
      const int teacher = school_.roster.pick(slot.plan->specialty, 2, slot.classes.first(),
                                       site_index_of_class(slot.classes.first()));
      const QString group = add_group(slot.name, slot.classes, QStringLiteral("Egyéb"),
                                      slot.plan->subject, teacher, slot.students);
      found = made.emplace(index, std::make_pair(group, teacher)).first;
    }
    const auto& [group, teacher] = found->second;
    if (!school_.roster.has_room(teacher, 2)) {
      throw std::logic_error("the teacher of " + slot.name.toStdString() + " is overloaded");
    }
    school_.roster.assign(teacher, 2, slot.classes);
    const std::size_t card = add_card(slot.name + u'|' + QString::number(i), slot.plan->subject,
                                      teacher, slot.classes, group, 1, QStringLiteral("every"),
                                      pool_rooms(HOME_POOL, slot.classes));
    school_.units.push_back(DemoDraftUnit{{card}, RankFiller, false, true, 1});
  }
}

// The id is made from the name, so names must be unique across the school; a repeated one throws
// instead of overwriting the earlier group. The first class becomes the group's main class, while
// source_class_ids keeps them all.
QString DemoLessonWriter::add_group(const QString& name, const QStringList& class_ids,
                                     const QString& group_type, const QString& subject,
                                     int teacher, int students) {
  Group group;
  group.id = school_.id("group", name);
  if (school_.project.groups.contains(group.id)) {
    throw std::logic_error("two demo groups are named " + name.toStdString());
  }
  group.class_id = class_ids.first();
  group.name = name;
  group.code = group_code(name);
  group.sort_order = static_cast<int>(school_.project.groups.size());
  group.group_type = group_type;
  group.source_class_ids = class_ids;
  group.subject_id = school_.subject_ids.at(subject);
  group.teacher_id = school_.roster.at(teacher).id;
  group.student_count = students;
  group.created_at = group.updated_at = school_.stamp;
  school_.project.groups.insert_or_assign(group.id, group);
  return group.id;
}

// Returns the index of the card in school_.cards, not a pointer, because later cards can make the
// vector move its contents. The key must be unique, since the id comes from it. The first room is
// only a starting value: the full list goes along as room_choices, and the placement settles the
// room.
std::size_t DemoLessonWriter::add_card(const QString& key, const QString& subject, int teacher,
                                        const QStringList& class_ids, const QString& group_id,
                                        int duration, const QString& week_mode,
                                        const std::vector<QString>& rooms) {
  LessonCard fields;
  fields.id = school_.id("lesson-card", key);
  fields.subject_id = school_.subject_ids.at(subject);
  fields.teacher_ids = {school_.roster.at(teacher).id};
  fields.class_ids = class_ids;
  // An empty group_id marks a lesson for the whole class, and the card's optional group then stays
  // unset.
  if (!group_id.isEmpty()) fields.group_id = group_id;
  if (!rooms.empty()) fields.room_id = rooms.front();
  fields.colour_key = subject;
  fields.duration_units = duration;
  fields.week_mode = week_mode;
  fields.created_at = fields.updated_at = school_.stamp;
  if (!card_ids_.insert(fields.id).second) {
    throw std::logic_error("two demo cards are keyed " + key.toStdString());
  }
  school_.cards.push_back(DemoDraftCard{make_lesson_card(fields), rooms});
  return school_.cards.size() - 1;
}

// For ordinary lessons, which may start from lesson 1 and carry neither the terminal nor the late
// flag. All cards given here get the same day and slot.
void DemoLessonWriter::add_unit(std::vector<std::size_t> cards, int rank) {
  school_.units.push_back(DemoDraftUnit{std::move(cards), rank, false, false, 1});
}

// Rules are stored under an id made from the name, and storing a repeated id replaces the earlier
// rule, so callers build names from the classes or groups concerned.
void DemoLessonWriter::add_rule(const QString& name, const QString& type,
                                 const QStringList& group_ids) {
  TimetableRule rule;
  rule.id = school_.id("rule", name);
  rule.name = name;
  rule.rule_type = type;
  rule.requirement_level = QStringLiteral("mandatory");
  rule.config = QJsonObject();
  rule.targets.groups = group_ids;
  rule.targets = rule.targets.normalized();
  rule.created_at = rule.updated_at = school_.stamp;
  school_.project.timetable_rules.insert_or_assign(rule.id, rule);
}

}  // namespace zorvek::demo
