/*
 * Pins the text that issue fingerprints are made from and the digests that come out of it.
 * fact_issue builds an issue from placement facts, and the tests spell out the members it is
 * expected to hash, so both ways must give one fingerprint. Some digests are literals, so a change
 * in key order, list order or number format fails here even when the code still agrees with
 * itself. The last test covers the display names of check types.
 */
#include "application/checks/check_service.h"
#include "application/checks/check_type_labels.h"
#include "application/checks/issue_fingerprint.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

QString payload(const QString& check_type, const IssueMembers& members) {
  return QString::fromUtf8(canonical_issue_payload(check_type, members));
}

TEST(IssueFingerprintTest, TeacherOverlapPayloadAndDigestAreTheStoredFormat) {
  // p2 is handed over before p1 below, so the sorted ids expected later cannot come from the input
  // order.
  const PlacementFact second{.placement = {.id = "p2"}, .weekday = 1, .start = "08:00", .end = "08:45"};
  const PlacementFact first{.placement = {.id = "p1"}, .weekday = 1, .start = "08:00", .end = "08:45"};
  const CheckIssue issue = fact_issue({.check_type = "teacher_time_overlap", .severity = "error",
                                                .category = "Ütközés", .description = "x",
                                                .facts = {&second, &first}, .affected_ids = {"t1"}});
  // Keys come out in alphabetical order with check_type sorted in among the members, though the
  // call below lists rule_id first. An empty rule_id and an empty context are still written, as ""
  // and {}.
  const QString expected =
      R"({"affected_ids":["t1"],"check_type":"teacher_time_overlap","context":{},"interval":["08:00","08:45"],)"
      R"("placement_ids":["p1","p2"],"rule_id":"","weekday":1})";
  EXPECT_EQ(payload("teacher_time_overlap", {{"rule_id", ""},
                                             {"affected_ids", QStringList{"t1"}},
                                             {"placement_ids", issue.placement_ids},
                                             {"weekday", 1},
                                             {"interval", QStringList{"08:00", "08:45"}},
                                             {"context", CanonicalData::map({})}}),
            expected);
  EXPECT_EQ(issue.fingerprint, "29431819444abdd6fc699a4700603b3576823add29b305947a0434e6efc7c8fe");
  // The payload sorts its lists itself, so the text above would match even with p2 first; only
  // this line shows that the issue's own list is sorted.
  EXPECT_EQ(issue.placement_ids, (QStringList{"p1", "p2"}));
}

TEST(IssueFingerprintTest, OtherCallersPayloadsHashByteForByte) {
  EXPECT_EQ(issue_fingerprint("lesson_structure_sum_mismatch",
                              {{"structure_id", "s1"},
                               {"card_ids", QStringList{"c2", "c1"}},
                               {"context", CanonicalData::map({{"required", 6}, {"actual", 4}})}}),
            "4ac6ddf69fcf4733332a7f4db00294ae2af695039b26aae9c01e965ef89ad5cb");
  EXPECT_EQ(issue_fingerprint("kreta_export_pending_cards", {{"affected_ids", QStringList{"c1"}}}),
            "14de3e91451195fe6d33b8f29b2cf7fc7eaad0062caf4d448cbf9632b91720a0");
}

TEST(IssueFingerprintTest, SequencesSortByTheTextFormOfTheirItems) {
  struct Case {
    const char* name;
    CanonicalData value;
    const char* json;
  };
  // Items compare by a quoted text form, not by value: 12 goes before 2 because "1" is below "2",
  // and x goes before 2 because a quote mark is below a digit. A text with an apostrophe is
  // wrapped in double quotes, whose code 34 is below the single quote's 39, so it precedes b. A
  // tab counts as a backslash, code 92, and falls after "!", code 33, although the tab's own code
  // is 9.
  const std::vector<Case> cases{
      {"integers as text", CanonicalData::List{1, 2, 12}, "[1,12,2]"},
      {"long digit runs as text", CanonicalData::List{QString("a99"), QString("a100000000000000000000")},
       R"(["a100000000000000000000","a99"])"},
      {"text before integer", CanonicalData::List{2, QString("x")}, R"(["x",2])"},
      {"pairs with the id first", CanonicalData::List{CanonicalData::List{2, QString("g1")}}, R"([["g1",2]])"},
      {"a double-quoted form sorts before a single-quoted one",
       CanonicalData::List{QString("b"), QString("it's")}, R"(["it's","b"])"},
      {"nested maps sort their lists", CanonicalData::map({{"d", CanonicalData::List{3, 1}}}), R"({"d":[1,3]})"},
      {"non-ASCII kept as it is", CanonicalData::List{QString("Ő"), QString("A")}, R"(["A","Ő"])"},
      {"a tab sorts by its escape, not by its code", CanonicalData::List{QString("a\tb"), QString("a!")},
       R"(["a!","a\tb"])"},
      {"the text after an escape still counts", CanonicalData::List{QString("x\tyA"), QString("x\ty!")},
       R"(["x\ty!","x\tyA"])"},
      {"a character beyond the basic plane sorts whole",
       CanonicalData::List{QString::fromUtf8("b\U0001F600c"), QString::fromUtf8("b\U0001F600a")},
       "[\"b\U0001F600a\",\"b\U0001F600c\"]"},
      {"interval swapped when its start sorts after its end", QStringList{"09:00", "08:00"}, R"(["08:00","09:00"])"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(payload("t", {{"v", test.value}}), QStringLiteral(R"({"check_type":"t","v":%1})").arg(QString::fromUtf8(test.json)))
        << test.name;
  }
}

TEST(IssueFingerprintTest, AFindingWithoutFactsHasNoWeekdayAndAnEmptyInterval) {
  const CheckIssue issue = fact_issue({.check_type = "x", .severity = "error", .category = "c", .description = "d"});
  // Without facts the weekday is null, while the interval stays a pair of empty texts; an empty
  // list there would make another payload and so another fingerprint.
  EXPECT_EQ(issue.fingerprint, issue_fingerprint("x", {{"rule_id", ""},
                                                       {"affected_ids", QStringList{}},
                                                       {"placement_ids", QStringList{}},
                                                       {"weekday", nullptr},
                                                       {"interval", QStringList{"", ""}},
                                                       {"context", CanonicalData::map({})}}));
  EXPECT_FALSE(issue.weekday_key.has_value());
  EXPECT_TRUE(issue.placement_ids.isEmpty() && issue.bell_period_ids.isEmpty());
  EXPECT_EQ(issue.start_time, "");
}

TEST(CheckTypeLabelTest, LabelsComeFromBothTablesAndUnknownTypesGetTheFallback) {
  EXPECT_EQ(check_type_display_name("  teacher_time_overlap  "), "Tanári időütközés");
  EXPECT_EQ(check_type_display_name("teacher_daily_max"), "Tanár napi maximuma");
  EXPECT_EQ(check_type_display_name("group_before_source_classes_finished"), "Egyéb ellenőrzés");
  // An exact count: adding or removing a label has to change this number too.
  EXPECT_EQ(user_facing_check_type_labels().size(), 86);
  // Every export-readiness finding that the full run reports is named by its own label.
  for (const QStringView code : KRETA_CHECK_ISSUE_CODES) {
    // The codes are listed without the prefix, while the labels are keyed with it.
    EXPECT_NE(check_type_display_name(QStringLiteral("kreta_export_") + code.toString()),
              UNKNOWN_CHECK_TYPE_LABEL.toString())
        << code.toString().toStdString();
  }
  for (const QStringView type : RULE_TYPES) {
    // Checked in one direction only: a type may be in REALTIME_RULE_TYPES without being in
    // RULE_TYPES, but not the other way round.
    EXPECT_NE(std::find(REALTIME_RULE_TYPES.begin(), REALTIME_RULE_TYPES.end(), type), REALTIME_RULE_TYPES.end());
  }
}

}  // namespace
}  // namespace zorvek
