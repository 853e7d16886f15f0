/*
 * Describes a larger school with a primary and a grammar branch as a SchoolPlan and passes it to
 * build_demo_school. Each branch has its own profile, curriculum and class loop, while the site,
 * rooms and teachers are listed once for the whole school. The branch keys "primary" and "grammar"
 * tie these tables together, and the class sizes of both branches come from one shared random
 * sequence.
 */
#include "tools/demo_builder/generator/demo_plan_helpers.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "domain/deterministic_random.h"
#include "tools/demo_builder/generator/demo_school.h"
#include "tools/demo_builder/generator/school_curricula.h"

namespace zorvek::demo {

SchoolPlan complex_demo_plan() {
  SchoolPlan plan;
  plan.key = QStringLiteral("combined_school");
  plan.seed = 0x5A0002;
  plan.institution_name = QStringLiteral("Tiszaparti Általános Iskola és Gimnázium");
  plan.institution_short_name = QStringLiteral("Tiszaparti");
  plan.display_name = QStringLiteral("Általános iskola és gimnázium");
  plan.school_year = QStringLiteral("2026/2027");
  plan.sites = {{QStringLiteral("main"), QStringLiteral("Székhely"), QStringLiteral("SZH"),
                 QStringLiteral("Gát utca 4.")}};
  plan.profiles = {
      {QStringLiteral("primary"), QStringLiteral("Általános iskolai órarend"),
       QStringLiteral("ÁLT"), true, standard_bells(), 6},
      {QStringLiteral("grammar"), QStringLiteral("Gimnáziumi órarend"), QStringLiteral("GIM"),
       true, grammar_bells(), 7},
  };
  // The grade ranges 1 to 8 and 9 to 12 are written again as literals in the class loops below; a
  // change to one needs the same change to the other.
  plan.branches = {
      {QStringLiteral("primary"), QStringLiteral("Általános iskola"), QStringLiteral("ÁI"),
       QStringLiteral("Általános iskola"), 1, 8, QStringLiteral("primary"),
       {QStringLiteral("main")}},
      {QStringLiteral("grammar"), QStringLiteral("Gimnázium"), QStringLiteral("GIM"),
       QStringLiteral("Gimnázium"), 9, 12, QStringLiteral("grammar"), {QStringLiteral("main")}},
  };
  // The "lab" rooms hold 18 and the "pc" and "lang" rooms 16, too few for a whole class of either
  // branch. The two science lecture rooms and the music room hold 34, the upper bound asked for in
  // the grammar class sizes, so the largest class still fits.
  plan.rooms = {
      room(u"Tornaterem", u"TT", "main", u"Tornaterem", 60, "gym"),
      room(u"Kistornaterem", u"KTT", "main", u"Tornaterem", 40, "gym"),
      room(u"Tornaszoba", u"TSZ", "main", u"Tornaterem", 30, "gym"),
      room(u"Sportudvar", u"SPU", "main", u"Sportpálya", 60, "gym"),
      room(u"Informatika 1", u"INF1", "main", u"Számítógépterem", 16, "pc"),
      room(u"Informatika 2", u"INF2", "main", u"Számítógépterem", 16, "pc"),
      room(u"Informatika 3", u"INF3", "main", u"Számítógépterem", 16, "pc"),
      room(u"Nyelvi 1", u"NY1", "main", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 2", u"NY2", "main", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 3", u"NY3", "main", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 4", u"NY4", "main", u"Nyelvi terem", 16, "lang"),
      room(u"Fizika előadó", u"FIZE", "main", u"Előadó", 34, "science"),
      room(u"Természettudományi előadó", u"TTE", "main", u"Előadó", 34, "science"),
      room(u"Kémia labor", u"KLAB", "main", u"Labor", 18, "lab"),
      room(u"Biológia labor", u"BLAB", "main", u"Labor", 18, "lab"),
      room(u"Ének-zene terem", u"ÉNEK", "main", u"Szaktanterem", 34, "music"),
      room(u"Technika műhely", u"TECH", "main", u"Műhely", 30, "workshop"),
  };
  // The map key is the branch key, and each branch has its own entry.
  plan.curricula[QStringLiteral("primary")] = primary_curriculum(true, 4);
  GrammarOptions grammar;
  grammar.alternating_weeks = true;
  // The name counts groups, not languages: German appears twice, so there are four groups but
  // three languages. Grades 9 and 10 have four classes each, which gives one group per class.
  const std::vector<GradeGroupPlan> four_languages{
      group(u"Német nyelv", u"német 1"), group(u"Német nyelv", u"német 2"),
      group(u"Francia nyelv", u"francia"), group(u"Spanyol nyelv", u"spanyol")};
  // Grades 11 and 12 have three classes each, so they get one group fewer and Spanish is the one
  // dropped.
  const std::vector<GradeGroupPlan> three_languages{
      group(u"Német nyelv", u"német 1"), group(u"Német nyelv", u"német 2"),
      group(u"Francia nyelv", u"francia")};
  grammar.second_languages = {{9, four_languages}, {10, four_languages},
                              {11, three_languages}, {12, three_languages}};
  // Grades 11 and 12 are given the same three advanced courses, each one a group with its own
  // subject.
  const std::vector<GradeGroupPlan> electives{group(u"Matematika", u"emelt matematika"),
                                              group(u"Biológia", u"emelt biológia"),
                                              group(u"Történelem", u"emelt történelem")};
  grammar.elective_bands = {{11, {electives}}, {12, {electives}}};
  plan.curricula[QStringLiteral("grammar")] = grammar_curriculum(grammar);

  // Both class loops draw from this one generator, the primary loop first. Adding a primary class
  // or changing its size range therefore also shifts the sizes of the grammar classes.
  DeterministicRandom sizes(plan.seed + 1);
  for (int grade = 1; grade <= 8; ++grade) {
    for (int letter = 0; letter < 2; ++letter) {
      const QString name = QStringLiteral("%1.%2").arg(grade).arg(QChar(u'a' + letter));
      // Grades 1 to 4 get 101 to 108 and grades 5 to 8 get 201 to 208, two neighbouring numbers
      // per grade. For 8.b this is 200 + 3 * 2 + 1 + 1 = 208.
      const QString home = QString::number((grade <= 4 ? 100 : 200) + ((grade - 1) % 4) * 2 +
                                           letter + 1);
      plan.classes.push_back({name, grade, QStringLiteral("primary"), QStringLiteral("main"),
                              home, sizes.between(22, 28)});
    }
  }
  // Declared outside the loops so that numbering runs on across grades and no two classes share a
  // home room. The 4 + 4 + 3 + 3 = 14 classes take 301 to 314; 11.A, the ninth, gets 309.
  int grammar_room = 301;
  for (int grade = 9; grade <= 12; ++grade) {
    // These counts match the sizes of the language group lists above.
    const int count = grade <= 10 ? 4 : 3;
    for (int letter = 0; letter < count; ++letter) {
      // Grammar classes use capital letters, as in "9.A", where primary classes use small ones.
      const QString name = QStringLiteral("%1.%2").arg(grade).arg(QChar(u'A' + letter));
      plan.classes.push_back({name, grade, QStringLiteral("grammar"), QStringLiteral("main"),
                              QString::number(grammar_room++), sizes.between(28, 34)});
    }
  }
  // The counts add up to 92 teachers, 81 in the full-time rows and 11 in the part-time rows at the
  // end. Those last rows pass 10 as the third argument in place of the default 26 hours. A
  // specialty may stand in several rows, and each row adds its own teachers.
  plan.teachers = {
      staff({u"Tanító"}, 16),
      staff({u"Magyar nyelv és irodalom", u"Történelem"}, 6),
      staff({u"Magyar nyelv és irodalom", u"Dráma és színház",
             u"Mozgóképkultúra és médiaismeret"}, 2),
      staff({u"Magyar nyelv és irodalom", u"Francia nyelv"}, 2),
      staff({u"Történelem", u"Etika", u"Állampolgári ismeretek", u"Hon- és népismeret"}, 3),
      staff({u"Matematika", u"Fizika"}, 6),
      staff({u"Matematika", u"Digitális kultúra"}, 4),
      staff({u"Matematika", u"Kémia"}, 3),
      staff({u"Angol nyelv"}, 6),
      staff({u"Angol nyelv", u"Német nyelv"}, 3),
      staff({u"Angol nyelv", u"Spanyol nyelv"}, 2),
      staff({u"Német nyelv", u"Történelem"}, 2),
      staff({u"Biológia", u"Kémia", u"Természettudomány"}, 4),
      staff({u"Biológia", u"Földrajz"}, 2),
      staff({u"Fizika", u"Digitális kultúra", u"Technika és tervezés"}, 2),
      staff({u"Földrajz", u"Testnevelés"}, 2),
      staff({u"Testnevelés"}, 8),
      staff({u"Ének-zene", u"Etika"}, 3),
      staff({u"Vizuális kultúra", u"Technika és tervezés", u"Mozgóképkultúra és médiaismeret"}, 3),
      staff({u"Digitális kultúra"}, 2),
      // Part-time teachers (óraadók).
      staff({u"Angol nyelv"}, 2, 10),
      staff({u"Matematika"}, 2, 10),
      staff({u"Testnevelés"}, 2, 10),
      staff({u"Francia nyelv"}, 1, 10),
      staff({u"Spanyol nyelv"}, 1, 10),
      staff({u"Német nyelv"}, 1, 10),
      staff({u"Kémia", u"Biológia"}, 1, 10),
      staff({u"Magyar nyelv és irodalom"}, 1, 10),
  };
  // Each row's grades have to lie within the branch it names: 9 to 12 for "grammar", 1 to 8 for
  // "primary".
  plan.fillers = {
      offer(u"Szakkör", u"robotika szakkör", u"Digitális kultúra", "grammar", {9, 10}),
      offer(u"Tehetséggondozás", u"tehetséggondozás", u"Matematika", "grammar", {11, 12}),
      offer(u"Diáksport", u"diáksport", u"Testnevelés", "primary", {5, 6, 7, 8}),
      offer(u"Énekkar", u"énekkar", u"Ének-zene", "primary", {5, 6}),
  };
  plan.conflict_groups = true;
  plan.card_count = 966;
  // Again the midpoint of its bounds, (0.72 + 0.77) / 2, but lower than in the basic school, which
  // leaves more of the timetable open.
  plan.placement_ratio = 0.745;
  plan.placement_ratio_min = 0.72;
  plan.placement_ratio_max = 0.77;
  return plan;
}

// Describes the school afresh each time and keeps no state between calls.
ProjectAggregate build_complex_demo() { return build_demo_school(complex_demo_plan()); }

}  // namespace zorvek::demo
