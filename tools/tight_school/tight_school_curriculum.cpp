/*
 * Builds what the classes of a generated school are taught in a week, as activities that have
 * neither a teacher nor a time yet. The blocks shared by a grade come first, because a class's own
 * curriculum must know which slots and subjects they already take. The class's own lessons are
 * then stretched or shrunk until both together fill the week exactly, and a separate step spreads
 * that number over the days. Chance comes only from the generator passed in, so the order of the
 * draws is part of the result.
 */
#include "tools/tight_school/tight_school_curriculum.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <stdexcept>

namespace zorvek::tight_school {
namespace {

// The numbers index the list in subjects(), so both must keep the same order. The week planter
// also uses them as bit positions in a 64-bit mask, so they must stay below 64.
enum Subject : int {
  Hungarian, Mathematics, History, English, German, French, Spanish, PhysicalEducation, Physics, Chemistry,
  Biology, Geography, Digital, Music, Art, Ethics, Faith, Technology, Homeroom, Science, Folklore, Remedial
};

enum Specialty : int {
  SpecHungarian, SpecMathsPhysics, SpecHistory, SpecEnglish, SpecGerman, SpecRomance, SpecPe, SpecSciences,
  SpecDigital, SpecArts, SpecFaith, SPECIALTY_COUNT
};

int specialty_of(int subject) { return subjects()[static_cast<std::size_t>(subject)].specialty; }

CardPart part(int subject, int pool = HOME_ROOM, int home_class = 0) {
  return {.subject = subject, .specialty = specialty_of(subject), .pool = pool, .home_class = home_class};
}

Activity whole(int c, int subject, int count, int pool = HOME_ROOM) {
  return {.kind = ActivityKind::Whole, .classes = {c}, .span = 1, .parts = {part(subject, pool)}, .count = count};
}

Activity double_lesson(int c, int subject, int pool) {
  Activity activity = whole(c, subject, 1, pool);
  activity.span = 2;
  return activity;
}

// Two or three groups of the class; the first stays in the home room.
Activity split(int c, int subject, int groups, int pool, int count) {
  Activity activity{.kind = ActivityKind::Split, .classes = {c}, .span = 1, .parts = {}, .count = count};
  // Only a split that uses the group rooms leaves its first group at home. A computer split sends
  // every group to the computer pool, so two groups need two free computer rooms in the same slot.
  for (int g = 0; g < groups; ++g) activity.parts.push_back(part(subject, g == 0 && pool == PoolGroupRoom ? HOME_ROOM : pool));
  return activity;
}

Activity week_pair(int c, int week_a, int week_b) {
  // Both halves ask for the home room in one slot, which works because a week A card and a week B
  // card never meet. The pair counts as one weekly lesson, not two.
  CardPart a = part(week_a);
  a.week = Week::A;
  CardPart b = part(week_b);
  b.week = Week::B;
  return {.kind = ActivityKind::WeekPair, .classes = {c}, .span = 1, .parts = {a, b}, .count = 1};
}

int block_slots(const Activity& activity) { return activity.count * activity.span; }

// The groups of a block: with HOME_ROOM first in the pools, the home rooms of its classes
// first, then the other pools in turn.
Activity block(const std::vector<int>& classes, const std::vector<int>& subject_cycle, int groups, int count,
               int span, std::vector<int> pools) {
  Activity activity{.kind = ActivityKind::GradeBlock, .classes = classes, .span = span, .parts = {}, .count = count};
  const bool home_first = pools.front() == HOME_ROOM;
  // HOME_ROOM is handed out by class position below, once per class. Another pool must remain when
  // there are more groups than classes, since the turn is taken modulo the number of pools.
  if (home_first) pools.erase(pools.begin());
  std::size_t turn = 0;
  for (int g = 0; g < groups; ++g) {
    const int subject = subject_cycle[static_cast<std::size_t>(g) % subject_cycle.size()];
    if (home_first && g < static_cast<int>(classes.size())) {
      activity.parts.push_back(part(subject, HOME_ROOM, g));
    } else {
      activity.parts.push_back(part(subject, pools[turn++ % pools.size()]));
    }
  }
  return activity;
}

// The same block as one card with all of its teachers.
Activity as_one_card(Activity activity, int pool) {
  // Only the first part survives, with its subject and specialty, so this suits blocks whose
  // groups all learn the same subject. Five English groups become one card with four co-teachers.
  CardPart card = activity.parts.front();
  card.pool = pool;
  card.home_class = 0;
  card.co_teachers = static_cast<int>(activity.parts.size()) - 1;
  activity.kind = ActivityKind::GradeCard;
  activity.parts = {card};
  return activity;
}

int groups_for(int numerator, int denominator, int classes) {
  // Rounds up before clamping: three classes at 3/2 give (9 + 1) / 2 = 5 groups, while two classes
  // give 3, which is raised to 4.
  return std::clamp((classes * numerator + denominator - 1) / denominator, 4, 12);
}

}  // namespace

const std::vector<SubjectInfo>& subjects() {
  static const std::vector<SubjectInfo> list{
      {u"Magyar nyelv és irodalom", u"MAG", SpecHungarian},
      {u"Matematika", u"MAT", SpecMathsPhysics},
      {u"Történelem", u"TÖR", SpecHistory},
      {u"Angol nyelv", u"ANG", SpecEnglish},
      {u"Német nyelv", u"NÉM", SpecGerman},
      {u"Francia nyelv", u"FRA", SpecRomance},
      {u"Spanyol nyelv", u"SPA", SpecRomance},
      {u"Testnevelés", u"TES", SpecPe},
      {u"Fizika", u"FIZ", SpecMathsPhysics},
      {u"Kémia", u"KÉM", SpecSciences},
      {u"Biológia", u"BIO", SpecSciences},
      {u"Földrajz", u"FÖL", SpecSciences},
      {u"Digitális kultúra", u"DIG", SpecDigital},
      {u"Ének-zene", u"ÉNE", SpecArts},
      {u"Vizuális kultúra", u"VIZ", SpecArts},
      {u"Etika", u"ETI", SpecHistory},
      {u"Hit- és erkölcstan", u"HIT", SpecFaith},
      {u"Technika és tervezés", u"TEC", SpecDigital},
      {u"Osztályfőnöki", u"OFŐ", -1},
      {u"Természettudomány", u"TTU", SpecSciences},
      {u"Hon- és népismeret", u"HON", SpecHistory},
      {u"Képességfejlesztés", u"KFE", -1},
  };
  return list;
}

int remedial_subject() { return Remedial; }

QStringList specialty_names() {
  QStringList names(SPECIALTY_COUNT);
  for (const SubjectInfo& subject : subjects()) {
    if (subject.specialty < 0) continue;
    // Subjects that share a specialty are joined in list order, so SpecMathsPhysics becomes
    // "Matematika, Fizika".
    QString& name = names[subject.specialty];
    if (!name.isEmpty()) name += QStringLiteral(", ");
    name += QString::fromUtf16(subject.name);
  }
  return names;
}

std::vector<Activity> grade_blocks(int grade, const std::vector<int>& classes, const CurriculumOptions& options,
                                   DeterministicRandom& random) {
  if (!options.grade_blocks || classes.size() < 2) return {};
  const int k = static_cast<int>(classes.size());
  std::vector<Activity> blocks;
  const auto add = [&](Activity activity, bool one_card_allowed, int one_card_pool) {
    // The chance is drawn only for blocks that may become one card. Moving this draw or adding
    // another shifts what the generator gives to everything after it.
    if (one_card_allowed && random.chance(options.one_card_block_percent, 100)) {
      activity = as_one_card(std::move(activity), one_card_pool);
    }
    blocks.push_back(std::move(activity));
  };
  if (grade <= 8) {
    // Ethics or one of the churches' faith lessons, chosen by each family.
    add(block(classes, {Ethics, Faith}, groups_for(1, 1, k) + 1, 1, 1, {HOME_ROOM, PoolGroupRoom}), false, NO_ROOM);
    return blocks;
  }
  // The first language by level, the second by language, physical education by sex.
  add(block(classes, {English}, groups_for(3, 2, k), 3, 1, {HOME_ROOM, PoolGroupRoom}), true, NO_ROOM);
  add(block(classes, {German, German, French, Spanish}, groups_for(1, 1, k), 3, 1, {HOME_ROOM, PoolGroupRoom}),
      false, NO_ROOM);
  // Without HOME_ROOM in front the groups take the two pools in turn, so four groups ask for two
  // gyms and leave two without a room. As one card the whole block takes a single gym.
  add(block(classes, {PhysicalEducation}, groups_for(2, 1, k), 2, 1, {PoolGym, NO_ROOM}), true, PoolGym);
  if (grade >= 11) {
    // The advanced-level electives, double lessons twice a week.
    add(block(classes, {Mathematics, Biology, History, English, Hungarian, Chemistry, Digital, Physics},
              groups_for(2, 1, k), 2, options.double_lessons ? 2 : 1, {HOME_ROOM, PoolGroupRoom}),
        false, NO_ROOM);
    // The lab and computer electives use their special rooms.
    for (CardPart& elective : blocks.back().parts) {
      // The elective block is never turned into one card, so its parts still stand one per group
      // and can be changed singly. With three classes the six groups end at Chemistry, and Digital
      // does not appear.
      if (elective.subject == Chemistry) elective.pool = PoolLab;
      if (elective.subject == Digital) elective.pool = PoolComputer;
    }
  }
  return blocks;
}

std::optional<std::vector<Activity>> class_curriculum(int c, int grade, int weekly_lessons, const std::vector<Activity>& blocks,
                                       const CurriculumOptions& options, DeterministicRandom& random) {
  // Holds every subject of the class's blocks, but only the languages, and ethics in the lower
  // grades, are left out because of it. Mathematics in an elective block does not replace the
  // class's own mathematics.
  std::set<int> blocked;
  int taken = 0;
  int pe_blocked = 0;
  for (const Activity& activity : blocks) {
    if (std::find(activity.classes.begin(), activity.classes.end(), c) == activity.classes.end()) continue;
    taken += block_slots(activity);
    for (const CardPart& card : activity.parts) {
      blocked.insert(card.subject);
      if (card.subject == PhysicalEducation) pe_blocked = activity.count;
    }
  }
  std::vector<Activity> items;
  // (item position, lowest count, highest count): what is stretched or shrunk to the week.
  struct Flexible {
    // A position and not a reference, because items keeps growing and its elements may move.
    std::size_t item;
    int low;
    int high;
  };
  std::vector<Flexible> flexible;
  const auto add_flexible = [&](Activity item, int low, int high) {
    flexible.push_back({items.size(), low, high});
    items.push_back(std::move(item));
  };
  const auto language = [&](int subject, int count, int low, int high) {
    if (blocked.contains(subject)) return;
    const int groups = random.chance(options.three_group_split_percent, 100) ? 3 : 2;
    add_flexible(options.class_splits ? split(c, subject, groups, PoolGroupRoom, count) : whole(c, subject, count),
                 low, high);
  };
  const bool lower = grade <= 8;
  add_flexible(whole(c, Hungarian, 4), 3, 5);
  add_flexible(whole(c, Mathematics, 4), 3, 5);
  language(English, 3, 2, 5);
  if (grade >= 7) language(German, 3, 2, 4);
  items.push_back(whole(c, Homeroom, 1));
  // Physical education every day: the grade's block, a double in the gym and single lessons,
  // some of them out of doors.
  int pe_left = 5 - pe_blocked;
  if (pe_blocked == 0 && options.double_lessons) {
    items.push_back(double_lesson(c, PhysicalEducation, PoolGym));
    pe_left -= 2;
  }
  if (pe_left > 0) {
    const int outdoors = pe_left / 2;
    if (outdoors > 0) items.push_back(whole(c, PhysicalEducation, outdoors, NO_ROOM));
    items.push_back(whole(c, PhysicalEducation, pe_left - outdoors, PoolGym));
  }
  // Digital culture in two groups of the class up to grade 10, then for the whole class.
  if (grade <= 11) {
    items.push_back(options.class_splits && grade <= 10 ? split(c, Digital, 2, PoolComputer, 1)
                                                        : whole(c, Digital, 1, PoolComputer));
  }
  if (lower) {
    add_flexible(whole(c, History, 2), 1, 3);
    add_flexible(whole(c, Music, 1), 1, 2);
    if (options.double_lessons) {
      items.push_back(double_lesson(c, Art, HOME_ROOM));
    } else {
      add_flexible(whole(c, Art, 1), 1, 2);
    }
    items.push_back(week_pair(c, Technology, Folklore));
    if (!blocked.contains(Ethics)) items.push_back(whole(c, Ethics, 1));
    if (grade <= 6) {
      add_flexible(whole(c, Science, 2, PoolLab), 2, 3);
    } else {
      add_flexible(whole(c, Physics, 1, PoolLab), 1, 2);
      items.push_back(whole(c, Chemistry, 1, PoolLab));
      add_flexible(whole(c, Biology, 1), 1, 2);
      add_flexible(whole(c, Geography, 1), 1, 2);
    }
  } else {
    add_flexible(whole(c, History, 3), 2, 4);
    add_flexible(whole(c, Physics, 2), 1, 3);
    if (options.double_lessons && grade <= 10) {
      items.push_back(double_lesson(c, Chemistry, PoolLab));
    } else {
      add_flexible(whole(c, Chemistry, 1, PoolLab), 1, 2);
    }
    if (options.double_lessons && grade >= 11) {
      items.push_back(double_lesson(c, Biology, PoolLab));
    } else {
      add_flexible(whole(c, Biology, 2), 1, 3);
    }
    if (grade <= 10) add_flexible(whole(c, Geography, 1), 1, 2);
    if (grade <= 10) add_flexible(whole(c, Music, 1), 1, 2);
    items.push_back(week_pair(c, Art, Ethics));
  }
  const auto total = [&] {
    return taken + std::accumulate(items.begin(), items.end(), 0,
                                   [](int sum, const Activity& item) { return sum + block_slots(item); });
  };
  // Round robin over the flexible lines, one lesson at a time, until the week is full.
  for (std::size_t turn = 0; total() != weekly_lessons; ++turn) {
    const bool grow = total() < weekly_lessons;
    bool changed = false;
    for (std::size_t k = 0; k < flexible.size() && total() != weekly_lessons; ++k) {
      // Each pass starts one line further on, so the last few lessons do not always fall to the
      // first lines.
      const Flexible& line = flexible[(turn + k) % flexible.size()];
      int& count = items[line.item].count;
      if (grow ? count < line.high : count > line.low) {
        count += grow ? 1 : -1;
        changed = true;
      }
    }
    // A pass without a change means that every line stands at its limit, and further passes would
    // never end. The caller has to handle the empty result.
    if (!changed) return std::nullopt;
  }
  // Team teaching: one mathematics lesson a week with a second teacher beside the first.
  if (random.chance(options.co_teaching_percent, 100)) {
    // Relies on mathematics being the second item added above. The reference must not be used
    // after the push_back below, which may move the items. Taking one lesson off before the shared
    // one is added keeps the week's total.
    Activity& maths = items[1];
    if (maths.count > 1) {
      --maths.count;
      Activity shared = whole(c, Mathematics, 1);
      shared.parts.front().co_teachers = 1;
      items.push_back(shared);
    }
  }
  return items;
}

std::vector<int> day_lengths(int weekly_lessons, const std::vector<int>& longest, DeterministicRandom& random) {
  const int days = static_cast<int>(longest.size());
  std::vector<int> lengths(longest.size(), weekly_lessons / days);
  // 33 lessons over five days start as 6 each, and the 3 left over are drawn one by one, so a day
  // may get more than one of them.
  for (int extra = weekly_lessons % days; extra > 0; --extra) ++lengths[static_cast<std::size_t>(random.below(days))];
  // Nudge a lesson from one day to another now and then, keeping every day within bounds.
  for (int nudge = 0; nudge < 3; ++nudge) {
    const auto from = static_cast<std::size_t>(random.below(days));
    const auto to = static_cast<std::size_t>(random.below(days));
    // A day needs at least five lessons to give one away, so a nudge never leaves fewer than four.
    if (from != to && lengths[from] > 4 && lengths[to] < longest[to]) {
      --lengths[from];
      ++lengths[to];
    }
  }
  for (std::size_t day = 0; day < lengths.size(); ++day) {
    // The extras were dealt without looking at the limits, so a day above its limit now hands
    // lessons to the day with the most room, the first one on a tie. The sum stays the same.
    while (lengths[day] > longest[day]) {
      std::size_t to = 0;
      for (std::size_t other = 0; other < lengths.size(); ++other) {
        if (longest[other] - lengths[other] > longest[to] - lengths[to]) to = other;
      }
      // Even the roomiest day is full here, so the weekly lessons exceed the sum of the daily
      // limits.
      if (lengths[to] >= longest[to]) throw std::logic_error("a generated class has more lessons than open span");
      --lengths[day];
      ++lengths[to];
    }
  }
  return lengths;
}

}  // namespace zorvek::tight_school
