/*
 * Checks what run_export_preflight reports about a school and an export plan before anything is
 * written. Every test starts from ready_school(), which by itself gives no finding, changes the
 * snapshot, the plan's fields or the file at the target, and compares the result. Findings are
 * compared as "code:severity" texts, where order and repetition count, and some tests also compare
 * the Hungarian messages. The result's allows() is asked in two ways, plainly and with true for an
 * override, because some blockers may be overridden and others may not.
 */
#include "exporting/preflight.h"

#include "tests/exporting/snapshot_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using namespace zorvek::testing;

QString severity_text(PreflightSeverity severity) { return value_text(severity); }

// Every finding as "code:severity", in result order.
QStringList findings(const ExportPreflightResult& result) {
  QStringList texts;
  // A code found twice stays in the list twice, so the expected lists must repeat it as well.
  for (const ExportPreflightIssue& issue : result.issues) texts << issue.code + u':' + severity_text(issue.severity);
  return texts;
}

// The temporary folder exists but starts empty, so a plan that writes into it meets neither a
// missing folder nor an existing output unless the test arranges one.
class ExportPreflight : public ::testing::Test {
 protected:
  // Only builds a path; no file is created.
  QString target(const QString& name = QStringLiteral("orarend.xlsx")) const { return folder_.filePath(name); }

  // The dates matter to the findings: a start one day later, 2 September, already brings the
  // kreta_validity_unusual warning. The overwrite policy is left at its default, under which an
  // existing file blocks.
  ExportPlanFields kreta_fields() const {
    return {.kind = ExportKind::KretaTimetableXlsx,
            .validity_start = QDate(2025, 9, 1),
            .validity_end = QDate(2026, 6, 18),
            .output_path = target()};
  }

  // A KRÉTA-ready school: two lessons of k1, placed, with rooms.
  static ExportSnapshot ready_school() {
    ExportSnapshot snapshot = small_school();
    // The two cards take neighbouring lessons of one day, so the class never has both at once.
    // Tests reach them by index: cards[0] is c1 and cards[1] is c2.
    add(snapshot, card("c1"), "d1", "l1");
    add(snapshot, card("c2", {.subject_id = "sub2"}), "d1", "l2");
    return snapshot;
  }

  QTemporaryDir folder_;
};

// The baseline of the other tests: if this fails, their lists of findings can't be trusted to show
// only their own change.
TEST_F(ExportPreflight, AReadySchoolIsAllowedWithoutFindings) {
  const ExportPreflightResult result = run_export_preflight(ready_school(), plan_of(kreta_fields()));
  EXPECT_EQ(findings(result), QStringList());
  EXPECT_TRUE(result.allows());
  EXPECT_EQ(result.placed_rows, 2);
  EXPECT_EQ(result.summary(), "0 érintett órakártya, 0 blokkoló ok, 0 figyelmeztetés, 2 exportálható óra");
  // Stops the test here if the size differs, since the next line reads the first element.
  ASSERT_EQ(result.kreta_target_mappings.size(), 2u);
  EXPECT_EQ(result.kreta_target_mappings[0].note_hu, "A KRÉTA Osztály oszlopába kerül.");
}

TEST_F(ExportPreflight, ReportsEachDefectOfATableOfBrokenSchools) {
  struct Case {
    const char* name;
    // Edits both objects in place before the plan is built from the fields, so one row can break
    // the school, the plan or both.
    std::function<void(ExportSnapshot&, ExportPlanFields&)> change;
    QStringList expected;  // "code:severity", in result order
  };
  // Each row is a whole expectation: an extra finding fails it as much as a missing one. Rows with
  // an empty list mark the limits of a rule, such as r1 named twice on one card, which counts as
  // one room while r1 and r2 together block.
  const std::vector<Case> cases = {
      {"an unplaced card", [](ExportSnapshot& s, ExportPlanFields&) { add(s, card("c3")); },
       {"unplaced_cards:blocker"}},
      {"a disabled unplaced card is not missed",
       [](ExportSnapshot& s, ExportPlanFields&) { add(s, card("c3", {.planning_enabled = false})); }, {}},
      {"a pending card, even placed",
       [](ExportSnapshot& s, ExportPlanFields&) { add(s, card("c3", {.week_mode = "pending"}), "d2", "l1"); },
       {"pending_cards:blocker"}},
      {"a teacher missing from the snapshot",
       [](ExportSnapshot& s, ExportPlanFields&) { s.cards[0].teacher_id = "gone"; s.cards[0].teacher_ids = {"gone"}; },
       {"inactive_or_missing_reference:blocker", "missing_required_reference:blocker"}},
      {"an inactive subject",
       [](ExportSnapshot& s, ExportPlanFields&) { s.subjects[1].active = false; },
       {"inactive_or_missing_reference:blocker"}},
      {"a placement on an inactive day",
       [](ExportSnapshot& s, ExportPlanFields&) { s.days[0].active = false; },
       {"invalid_placement_reference:blocker"}},
      {"a teacher in two rooms at once",
       [](ExportSnapshot& s, ExportPlanFields&) { add(s, card("c3", {.class_id = "k2", .room_id = QStringLiteral("r2")}), "d1", "l1"); },
       {"hard_timetable_conflict:blocker"}},
      {"weeks A and B never collide",
       [](ExportSnapshot& s, ExportPlanFields&) {
         // c3 has the same teacher at the same time in another room, which is the conflict of the
         // row above. Only the weeks, A for c1 and B for c3, keep the two apart.
         s.cards[0].week_mode = "A";
         add(s, card("c3", {.class_id = "k2", .room_id = QStringLiteral("r2"), .week_mode = "B"}), "d1", "l1");
       },
       {}},
      {"a declared parallel pair shares the class but not the teacher in two rooms",
       [](ExportSnapshot& s, ExportPlanFields&) {
         // Another teacher and another room leave the class as the only thing c1 and c3 share, and
         // the declared pair allows exactly that.
         add(s, card("c3", {.teacher_id = "t2", .room_id = QStringLiteral("r2")}), "d1", "l1");
         s.parallel_card_pairs = {{"c1", "c3"}};
       },
       {}},
      {"a lesson running past the last slot",
       [](ExportSnapshot& s, ExportPlanFields&) { add(s, card("c3", {.class_id = "k2", .duration_units = 2}), "d1", "l8"); },
       {"invalid_physical_span:blocker", "kreta_multi_slot_expanded:warning"}},
      {"a class of another profile's branch",
       [](ExportSnapshot& s, ExportPlanFields&) {
         // Moving k1 to a branch of p2 affects both cards of the ready school with one change. The
         // finding is expected twice.
         s.branches.push_back({.id = "b2", .name = "Általános", .profile_id = "p2"});
         s.classes[0].branch_id = "b2";
       },
       {"invalid_profile_mapping:blocker", "invalid_profile_mapping:blocker"}},
      {"two classes without a group",
       [](ExportSnapshot& s, ExportPlanFields&) { s.cards[0].class_ids = {"k1", "k2"}; },
       {"kreta_multi_class_without_group:blocker"}},
      {"a group that misses a class of the card",
       [](ExportSnapshot& s, ExportPlanFields&) {
         // The group draws on k1 only while the card lists k1 and k2, so k2 is not covered.
         // Without any group the same two classes give the other code, as in the row before.
         s.groups.push_back({.id = "g", .name = "Angol", .source_class_ids = {"k1"}});
         s.cards[0].group_id = "g";
         s.cards[0].class_ids = {"k1", "k2"};
       },
       {"kreta_group_class_mapping_mismatch:blocker"}},
      {"a lesson of two teachers is written whole, one row each",
       [](ExportSnapshot& s, ExportPlanFields&) { s.cards[0].teacher_ids = {"t1", "t2"}; }, {}},
      {"a lesson in two rooms, of which a KRÉTA row keeps one",
       [](ExportSnapshot& s, ExportPlanFields&) { s.cards[0].room_ids = {"r1", "r2"}; },
       {"kreta_multi_room_card:blocker"}},
      {"a room named twice on one card is one room",
       [](ExportSnapshot& s, ExportPlanFields&) { s.cards[0].room_ids = {"r1", "r1"}; }, {}},
      {"a lesson without a room",
       [](ExportSnapshot& s, ExportPlanFields&) { s.cards[0].room_id.reset(); s.cards[0].room_ids.clear(); },
       {"kreta_room_missing:blocker"}},
      {"two teachers of one name",
       [](ExportSnapshot& s, ExportPlanFields&) { s.teachers[1].name = "tanár 1 "; },
       {"kreta_duplicate_display_name:blocker"}},
      {"two rooms of one name, one of them naming itself so for KRÉTA",
       [](ExportSnapshot& s, ExportPlanFields&) { s.rooms[1].name = "Terem 1"; s.rooms[1].export_name = "Terem 1"; }, {}},
      {"no validity dates",
       [](ExportSnapshot&, ExportPlanFields& p) { p.validity_start.reset(); },
       {"kreta_validity_missing:blocker"}},
      {"a shorter validity",
       [](ExportSnapshot&, ExportPlanFields& p) { p.validity_start = QDate(2025, 9, 2); },
       {"kreta_validity_unusual:warning"}},
      {"a wrong extension in a missing folder",
       [this](ExportSnapshot&, ExportPlanFields& p) { p.output_path = target("nincs/orarend.xls"); },
       {"output_extension_invalid:blocker"}},
      {"an extension in capitals in a missing folder",
       [this](ExportSnapshot&, ExportPlanFields& p) { p.output_path = target("nincs/ORAREND.XLSX"); },
       {"output_directory_missing:blocker"}},
      {"an unsaved project",
       [](ExportSnapshot& s, ExportPlanFields&) { s.dirty = true; }, {"unsaved_snapshot:information"}},
      {"a stale plan", [](ExportSnapshot&, ExportPlanFields& p) { p.expected_project_revision = "old"; p.snapshot_fingerprint = "x"; },
       {"revision_stale:blocker", "snapshot_mismatch:blocker"}},
      {"a scope without lessons",
       [](ExportSnapshot&, ExportPlanFields& p) { p.scope = TimetableScope::Teachers; p.selected_entity_ids = {"t3"}; },
       {"selected_scope_empty:blocker"}},
  };
  for (const Case& item : cases) {
    // Built anew for every row, so no change reaches the next one.
    ExportSnapshot snapshot = ready_school();
    ExportPlanFields fields = kreta_fields();
    item.change(snapshot, fields);
    // EXPECT lets the remaining rows run after a failure, and the name tells which row it was.
    EXPECT_EQ(findings(run_export_preflight(snapshot, plan_of(fields))), item.expected) << item.name;
  }
}

TEST_F(ExportPreflight, ACardInTwoRoomsIsNamedAndMayBeOverridden) {
  ExportSnapshot snapshot = ready_school();
  snapshot.cards[1].room_ids = {"r2", "r3"};
  // room_id is kept equal to the first entry of room_ids, so the card doesn't contradict itself
  // and the number of rooms is its only defect.
  snapshot.cards[1].room_id = QStringLiteral("r2");
  const ExportPreflightResult result = run_export_preflight(snapshot, plan_of(kreta_fields()));
  ASSERT_EQ(result.blockers().size(), 1u);
  EXPECT_EQ(result.blockers()[0].affected_card_ids, QStringList{"c2"});
  EXPECT_EQ(result.blockers()[0].message,
            "1 órakártyának több helyisége van, de a KRÉTA-sor csak egyet fogad: csak az első helyisége kerülne a fájlba.");
  EXPECT_FALSE(result.allows());
  // An override accepts the loss of the second room. The text that no cell can hold, tested below,
  // stays refused even then.
  EXPECT_TRUE(result.allows(true));
  // The readable workbook shows every room of a card, so it does not care.
  EXPECT_TRUE(run_export_preflight(snapshot, plan_of({.kind = ExportKind::HumanXlsx, .output_path = target()})).allows());
}

// A cell holds at most 32,767 characters; the apostrophe that makes a formula-like text inert
// counts too.
TEST_F(ExportPreflight, ATextNoCellCanHoldIsRefusedInHungarianWithItsOwner) {
  const QString longest(32'767, u'x');
  const QString too_long = longest + u'x';
  // The sign and 32,766 letters make 32,767 characters, which would fit. The apostrophe brings it
  // to 32,768, one too many.
  const QString formula_at_the_limit = u'=' + QString(32'766, u'x');
  struct Case {
    const char* name;
    ExportKind kind;
    // Takes only the snapshot; the kind of export is a field of its own, because the same long
    // text matters in one output and not in another.
    std::function<void(ExportSnapshot&)> change;
    QString message;  // empty: no finding
    QStringList cards;
  };
  // The last field lists the cards that use the long text. The room r1 is used by both lessons, so
  // c1 and c2 are expected, while r3 is used by neither: its name still blocks, with no card to
  // point to.
  const std::vector<Case> cases = {
      {"a room's KRÉTA name", ExportKind::KretaTimetableXlsx, [&](ExportSnapshot& s) { s.rooms[0].export_name = too_long; },
       "Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: „Terem 1” helyiség KRÉTA-neve.",
       {"c1", "c2"}},
      {"a KRÉTA name at the limit", ExportKind::KretaTimetableXlsx,
       [&](ExportSnapshot& s) { s.rooms[0].export_name = longest; }, {}, {}},
      {"a formula-like name at the limit, one over it once escaped", ExportKind::KretaTimetableXlsx,
       [&](ExportSnapshot& s) { s.rooms[2].export_name = formula_at_the_limit; },
       "Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: „Terem 3” helyiség KRÉTA-neve.", {}},
      {"a co-teacher's name, cut in the message", ExportKind::KretaTimetableXlsx,
       [&](ExportSnapshot& s) {
         // The message keeps 40 characters of the name, the 5 of "Nagy " and 35 letters, and then
         // an ellipsis, so the refusal doesn't repeat the text that was too long.
         s.teachers[1].name = QStringLiteral("Nagy ") + too_long;
         s.cards[0].teacher_ids = {"t1", "t2"};
       },
       QStringLiteral("Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: „Nagy %1…” tanár neve.")
           .arg(QString(35, u'x')),
       {"c1"}},
      {"a card's notes, which the KRÉTA workbook does not write", ExportKind::KretaTimetableXlsx,
       [&](ExportSnapshot& s) { s.cards[1].notes = too_long; }, {}, {}},
      {"a card's notes in the readable workbook", ExportKind::HumanXlsx,
       [&](ExportSnapshot& s) { s.cards[1].notes = too_long; },
       "Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: „9.A Tantárgy 2” órakártya megjegyzése.",
       {"c2"}},
      {"the institution's name on the readable workbook's summary", ExportKind::HumanXlsx,
       [&](ExportSnapshot& s) { s.institution_name = too_long; },
       "Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: az intézmény neve.", {}},
      {"a card's notes in a PDF, which has no cells", ExportKind::Pdf,
       [&](ExportSnapshot& s) { s.cards[1].notes = too_long; }, {}, {}},
  };
  for (const Case& item : cases) {
    ExportSnapshot snapshot = ready_school();
    item.change(snapshot);
    ExportPlanFields fields = kreta_fields();
    fields.kind = item.kind;
    // The default name ends in .xlsx, which suits both workbooks but not a PDF.
    if (item.kind == ExportKind::Pdf) fields.output_path = target("orarend.pdf");
    const ExportPreflightResult result = run_export_preflight(snapshot, plan_of(fields));
    // Looks for this one code, so other findings of the run neither fail the row nor stand in for
    // the expected one.
    const auto found = std::find_if(result.issues.begin(), result.issues.end(),
                                    [](const ExportPreflightIssue& issue) { return issue.code == u"cell_text_too_long"; });
    // Rows without a message must leave here, since the checks below read through the iterator,
    // which is then the end of the list.
    if (item.message.isEmpty()) {
      EXPECT_EQ(found, result.issues.end()) << item.name;
      continue;
    }
    // ASSERT and not EXPECT: the lines after it would read past the end if nothing was found.
    ASSERT_NE(found, result.issues.end()) << item.name;
    EXPECT_EQ(found->severity, PreflightSeverity::Blocker) << item.name;
    EXPECT_EQ(found->message, item.message) << item.name;
    EXPECT_EQ(found->affected_card_ids, item.cards) << item.name;
    EXPECT_FALSE(result.allows(true)) << item.name << ": no override makes the text fit";
  }
}

TEST_F(ExportPreflight, OverridesLetOnlyContentBlockersThrough) {
  ExportSnapshot snapshot = ready_school();
  // c3 is pending and also has no place, so it alone causes two of the three blockers below.
  add(snapshot, card("c3", {.class_id = "k2", .week_mode = "pending"}));
  // Adds six lessons, l3 to l8. With c1 and c2 the class k1 then has 8 lessons on d1, over the 6
  // the rule allows.
  for (int lesson = 3; lesson <= 8; ++lesson) add(snapshot, card(QStringLiteral("x%1").arg(lesson)), "d1", QStringLiteral("l%1").arg(lesson));
  snapshot.rules.push_back({.id = "max", .rule_type = "class_daily_max", .requirement_level = "mandatory",
                            .config_json = R"({"max_lessons_per_day":6})", .classes = {"k1"}});
  ExportPlanFields fields = kreta_fields();
  const ExportPreflightResult result = run_export_preflight(snapshot, plan_of(fields));
  EXPECT_EQ(findings(result), QStringList({"pending_cards:blocker", "rule_class_daily_max:blocker", "unplaced_cards:blocker"}));
  EXPECT_FALSE(result.allows());
  EXPECT_TRUE(result.allows(true));
  // The 8 lessons of the crowded day and c3 make 9. c3 is counted once although two findings name
  // it.
  EXPECT_EQ(result.affected_card_ids().size(), 9);

  // A real file at the target is the only difference between the first run and the second; the
  // snapshot and the fields stay the same.
  QFile existing(target());
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("old");
  existing.close();
  const ExportPreflightResult blocked = run_export_preflight(snapshot, plan_of(fields));
  // Asks only whether the code is there, because the three content blockers are still reported
  // beside it.
  EXPECT_TRUE(findings(blocked).contains("output_exists:blocker"));
  EXPECT_FALSE(blocked.allows());
  // The override speaks for the content of the timetable and not for the file on the disk. Only
  // the Replace policy in the plan clears that blocker.
  EXPECT_FALSE(blocked.allows(true));
  fields.overwrite_policy = OverwritePolicy::Replace;
  EXPECT_FALSE(findings(run_export_preflight(snapshot, plan_of(fields))).contains("output_exists:blocker"));
}

TEST_F(ExportPreflight, AMandatoryRulesBlockerIsNeverHiddenByARecommendedWarningAboutTheSameCards) {
  ExportSnapshot snapshot = ready_school();
  // k1 has two lessons on d1, so a daily limit of 1 is broken. The second rule is a copy with the
  // same type, limit and class, so it is broken by the same cards.
  const SnapshotRule mandatory{.id = "a", .rule_type = "class_daily_max", .requirement_level = "mandatory",
                               .priority = 1, .config_json = R"({"max_lessons_per_day":1})", .classes = {"k1"}};
  SnapshotRule recommended = mandatory;
  recommended.id = "b";
  recommended.requirement_level = "recommended";
  recommended.priority = 2;  // judged later
  snapshot.rules = {mandatory, recommended};
  const ExportPreflightResult result = run_export_preflight(snapshot, plan_of(kreta_fields()));
  // One finding is left for the two rules, and it must be the blocker. If the warning won,
  // allows() would let a broken mandatory rule through.
  EXPECT_EQ(findings(result), QStringList({"rule_class_daily_max:blocker"}));
  EXPECT_TRUE(result.warnings().empty());
}

TEST_F(ExportPreflight, DraftOutputsOtherThanKretaOnlyWarnAndPrintsHaveNoTarget) {
  ExportSnapshot snapshot = ready_school();
  add(snapshot, card("c3", {.week_mode = "pending"}));
  // The same two defects are blockers for the KRÉTA workbook; in a draft PDF they only warn.
  const ExportPreflightResult draft_pdf = run_export_preflight(
      snapshot, plan_of({.kind = ExportKind::Pdf, .output_path = target("orarend.pdf"), .draft = true}));
  EXPECT_EQ(findings(draft_pdf), QStringList({"pending_cards:warning", "unplaced_cards:warning"}));
  // No output path and no draft flag are set here: a preview writes no file, so nothing about a
  // target may be reported.
  const ExportPreflightResult preview = run_export_preflight(snapshot, plan_of({.kind = ExportKind::PrintPreview}));
  EXPECT_EQ(findings(preview), QStringList({"pending_cards:warning", "unplaced_cards:warning"}));
  // c3 counts in both numbers, as it is pending and unplaced at once.
  EXPECT_EQ(preview.pending_cards, 1);
  EXPECT_EQ(preview.unplaced_cards, 1);
}

TEST_F(ExportPreflight, TheUnplacedMessageNamesThePlansProfilesOnlyWhenThereAreSeveral) {
  ExportSnapshot snapshot = ready_school();
  add(snapshot, card("c3"));
  ExportPlanFields fields = kreta_fields();
  fields.profile_ids = {"p1"};
  // Captures by reference and runs the preflight anew on each call, so the second call sees the
  // profile added between the two.
  const auto message = [&] {
    for (const ExportPreflightIssue& issue : run_export_preflight(snapshot, plan_of(fields)).issues) {
      if (issue.code == u"unplaced_cards") return issue.message;
    }
    // Without such a finding the text is empty, which fails the comparison instead of passing
    // unnoticed.
    return QString();
  };
  EXPECT_EQ(message(), "1 szükséges órakártya még nincs elhelyezve.");
  // The plan still asks for p1 alone. A second profile in the school is enough for the message to
  // name the plan's own, Gimnázium.
  snapshot.profiles.push_back({.id = "p2", .name = "Általános"});
  EXPECT_EQ(message(), "1 szükséges órakártya még nincs elhelyezve (Gimnázium).");
}

TEST_F(ExportPreflight, AStaleSnapshotIsRefusedButADirtyFlagAloneIsNot) {
  const ExportSnapshot snapshot = ready_school();
  // The last argument is compared with the fingerprint of the snapshot: a different one blocks,
  // and the snapshot's own, passed below, brings no finding.
  EXPECT_EQ(findings(run_export_preflight(snapshot, plan_of(kreta_fields()), "other")),
            QStringList({"snapshot_stale:blocker"}));
  EXPECT_EQ(findings(run_export_preflight(snapshot, plan_of(kreta_fields()), snapshot.fingerprint)), QStringList());
}

}  // namespace
}  // namespace zorvek
