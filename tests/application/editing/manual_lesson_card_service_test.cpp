/*
 * Checks how a manually entered lesson card gets from a form to the project. Names are first
 * resolved to ids; the request is then previewed as a finished card, which runs the value checks
 * and a preflight over the whole project; only the apply and update calls write. A preview
 * therefore leaves the revision alone, and a published card raises it by one. Preflight failures
 * throw their own error type with a report of what has to be repaired, while other refusals are
 * compared by message.
 */
#include "application/editing/manual_lesson_card_service.h"
#include "tests/application/editing/editing_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace zorvek {
namespace {

using testing::OpenProject;
using testing::put;

// The smallest valid request: the three required ids, with the rest left at defaults. Tests change
// what they are about and can trust that nothing else causes a refusal.
ManualLessonCardRequest basic_request() {
  return {.teacher_id = "t2", .subject_id = "sub2", .class_id = "k2"};
}

class ManualLessonCardServiceTest : public OpenProjectTest {
 protected:
  ManualLessonCardService cards{open.writer};
};

TEST_F(ManualLessonCardServiceTest, NamesMatchOneActiveRecordIgnoringCaseAndBlanks) {
  // Case and surrounding blanks are ignored, accented letters included. A group name of blanks
  // alone means no group, not an unknown one.
  const ManualLessonCardRequest request = cards.request_from_names(
      {.teacher_name = " nagy béla ", .subject_name = "FIZIKA", .class_name = "9.b", .group_name = "  ",
       .room_name = " fizika ELŐADÓ"});
  EXPECT_EQ(request.teacher_id, "t2");
  EXPECT_EQ(request.subject_id, "sub2");
  EXPECT_EQ(request.class_id, "k2");
  EXPECT_FALSE(request.group_id);
  EXPECT_EQ(request.room_id, QString("r2"));

  // Adds a second active teacher with the same name as t2, and an inactive subject. The first
  // makes a name ambiguous, the second makes a name exist without being selectable; both are
  // refused like a name that is not found.
  open.change([](ProjectAggregate& p) {
    put(p.teachers, make_teacher({.id = "t6", .name = "Nagy Béla"}));
    put(p.subjects, make_named_entity({.id = "sub9", .name = "Rajz", .code = "RAJ", .active = false}));
  });
  struct Case {
    ManualLessonCardNames names;
    QString message;
  };
  // Each case spoils one name and leaves the others resolvable, so the message has to name the
  // right field.
  const std::vector<Case> cases{
      {{.teacher_name = "Nagy Béla", .subject_name = "Fizika", .class_name = "9.B"},
       "A kiválasztott tanár nem található egyértelműen az aktív törzsadatok között."},
      {{.teacher_name = "Kiss Anna", .subject_name = "Rajz", .class_name = "9.B"},
       "A kiválasztott tantárgy nem található egyértelműen az aktív törzsadatok között."},
      {{.teacher_name = "Kiss Anna", .subject_name = "Fizika", .class_name = ""},
       "A kiválasztott osztály nem található egyértelműen az aktív törzsadatok között."},
      {{.teacher_name = "Kiss Anna", .subject_name = "Fizika", .class_name = "9.B", .room_name = "Raktár"},
       "A kiválasztott terem nem található egyértelműen az aktív törzsadatok között."},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused([&] { cards.request_from_names(test.names); }), test.message);
}

TEST_F(ManualLessonCardServiceTest, ValueChecksRefuseInTheirOrder) {
  struct Case {
    std::function<void(ManualLessonCardRequest&)> change;
    QString message;
  };
  // The case with both a length of 13 and week C shows the order: the length is reported first.
  // The note is 2000 characters and one blank, 2001 in all, and is refused because it is measured
  // before trimming. The colour key of 101 characters is one over its limit. A concrete period is
  // required with the specific scope and refused without it.
  const std::vector<Case> cases{
      {[](auto& r) { r.duration_units = 0; }, "Az órakártya fizikai hossza 1 és 12 idősáv között lehet."},
      {[](auto& r) { r.duration_units = 13; r.week_mode = "C"; }, "Az órakártya fizikai hossza 1 és 12 idősáv között lehet."},
      {[](auto& r) { r.week_mode = "C"; }, "Érvénytelen órakártya-hétmód."},
      {[](auto& r) { r.notes = QString(2000, 'n') + " "; }, "A megjegyzés legfeljebb 2000 karakter lehet."},
      {[](auto& r) { r.colour_key = QString(101, 'k'); }, "A színkulcs legfeljebb 100 karakter lehet."},
      {[](auto& r) { r.period_scope_kind = "half"; }, "Érvénytelen tanítási időszak-hatókör."},
      {[](auto& r) { r.period_scope_kind = "specific_period"; }, "A konkrét tanítási időszak kiválasztása kötelező."},
      {[](auto& r) { r.period_scope_kind = "specific_period"; r.teaching_period_id = "ghost"; },
       "A konkrét tanítási időszak kiválasztása kötelező."},
      {[](auto& r) { r.teaching_period_id = "tp1"; }, "Ehhez a tanítási időszak-hatókörhöz nem adható meg konkrét időszak."},
  };
  // Every case goes through both creation and update, which must refuse with the same message.
  for (const Case& test : cases) {
    ManualLessonCardRequest request = basic_request();
    test.change(request);
    EXPECT_EQ(open.refused([&] { cards.preview_create(request); }), test.message);
    EXPECT_EQ(open.refused([&] { cards.preview_update("c4", request); }), test.message);
  }
  // Twelve slots is the upper bound and still allowed, where 13 above was not.
  ManualLessonCardRequest longest = basic_request();
  longest.duration_units = 12;
  EXPECT_NO_THROW(cards.preview_create(longest));
}

TEST_F(ManualLessonCardServiceTest, ANewCardIsPreviewedWithoutWritingAndPublishedOnce) {
  ManualLessonCardRequest request = basic_request();
  // A colour key of blanks counts as missing, and the preview falls back to the subject's name,
  // here Fizika.
  request.colour_key = "   ";
  request.notes = "  megjegyzés ";
  request.teacher_ids = {"t2", "t3"};
  // k2 appears twice. Repeats are dropped and the request order is kept, so k2 stays ahead of k1.
  request.class_ids = {"k2", "k1", "k2"};
  const int revision = open.service.domain_revision();
  const LessonCard preview = cards.preview_create(request);
  // The id is the prefix followed by 36 characters of hexadecimal digits and hyphens, the length
  // of a UUID in text form.
  EXPECT_TRUE(QRegularExpression("^user-[0-9a-f-]{36}$").match(preview.id).hasMatch()) << preview.id.toStdString();
  EXPECT_EQ(preview.colour_key, "Fizika");
  EXPECT_EQ(preview.notes, "megjegyzés");
  EXPECT_EQ(preview.teacher_ids, (QStringList{"t2", "t3"}));
  EXPECT_EQ(preview.class_ids, (QStringList{"k2", "k1"}));
  // One slot every week weighs 2, since the weight counts half units.
  EXPECT_EQ(preview.weekly_weight_half_units, 2);
  EXPECT_FALSE(preview.is_import_owned());
  EXPECT_FALSE(project().lesson_cards.contains(preview.id));
  EXPECT_EQ(open.service.domain_revision(), revision);

  // Applying stores the previewed card unchanged, without a placement and as a single revision.
  // From then on its id is taken, both for a second application and for a preview that asks for
  // that id.
  const LessonCard stored = cards.apply_creation(preview);
  EXPECT_EQ(stored, preview);
  EXPECT_FALSE(project().placements.contains(stored.id));
  EXPECT_EQ(open.service.domain_revision(), revision + 1);
  EXPECT_EQ(open.refused([&] { cards.apply_creation(preview); }), "Az órakártya közben már létrejött. Frissítsd a nézetet.");
  EXPECT_EQ(open.refused([&] { cards.preview_create(request, preview.id); }), "Az órakártya-azonosító már használatban van.");
}

TEST_F(ManualLessonCardServiceTest, OneClassWithoutItsBranchBlocksEveryCardWithItsReport) {
  ProjectAggregate broken = testing::rich_project();
  // Breaks the branch link of k2 only. The requests below are for k1, to show that the preflight
  // judges the whole project and not just the class of the card.
  broken.class_branch_assignments.erase("k2");
  OpenProject open_broken(broken);
  ManualLessonCardService broken_cards(open_broken.writer);
  ManualLessonCardRequest other_class = basic_request();
  other_class.class_id = "k1";
  other_class.subject_id = "sub1";
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { broken_cards.preview_create(other_class); }, [&] { broken_cards.preview_update("c1", other_class); }}) {
    // The call is expected to throw; if it returns, the failure is recorded by hand. Another
    // exception type is not caught here and fails the test too.
    try {
      attempt();
      ADD_FAILURE() << "accepted";
    } catch (const ManualCardPreflightError& error) {
      EXPECT_EQ(error.message(),
                "Az órakártya még nem hozható létre, mert a projektben 1 aktív osztály intézményi kapcsolata hiányos.");
      // Held in a variable so that both iterators of the search below come from the same
      // container.
      const auto errors = error.report().errors();
      ASSERT_FALSE(errors.empty());
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const auto& e) { return e.entity_id == "k2"; }));
    }
  }
  // The context check reports the same problem as a return value where the previews throw.
  EXPECT_FALSE(broken_cards.validate_manual_card_creation_context(other_class).valid());
}

TEST_F(ManualLessonCardServiceTest, AnInactiveTeacherFailsThePreflightWithTheGeneralMessage) {
  ManualLessonCardRequest request = basic_request();
  // t5 is an inactive teacher. The refusal comes from the preflight with its general message, not
  // from a check of its own.
  request.teacher_id = "t5";
  EXPECT_EQ(open.refused([&] { cards.preview_create(request); }),
            "Az órakártya még nem hozható létre, mert a projekt adatai javításra szorulnak.");
}

// The project's own validation belongs to the preflight: an open project that fails it blocks
// the card with the preflight's report rather than with the validation message of the copy.
TEST_F(ManualLessonCardServiceTest, AnOpenProjectThatFailsValidationFailsThePreflight) {
  ProjectAggregate broken = testing::rich_project();
  // A stored rule now names a teacher who does not exist, so the project itself is invalid while
  // the requests are fine.
  broken.timetable_rules.mutable_at("rule1").targets.teachers = {"ghost"};
  OpenProject open_broken(broken);
  ManualLessonCardService broken_cards(open_broken.writer);
  // The middle call also asks for the id of an existing card. It still ends in the preflight
  // error, which shows that the preflight runs before the check for a used id.
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { broken_cards.preview_create(basic_request()); },
           [&] { broken_cards.preview_create(basic_request(), QString("c1")); },
           [&] { broken_cards.preview_update("c2", basic_request()); }}) {
    try {
      attempt();
      ADD_FAILURE() << "accepted";
    } catch (const ManualCardPreflightError& error) {
      EXPECT_EQ(error.message(), "Az órakártya még nem hozható létre, mert a projekt adatai javításra szorulnak.");
      EXPECT_FALSE(error.report().valid());
    }
  }
}

TEST_F(ManualLessonCardServiceTest, ARequestThatReproducesTheCardChangesNothing) {
  // Gives c2 a colour key and a note, so the request below has something definite to reproduce.
  open.change([](ProjectAggregate& p) {
    p.lesson_cards.mutable_at("c2").colour_key = "fizika-kulcs";
    p.lesson_cards.mutable_at("c2").notes = "jegyzet";
  });
  const LessonCard& c2 = project().lesson_cards.at("c2");
  // Repeats the card's values in full, with two blanks added to the note. They are trimmed before
  // the comparison, so the preview has no change to offer, and neither the update nor the snapshot
  // raises the revision.
  ManualLessonCardRequest same{.teacher_id = "t2", .subject_id = "sub2", .class_id = "k1", .group_id = "g2",
                               .room_id = "r2", .duration_units = 2, .week_mode = "A", .colour_key = c2.colour_key,
                               .notes = c2.notes + "  ", .teacher_ids = {"t2", "t4"}, .class_ids = {"k1", "k2"}};
  EXPECT_FALSE(cards.preview_update("c2", same));
  const int revision = open.service.domain_revision();
  EXPECT_FALSE(cards.update("c2", same));
  EXPECT_FALSE(cards.apply_snapshot(c2));
  EXPECT_EQ(open.service.domain_revision(), revision);
}

TEST_F(ManualLessonCardServiceTest, AnEditKeepsLockTitleAndImportOwnership) {
  // Sets the two properties that the request below does not mention, so that losing them would
  // show.
  open.change([](ProjectAggregate& p) {
    LessonCard& card = p.lesson_cards.mutable_at("c6");
    card.is_locked = true;
    card.title_override = "Különóra";
  });
  // A copy, because the update replaces the card it has to be compared with.
  const LessonCard before = project().lesson_cards.at("c6");
  ManualLessonCardRequest request{.teacher_id = "t3", .subject_id = "sub1", .class_id = "k2", .duration_units = 2,
                                  .notes = "új"};
  ASSERT_TRUE(cards.update("c6", request));
  const LessonCard& after = project().lesson_cards.at("c6");
  EXPECT_EQ(after.teacher_id, "t3");
  EXPECT_EQ(after.duration_units, 2);
  // The weight is worked out again from the new length: 2 slots * 2 half units = 4.
  EXPECT_EQ(after.weekly_weight_half_units, 4);
  EXPECT_TRUE(after.is_locked);
  EXPECT_EQ(after.title_override, "Különóra");
  EXPECT_EQ(after.import_assignment_hmac, before.import_assignment_hmac);
  EXPECT_EQ(after.created_at, before.created_at);
}

TEST_F(ManualLessonCardServiceTest, APlacedCardKeepsItsPeriodScopeAndWeek) {
  // The shared base for c4. Each variant below changes one property, the week or the period scope,
  // so each refusal has a single cause.
  ManualLessonCardRequest c4{.teacher_id = "t4", .subject_id = "sub4", .class_id = "k2", .room_id = "r3",
                             .period_scope_kind = "any_period"};
  ManualLessonCardRequest pending = c4;
  pending.week_mode = "pending";
  ManualLessonCardRequest all_periods = c4;
  all_periods.period_scope_kind = "all_periods";
  EXPECT_EQ(open.refused([&] { cards.preview_update("c4", pending); }), "Elhelyezett órakártya nem állítható függő hétre.");
  EXPECT_EQ(open.refused([&] { cards.preview_update("c4", all_periods); }),
            "Elhelyezett órakártya tanítási időszaka nem módosítható.");
  // A snapshot does not go through a preview, yet it meets the same rule about the period scope of
  // a placed card.
  LessonCard snapshot = project().lesson_cards.at("c4");
  snapshot.period_scope_kind = "all_periods";
  EXPECT_EQ(open.refused([&] { cards.apply_snapshot(snapshot); }),
            "Elhelyezett órakártya tanítási időszaka nem módosítható.");
  EXPECT_EQ(open.refused([&] { cards.preview_update("ghost", c4); }), "Az órakártya nem található.");

  // The same two properties change on c6 in one request, and both are accepted because the card
  // has no placement to contradict.
  ManualLessonCardRequest c6{.teacher_id = "t1", .subject_id = "sub1", .class_id = "k2", .week_mode = "pending",
                             .period_scope_kind = "specific_period", .teaching_period_id = "tp1"};
  EXPECT_TRUE(cards.update("c6", c6));
  EXPECT_EQ(project().lesson_cards.at("c6").teaching_period_id, QString("tp1"));
}

}  // namespace
}  // namespace zorvek
