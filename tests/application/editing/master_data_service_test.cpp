/*
 * Exercises adding, editing, activating, deleting, listing and colouring teachers and subjects
 * through MasterDataService, on a project opened by the shared fixture. Writes go through the
 * service, which sits on open.writer, and the outcome is read back from project() and from the
 * revision, publication count and dirty flag of open. Where a case needs a record or a reference
 * that the service does not create, open.change plants it directly in the aggregate. open.refused
 * runs a write and yields its refusal message, which is compared word for word, so rewording a
 * message in the service means changing it here too.
 */
#include "application/editing/master_data_service.h"
#include "domain/colors.h"
#include "tests/application/editing/editing_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using testing::OpenProject;
using testing::put;

// GoogleTest builds a new fixture object for each test, so edits made in one test are not seen by
// the next. The base class, which holds open, is constructed before data, so open.writer already
// exists when the service takes it.
class MasterDataServiceTest : public OpenProjectTest {
 protected:
  MasterDataService data{open.writer};
};

// The surrounding blanks in the input must be gone from the returned record, and that record must
// equal the one stored under its id. The fixture starts with five teachers, t1 to t5, so the new
// one gets sort order 5. No colour is given, so the service picks one in upper case that no other
// teacher has.
TEST_F(MasterDataServiceTest, AddedTeacherIsCleanedNumberedColouredAndPublishedOnce) {
  const int revision = open.service.domain_revision();
  const Teacher added = data.add_teacher({.name = "  Fekete Géza ", .specialty = " fizika ", .email = " g@x.hu "});
  EXPECT_EQ(added.name, "Fekete Géza");
  EXPECT_EQ(added.specialty, "fizika");
  EXPECT_EQ(added.email, "g@x.hu");
  EXPECT_EQ(added.sort_order, 5);
  EXPECT_EQ(added.color_mode, "auto");
  EXPECT_TRUE(matches_hex_color(added.color_value));
  EXPECT_EQ(added.color_value, added.color_value.toUpper());
  for (const auto& [id, teacher] : project().teachers) {
    if (id != added.id) {
      EXPECT_NE(teacher.color_value, added.color_value) << id.toStdString();
    }
  }
  EXPECT_EQ(project().teachers.at(added.id), added);
  // One add raises the revision by one and publishes once; a second publication for the numbering
  // or the colour would fail here.
  EXPECT_EQ(open.service.domain_revision(), revision + 1);
  EXPECT_EQ(open.publications, 1);
  EXPECT_TRUE(open.dirty());
  EXPECT_NO_THROW(project().validate());
}

TEST_F(MasterDataServiceTest, RefusedTeacherWritesHaveTheirMessagesAndChangeNothing) {
  const QString taken = "Már létezik aktív tanár ezzel a névvel.";
  struct Case {
    std::function<void()> write;
    QString message;
  };
  // Each entry breaks one rule. Blanks are trimmed before the emptiness check, 201 characters is
  // one over the limit, and " kiss ANNA " clashes with "Kiss Anna" because names are compared
  // trimmed and without regard to case. The entry for t5 shows that activating through an edit
  // runs the same clash check. An empty colour text is refused for a teacher, whereas a subject
  // edit accepts it and keeps the old colour.
  const std::vector<Case> cases{
      {[&] { data.add_teacher({.name = "   "}); }, "A „Tanár neve” mező nem lehet üres."},
      {[&] { data.add_teacher({.name = QString(201, 'x')}); }, "A „Tanár neve” legfeljebb 200 karakter lehet."},
      {[&] { data.add_teacher({.name = " kiss ANNA "}); }, taken},
      {[&] { data.edit_teacher("t2", {.name = "Kiss Anna"}); }, taken},
      {[&] { data.edit_teacher("t5", {.name = "Kiss Anna", .active = true}); }, taken},
      {[&] { data.add_teacher({.name = "Új", .color_mode = "rainbow"}); },
       "A színmód csak automatikus vagy egyéni lehet."},
      {[&] { data.add_teacher({.name = "Új", .color_value = "#12345678"}); },
       "A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."},
      {[&] { data.edit_teacher("t1", {.name = "Kiss Anna", .color_value = ""}); },
       "A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused(test.write), test.message);
}

TEST_F(MasterDataServiceTest, AnInactiveTeacherMayShareANameUntilItIsActivated) {
  // Only active teachers compete for a name, so the inactive twin of t1 can be added. Its
  // activation is refused while t1 is active and succeeds once t1 has been deactivated.
  const Teacher twin = data.add_teacher({.name = "KISS ANNA", .active = false});
  EXPECT_EQ(open.refused([&] { data.reactivate_teacher(twin.id); }),
            "A tanár nem aktiválható, mert már létezik aktív tanár ezzel a névvel.");
  data.deactivate_teacher("t1");
  data.reactivate_teacher(twin.id);
  EXPECT_TRUE(project().teachers.at(twin.id).active);
}

TEST_F(MasterDataServiceTest, EditsThatChangeNothingPublishNothing) {
  // Both records are copied before the edits; references into the project would end up being
  // compared with themselves.
  const Teacher teacher = project().teachers.at("t5");
  const NamedEntity subject = project().subjects.at("sub1");
  const int revision = open.service.domain_revision();
  // Comparison happens after normalising: the trimmed name, the lower-case mode and the upper-case
  // colour match what t5 already holds, so nothing is written. Active is left out here, and t5
  // stays inactive, so an omitted flag keeps the stored state.
  data.edit_teacher("t5", {.name = " Varga Erika ", .color_mode = "CUSTOM", .color_value = "#123abc"});
  data.set_teacher_active("t5", false);
  data.edit_subject("sub1", {.name = "Matematika", .code = "MAT", .color_mode = "", .color_value = ""});
  data.set_subject_active("sub1", true);
  EXPECT_EQ(open.service.domain_revision(), revision);
  EXPECT_FALSE(open.dirty());
  EXPECT_EQ(project().teachers.at("t5"), teacher);
  EXPECT_EQ(project().subjects.at("sub1"), subject);
}

TEST_F(MasterDataServiceTest, TeacherEditAssignsEveryValueAndStampsTheRecord) {
  // The record is planted with fixed old timestamps so that the new updated_at stamp can be told
  // apart. The edit must leave created_at and sort_order 9 as they were.
  open.change([](ProjectAggregate& p) {
    put(p.teachers, Teacher{.id = "t9", .name = "Régi", .created_at = "2025-01-01T00:00:00+00:00",
                            .updated_at = "2025-01-01T00:00:00+00:00", .sort_order = 9, .color_value = "#2F74C0"});
  });
  data.edit_teacher("t9", {.name = "Új Név", .specialty = "kémia", .email = "u@x.hu", .active = false,
                           .color_mode = "custom", .color_value = " #abcdef "});
  const Teacher& edited = project().teachers.at("t9");
  EXPECT_EQ(edited.name, "Új Név");
  EXPECT_EQ(edited.specialty, "kémia");
  EXPECT_EQ(edited.email, "u@x.hu");
  EXPECT_FALSE(edited.active);
  EXPECT_EQ(edited.color_mode, "custom");
  EXPECT_EQ(edited.color_value, "#ABCDEF");
  EXPECT_NE(edited.updated_at, "2025-01-01T00:00:00+00:00");
  EXPECT_EQ(edited.created_at, "2025-01-01T00:00:00+00:00");
  EXPECT_EQ(edited.sort_order, 9);
}

// Blank name and blank code together report the name, so the name is checked first.
TEST_F(MasterDataServiceTest, SubjectChecksRunInOrderAndFindTheFirstClashInTheAggregatesOrder) {
  // sub1 "Matematika"/"MAT" comes first; a later subject takes the name the test asks for.
  open.change([](ProjectAggregate& p) {
    put(p.subjects, make_named_entity({.id = "sub9", .name = "Kémia", .code = "KEM"}));
  });
  struct Case {
    std::function<void()> write;
    QString message;
  };
  // The third entry clashes twice: its code with sub1 and its name with sub9. The code message
  // wins because sub1 comes first in the aggregate, so the search goes subject by subject rather
  // than through all names first. With the code "ÚJ" only the name clash with sub9 is left, and
  // that is what gets reported.
  const std::vector<Case> cases{
      {[&] { data.add_subject({.name = "", .code = ""}); }, "A „Tantárgy neve” mező nem lehet üres."},
      {[&] { data.add_subject({.name = "Új", .code = QString(41, 'K')}); },
       "A „Tantárgy rövid neve” legfeljebb 40 karakter lehet."},
      {[&] { data.add_subject({.name = "kémia", .code = " mat "}); }, "Már létezik aktív tantárgy ezzel a rövid névvel."},
      {[&] { data.add_subject({.name = "KÉMIA", .code = "ÚJ"}); }, "Már létezik aktív tantárgy ezzel a névvel."},
      {[&] { data.edit_subject("sub2", {.name = "Fizika", .code = "KEM"}); },
       "Már létezik aktív tantárgy ezzel a rövid névvel."},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused(test.write), test.message);
  // The same name and code that are taken by active subjects are accepted when the new subject is
  // inactive.
  EXPECT_NO_THROW(data.add_subject({.name = "Kémia", .code = "MAT", .active = false}));
}

// Activating the first is allowed because its double is still inactive. The second then clashes
// with the first in both name and code, and the name message is expected: within one subject the
// name is compared before the code.
TEST_F(MasterDataServiceTest, InactiveSubjectsShareNamesUntilOneIsActivated) {
  const NamedEntity first = data.add_subject({.name = "Etika", .code = "ETI", .active = false});
  const NamedEntity second = data.add_subject({.name = "etika", .code = "ETI", .active = false});
  data.set_subject_active(first.id, true);
  EXPECT_EQ(open.refused([&] { data.set_subject_active(second.id, true); }),
            "Már létezik aktív tantárgy ezzel a névvel.");
}

TEST_F(MasterDataServiceTest, SubjectEditKeepsTheColourForAnEmptyTextAndNormalisesAGivenOne) {
  // Copied before the edit, so the later comparison is against the old colour and not against
  // whatever the record holds by then.
  const QString colour = project().subjects.at("sub2").color_value;
  data.edit_subject("sub2", {.name = "Fizika 2", .code = "FIZ", .color_mode = "", .color_value = ""});
  EXPECT_EQ(project().subjects.at("sub2").color_value, colour);
  // A given colour is stored in upper case and the mode in lower case: "#a0b0c0" becomes "#A0B0C0"
  // and "Custom" becomes "custom".
  data.edit_subject("sub2", {.name = "Fizika 2", .code = "FIZ", .color_mode = "Custom", .color_value = "#a0b0c0"});
  EXPECT_EQ(project().subjects.at("sub2").color_mode, "custom");
  EXPECT_EQ(project().subjects.at("sub2").color_value, "#A0B0C0");
}

// Every way in which a project holds a teacher makes it referenced; a room preference of the
// teacher alone does not, and goes with the teacher.
TEST_F(MasterDataServiceTest, EveryReferenceBlocksTheTeachersDeletion) {
  // Each refer function plants exactly one kind of reference to the new teacher, so a kind that
  // the service stops noticing fails under its own label.
  struct Case {
    const char* label;
    std::function<void(ProjectAggregate&, const QString&)> refer;
  };
  const std::vector<Case> cases{
      {"card", [](ProjectAggregate& p, const QString& id) {
         LessonCard& card = p.lesson_cards.mutable_at("c2");
         card.set_teachers({"t2", id});
       }},
      {"homeroom", [](ProjectAggregate& p, const QString& id) { p.classes.mutable_at("k2").homeroom_teacher_id = id; }},
      {"group", [](ProjectAggregate& p, const QString& id) { p.groups.mutable_at("g2").teacher_id = id; }},
      {"rule", [](ProjectAggregate& p, const QString& id) { p.timetable_rules.mutable_at("rule1").targets.teachers = {id}; }},
      {"mapping", [](ProjectAggregate& p, const QString& id) { p.import_mappings.mutable_at("im1").target_entity_id = id; }},
  };
  for (const Case& test : cases) {
    // A fresh project for each case keeps the references from adding up; otherwise the first one
    // would block the deletion in all later cases.
    OpenProject fresh;
    MasterDataService service(fresh.writer);
    const QString id = service.add_teacher({.name = "Hivatkozott"}).id;
    // The planted reference has to be accepted by the project first. If it is not, the ASSERT ends
    // the whole test, since the checks below would prove nothing.
    ASSERT_NO_THROW(fresh.change([&](ProjectAggregate& p) { test.refer(p, id); })) << test.label;
    EXPECT_TRUE(service.is_teacher_referenced(id)) << test.label;
    // The refusal text speaks of lesson cards for every kind of reference. Deactivation stays open
    // as the way out, as the next step shows.
    EXPECT_EQ(fresh.refused([&] { service.delete_teacher(id); }),
              "A tanár órakártyákhoz tartozik, ezért törlés helyett csak inaktiválható.")
        << test.label;
    service.deactivate_teacher(id);
    EXPECT_FALSE(fresh.project().teachers.at(id).active) << test.label;
  }
}

TEST_F(MasterDataServiceTest, DeletingATeacherTakesItsRoomPreferenceAlong) {
  open.change([](ProjectAggregate& p) {
    put(p.timetable_rules, TimetableRule{.id = "pool", .name = "Varga termei", .rule_type = "room_preference_policy",
                                         .requirement_level = "recommended",
                                         .targets = {.teachers = {"t5"}, .rooms = {"r1"}}});
  });
  // Read after the rule has been planted, so the later check counts only the deletion: teacher and
  // rule must go in a single publication.
  const int publications = open.publications;
  EXPECT_FALSE(data.is_teacher_referenced("t5"));
  data.delete_teacher("t5");
  EXPECT_FALSE(project().teachers.contains("t5"));
  EXPECT_FALSE(project().timetable_rules.contains("pool"));
  EXPECT_EQ(open.publications, publications + 1);
  EXPECT_NO_THROW(project().validate());
}

// Walks one unused subject through three states: with only a room preference it is unreferenced,
// with an active import mapping it is referenced and cannot be deleted, and with the mapping
// inactive it can be deleted and takes the room preference along.
TEST_F(MasterDataServiceTest, SubjectReferencesAndItsRoomPreferencesOnDeletion) {
  EXPECT_EQ(data.subject_lesson_card_count("sub1"), 4);
  EXPECT_EQ(data.subject_group_count("sub2"), 1);
  EXPECT_TRUE(data.is_subject_referenced("sub2"));
  EXPECT_EQ(open.refused([&] { data.delete_subject("sub1"); }),
            "A tantárgyhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható.");

  const QString unused = data.add_subject({.name = "Rajz", .code = "RAJ"}).id;
  open.change([&](ProjectAggregate& p) {
    put(p.timetable_rules, TimetableRule{.id = "pool", .name = "Rajztermek", .rule_type = "room_preference_policy",
                                         .requirement_level = "recommended",
                                         .targets = {.subjects = {unused}, .rooms = {"r1"}}});
  });
  EXPECT_FALSE(data.is_subject_referenced(unused));
  // Retargets im2 to the subject and makes it active; the inactive state tested further down no
  // longer counts as a reference.
  open.change([&](ProjectAggregate& p) {
    ImportMappingEntry& mapping = p.import_mappings.mutable_at("im2");
    mapping.target_entity_type = "subject";
    mapping.target_entity_id = unused;
    mapping.active = true;
  });
  EXPECT_TRUE(data.is_subject_referenced(unused));
  EXPECT_EQ(open.refused([&] { data.delete_subject(unused); }),
            "A tantárgyhoz csoport vagy órakártya kapcsolódik, ezért csak inaktiválható.");
  open.change([](ProjectAggregate& p) { p.import_mappings.mutable_at("im2").active = false; });

  data.delete_subject(unused);
  EXPECT_FALSE(project().subjects.contains(unused));
  EXPECT_FALSE(project().timetable_rules.contains("pool"));
  EXPECT_NO_THROW(project().validate());
}

TEST_F(MasterDataServiceTest, ListingsOrderBySortOrderThenFoldedNameAndFilterInactive) {
  // Deleting t5 frees sort order 4, which the newcomer then receives, and Zoltán is planted with 4
  // as well. That tie is settled by the folded name: "bodnár ádám" comes before "Zoltán", although
  // a plain character comparison would put the capital Z first.
  data.delete_teacher("t5");
  const QString newcomer = data.add_teacher({.name = "bodnár ádám"}).id;  // sort order 4, like t5 had
  open.change([](ProjectAggregate& p) { put(p.teachers, make_teacher({.id = "t0", .name = "Zoltán", .sort_order = 4})); });
  std::vector<QString> names;
  for (const Teacher& teacher : data.teachers()) names.push_back(teacher.name);
  EXPECT_EQ(names, (std::vector<QString>{"Kiss Anna", "Nagy Béla", "Szabó Csilla", "Tóth Dénes", "bodnár ádám",
                                         "Zoltán"}));
  data.deactivate_teacher(newcomer);
  // Passing false leaves out the deactivated newcomer, giving five; the default includes inactive
  // teachers, giving six.
  EXPECT_EQ(data.teachers(false).size(), 5U);
  EXPECT_EQ(data.teachers().size(), 6U);
}

TEST_F(MasterDataServiceTest, ColourSuggestionsAvoidUsedColoursButTheExcludedOne) {
  // The same seed gives the same colour as long as the used colours do not change, and a different
  // third argument moves on to another one.
  const QString suggested = data.suggest_teacher_color(QString("seed"));
  EXPECT_EQ(data.suggest_teacher_color(QString("seed")), suggested);
  EXPECT_NE(data.suggest_teacher_color(QString("seed"), std::nullopt, 1), suggested);
  for (const auto& entry : project().teachers) EXPECT_NE(entry.second.color_value, suggested);
  // Once t5 wears the suggested colour, the seed must lead elsewhere, unless t5 is named as the
  // teacher to leave out, as when suggesting for t5 itself.
  data.edit_teacher("t5", {.name = "Varga Erika", .color_value = suggested});
  const int publications = open.publications;
  EXPECT_NE(data.suggest_teacher_color(QString("seed")), suggested);
  EXPECT_EQ(data.suggest_teacher_color(QString("seed"), QString("t5")), suggested);
  QStringList used;
  for (const auto& entry : project().subjects) used.append(entry.second.color_value);
  EXPECT_FALSE(used.contains(data.suggest_subject_color(QString("x"))));
  // Asking for a suggestion is a pure read, so the count taken after the edit must not move.
  EXPECT_EQ(open.publications, publications);
}

// An unknown id raises std::out_of_range, unlike the refusals elsewhere, which carry a message for
// the user. The copy taken beforehand proves that no entry was created under the id.
TEST_F(MasterDataServiceTest, AnUnknownIdIsTheCallersFaultAndCreatesNothing) {
  const ProjectAggregate before = project();
  EXPECT_THROW(data.edit_teacher("ghost", {.name = "X"}), std::out_of_range);
  EXPECT_THROW(data.set_subject_active("ghost", false), std::out_of_range);
  EXPECT_THROW(data.delete_teacher("ghost"), std::out_of_range);
  EXPECT_TRUE(project() == before);
}

// The listener throws while the change is being announced. The exception must reach the caller,
// and the project must again equal the copy taken before the add, with the dirty flag still unset.
TEST_F(MasterDataServiceTest, AFailingListenerPutsTheProjectBack) {
  const ProjectAggregate before = project();
  const ListenerHandle failing = open.service.listeners().on_domain_change([] { throw std::runtime_error("view failed"); });
  EXPECT_THROW(data.add_teacher({.name = "Fekete Géza"}), std::runtime_error);
  EXPECT_TRUE(project() == before);
  EXPECT_FALSE(open.dirty());
}

}  // namespace
}  // namespace zorvek
