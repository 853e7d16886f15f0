/*
 * Damages a valid project in one small way at a time and checks the exact Hungarian message with
 * which validate refuses it, or that a borderline change still passes. The cases are tables of a
 * label, a mutation and, for refusals, the full message; a new rich_project is built for each
 * case, so damage cannot add up. Since the whole message is compared, a mutation must not trip an
 * earlier rule on the way, which is why several cases change more than one field. Many
 * expectations thus also fix the order of the checks, and the StagesRunInOrder test does so
 * directly. An empty refusal text stands for a project that passed.
 */
#include "domain/project_aggregate.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/validation_message.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using testing::put;
using testing::rich_project;
using Mutation = std::function<void(ProjectAggregate&)>;

// The label is used just for the failure trace. Both texts are plain pointers, which suits the
// string literals used in the tables; a pointer into a temporary string would dangle before the
// case runs. The mutations are mostly generic lambdas taking auto&, which std::function
// instantiates with ProjectAggregate.
struct BrokenCase {
  const char* what;
  Mutation mutate;
  const char* message;
};

// Gives an empty string when validate refuses nothing, which is what the passing tests compare
// against.
QString refusal_of(const ProjectAggregate& project) {
  return validation_message([&] { project.validate(); });
}

// EXPECT_EQ lets the loop go on after a mismatch, so one wrong case does not hide the others, and
// the trace tells which label failed. The refusal is converted to UTF-8 so that it can be compared
// with the message literal as bytes, accented letters and quotation marks included.
void expect_refusals(const std::vector<BrokenCase>& cases) {
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectAggregate project = rich_project();
    c.mutate(project);
    EXPECT_EQ(refusal_of(project).toStdString(), std::string(c.message));
  }
}

TEST(ValidationTest, RichProjectPasses) {
  const ProjectAggregate project = rich_project();
  EXPECT_EQ(refusal_of(project), QString());
  const ProjectAggregate copy = project;
  // Called without the refusal_of wrapper, so an exception thrown here would fail the test by
  // itself.
  copy.validate();
  EXPECT_EQ(copy, project);
}

TEST(ValidationTest, EdgesThatPass) {
  // Most of these sit right beside a refused case in the tests below. FŐÉPÜLET passes as a second
  // site name while főépület is refused, because folding just A to Z leaves Ő, É and Ü different
  // from their small forms. A break starting at 08:45 may touch the lesson, one starting at 08:40
  // overlaps it. Blanks and a tab around the OM identifier are ignored. A teacher name may hold a
  // tab or a line feed, but not a carriage return.
  const std::vector<std::pair<const char*, Mutation>> cases = {
      {"site names differing only in the case of an accented letter",
       [](auto& p) { p.sites.mutable_at("s2").name = "FŐÉPÜLET"; }},
      {"a break touching the lesson before it",
       [](auto& p) { p.bell_periods.mutable_at("br1").start_time = "08:45"; }},
      {"a pending card that is not placed", [](auto&) {}},
      {"an all-periods placement without a period",
       [](auto& p) { p.placements.mutable_at("c1").teaching_period_id.reset(); }},
      {"period names equal in two profiles",
       [](auto& p) { p.teaching_periods.mutable_at("tp3").name = "Első félév"; }},
      {"an OM identifier may be empty", [](auto& p) { p.institution->om_identifier = ""; }},
      {"an OM identifier with blanks around it", [](auto& p) { p.institution->om_identifier = " 012345\t"; }},
      {"a group without subject or teacher, given as empty texts",
       [](auto& p) {
         // An empty text in an optional reference counts as no reference at all, whereas an id
         // that matches no record, such as x in the Groups test, is refused.
         p.groups.mutable_at("g1").subject_id = "";
         p.groups.mutable_at("g1").teacher_id = "";
       }},
      {"a card whose group and room are empty texts",
       [](auto& p) {
         // The same rule holds for cards: an empty group or room is no reference, so there is
         // nothing to look up.
         p.lesson_cards.mutable_at("c1").group_id = "";
         p.lesson_cards.mutable_at("c3").room_id = "";
       }},
      {"a name with a tab and a line feed", [](auto& p) { p.teachers.mutable_at("t2").name = "Kiss\tAnna\nné"; }},
      {"times beyond the basic plane ordered by code point",
       [](auto& p) {
         // U+FF11 before U+1D7D9, as the file compares them; UTF-16 order is the reverse.
         p.bell_periods.mutable_at("br1").start_time = QString::fromUtf8("\uFF11");
         // In UTF-16 this end text begins with the unit 0xD835, which is below the start's 0xFF11.
         // A plain QString comparison would therefore place the end before the start and refuse
         // the slot. The DaysAndSlots test swaps the two texts and expects the refusal.
         p.bell_periods.mutable_at("br1").end_time = QString::fromUtf8("\U0001D7D9");
       }},
      {"equal branch grades", [](auto& p) { p.education_branches.mutable_at("b1").grade_to = 9; }},
      {"travel minutes at both bounds",
       [](auto& p) {
         // Both bounds are inclusive, so 0 and 480 pass; the first value above them, 481, is
         // refused in the test for sites.
         p.site_travel_times.mutable_at("tt1").travel_minutes = 0;
         p.site_travel_times.mutable_at("tt2").travel_minutes = 480;
       }},
  };
  for (const auto& [what, mutate] : cases) {
    SCOPED_TRACE(what);
    ProjectAggregate project = rich_project();
    mutate(project);
    EXPECT_EQ(refusal_of(project), QString());
  }
}

TEST(ValidationTest, HeaderAndInstitution) {
  // Trimming differs by field. Twenty digits and a tab make 21 characters, and the tab is not a
  // space, so the school year stays too long, although a tab around the OM identifier is ignored.
  // The six full-width digits have the right count but are outside ASCII, so counting Unicode
  // digits would wrongly accept them. The institution name is compared with the header's without
  // trimming, so one trailing blank separates them. Clearing the sites also leaves references to
  // them behind; the expected message shows that presence is checked before those references.
  expect_refusals({
      {"blank institution name in the header",
       [](auto& p) { p.metadata.institution_name = "  "; },
       "Az „Intézmény neve” mező nem lehet üres."},
      {"long project name", [](auto& p) { p.metadata.display_name = QString(201, u'x'); },
       "A „Projekt neve” legfeljebb 200 karakter lehet."},
      {"school year over 20 characters", [](auto& p) { p.metadata.school_year = QString(21, u'9'); },
       "A „Tanév” legfeljebb 20 karakter lehet."},
      {"school year over 20 characters once only spaces are trimmed",
       [](auto& p) { p.metadata.school_year = QString(20, u'9') + u'\t'; },
       "A „Tanév” legfeljebb 20 karakter lehet."},
      {"state other than draft", [](auto& p) { p.metadata.state = "published"; },
       "A projekt állapota érvénytelen."},
      {"no institution", [](auto& p) { p.institution.reset(); },
       "A projekt intézményi struktúrája hiányzik."},
      {"five-digit OM identifier", [](auto& p) { p.institution->om_identifier = "12345"; },
       "Az OM-azonosítónak pontosan 6 számjegyből kell állnia."},
      {"OM identifier of non-ASCII digits",
       [](auto& p) { p.institution->om_identifier = QString::fromUtf8("０１２３４５"); },
       "Az OM-azonosítónak pontosan 6 számjegyből kell állnia."},
      {"institution name with a trailing blank",
       [](auto& p) { p.institution->name = "Példa Gimnázium "; },
       "A projekt és az intézmény neve nincs összhangban."},
      {"no site", [](auto& p) { p.sites.clear(); },
       "Legalább egy intézménytípus, helyszín és órarendi profil szükséges."},
      {"unknown selected profile", [](auto& p) { p.selected_schedule_profile_id = "nincs"; },
       "Nincs érvényes kiválasztott órarendi profil."},
      {"no teaching period", [](auto& p) { p.teaching_periods.clear(); },
       "Legalább egy tanítási időszak szükséges."},
  });
}

// Name and short name must be unique within a profile, not across the project: the edge cases give
// tp3, in another profile, a name already used and pass. Here folding goes beyond ASCII, unlike
// for sites and profiles: ELSŐ FÉLÉV with a trailing blank equals the existing name, which needs Ő
// and É to be folded as well as the blank to be trimmed.
TEST(ValidationTest, TeachingPeriods) {
  // The two bad dates fail for different reasons with one message. 2025-9-01 names a real day but
  // lacks the leading zero, while 2026-02-30 has the right shape but no such day exists. Ranges
  // include both ends, so moving the start of tp2 to 2026-01-31 makes one shared day, which is
  // already an overlap. The added profile pr3 also gets no days and no lessons, so its message
  // shows that the missing teaching period is reported before those gaps.
  expect_refusals({
      {"key differs from id", [](auto& p) { p.teaching_periods.mutable_at("tp1").id = "x"; },
       "A tanítási időszak azonosítója sérült."},
      {"unknown profile",
       [](auto& p) { p.teaching_periods.mutable_at("tp1").schedule_profile_id = "x"; },
       "A tanítási időszak órarendi profilja nem található."},
      {"short name over 20", [](auto& p) { p.teaching_periods.mutable_at("tp1").short_name = QString(21, u'r'); },
       "A „Tanítási időszak rövidítése” legfeljebb 20 karakter lehet."},
      {"name repeated ignoring case and blanks",
       [](auto& p) { p.teaching_periods.mutable_at("tp2").name = "ELSŐ FÉLÉV "; },
       "A tanítási időszakok neve legyen egyedi."},
      {"short name repeated", [](auto& p) { p.teaching_periods.mutable_at("tp2").short_name = "1. F"; },
       "A tanítási időszakok rövidítése legyen egyedi."},
      {"negative order", [](auto& p) { p.teaching_periods.mutable_at("tp1").sort_order = -1; },
       "A tanítási időszak sorrendje nem lehet negatív."},
      {"no end date", [](auto& p) { p.teaching_periods.mutable_at("tp1").end_date.reset(); },
       "Minden tanítási időszakhoz kezdő- és záródátum szükséges."},
      {"date without leading zero",
       [](auto& p) { p.teaching_periods.mutable_at("tp1").start_date = "2025-9-01"; },
       "A tanítási időszak dátuma érvénytelen."},
      {"day that does not exist",
       [](auto& p) { p.teaching_periods.mutable_at("tp2").end_date = "2026-02-30"; },
       "A tanítási időszak dátuma érvénytelen."},
      {"start after end", [](auto& p) { p.teaching_periods.mutable_at("tp1").end_date = "2025-08-31"; },
       "A tanítási időszak kezdete nem lehet későbbi a végénél."},
      {"periods sharing a day",
       [](auto& p) { p.teaching_periods.mutable_at("tp2").start_date = "2026-01-31"; },
       "Egy profilon belül a tanítási időszakok dátumtartománya nem fedheti egymást."},
      {"profile without period",
       [](auto& p) { put(p.schedule_profiles, ScheduleProfile{.id = "pr3", .institution_id = "i1", .name = "Új"}); },
       "Minden órarendi profilhoz legalább egy tanítási időszak szükséges."},
  });
}

// A first week type is tied to the cycle in both directions: the A/B profile pr2 is refused
// without one and the single-week profile pr1 is refused with one. Changing the cycle mode of a
// profile therefore means changing both fields together.
TEST(ValidationTest, ScheduleProfiles) {
  // The list of latest lessons needs exactly 12 entries, so removing the last one is enough to
  // break it. Its values and the separate value for an unknown grade share the range 1 to 24; the
  // cases try 25 on one side and 0 on the other. The afternoon start can fail in two ways with one
  // message: br1 exists in the profile but is a break, and m1 is a lesson but belongs to another
  // profile. Checking just that the id exists would accept both.
  expect_refusals({
      {"key differs from id", [](auto& p) { p.schedule_profiles.mutable_at("pr2").id = "x"; },
       "Az órarendi profil azonosítója sérült."},
      {"other institution", [](auto& p) { p.schedule_profiles.mutable_at("pr1").institution_id = "x"; },
       "Az órarendi profil más intézményhez tartozik."},
      {"unknown cycle", [](auto& p) { p.schedule_profiles.mutable_at("pr1").week_cycle_mode = "ABC"; },
       "Érvénytelen hétciklus."},
      {"A/B without first week",
       [](auto& p) { p.schedule_profiles.mutable_at("pr2").first_week_type.reset(); },
       "Az A/B hét kezdőtípusa hiányzik."},
      {"single week with a first week",
       [](auto& p) { p.schedule_profiles.mutable_at("pr1").first_week_type = "B"; },
       "Egyhetes profilhoz nem adható meg A/B kezdőhét."},
      {"zero-period policy", [](auto& p) { p.schedule_profiles.mutable_at("pr1").regular_zero_period_policy = "never"; },
       "A rendes tanórák nulladikóra-beállítása érvénytelen."},
      {"eleven latest lessons",
       [](auto& p) { p.schedule_profiles.mutable_at("pr1").latest_periods_by_grade.pop_back(); },
       "Az ajánlott legkésőbbi tanórát mind a 12 évfolyamhoz add meg."},
      {"latest lesson 25",
       [](auto& p) { p.schedule_profiles.mutable_at("pr1").latest_periods_by_grade[3] = 25; },
       "Az ajánlott legkésőbbi tanóra 1 és 24 közé essen."},
      {"unknown grade latest lesson 0",
       [](auto& p) { p.schedule_profiles.mutable_at("pr1").latest_period_unknown = 0; },
       "Az ajánlott legkésőbbi tanóra 1 és 24 közé essen."},
      {"strength", [](auto& p) { p.schedule_profiles.mutable_at("pr1").placement_preservation_strength = "weak"; },
       "Az órarendi alapelv erőssége érvénytelen."},
      {"afternoon start on a break",
       [](auto& p) { p.schedule_profiles.mutable_at("pr1").afternoon_start_period_id = "br1"; },
       "A délutáni időszak kezdete a profil aktív tanítási periódusa legyen."},
      {"afternoon start in another profile",
       [](auto& p) { p.schedule_profiles.mutable_at("pr1").afternoon_start_period_id = "m1"; },
       "A délutáni időszak kezdete a profil aktív tanítási periódusa legyen."},
      {"blank name", [](auto& p) { p.schedule_profiles.mutable_at("pr2").name = " "; },
       "Az „Órarendi profil neve” mező nem lehet üres."},
      {"name repeated ignoring ASCII case",
       [](auto& p) { p.schedule_profiles.mutable_at("pr2").name = "NAPPALI"; },
       "Az órarendi profilok neve legyen egyedi."},
  });
}

// Travel times are directed, so a pair counts as repeated when both its start and its target
// match. tt3 repeats the way from s1 to s2 under a new id, which shows that distinct ids do not
// make the pair distinct. The way back is a separate record and does not clash with it.
TEST(ValidationTest, SitesTravelTimesAndBranches) {
  // Site and branch names are compared after folding ASCII letters, so főépület and gimnázium
  // clash with names that differ from them in the capital first letter. The case of a branch
  // without a site removes the last link in the list and relies on that link being the only one of
  // its branch; adding links to the end of the shared project would break this case. A first grade
  // of 13 exceeds the last grade, while equal grades pass in the edge cases.
  expect_refusals({
      {"site key", [](auto& p) { p.sites.mutable_at("s2").id = "x"; },
       "A feladatellátási hely azonosítója sérült."},
      {"site of another institution", [](auto& p) { p.sites.mutable_at("s1").institution_id = "x"; },
       "A feladatellátási hely más intézményhez tartozik."},
      {"blank site name", [](auto& p) { p.sites.mutable_at("s1").name = ""; },
       "A „Feladatellátási hely neve” mező nem lehet üres."},
      {"site names equal ignoring ASCII case",
       [](auto& p) { p.sites.mutable_at("s2").name = "főépület"; },
       "A feladatellátási helyek neve legyen egyedi."},
      {"travel key", [](auto& p) { p.site_travel_times.mutable_at("tt1").id = "x"; },
       "Az utazási idő azonosítója sérült."},
      {"travel to an unknown site", [](auto& p) { p.site_travel_times.mutable_at("tt1").to_site_id = "x"; },
       "Az utazási idő ismeretlen helyszínre hivatkozik."},
      {"travel to itself", [](auto& p) { p.site_travel_times.mutable_at("tt1").to_site_id = "s1"; },
       "Azonos helyszínhez nem kell explicit utazási időt megadni."},
      {"481 minutes", [](auto& p) { p.site_travel_times.mutable_at("tt2").travel_minutes = 481; },
       "Az utazási idő 0 és 480 perc közötti egész szám legyen."},
      {"repeated direction",
       [](auto& p) { put(p.site_travel_times, SiteTravelTime{.id = "tt3", .from_site_id = "s1", .to_site_id = "s2"}); },
       "Ismétlődő irányított helyszínpár."},
      {"repeated link", [](auto& p) { p.education_branch_sites.push_back({"b2", "s1", false}); },
       "Ismétlődő intézménytípus–helyszín kapcsolat."},
      {"branch key", [](auto& p) { p.education_branches.mutable_at("b1").id = "x"; },
       "Az intézménytípus azonosítója sérült."},
      {"branch of another institution",
       [](auto& p) { p.education_branches.mutable_at("b2").institution_id = "x"; },
       "Az intézménytípus más intézményhez tartozik."},
      {"branch without profile",
       [](auto& p) { p.education_branches.mutable_at("b2").schedule_profile_id = ""; },
       "Az intézménytípushoz nem tartozik órarendi profil."},
      {"branch without site", [](auto& p) { p.education_branch_sites.pop_back(); },
       "Minden intézménytípushoz legalább egy helyszín szükséges."},
      {"branch names equal ignoring ASCII case",
       [](auto& p) { p.education_branches.mutable_at("b2").name = "gimnázium"; },
       "Az intézménytípusok neve legyen egyedi."},
      {"first grade above the last",
       [](auto& p) { p.education_branches.mutable_at("b1").grade_from = 13; },
       "Az intézménytípus kezdő évfolyama nem lehet nagyobb a záró évfolyamánál."},
      {"link to an unknown site", [](auto& p) { p.education_branch_sites.push_back({"b2", "x", false}); },
       "Érvénytelen intézménytípus–helyszín kapcsolat."},
  });
}

// A colour passes two steps. It must first be readable, and a failure there gives a message with
// the detail after the colon. It must then already equal its normalised form, and a failure there
// gives the shorter message without detail.
TEST(ValidationTest, Colours) {
  // The colour #12345 has five hex digits instead of six and fails the first step, as does an
  // empty class colour, since no default is put in for it. #abcdef is a readable colour, so it
  // fails just the second step for its lower-case letters. The teacher mode splits the same way:
  // kézi is unknown, whereas Custom is recognised but is not stored in its normal spelling.
  expect_refusals({
      {"subject key", [](auto& p) { p.subjects.mutable_at("sub1").id = "x"; },
       "A tantárgy azonosítója sérült."},
      {"subject colour too short", [](auto& p) { p.subjects.mutable_at("sub2").color_value = "#12345"; },
       "A tantárgy színe érvénytelen: A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."},
      {"empty class colour gets no default", [](auto& p) { p.classes.mutable_at("k1").color_value = ""; },
       "Az osztály színe érvénytelen: A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."},
      {"lower-case class colour", [](auto& p) { p.classes.mutable_at("k2").color_value = "#abcdef"; },
       "Az osztály színe nem normalizált #RRGGBB érték."},
      {"unknown teacher colour mode", [](auto& p) { p.teachers.mutable_at("t1").color_mode = "kézi"; },
       "A tanár színe érvénytelen: A színmód csak automatikus vagy egyéni lehet."},
      {"teacher mode not lower case", [](auto& p) { p.teachers.mutable_at("t5").color_mode = "Custom"; },
       "A tanár színe nem normalizált #RRGGBB érték."},
  });
}

// The branch of a class is held outside the class, in class_branch_assignments. A missing entry
// and an entry that names an unknown branch give the same message, so code that adds or removes a
// class has to keep that map in step.
TEST(ValidationTest, Classes) {
  // The site rules build on each other. An active class needs a site; a site that is given must
  // exist even for the inactive k4; and it must be linked to the branch of the class, which is why
  // moving k3 to the existing site s2 is refused. Names clash without regard to case, so 9.a for
  // k2 collides with another active class. A class size of -1 is refused as negative.
  expect_refusals({
      {"class key", [](auto& p) { p.classes.mutable_at("k1").id = "x"; }, "Az osztály azonosítója sérült."},
      {"class without branch", [](auto& p) { p.class_branch_assignments.erase("k2"); },
       "Minden osztályt intézménytípushoz kell rendelni."},
      {"class of an unknown branch", [](auto& p) { p.class_branch_assignments.insert_or_assign("k2", "x"); },
       "Minden osztályt intézménytípushoz kell rendelni."},
      {"blank class code", [](auto& p) { p.classes.mutable_at("k1").code = ""; },
       "Az „Osztály rövidítése” mező nem lehet üres."},
      {"class code over 40", [](auto& p) { p.classes.mutable_at("k1").code = QString(41, u'c'); },
       "Az „Osztály rövidítése” legfeljebb 40 karakter lehet."},
      {"active class without site", [](auto& p) { p.classes.mutable_at("k1").site_id = ""; },
       "Minden aktív osztályt feladatellátási helyhez kell rendelni."},
      {"inactive class at an unknown site", [](auto& p) { p.classes.mutable_at("k4").site_id = "x"; },
       "Az osztály feladatellátási helye nem található."},
      {"class site not linked to its branch", [](auto& p) { p.classes.mutable_at("k3").site_id = "s2"; },
       "Az osztály helyszíne nem tartozik a kiválasztott intézménytípushoz."},
      {"unknown form teacher", [](auto& p) { p.classes.mutable_at("k2").homeroom_teacher_id = "x"; },
       "Az osztályfőnök nem található."},
      {"negative class size", [](auto& p) { p.classes.mutable_at("k2").student_count = -1; },
       "Az osztálylétszám nem lehet negatív."},
      {"active names equal ignoring case", [](auto& p) { p.classes.mutable_at("k2").name = "9.a"; },
       "Az aktív osztályok neve és rövidítése intézményegységen belül egyedi."},
  });
}

// A group keeps a primary class in class_id beside the list source_class_ids, and the two must
// agree: the primary class has to be the first in the list. k2 is among the source classes of g2
// but not the first, so naming it as primary is refused.
TEST(ValidationTest, Groups) {
  // The list k1, k2, k1 starts with the right class, so just the repetition is wrong. The added g4
  // has a name of its own and belongs to k2, which leaves the code as the one thing that can
  // clash; its refusal shows that uniqueness covers a wider scope than a single class. An unknown
  // subject or teacher id is refused, whereas empty texts in the same fields pass in the edge
  // cases.
  expect_refusals({
      {"group key", [](auto& p) { p.groups.mutable_at("g1").id = "x"; }, "A csoport azonosítója sérült."},
      {"blank group name", [](auto& p) { p.groups.mutable_at("g1").name = "\t"; },
       "A „Csoport neve” mező nem lehet üres."},
      {"group type", [](auto& p) { p.groups.mutable_at("g1").group_type = "Szakkör"; },
       "Érvénytelen csoporttípus."},
      {"repeated source class",
       [](auto& p) { p.groups.mutable_at("g2").source_class_ids = {"k1", "k2", "k1"}; },
       "Egy forrásosztály csak egyszer választható."},
      {"unknown class", [](auto& p) { p.groups.mutable_at("g1").class_id = "x"; },
       "A csoport egyik forrásosztálya nem található."},
      {"primary class differs from the first source class",
       [](auto& p) { p.groups.mutable_at("g2").class_id = "k2"; },
       "A csoport első forrásosztálya és elsődleges osztálya eltér."},
      {"unknown subject", [](auto& p) { p.groups.mutable_at("g1").subject_id = "x"; },
       "A csoport tantárgya nem található."},
      {"unknown teacher", [](auto& p) { p.groups.mutable_at("g1").teacher_id = "x"; },
       "A csoport tanára nem található."},
      {"negative group size", [](auto& p) { p.groups.mutable_at("g1").student_count = -2; },
       "A csoportlétszám nem lehet negatív."},
      {"active code repeated in the same scope",
       [](auto& p) { put(p.groups, Group{.id = "g4", .class_id = "k2", .name = "Más", .code = "9a-ang1"}); },
       "Az aktív csoportok neve és rövidítése intézményegység-hatókörön belül egyedi."},
  });
}

// The site of a room can come from room_site_assignments or from the site_id of the room, and the
// cases damage both. A null assignment leaves the active room r1 without a site. An empty text for
// the inactive r4 is instead treated as an id that cannot be found, so here, unlike in the
// optional fields of groups and cards, empty does not mean none.
TEST(ValidationTest, Rooms) {
  // Switching off site s2 is refused through the rooms that use it, so a site cannot be made
  // inactive before its active rooms are moved or switched off. A home room must be at the site of
  // its class, and a class may have one home room. Giving r2 to k1 passes the site rule and fails
  // the second; giving it to k2 already fails the first.
  expect_refusals({
      {"room key", [](auto& p) { p.rooms.mutable_at("r2").id = "x"; }, "A terem azonosítója sérült."},
      {"blank room code", [](auto& p) { p.rooms.mutable_at("r2").code = " "; },
       "A „Terem rövidítése” mező nem lehet üres."},
      {"active room whose assignment is null",
       [](auto& p) { p.room_site_assignments.insert_or_assign("r1", std::nullopt); },
       "Minden aktív teremhez feladatellátási hely szükséges."},
      {"unknown site", [](auto& p) { p.rooms.mutable_at("r2").site_id = "x"; },
       "A tanteremhez tartozó helyszín nem található."},
      {"inactive room with an empty site",
       [](auto& p) { p.room_site_assignments.insert_or_assign("r4", QString()); },
       "A tanteremhez tartozó helyszín nem található."},
      {"active room at an inactive site", [](auto& p) { p.sites.mutable_at("s2").active = false; },
       "Aktív terem nem tartozhat inaktív helyszínhez."},
      {"negative capacity", [](auto& p) { p.rooms.mutable_at("r2").capacity = -1; },
       "A terem kapacitása nem lehet negatív."},
      {"unknown home class", [](auto& p) { p.rooms.mutable_at("r1").home_class_id = "x"; },
       "Az osztályteremhez tartozó osztály nem található."},
      {"home room at another site", [](auto& p) { p.rooms.mutable_at("r2").home_class_id = "k2"; },
       "Az osztályterem és az osztály nem ugyanahhoz a feladatellátási helyhez tartozik."},
      {"second home room", [](auto& p) { p.rooms.mutable_at("r2").home_class_id = "k1"; },
       "Egy osztályhoz csak egy alapértelmezett osztályterem tartozhat."},
  });
}

// Each profile needs at least one active day and at least one lesson, and the cases for these two
// rules have to empty a whole profile to break them. The checks of the teacher's key and name are
// included here too.
TEST(ValidationTest, DaysAndSlots) {
  // Only lessons carry a number, a period index and a grid row. For a lesson the index must equal
  // the number, and the row must be present and unique, 0 being an ordinary row that can be
  // repeated by mistake. A break or a lunch must have none of the three. Overlap starts at the
  // first shared minute: a break from 08:40 runs into the lesson ending at 08:45. The teacher name
  // with a NUL is built from a QChar because a C string literal would end at that character.
  expect_refusals({
      {"day key", [](auto& p) { p.teaching_days.mutable_at("d1").id = "x"; },
       "A tanítási nap azonosítója sérült."},
      {"day of an unknown profile", [](auto& p) { p.teaching_days.mutable_at("d1").schedule_profile_id = "x"; },
       "A tanítási nap órarendi profilja hiányzik."},
      {"weekday 8", [](auto& p) { p.teaching_days.mutable_at("d5").weekday_key = 8; },
       "A hét napjának kulcsa 1 és 7 közé kell essen."},
      {"repeated weekday", [](auto& p) { p.teaching_days.mutable_at("d5").weekday_key = 1; },
       "Egy profilon belül a tanítási napok nem ismétlődhetnek."},
      {"no active day",
       [](auto& p) {
         // A single active day would satisfy the rule, so each of these three has to be switched
         // off.
         for (const char* id : {"e1", "e2", "e3"}) p.teaching_days.mutable_at(id).active = false;
       },
       "Minden profilhoz legalább egy aktív tanítási nap szükséges."},
      {"slot key", [](auto& p) { p.bell_periods.mutable_at("br1").id = "x"; }, "Az idősor azonosítója sérült."},
      {"slot of an unknown profile", [](auto& p) { p.bell_periods.mutable_at("br1").schedule_profile_id = "x"; },
       "Az idősor órarendi profilja hiányzik."},
      {"profile without lesson",
       [](auto& p) {
         for (const char* id : {"m1", "m2", "m3"}) {
           BellPeriod& slot = p.bell_periods.mutable_at(id);
           slot.slot_type = "break";
           // The three values are cleared together with the change to a break; otherwise the rule
           // that breaks carry no lesson number, index or row could be the one that refuses the
           // project.
           slot.lesson_number = slot.period_index = slot.timetable_row = std::nullopt;
         }
       },
       "Minden profilhoz legalább egy tanóra szükséges."},
      {"slot type", [](auto& p) { p.bell_periods.mutable_at("lu1").slot_type = "meal"; },
       "Érvénytelen idősor-típus."},
      {"slot ending as it starts",
       [](auto& p) {
         // With both ends at 14:00 the slot has no length. The start must be strictly before the
         // end, so equality is refused as well.
         p.bell_periods.mutable_at("l6").start_time = "14:00";
         p.bell_periods.mutable_at("l6").end_time = "14:00";
       },
       "Az idősáv kezdete előzze meg a végét."},
      {"break overlapping a lesson", [](auto& p) { p.bell_periods.mutable_at("br1").start_time = "08:40"; },
       "Az órarendi idősorok nem fedhetik át egymást."},
      {"start after end by code point though before it in UTF-16",
       [](auto& p) {
         // The mirror image of the passing edge case. By code point the start U+1D7D9 is above the
         // end U+FF11, so the slot is refused; by UTF-16 units 0xD835 comes before 0xFF11 and it
         // would seem to be in order.
         p.bell_periods.mutable_at("br1").start_time = QString::fromUtf8("\U0001D7D9");
         p.bell_periods.mutable_at("br1").end_time = QString::fromUtf8("\uFF11");
       },
       "Az idősáv kezdete előzze meg a végét."},
      {"repeated lesson number",
       [](auto& p) {
         BellPeriod& slot = p.bell_periods.mutable_at("l6");
         // The index is moved along with the number. If it kept its old value, the project would
         // also break the rule that the two are equal, and the case would no longer test the
         // repeated number alone.
         slot.lesson_number = slot.period_index = 5;
       },
       "A tanórák sorszáma profilon belül egyedi."},
      {"lesson without number", [](auto& p) { p.bell_periods.mutable_at("l3").lesson_number.reset(); },
       "A tanórák sorszáma profilon belül egyedi."},
      {"period index differs from the lesson number",
       [](auto& p) { p.bell_periods.mutable_at("l3").period_index = 4; },
       "A tanóra periódusindexe egyezzen az óraszámával."},
      {"lesson without a grid row", [](auto& p) { p.bell_periods.mutable_at("l3").timetable_row.reset(); },
       "Minden tanórához órarendi sor szükséges."},
      {"repeated grid row", [](auto& p) { p.bell_periods.mutable_at("l3").timetable_row = 0; },
       "Egy profilon belül az órarendi sorok nem ismétlődhetnek."},
      {"break with a lesson number", [](auto& p) { p.bell_periods.mutable_at("br1").lesson_number = 9; },
       "A szünetekhez nem tartozhat óraszám."},
      {"lunch with a grid row", [](auto& p) { p.bell_periods.mutable_at("lu1").timetable_row = 9; },
       "A szünetekhez nem tartozhat periódusindex vagy órarendi sor."},
      {"teacher key", [](auto& p) { p.teachers.mutable_at("t2").id = "x"; }, "A tanár azonosítója sérült."},
      {"blank teacher name", [](auto& p) { p.teachers.mutable_at("t2").name = ""; },
       "A „Tanár neve” mező nem lehet üres."},
      {"teacher name starting with NUL", [](auto& p) { p.teachers.mutable_at("t2").name = QString(u'\0') + "Kiss"; },
       "A „Tanár neve” nem tartalmazhat vezérlőkaraktert."},
      {"teacher name with a carriage return", [](auto& p) { p.teachers.mutable_at("t2").name = "Kiss\rAnna"; },
       "A „Tanár neve” nem tartalmazhat vezérlőkaraktert."},
  });
}

// An occurrence repeats the duration and weekly weight of its card, and both copies must match.
// Code that changes either value on a card has to change the occurrence too, and then the required
// weight of the structure if the sum moves.
TEST(ValidationTest, LessonStructures) {
  // A duration of 13 differs from the card as well, but the message about an invalid length is
  // expected, so the range is checked before the comparison; a duration of 2 is within range and
  // reaches the comparison. Only active occurrences count towards the required weight: switching
  // off o2 lowers the sum while the requirement stays, which gives the message about the sum. A
  // card may belong to one occurrence, and a position may be used once within a structure.
  expect_refusals({
      {"occurrence key", [](auto& p) { p.lesson_structure_occurrences.mutable_at("o1").id = "x"; },
       "Az alkalom azonosítója sérült."},
      {"orphan occurrence", [](auto& p) { p.lesson_structure_occurrences.mutable_at("o1").structure_id = "x"; },
       "Árva órastruktúra-alkalom található."},
      {"occurrence of an unknown card",
       [](auto& p) { p.lesson_structure_occurrences.mutable_at("o1").lesson_card_id = "x"; },
       "Az órastruktúra egyik órakártyája hiányzik."},
      {"card in two occurrences",
       [](auto& p) { p.lesson_structure_occurrences.mutable_at("o2").lesson_card_id = "c1"; },
       "Egy órakártya több struktúrához tartozik."},
      {"repeated position", [](auto& p) { p.lesson_structure_occurrences.mutable_at("o2").sort_order = 0; },
       "Az órastruktúra alkalomsorrendje ismétlődik."},
      {"duration 13", [](auto& p) { p.lesson_structure_occurrences.mutable_at("o2").duration_units = 13; },
       "Az órastruktúra fizikai hossza érvénytelen."},
      {"duration differs from the card",
       [](auto& p) { p.lesson_structure_occurrences.mutable_at("o2").duration_units = 2; },
       "Az alkalom és az órakártya fizikai hossza eltér."},
      {"weight differs from the card",
       [](auto& p) { p.lesson_structure_occurrences.mutable_at("o2").weekly_weight_half_units = 1; },
       "Az alkalom és az órakártya heti súlya eltér."},
      {"structure key", [](auto& p) { p.lesson_structures.mutable_at("st1").id = "x"; },
       "Az órastruktúra azonosítója sérült."},
      {"structure mode", [](auto& p) { p.lesson_structures.mutable_at("st1").mode = "auto"; },
       "Érvénytelen órastruktúra-mód."},
      {"template", [](auto& p) { p.lesson_structures.mutable_at("st1").template_code = "x"; },
       "Érvénytelen tervezési sablon."},
      {"required weight 0",
       [](auto& p) { p.lesson_structures.mutable_at("st1").required_weekly_weight_half_units = 0; },
       "Az órastruktúra heti súlya érvénytelen."},
      {"only inactive occurrences",
       [](auto& p) {
         p.lesson_structure_occurrences.mutable_at("o1").active = false;
         p.lesson_structure_occurrences.mutable_at("o2").active = false;
         // With both occurrences off the active sum is 0, which does not equal 4 either. The
         // expected message therefore shows that a structure without active occurrences is
         // reported before the sum is compared.
         p.lesson_structures.mutable_at("st1").required_weekly_weight_half_units = 4;
       },
       "Árva, alkalom nélküli órastruktúra található."},
      {"sum differs", [](auto& p) { p.lesson_structure_occurrences.mutable_at("o2").active = false; },
       "Az órastruktúra összege nem egyezik az előírt heti súllyal."},
  });
}

TEST(ValidationTest, LessonCards) {
  // The return type is written out because a lambda would otherwise deduce a plain LessonCard and
  // return a copy, and the mutations would change that copy instead of the project.
  const auto card = [](ProjectAggregate& p, const char* id) -> LessonCard& {
    return p.lesson_cards.mutable_at(id);
  };
  // A card stores its primary teacher, class and room beside the full lists, and the primary entry
  // must match the list. Changing one side alone gives the mismatch message, so the cases aimed at
  // a later rule change both, as with room x or class k4. The order is visible too: the teachers
  // x, t4 fail as a mismatch, while t2, x keep the right first teacher and get as far as the
  // unknown id. The digest case has the right 64 characters and fails for its upper-case letters.
  expect_refusals({
      {"card key", [&](auto& p) { card(p, "c4").id = "x"; }, "Az órakártya azonosítója sérült."},
      {"period scope", [&](auto& p) { card(p, "c3").period_scope_kind = "some"; },
       "Érvénytelen órakártya-időszakhatókör."},
      {"specific card without period", [&](auto& p) { card(p, "c5").teaching_period_id.reset(); },
       "Az órakártya tanítási időszaka nem található."},
      {"all-periods card with a period", [&](auto& p) { card(p, "c3").teaching_period_id = "tp1"; },
       "Csak adott időszakos órakártyához tartozhat időszakazonosító."},
      {"duration 0", [&](auto& p) { card(p, "c3").duration_units = 0; },
       "Az órakártya fizikai hossza legalább egy idősáv."},
      {"week mode", [&](auto& p) { card(p, "c3").week_mode = "AB"; }, "Érvénytelen órakártya-hétmód."},
      {"duration 13 with its weight",
       [&](auto& p) {
         // update_schedule changes the duration and the weekly weight together, so the weight rule
         // holds and the limit of 12 slots is the one rule broken. Setting duration_units directly
         // would leave the old weight behind.
         card(p, "c3").update_schedule(13, "every");
       },
       "Az órakártya fizikai hossza legfeljebb 12 idősáv."},
      {"weight out of step", [&](auto& p) { card(p, "c2").weekly_weight_half_units = 4; },
       "Az órakártya heti súlya nincs összhangban a fizikai hosszával és hétmódjával."},
      {"partial import ownership",
       [&](auto& p) { card(p, "c3").import_contract_kind = "kreta_teaching_assignment"; },
       "Az órakártya importtulajdona csak együtt adható meg."},
      {"blank contract kind", [&](auto& p) { card(p, "c6").import_contract_kind = "  "; },
       "Az import szerződéstípusa nem lehet üres."},
      {"contract version 0", [&](auto& p) { card(p, "c6").import_contract_version = 0; },
       "Az import szerződésverziója érvénytelen."},
      {"upper-case digest", [&](auto& p) { card(p, "c6").import_assignment_hmac = QString(64, u'A'); },
       "Az import-hozzárendelés HMAC értéke érvénytelen."},
      {"unit index 0", [&](auto& p) { card(p, "c6").import_unit_index = 0; },
       "Az importált kártya egységindexe érvénytelen."},
      {"unknown teacher", [&](auto& p) { card(p, "c2").teacher_ids = {"t2", "x"}; },
       "Az órakártyához tartozó tanár nem található."},
      {"stored teacher list behind a changed primary",
       [&](auto& p) { card(p, "c2").teacher_ids = {"x", "t4"}; },
       "Az órakártya tanárlistája nem egyezik az elsődleges tanárával."},
      {"primary teacher changed without the list",
       [&](auto& p) { card(p, "c2").teacher_id = "t1"; },
       "Az órakártya tanárlistája nem egyezik az elsődleges tanárával."},
      {"primary class changed without the list",
       [&](auto& p) { card(p, "c2").class_id = "k2"; },
       "Az órakártya osztálylistája nem egyezik az elsődleges osztályával."},
      {"no teacher",
       [&](auto& p) {
         // Both the primary teacher and the list are emptied. With just one of them cleared the
         // two would disagree, and the mismatch would be reported instead of the missing teacher.
         card(p, "c1").teacher_id = "";
         card(p, "c1").teacher_ids.clear();
       },
       "Az órakártyához legalább egy tanár szükséges."},
      {"repeated teacher", [&](auto& p) { card(p, "c2").teacher_ids = {"t2", "t4", "t4"}; },
       "Az órakártya tanárai nem ismétlődhetnek."},
      {"unknown subject", [&](auto& p) { card(p, "c1").subject_id = "x"; }, "Az órakártya törzsadata hiányos."},
      {"repeated class", [&](auto& p) { card(p, "c2").class_ids = {"k1", "k2", "k2"}; },
       "Az órakártya osztályai nem ismétlődhetnek."},
      {"unknown group", [&](auto& p) { card(p, "c1").group_id = "x"; }, "Az órakártya csoportja nem található."},
      {"class outside the group", [&](auto& p) { card(p, "c1").group_id = "g3"; },
       "Az órakártya egyik osztálya nem forrásosztálya a csoportnak."},
      {"classes of two branches", [&](auto& p) { card(p, "c1").class_ids = {"k1", "k3"}; },
       "Egy órakártya osztályai csak azonos intézményegységhez tartozhatnak."},
      {"period of another profile", [&](auto& p) { card(p, "c5").class_ids = {"k4"}; card(p, "c5").class_id = "k4"; },
       "Az órakártya tanítási időszaka más órarendi profilhoz tartozik."},
      {"unknown room", [&](auto& p) { card(p, "c1").room_id = "x"; card(p, "c1").room_ids = {"x"}; },
       "Az órakártyához tartozó tanterem nem található."},
      {"room list out of step", [&](auto& p) { card(p, "c1").room_ids = {"r1", "r2"}; },
       "Az órakártya teremlistája nem egyezik a termével."},
  });
}

TEST(ValidationTest, Placements) {
  // Returns a reference for the same reason as the card helper above, and takes the id of the
  // card, since placements are keyed by card and not by their own id.
  const auto placement = [](ProjectAggregate& p, const char* id) -> Placement& {
    return p.placements.mutable_at(id);
  };
  // The period of a placement depends on the scope of its card: an all-periods card must be placed
  // without one, and a card for any period must name one, from the profile of the day. The key
  // must equal lesson_card_id, and for the entry x it does, so that case fails just because no
  // such card exists. Placement ids must be unique although they are not the key. A slot from
  // another profile gives the same message as a break, so that text alone does not tell which of
  // the two happened.
  expect_refusals({
      {"key differs from the card", [&](auto& p) { placement(p, "c1").lesson_card_id = "c7"; },
       "Érvénytelen órakártya-elhelyezés."},
      {"placement of an unknown card",
       [](auto& p) { p.placements.insert_or_assign("x", Placement{.id = "plx", .lesson_card_id = "x"}); },
       "Érvénytelen órakártya-elhelyezés."},
      {"repeated placement id", [&](auto& p) { placement(p, "c2").id = "pl1"; },
       "Az elhelyezés azonosítója nem egyedi."},
      {"unknown day", [&](auto& p) { placement(p, "c1").teaching_day_id = "x"; }, "Érvénytelen tanítási nap."},
      {"placed on a break", [&](auto& p) { placement(p, "c1").bell_period_id = "br1"; },
       "A szünetsorba nem helyezhető órakártya."},
      {"slot of another profile than the day", [&](auto& p) { placement(p, "c1").bell_period_id = "m1"; },
       "A szünetsorba nem helyezhető órakártya."},
      {"unknown period", [&](auto& p) { placement(p, "c4").teaching_period_id = "x"; },
       "Az elhelyezés tanítási időszaka nem található."},
      {"period of another profile", [&](auto& p) { placement(p, "c4").teaching_period_id = "tp3"; },
       "Az elhelyezés tanítási időszaka más órarendi profilhoz tartozik."},
      {"all-periods card placed in a period", [&](auto& p) { placement(p, "c1").teaching_period_id = "tp1"; },
       "Az egész tanéves órakártya elhelyezése nem lehet időszakos."},
      {"any-period card placed without period", [&](auto& p) { placement(p, "c4").teaching_period_id.reset(); },
       "A bármely időszakos órakártya elhelyezéséhez időszakot kell választani."},
      {"negative stack order", [&](auto& p) { placement(p, "c1").stack_order = -1; },
       "Az elhelyezés sorrendje nem lehet negatív."},
      {"pending card placed",
       [](auto& p) {
         // Card c3 passes in the edge cases while it is not placed, and this placement has a
         // matching key, a day and a lesson slot. What remains to be refused is the placing of a
         // card whose week has not been chosen.
         p.placements.insert_or_assign(
             "c3", Placement{.id = "pl3", .lesson_card_id = "c3", .teaching_day_id = "d4", .bell_period_id = "l4"});
       },
       "A hétválasztásra váró órakártya nem helyezhető el."},
  });
}

// Covers the records checked towards the end: imported units, the import mappings, rules, issue
// suppressions and the totals of the last check.
TEST(ValidationTest, ImportLedgerRulesAndCheckState) {
  // An inactive mapping may point to a target that is gone: im2 is accepted as it stands, refused
  // as soon as it becomes active, and also refused while inactive if the target id is empty. A
  // rule fails if one of its targets is missing, even though g1 beside it exists. A suppression
  // reason needs something other than blanks and no control characters, and the different faults
  // of a suppression share one message. A priority of 1001 is one above the upper bound.
  expect_refusals({
      {"repeated imported unit",
       [](auto& p) {
         LessonCard copy = p.lesson_cards.at("c6");
         // The copy keeps the import fields of c6, so two cards now claim the same imported unit.
         // The new id keeps the stored key and the record in agreement.
         copy.id = "c8";
         put(p.lesson_cards, copy);
       },
       "Az importált órakártya-egység azonosítója nem egyedi."},
      {"short secret", [](auto& p) { p.import_mapping_state.project_secret.resize(31); },
       "A projekt import-mapping állapota érvénytelen."},
      {"fingerprint version 0", [](auto& p) { p.import_mapping_state.fingerprint_version = 0; },
       "A projekt import-mapping állapota érvénytelen."},
      {"mapping key", [](auto& p) { p.import_mappings.mutable_at("im1").id = "x"; },
       "Az import-mapping azonosítója sérült."},
      {"bad scope hash", [](auto& p) { p.import_mappings.mutable_at("im1").school_year_scope_hash = "abc"; },
       "Az import-mapping ujjlenyomata érvénytelen."},
      {"target type", [](auto& p) { p.import_mappings.mutable_at("im1").target_entity_type = "site"; },
       "Az import-mapping céltípusa érvénytelen."},
      {"empty target of an inactive entry", [](auto& p) { p.import_mappings.mutable_at("im2").target_entity_id = ""; },
       "Az import-mapping célazonosítója nem lehet üres."},
      {"active entry without target", [](auto& p) { p.import_mappings.mutable_at("im2").active = true; },
       "Az aktív import-mapping célpontja nem található."},
      {"repeated source key differing only in target",
       [](auto& p) {
         ImportMappingEntry copy = p.import_mappings.at("im1");
         copy.id = "im3";
         // Pointing the copy at another teacher does not make it distinct: the target is not part
         // of the source key. If it were, one source could be mapped to two records at once.
         copy.target_entity_id = "t2";
         put(p.import_mappings, copy);
       },
       "Az import-mapping forráskulcsa nem egyedi."},
      {"rule key", [](auto& p) { p.timetable_rules.mutable_at("rule1").id = "x"; }, "A szabály azonosítója sérült."},
      {"rule priority 1001", [](auto& p) { p.timetable_rules.mutable_at("rule1").priority = 1001; },
       "A prioritás 0 és 1000 közé essen."},
      {"rule target missing", [](auto& p) { p.timetable_rules.mutable_at("rule2").targets.groups = {"g1", "x"}; },
       "A szabály egyik célpontja nem található."},
      {"suppression key", [](auto& p) {
         // Taken by value because the next line inserts into the same container, which might move
         // its elements. The record is then filed under a key of the usual 64 characters that does
         // not belong to it, so the mismatch is what gets refused.
         const IssueSuppression s = p.issue_suppressions.nth(0).second;
         p.issue_suppressions.insert_or_assign(QString(64, u'd'), s);
       },
       "Érvénytelen probléma-elnyomás."},
      {"suppression reason of blanks",
       [](auto& p) { p.issue_suppressions.mutable_at(QString(64, u'b')).reason = "   "; },
       "Érvénytelen probléma-elnyomás."},
      {"suppression reason starting with NUL",
       [](auto& p) { p.issue_suppressions.mutable_at(QString(64, u'b')).reason = QString(u'\0') + "ok"; },
       "Érvénytelen probléma-elnyomás."},
      {"suppression reason with an escape character",
       [](auto& p) { p.issue_suppressions.mutable_at(QString(64, u'b')).reason = "ok\x1b"; },
       "Érvénytelen probléma-elnyomás."},
      {"negative check count", [](auto& p) { p.check_state.last_suggestion_count = -1; },
       "Az ellenőrzési összesítés nem lehet negatív."},
  });
}

TEST(ValidationTest, TimeStampsThatTheFileCannotReadBack) {
  // A stamp needs a real date with a time. 2025-02-30T10:00:00+00:00 has the right form but names
  // no day of the calendar, and 2025-09-01 is a real day without a time. The message quotes the
  // stored text unchanged, which is why the single blank appears between the quotation marks. The
  // cases touch teachers, cards, mappings and the check state, so the rule is not tied to one kind
  // of record.
  expect_refusals({
      {"a word", [](auto& p) { p.teachers.mutable_at("t1").created_at = "tegnap"; },
       "Érvénytelen időbélyeg: „tegnap”."},
      {"no real day", [](auto& p) { p.lesson_cards.mutable_at("c1").updated_at = "2025-02-30T10:00:00+00:00"; },
       "Érvénytelen időbélyeg: „2025-02-30T10:00:00+00:00”."},
      {"last use without a time", [](auto& p) { p.import_mappings.mutable_at("im1").last_used_at = "2025-09-01"; },
       "Érvénytelen időbélyeg: „2025-09-01”."},
      {"checks run at no time", [](auto& p) { p.check_state.last_run_at = " "; }, "Érvénytelen időbélyeg: „ ”."},
  });
  // A record that was never stamped passes.
  ProjectAggregate project = rich_project();
  // An empty stamp means that none was set and passes, in contrast to the single blank above,
  // which is refused. Trimming before the test for emptiness would blur the two.
  project.placements.mutable_at("c1").created_at.clear();
  EXPECT_EQ(refusal_of(project), QString());
}

// A QString can hold half of a surrogate pair, but UTF-8 has no encoding for it, so writing such a
// text would lose or replace the character. A NUL inside a text is refused with the same message.
// The cases spread over names, notes, a suppression reason and a rule's configuration, since a
// check of one field would miss the rest.
TEST(ValidationTest, TextsThatTheFileCannotHoldExactly) {
  const char* const message = "A projekt egyik szövege nem menthető karaktert tartalmaz.";
  // The two halves of U+1D7D9: 0xD835 gives 0x35 * 0x400 = 0xD400, 0xDFD9 gives 0x3D9, and with
  // 0x10000 added the sum is 0x1D7D9. Each half alone is invalid; the last check of this test uses
  // them as a pair.
  const QString lone_high = QString(QChar(0xD835));
  const QString lone_low = QString(QChar(0xDFD9));
  expect_refusals({
      {"lone high surrogate in card notes", [&](auto& p) { p.lesson_cards.mutable_at("c1").notes = "a" + lone_high; },
       message},
      {"lone low surrogate in a class name", [&](auto& p) { p.classes.mutable_at("k1").name = lone_low + "9.a"; },
       message},
      {"NUL inside site notes", [](auto& p) { p.sites.mutable_at("s1").notes = QString("a") + QChar(u'\0') + "b"; },
       message},
      {"lone surrogate in a rule configuration",
       [&](auto& p) {
         // The bad text lies in an array inside the JSON configuration, so the case is caught only
         // if nested values are searched. The id with the half character matches no slot either,
         // yet the message about the text is expected.
         put(p.timetable_rules,
             TimetableRule{.id = "rule3", .name = "Heti keret", .rule_type = "time_window_weekly_max",
                           .requirement_level = "mandatory",
                           .config = QJsonObject{{"period_ids", QJsonArray{"l1" + lone_high}},
                                                 {"max_per_week", 3}, {"week_mode", "every"},
                                                 {"count_mode", "period"}},
                           .targets = RuleTargets{.teachers = {"t1"}, .schedule_profiles = {"pr1"}}});
       },
       message},
      {"lone surrogate in a suppression reason",
       [&](auto& p) { p.issue_suppressions.mutable_at(QString(64, u'b')).reason = "ok" + lone_low; }, message},
  });
  ProjectAggregate project = rich_project();
  // Shows that surrogates are judged in pairs. A check that refused every unit from 0xD800 to
  // 0xDFFF would also refuse this valid character.
  project.lesson_cards.mutable_at("c1").notes = QString::fromUtf8("pár \U0001D7D9 jel");  // a whole pair passes
  EXPECT_EQ(refusal_of(project), QString());
}

TEST(ValidationTest, StagesRunInOrder) {
  // A project broken in a late stage and an early one reports the early one.
  ProjectAggregate project = rich_project();
  // The faults are planted latest stage first: the check totals, then the overlapping slot, then
  // the teaching period. The order of the edits therefore cannot explain why the teaching period
  // is the one reported. Moving a stage inside validate can change which message a person sees for
  // a project with several faults, and this test notices when that affects the first of these
  // three.
  project.check_state.last_error_count = -1;
  project.bell_periods.mutable_at("br1").start_time = "08:40";
  project.teaching_periods.mutable_at("tp1").sort_order = -1;
  EXPECT_EQ(refusal_of(project), QStringLiteral("A tanítási időszak sorrendje nem lehet negatív."));
}

}  // namespace
}  // namespace zorvek
