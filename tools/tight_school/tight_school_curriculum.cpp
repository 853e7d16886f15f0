#include "tools/tight_school/tight_school_curriculum.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace zorvek::tight_school {
namespace {

enum Subject : int {
  Hungarian, Mathematics, History, English, German, PhysicalEducation, Physics, Chemistry, Biology,
  Geography, Digital, Music, Art, Ethics, Technology, Homeroom, Science, Folklore, Remedial
};

enum Specialty : int {
  SpecHungarian, SpecMathsPhysics, SpecHistory, SpecEnglish, SpecGerman, SpecPe, SpecSciences,
  SpecDigital, SpecArts, SPECIALTY_COUNT
};

CurriculumItem single(int subject, int count) {
  return {.kind = LessonKind::Single, .subjects = {subject, -1}, .count = count};
}

CurriculumItem double_lesson(int subject, int pool) {
  return {.kind = LessonKind::Double, .subjects = {subject, -1}, .pools = {pool, -1}, .count = 1};
}

CurriculumItem split(int subject, int first_pool, int second_pool, int count) {
  return {.kind = LessonKind::Split, .subjects = {subject, subject}, .pools = {first_pool, second_pool}, .count = count};
}

CurriculumItem week_pair(int week_a, int week_b) {
  return {.kind = LessonKind::WeekPair, .subjects = {week_a, week_b}, .count = 1};
}

int slots_of(const CurriculumItem& item) { return item.count * (item.kind == LessonKind::Double ? 2 : 1); }

}  // namespace

const std::vector<SubjectInfo>& subjects() {
  static const std::vector<SubjectInfo> list{
      {u"Magyar nyelv és irodalom", u"MAG", SpecHungarian},
      {u"Matematika", u"MAT", SpecMathsPhysics},
      {u"Történelem", u"TÖR", SpecHistory},
      {u"Angol nyelv", u"ANG", SpecEnglish},
      {u"Német nyelv", u"NÉM", SpecGerman},
      {u"Testnevelés", u"TES", SpecPe},
      {u"Fizika", u"FIZ", SpecMathsPhysics},
      {u"Kémia", u"KÉM", SpecSciences},
      {u"Biológia", u"BIO", SpecSciences},
      {u"Földrajz", u"FÖL", SpecSciences},
      {u"Digitális kultúra", u"DIG", SpecDigital},
      {u"Ének-zene", u"ÉNE", SpecArts},
      {u"Vizuális kultúra", u"VIZ", SpecArts},
      {u"Etika", u"ETI", SpecHistory},
      {u"Technika és tervezés", u"TEC", SpecDigital},
      {u"Osztályfőnöki", u"OFŐ", -1},
      {u"Természettudomány", u"TTU", SpecSciences},
      {u"Hon- és népismeret", u"HON", SpecHistory},
      {u"Felzárkóztatás", u"FZK", -1},
  };
  return list;
}

int remedial_subject() { return Remedial; }

QStringList specialty_names() {
  QStringList names(SPECIALTY_COUNT);
  for (const SubjectInfo& subject : subjects()) {
    if (subject.pool < 0) continue;
    QString& name = names[subject.pool];
    if (!name.isEmpty()) name += QStringLiteral(", ");
    name += QString::fromUtf16(subject.name);
  }
  return names;
}

std::vector<CurriculumItem> class_curriculum(int grade, int weekly_lessons) {
  std::vector<CurriculumItem> items;
  // (item position, lowest count, highest count): what is stretched or shrunk to the week.
  struct Flexible {
    std::size_t item;
    int low;
    int high;
  };
  std::vector<Flexible> flexible;
  const auto add_flexible = [&](CurriculumItem item, int low, int high) {
    flexible.push_back({items.size(), low, high});
    items.push_back(item);
  };
  add_flexible(single(Hungarian, 4), 3, 5);
  add_flexible(single(Mathematics, 4), 3, 5);
  add_flexible(split(English, -1, PoolLanguage, 3), 2, 5);
  items.push_back(double_lesson(PhysicalEducation, PoolGym));
  items.push_back(single(Homeroom, 1));
  add_flexible(single(Music, 1), 1, 2);
  items.push_back(split(Digital, PoolComputer, PoolComputer, grade <= 8 ? 1 : 2));
  if (grade <= 8) {
    add_flexible(single(History, 2), 1, 3);
    items.push_back(single(PhysicalEducation, 2));
    add_flexible(single(Art, 1), 1, 2);
    items.push_back(single(Technology, 1));
    items.push_back(week_pair(Ethics, Folklore));
    if (grade <= 6) {
      add_flexible(single(Science, 2), 2, 3);
    } else {
      add_flexible(single(Physics, 1), 1, 2);
      items.push_back(single(Chemistry, 1));
      add_flexible(single(Biology, 1), 1, 2);
      add_flexible(single(Geography, 1), 1, 2);
    }
  } else {
    add_flexible(single(History, 3), 2, 4);
    add_flexible(split(German, -1, PoolLanguage, 3), 2, 4);
    items.push_back(single(PhysicalEducation, 3));
    add_flexible(single(Physics, 2), 1, 3);
    items.push_back(double_lesson(Chemistry, PoolLab));
    add_flexible(single(Biology, 2), 1, 3);
    add_flexible(single(Geography, 1), 1, 2);
    items.push_back(week_pair(Art, Ethics));
  }
  const auto total = [&] {
    return std::accumulate(items.begin(), items.end(), 0,
                           [](int sum, const CurriculumItem& item) { return sum + slots_of(item); });
  };
  // Round robin over the flexible lines, one lesson at a time, until the week is full.
  for (std::size_t turn = 0; total() != weekly_lessons; ++turn) {
    const bool grow = total() < weekly_lessons;
    bool changed = false;
    for (std::size_t k = 0; k < flexible.size() && total() != weekly_lessons; ++k) {
      const Flexible& line = flexible[(turn + k) % flexible.size()];
      int& count = items[line.item].count;
      if (grow ? count < line.high : count > line.low) {
        count += grow ? 1 : -1;
        changed = true;
      }
    }
    if (!changed) throw std::logic_error("a generated class cannot have " + std::to_string(weekly_lessons) + " lessons");
  }
  return items;
}

std::vector<int> day_lengths(int weekly_lessons, int periods, DeterministicRandom& random) {
  std::vector<int> lengths(5, weekly_lessons / 5);
  for (int extra = weekly_lessons % 5; extra > 0; --extra) ++lengths[static_cast<std::size_t>(random.below(5))];
  // Nudge a lesson from one day to another now and then, keeping every day within bounds.
  for (int nudge = 0; nudge < 3; ++nudge) {
    const auto from = static_cast<std::size_t>(random.below(5));
    const auto to = static_cast<std::size_t>(random.below(5));
    if (from != to && lengths[from] > 4 && lengths[to] < periods) {
      --lengths[from];
      ++lengths[to];
    }
  }
  for (int& length : lengths) {
    while (length > periods) {
      const auto to = static_cast<std::size_t>(std::min_element(lengths.begin(), lengths.end()) - lengths.begin());
      --length;
      ++lengths[to];
    }
  }
  return lengths;
}

}  // namespace zorvek::tight_school
