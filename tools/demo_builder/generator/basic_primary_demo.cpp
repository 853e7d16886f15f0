/*
 * Describes a small primary school as a SchoolPlan and passes it to build_demo_school, which turns
 * the description into a project. The plan is plain data apart from the classes, which two nested
 * loops generate with names, home rooms and sizes. Its tables refer to each other by text keys
 * such as "main" and "primary", so a renamed key has to change everywhere it is used.
 */
#include "tools/demo_builder/generator/demo_plan_helpers.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "domain/deterministic_random.h"
#include "tools/demo_builder/generator/demo_school.h"
#include "tools/demo_builder/generator/school_curricula.h"

namespace zorvek::demo {

SchoolPlan basic_demo_plan() {
  SchoolPlan plan;
  plan.key = QStringLiteral("basic_primary");
  plan.seed = 0x5A0001;
  plan.institution_name = QStringLiteral("Napsugár Utcai Általános Iskola");
  plan.institution_short_name = QStringLiteral("Napsugár");
  plan.display_name = QStringLiteral("Alap általános iskola");
  plan.school_year = QStringLiteral("2026/2027");
  plan.sites = {{QStringLiteral("main"), QStringLiteral("Székhely"), QStringLiteral("SZH"),
                 QStringLiteral("Napsugár utca 12.")}};
  plan.profiles = {{QStringLiteral("primary"), QStringLiteral("Általános iskola"),
                    QStringLiteral("ÁLT"), false, standard_bells(), 6}};
  plan.branches = {{QStringLiteral("primary"), QStringLiteral("Általános iskola"),
                    QStringLiteral("ÁI"), QStringLiteral("Általános iskola"), 1, 8,
                    QStringLiteral("primary"), {QStringLiteral("main")}}};
  // The last argument names the pool a room belongs to. The "pc" and "lang" rooms hold 16, fewer
  // than the smallest class size asked for below (21), so they suit split groups and not whole
  // classes.
  plan.rooms = {
      room(u"Tornaterem", u"TT", "main", u"Tornaterem", 60, "gym"),
      room(u"Tornaszoba", u"TSZ", "main", u"Tornaterem", 30, "gym"),
      room(u"Sportudvar", u"SPU", "main", u"Sportpálya", 60, "gym"),
      room(u"Informatika 1", u"INF1", "main", u"Számítógépterem", 16, "pc"),
      room(u"Informatika 2", u"INF2", "main", u"Számítógépterem", 16, "pc"),
      room(u"Nyelvi 1", u"NY1", "main", u"Nyelvi terem", 16, "lang"),
      room(u"Nyelvi 2", u"NY2", "main", u"Nyelvi terem", 16, "lang"),
      room(u"Természettudományi előadó", u"TTE", "main", u"Előadó", 32, "science"),
      room(u"Biológia–kémia labor", u"LAB", "main", u"Labor", 32, "science"),
      room(u"Ének-zene terem", u"ÉNEK", "main", u"Szaktanterem", 32, "music"),
      room(u"Technika műhely", u"TECH", "main", u"Műhely", 32, "workshop"),
  };
  plan.curricula[QStringLiteral("primary")] = primary_curriculum(false, 5);
  // Sizes come from their own generator, started one past the plan's seed. They are drawn in loop
  // order, so adding a class in the middle changes the size of those after it.
  DeterministicRandom sizes(plan.seed + 1);
  for (int grade = 1; grade <= 8; ++grade) {
    for (int letter = 0; letter < 2; ++letter) {
      // The sum of u'a' and an int is an int; without QChar, arg would write 98 instead of "b".
      // Grade 3 with letter 1 gives "3.b".
      const QString name = QStringLiteral("%1.%2").arg(grade).arg(QChar(u'a' + letter));
      const int floor = grade <= 4 ? 1 : 2;
      // Each class gets a home room number of its own: grades 1 to 4 fill 101 to 108, grades 5 to
      // 8 fill 201 to 208. For 6.b this is 200 + 1 * 2 + 1 + 1 = 204.
      const QString home = QString::number(floor * 100 + ((grade - 1) % 4) * 2 + letter + 1);
      plan.classes.push_back({name, grade, QStringLiteral("primary"), QStringLiteral("main"),
                              home, sizes.between(21, 28)});
    }
  }
  // The number in each row is how many teachers share that set of specialties, 34 in total. No row
  // gives a third argument, so each has the default limit of 26 hours.
  plan.teachers = {
      staff({u"Tanító"}, 16),
      staff({u"Magyar nyelv és irodalom", u"Történelem", u"Hon- és népismeret"}, 2),
      staff({u"Magyar nyelv és irodalom", u"Ének-zene"}, 1),
      staff({u"Történelem", u"Etika", u"Állampolgári ismeretek"}, 1),
      staff({u"Matematika", u"Fizika"}, 2),
      staff({u"Matematika", u"Kémia"}, 1),
      staff({u"Matematika", u"Digitális kultúra"}, 1),
      staff({u"Angol nyelv"}, 2),
      staff({u"Angol nyelv", u"Etika"}, 1),
      staff({u"Biológia", u"Kémia", u"Természettudomány"}, 1),
      staff({u"Földrajz", u"Természettudomány", u"Testnevelés"}, 1),
      staff({u"Testnevelés"}, 2),
      staff({u"Ének-zene", u"Etika"}, 1),
      staff({u"Vizuális kultúra", u"Technika és tervezés"}, 1),
      staff({u"Digitális kultúra", u"Technika és tervezés"}, 1),
  };
  // The third text of an offer is the specialty it calls for, and each one used here also occurs
  // in the teacher table.
  plan.fillers = {
      offer(u"Szakkör", u"matematika szakkör", u"Matematika", "primary", {7, 8}),
      offer(u"Diáksport", u"diáksport", u"Testnevelés", "primary", {5, 6, 7, 8}),
      offer(u"Énekkar", u"énekkar", u"Ének-zene", "primary", {5, 6}),
  };
  plan.card_count = 475;
  // The target is the midpoint of the two bounds below, so the three values should move together.
  plan.placement_ratio = 0.875;
  plan.placement_ratio_min = 0.86;
  plan.placement_ratio_max = 0.89;
  return plan;
}

// Makes a new plan on each call, so changes a caller makes to its own copy of the plan have no
// effect here.
ProjectAggregate build_basic_demo() { return build_demo_school(basic_demo_plan()); }

}  // namespace zorvek::demo
