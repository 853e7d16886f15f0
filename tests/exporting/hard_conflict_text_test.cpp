// The export refusal over hard clashes names the clashing cards as a planner finds them, and
// the step that lifts it.
#include "exporting/preflight.h"

#include "tests/exporting/snapshot_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// Returns the message of the first hard_timetable_conflict issue, or an empty string when the
// preflight reports none, so a missing finding shows up as a failed text comparison.
QString clash_message(const ExportSnapshot& snapshot, const QString& output) {
  const ExportPreflightResult result =
      run_export_preflight(snapshot, plan_of({.kind = ExportKind::KretaTimetableXlsx,
                                              .validity_start = QDate(2025, 9, 1),
                                              .validity_end = QDate(2026, 6, 18),
                                              .output_path = output}));
  const auto found = std::find_if(result.issues.begin(), result.issues.end(), [](const ExportPreflightIssue& issue) {
    return issue.code == u"hard_timetable_conflict";
  });
  return found == result.issues.end() ? QString() : found->message;
}

TEST(HardConflictText, NamesTheClashingCardsByClassSubjectTeacherDayAndLessonAndTheStepThatLiftsIt) {
  QTemporaryDir folder;
  const QString output = folder.filePath(QStringLiteral("orarend.xlsx"));
  // Tanár 1 teaches 9.A and 9.B in two rooms at once on Monday 1; on Tuesday 2 9.A has two lessons.
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("c1"), "d1", "l1");
  // c2 differs from c1 in class and room and shares the default teacher and the time, so the
  // teacher is the one cause of this clash.
  add(snapshot, card("c2", {.class_id = "k2", .room_id = QStringLiteral("r2")}), "d1", "l1");
  EXPECT_EQ(clash_message(snapshot, output),
            QStringLiteral("2 órakártya kemény órarendi ütközésben érintett. Ütközik: 9.A Tantárgy 1 (Tanár 1, Hétfő "
                           "1. óra) és 9.B Tantárgy 1 (Tanár 1, Hétfő 1. óra). Tedd át más időpontra, vagy vedd ki "
                           "az órarendből minden ütköző párból az egyik órát, majd exportálj újra."));

  // Adds eight lessons of 9.A to the same slot. Odd numbers get t3 and r3, even numbers t2 and r2,
  // so the cards clash through their class and partly through teacher and room. With c1 and c2
  // that makes ten cards.
  for (int number = 3; number <= 10; ++number) {
    add(snapshot, card(QStringLiteral("c%1").arg(number), {.subject_id = "sub2", .teacher_id = QStringLiteral("t%1").arg(number % 2 + 2),
                                                           .room_id = QStringLiteral("r%1").arg(number % 2 + 2)}),
        "d2", "l2");
  }
  // Eight cards in one slot already form 8 * 7 / 2 = 28 clashing pairs, so the message closes with
  // a pair count instead of naming them all. The checks look at fragments and leave open which
  // pairs are named.
  const QString many = clash_message(snapshot, output);
  EXPECT_TRUE(many.startsWith(QStringLiteral("10 órakártya kemény órarendi ütközésben érintett. Ütközik: ")))
      << many.toStdString();
  EXPECT_TRUE(many.contains(QStringLiteral("9.A Tantárgy 2 (Tanár "))) << many.toStdString();
  EXPECT_TRUE(many.contains(QStringLiteral("Kedd 2. óra"))) << many.toStdString();
  EXPECT_TRUE(many.contains(QStringLiteral(" ütköző pár. Tedd át más időpontra"))) << many.toStdString();
  EXPECT_TRUE(many.endsWith(QStringLiteral(", majd exportálj újra."))) << many.toStdString();
}

}  // namespace
}  // namespace zorvek
