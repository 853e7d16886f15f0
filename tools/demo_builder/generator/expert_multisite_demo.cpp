/*
 * Describes a school with two branches on three sites, and builds the finished project from that
 * description. The parts of the plan refer to each other by plain text: site, profile and branch
 * keys, room pools, subject names and specialties. A renamed key therefore has to change
 * everywhere it is used, including in what the curriculum helpers ask for. Class sizes are drawn
 * here from a seeded generator, so the plan comes out the same on each call. The last function
 * hands the plan to the common school builder.
 */
#include "tools/demo_builder/generator/demo_plan_helpers.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "domain/deterministic_random.h"
#include "tools/demo_builder/generator/demo_school.h"
#include "tools/demo_builder/generator/school_curricula.h"

namespace zorvek::demo {

SchoolPlan expert_demo_plan() {
  SchoolPlan plan;
  plan.key = QStringLiteral("expert_multisite");
  // Seeds the school's own random source and, increased by one, the class sizes below; a new value
  // changes both sequences.
  plan.seed = 0x5A0003;
  plan.institution_name = QStringLiteral("Hármashegy Gimnázium és Informatikai Technikum");
  plan.institution_short_name = QStringLiteral("Hármashegy");
  plan.display_name = QStringLiteral("Többtelephelyes szakértői demó");
  plan.school_year = QStringLiteral("2026/2027");
  plan.sites = {
      {QStringLiteral("central"), QStringLiteral("Központi épület"), QStringLiteral("KÖZP"),
       QStringLiteral("Hegyalja út 20.")},
      {QStringLiteral("tech"), QStringLiteral("Műszaki tagintézmény"), QStringLiteral("MŰSZ"),
       QStringLiteral("Gyár utca 7.")},
      {QStringLiteral("sport"), QStringLiteral("Sport- és gyakorlóközpont"),
       QStringLiteral("SPORT"), QStringLiteral("Stadion sor 2.")},
  };
  // Directed: the one-way streets make the trip to the technical site longer than back.
  const auto trip = [](const char* from, const char* to, int minutes) {
    return TravelPlan{QString::fromLatin1(from), QString::fromLatin1(to), minutes};
  };
  // Six trips cover both directions between each two of the three sites, so the travel matrix has
  // no unknown entry left. A fourth site would need six more.
  plan.travel = {trip("central", "tech", 20), trip("tech", "central", 15),
                 trip("central", "sport", 10), trip("sport", "central", 10),
                 trip("tech", "sport", 25), trip("sport", "tech", 25)};
  // The grammar profile stands first and so becomes the project's selected one. Neither profile
  // uses A/B weeks, which leaves them off for the whole project. The closing 7 is the afternoon
  // lesson; it has to occur among the profile's bells for the afternoon start to be set.
  plan.profiles = {
      {QStringLiteral("grammar"), QStringLiteral("Gimnáziumi csengetési rend"),
       QStringLiteral("GIM"), false, standard_bells(), 7},
      {QStringLiteral("technical"), QStringLiteral("Technikumi csengetési rend"),
       QStringLiteral("TECH"), false, technical_bells(), 7},
  };
  // Each branch has its own building as primary site and shares the training centre as its second.
  // The technical branch runs one grade longer, to 13, which the class loops below must match.
  plan.branches = {
      {QStringLiteral("grammar"), QStringLiteral("Gimnázium"), QStringLiteral("GIM"),
       QStringLiteral("Gimnázium"), 9, 12, QStringLiteral("grammar"),
       {QStringLiteral("central"), QStringLiteral("sport")}},
      {QStringLiteral("technical"), QStringLiteral("Informatikai technikum"),
       QStringLiteral("TECH"), QStringLiteral("Technikum"), 9, 13, QStringLiteral("technical"),
       {QStringLiteral("tech"), QStringLiteral("sport")}},
  };
  // The last argument is the pool. Rooms of different buildings go into different pools, such as
  // "pc" and "pc_tech", so that a lesson asking for one is not offered a room across town. Within
  // a pool the order counts: the network lab is the last choice of "pc_tech", after the four
  // computer rooms.
  plan.rooms = {
      room(u"Nyelvi 1", u"K-NY1", "central", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 2", u"K-NY2", "central", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 3", u"K-NY3", "central", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 4", u"K-NY4", "central", u"Nyelvi terem", 16, "lang"),
      room(u"Informatika 1", u"K-INF1", "central", u"Számítógépterem", 17, "pc"),
      room(u"Informatika 2", u"K-INF2", "central", u"Számítógépterem", 17, "pc"),
      room(u"Informatika 3", u"K-INF3", "central", u"Számítógépterem", 17, "pc"),
      room(u"Fizika előadó", u"K-FIZE", "central", u"Előadó", 34, "science"),
      room(u"Biológia előadó", u"K-BIOE", "central", u"Előadó", 34, "science"),
      room(u"Kémia előadó", u"K-KÉME", "central", u"Előadó", 34, "science"),
      room(u"Kémia labor", u"K-KLAB", "central", u"Labor", 18, "lab"),
      room(u"Biológia labor", u"K-BLAB", "central", u"Labor", 18, "lab"),
      room(u"Ének-zene terem", u"K-ÉNEK", "central", u"Szaktanterem", 34, "music"),
      room(u"Számítógépterem 1", u"M-SZG1", "tech", u"Számítógépterem", 17, "pc_tech"),
      room(u"Számítógépterem 2", u"M-SZG2", "tech", u"Számítógépterem", 17, "pc_tech"),
      room(u"Számítógépterem 3", u"M-SZG3", "tech", u"Számítógépterem", 17, "pc_tech"),
      room(u"Számítógépterem 4", u"M-SZG4", "tech", u"Számítógépterem", 17, "pc_tech"),
      room(u"Hálózati labor", u"M-HLAB", "tech", u"Labor", 17, "pc_tech"),
      room(u"Nyelvi (Műszaki) 1", u"M-NY1", "tech", u"Nyelvi terem", 16, "lang_tech"),
      room(u"Nyelvi (Műszaki) 2", u"M-NY2", "tech", u"Nyelvi terem", 16, "lang_tech"),
      room(u"Nyelvi (Műszaki) 3", u"M-NY3", "tech", u"Nyelvi terem", 16, "lang_tech"),
      room(u"Tornaterem (Műszaki)", u"M-TT", "tech", u"Tornaterem", 60, "gym_tech"),
      room(u"Tornaszoba (Műszaki)", u"M-TSZ", "tech", u"Tornaterem", 30, "gym_tech"),
      room(u"Sportcsarnok A", u"S-CSA", "sport", u"Tornaterem", 60, "sport"),
      room(u"Sportcsarnok B", u"S-CSB", "sport", u"Tornaterem", 60, "sport"),
      room(u"Kondicionáló terem", u"S-KOND", "sport", u"Tornaterem", 30, "sport"),
      room(u"Küzdőterem", u"S-KÜZD", "sport", u"Tornaterem", 30, "sport"),
      room(u"Tanműhely 1", u"S-TM1", "sport", u"Tanműhely", 16, "workshop"),
      room(u"Tanműhely 2", u"S-TM2", "sport", u"Tanműhely", 16, "workshop"),
      room(u"Tanműhely 3", u"S-TM3", "sport", u"Tanműhely", 16, "workshop"),
      room(u"Tanműhely 4", u"S-TM4", "sport", u"Tanműhely", 16, "workshop"),
      room(u"Tanműhely 5", u"S-TM5", "sport", u"Tanműhely", 16, "workshop"),
      room(u"Tanműhely 6", u"S-TM6", "sport", u"Tanműhely", 16, "workshop"),
      room(u"Elektronikai műhely", u"S-ELM", "sport", u"Tanműhely", 16, "workshop"),
  };
  GrammarOptions grammar;
  // This is the pool of the four halls at the training centre, not only the site key of the same
  // spelling. The grammar school's own building has no gym, and the trip there takes 10 minutes
  // each way.
  grammar.gym = QStringLiteral("sport");
  grammar.math_in_halves = true;
  grammar.arts_lessons = true;
  // German appears twice, so the labels "német 1" and "német 2" are what tell the two groups
  // apart.
  const std::vector<GradeGroupPlan> languages{
      group(u"Német nyelv", u"német 1"), group(u"Német nyelv", u"német 2"),
      group(u"Francia nyelv", u"francia"), group(u"Spanyol nyelv", u"spanyol"),
      group(u"Olasz nyelv", u"olasz")};
  grammar.second_languages = {{9, languages}, {10, languages}, {11, languages}, {12, languages}};
  // Two bands of five groups each. The ten subjects are all different, so no subject is offered in
  // both bands.
  const std::vector<std::vector<GradeGroupPlan>> bands{
      {group(u"Matematika", u"emelt matematika"), group(u"Biológia", u"emelt biológia"),
       group(u"Történelem", u"emelt történelem"), group(u"Fizika", u"emelt fizika"),
       group(u"Angol nyelv", u"emelt angol")},
      {group(u"Magyar nyelv és irodalom", u"emelt magyar"), group(u"Kémia", u"emelt kémia"),
       group(u"Földrajz", u"emelt földrajz"), group(u"Digitális kultúra", u"emelt digitális"),
       group(u"Német nyelv", u"emelt német")},
  };
  // The bands are set for grades 11 and 12 only, while the second languages above run through all
  // four grades.
  grammar.elective_bands = {{11, bands}, {12, bands}};
  plan.curricula[QStringLiteral("grammar")] = grammar_curriculum(grammar);
  // The technical school is given the gym pool in its own building, so it does not compete with
  // the grammar school for the halls at the training centre.
  plan.curricula[QStringLiteral("technical")] = technical_curriculum(QStringLiteral("gym_tech"));

  // A generator of its own keeps these draws apart from the school's random source, which starts
  // from the plain seed. Sizes are drawn in class order, so adding a class in the middle shifts
  // the sizes of those after it.
  DeterministicRandom sizes(plan.seed + 1);
  for (int grade = 9; grade <= 12; ++grade) {
    for (int letter = 0; letter < 5; ++letter) {
      const QString name = QStringLiteral("%1.%2").arg(grade).arg(QChar(u'A' + letter));
      // Grade and letter make the room number: 9.A gets (9 - 8) * 100 + 0 + 1, so K-101, and 12.E
      // gets K-405.
      const QString home = QStringLiteral("K-%1").arg((grade - 8) * 100 + letter + 1);
      plan.classes.push_back({name, grade, QStringLiteral("grammar"),
                              QStringLiteral("central"), home, sizes.between(28, 34)});
    }
  }
  for (int grade = 9; grade <= 13; ++grade) {
    for (int letter = 0; letter < 4; ++letter) {
      // Letters go on from F, after the grammar school's A to E, because class ids are derived
      // from the name alone and both branches have grades 9 to 12. The two loops give 20 classes
      // each, 40 in all.
      const QString name = QStringLiteral("%1.%2").arg(grade).arg(QChar(u'F' + letter));
      // The M prefix keeps these rooms apart from the K rooms with the same number: 9.F gets M-101
      // and 13.I gets M-504.
      const QString home = QStringLiteral("M-%1").arg((grade - 8) * 100 + letter + 1);
      plan.classes.push_back({name, grade, QStringLiteral("technical"), QStringLiteral("tech"),
                              home, sizes.between(24, 32)});
    }
  }
  // The two numbers are the headcount and the weekly hours, which add up to 112 teachers.
  // Specialties have to match the spelling used in curricula and fillers. Invented names are
  // handed out in this order, so an entry added in the middle moves the names of the teachers
  // after it.
  plan.teachers = {
      // The grammar school's staff at the central building.
      staff({u"Magyar nyelv és irodalom", u"Történelem"}, 8, 26, "central"),
      staff({u"Magyar nyelv és irodalom", u"Mozgóképkultúra és médiaismeret",
             u"Dráma és színház"}, 2, 26, "central"),
      staff({u"Történelem", u"Etika", u"Állampolgári ismeretek"}, 3, 26, "central"),
      staff({u"Matematika", u"Fizika"}, 7, 26, "central"),
      staff({u"Matematika", u"Digitális kultúra"}, 4, 26, "central"),
      staff({u"Angol nyelv"}, 8, 26, "central"),
      staff({u"Német nyelv", u"Angol nyelv"}, 4, 26, "central"),
      staff({u"Francia nyelv"}, 2, 26, "central"),
      staff({u"Spanyol nyelv"}, 2, 26, "central"),
      staff({u"Olasz nyelv", u"Magyar nyelv és irodalom"}, 2, 26, "central"),
      staff({u"Biológia", u"Kémia"}, 4, 26, "central"),
      staff({u"Földrajz", u"Biológia"}, 2, 26, "central"),
      staff({u"Kémia", u"Fizika"}, 2, 26, "central"),
      staff({u"Fizika", u"Digitális kultúra"}, 2, 26, "central"),
      staff({u"Ének-zene", u"Vizuális kultúra"}, 3, 26, "central"),
      staff({u"Testnevelés"}, 8, 26, "central"),
      // The technical school's staff.
      staff({u"Magyar nyelv és irodalom", u"Történelem"}, 5, 26, "tech"),
      staff({u"Matematika", u"Természettudomány"}, 5, 26, "tech"),
      staff({u"Angol nyelv", u"Szakmai angol"}, 6, 26, "tech"),
      staff({u"Digitális kultúra", u"Informatikai alapismeretek", u"Programozás"}, 6, 26, "tech"),
      staff({u"Programozás", u"Hálózati ismeretek"}, 6, 26, "tech"),
      staff({u"Elektrotechnika", u"Természettudomány", u"Munkavállalói ismeretek"}, 3, 26, "tech"),
      staff({u"Testnevelés"}, 5, 26, "tech"),
      // Workshop instructors (szakoktatók) at the training centre.
      staff({u"Tanműhelyi gyakorlat"}, 6, 26, "sport"),
      // Part-time teachers (óraadók).
      staff({u"Angol nyelv"}, 2, 10, "central"),
      staff({u"Matematika"}, 2, 10, "tech"),
      staff({u"Programozás"}, 2, 10, "tech"),
      staff({u"Tanműhelyi gyakorlat"}, 1, 12, "sport"),
  };
  // The subject shown and the specialty needed differ here: the robotics club is listed as
  // "Szakkör" but needs a teacher of "Programozás". With one group per listed grade, the entries
  // stand for 4 + 3 + 2 + 2 = 11 groups.
  plan.fillers = {
      offer(u"Tehetséggondozás", u"tehetséggondozás", u"Matematika", "grammar", {9, 10, 11, 12}),
      offer(u"Szakkör", u"robotika szakkör", u"Programozás", "technical", {9, 10, 11}),
      offer(u"Diáksport", u"diáksport", u"Testnevelés", "grammar", {9, 10}),
      offer(u"Felzárkóztatás", u"matematika felzárkóztatás", u"Matematika", "technical", {9, 10}),
  };
  plan.conflict_groups = true;
  // The count and the ratios belong together: 0.68 of 1376 cards is about 936 placed, and the
  // limits of 0.66 and 0.70 correspond to 909 to 963 cards. Changes to classes, curricula or staff
  // can affect whether these figures are still reachable.
  plan.card_count = 1376;
  plan.placement_ratio = 0.68;
  plan.placement_ratio_min = 0.66;
  plan.placement_ratio_max = 0.70;
  return plan;
}

// The temporary plan lives until the call returns, which covers the references and class pointers
// that the school state keeps into it while building.
ProjectAggregate build_expert_demo() { return build_demo_school(expert_demo_plan()); }

}  // namespace zorvek::demo
