// The planning page's fixed vocabulary and its text functions: depths, week labels, the
// public-text scrubber, the three-part explanation, elapsed times, the preview warning and
// the spawn-safety rule.
#include "editing_session/planning_service_entries.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_texts.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(PlanningDepths, FourRowsInOrderWithTheirPresetsAndNormalAsDefault) {
  // Fatal, because the lines below index the list up to 3.
  ASSERT_EQ(PLANNING_MODE_OPTIONS.size(), 4u);
  EXPECT_EQ(PLANNING_MODE_OPTIONS[0].label, u"Gyors");
  EXPECT_EQ(PLANNING_MODE_OPTIONS[1].label, u"Normál \u2013 ajánlott");
  EXPECT_EQ(PLANNING_MODE_OPTIONS[2].label, u"Alapos");
  EXPECT_EQ(PLANNING_MODE_OPTIONS[3].label, u"Nagyon alapos \u2013 nagy órarendhez");
  EXPECT_EQ(PLANNING_MODE_OPTIONS[0].budget(), SearchBudget::quick());
  EXPECT_EQ(PLANNING_MODE_OPTIONS[1].budget(), SearchBudget::normal());
  EXPECT_EQ(PLANNING_MODE_OPTIONS[2].budget(), SearchBudget::thorough());
  EXPECT_EQ(PLANNING_MODE_OPTIONS[3].budget(), SearchBudget::very_thorough());
  EXPECT_TRUE(PLANNING_MODE_OPTIONS[1].description.startsWith(u"A legtöbb teljes órarendhez"));
  EXPECT_EQ(PLANNING_MODE_OPTIONS[DEFAULT_PLANNING_DEPTH_INDEX].label, PLANNING_MODE_OPTIONS[1].label);
  EXPECT_EQ(valid_planning_depth_index(3), 3);
  // An index outside 0 to 3 falls back to the default, not to the nearest valid one: 4 gives 1 and
  // not 3, just as -1 does.
  EXPECT_EQ(valid_planning_depth_index(4), 1);
  EXPECT_EQ(valid_planning_depth_index(-1), 1);
}

TEST(PlanningWeekLabels, KnownKeysAndFallbacks) {
  EXPECT_EQ(week_mode_label("every"), "Minden héten");
  EXPECT_EQ(week_mode_label("A"), "A héten");
  EXPECT_EQ(week_mode_label("pending"), "A/B hét nincs kiválasztva");
  // A null string and an empty one are different QString states, and both must reach the fallback.
  EXPECT_EQ(week_mode_label(QString()), "Ismeretlen heti rend");
  EXPECT_EQ(week_mode_label(""), "Ismeretlen heti rend");
  EXPECT_EQ(week_mode_label("a"), "Ismeretlen heti rend") << "keys compare exactly";
  EXPECT_EQ(week_scope_label("all"), "A és B hét");
  EXPECT_EQ(week_scope_label("auto"), "Aktuális hét");
  EXPECT_EQ(week_scope_label("pending"), "Ismeretlen hétnézet");
}

// The texts are UTF-8 literals, so the loop converts both sides with fromUtf8 before comparing.
struct ScrubCase {
  const char* given;
  const char* expected;
};

TEST(PublicPlanningText, ReplacesIdentifiersCodesAndInternalWords) {
  // The cases fix the boundaries of the rules. Words match whole, so "scopes" and "ávalid" stay,
  // the accented letter counting as part of the word. An underscored code must start with a letter
  // and have single underscores: "no_target" is replaced, "_private", "a__b" and "9_x" are not. A
  // prefixed identifier goes before the codes, so "legacy:abc_def" becomes one phrase. "unsat
  // core" needs exactly one space. Backslash and dollar sequences in the input remain plain text.
  const ScrubCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"  placement  ", "elhelyezés"},
      {"Scope", "érintett kör"},
      {"Scope at the start stays lower case", "érintett kör at the start stays lower case"},
      {"scopes and atomi egységek", "scopes and atomi egységek"},
      {"scope-closure, scope-on kívüli, scoped scope",
       "kapcsolt órák bevonása, érintett körön kívüli, érintett érintett kör"},
      {"placementek placement", "elhelyezések elhelyezés"},
      {"mrv and lns and MRV", "legszűkebb lehetőség and helyi javítás and legszűkebb lehetőség"},
      {"backtrack, backtracking", "újrapróbálás, újrapróbálás"},
      {"hard constraint vs hard_constraint", "kötelező szabály vs belső technikai ok"},
      {"unsat core", "ellentmondó szabályok"},
      {"Unsat Core!", "ellentmondó szabályok!"},
      {"unsat  core", "unsat  core"},
      {"profile_missing no_target pending_week", "belső technikai ok belső technikai ok belső technikai ok"},
      {"_private __double a__b 9_x", "_private __double a__b 9_x"},
      {"kártya 123e4567-e89b-12d3-a456-426614174000 hiányzik", "kártya a kapcsolódó elem hiányzik"},
      {"123E4567-E89B-12D3-A456-426614174000", "a kapcsolódó elem"},
      {"legacy:abc_def, többi", "a kapcsolódó elem, többi"},
      {"compound:x_y;occurrence:7 z", "a kapcsolódó elem;a kapcsolódó elem z"},
      {"ávalid validá valid", "ávalid validá szabályos"},
      {"every\npending", "minden hét\nA/B hét nincs kiválasztva"},
      {"solver frontier nogood explicit candidate blocker mandatory",
       "tervező tervezési lépés sikertelen próbálkozás külön megadott lehetséges akadályozó ok kötelező"},
      {"soft penalty, fail-first, occurrence", "ajánlási eltérés, óránként haladó, óraalkalom"},
      {"\\1 $1 valid", "\\1 $1 szabályos"},
  };
  for (const ScrubCase& c : cases) {
    EXPECT_EQ(public_planning_text(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected)) << c.given;
  }
}

TEST(PublicPlanningText, HexadecimalRunsOfThirtyTwoToSixtyFourDigitsOnly) {
  // Both limits are inclusive and either letter case counts. A run is taken whole or not at all:
  // 65 digits stay unchanged instead of losing their first 64.
  EXPECT_EQ(public_planning_text(QString(32, u'a')), "a kapcsolódó elem");
  EXPECT_EQ(public_planning_text(QString(64, u'F')), "a kapcsolódó elem");
  EXPECT_EQ(public_planning_text(QString(65, u'a')), QString(65, u'a'));
  EXPECT_EQ(public_planning_text(QString(31, u'a')), QString(31, u'a'));
}

TEST(PlanningDiagnosticText, ThreeHeadingsWithDefaultsForEmptyParts) {
  EXPECT_EQ(planning_diagnostic_text({}),
            "Mi történt?\nAz óra nem került be az automatikus tervbe.\n\n"
            "Mi akadályozta?\nA megadott feltételek mellett nem maradt használható időpont.\n\n"
            "Mit érdemes tenni?\nNyisd meg az érintett órát és ellenőrizd a kötelező beállításait.");
  // A part of blanks only counts as empty and takes its default. Given parts pass through the same
  // scrubbing as other public text, so "no_target" and "mandatory" are replaced and the trailing
  // blank goes.
  EXPECT_EQ(planning_diagnostic_text(
                {.happened = "  ", .blocker = "no_target", .guidance = "Nyisd meg a mandatory szabályt "}),
            "Mi történt?\nAz óra nem került be az automatikus tervbe.\n\n"
            "Mi akadályozta?\nbelső technikai ok\n\n"
            "Mit érdemes tenni?\nNyisd meg a kötelező szabályt");
}

TEST(FormatElapsedMs, SecondsWithOneDecimalBelowAMinuteThenMinutes) {
  // Below 60000 the value is shown in seconds, so 59960 reads "60,0 mp" and not one minute. Exact
  // halves go to the even digit: 250 gives 0,2 while 750 gives 0,8. Above that, whole seconds are
  // rounded before being split: 119500 is 119.5, becomes 120 and reads "2 perc", never 60 seconds
  // beside a minute. Negative values count as 0, numeric strings are read, and whatever is no
  // number gives a dash.
  const std::pair<QVariant, const char*> cases[] = {
      {12345, "12,3 mp"},         {250, "0,2 mp"},   {0, "0,0 mp"},           {59960, "60,0 mp"},
      {-500, "0,0 mp"},           {60000, "1 perc"}, {90500, "1 perc 30 mp"}, {119500, "2 perc"},
      {125000, "2 perc 5 mp"},    {120000.0, "2 perc"}, {QString("1500"), "1,5 mp"}, {QString(" 750 "), "0,8 mp"},
      {QVariant(), "—"},          {QString("abc"), "—"}, {QString(), "—"},
  };
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(format_elapsed_ms(given), QString::fromUtf8(expected)) << given.toString().toStdString();
  }
}

TEST(PreviewDeviationSummary, CountsForcedPlacementsOrAllLines) {
  EXPECT_EQ(preview_deviation_summary({}), "");
  EXPECT_EQ(preview_deviation_summary({"  ", ""}), "");
  // Blank lines are dropped and the rest trimmed before the prefix is looked for, so three lines
  // count as 2 and the leading space does no harm.
  EXPECT_EQ(preview_deviation_summary({"Kényszermegoldás: 9.A matek", " Kényszermegoldás: 9.B ", " "}),
            "Figyelem: 2 óra csak rendkívüli időpontban helyezhető el.");
  // One line without the prefix is enough to change the sentence, and the number then covers both
  // kinds.
  EXPECT_EQ(preview_deviation_summary({"Kényszermegoldás: 9.A matek", "Eltérés a napi rendtől"}),
            "Figyelem: 2 elhelyezés külön ellenőrzést igényel.");
}

// These three match the signatures of the service entries and return empty results. What the test
// needs from them is an address that differs from the original entry.
FeasibilityResult stand_in_placement(const PlanningSnapshot&, const FeasibilityRunOptions&) { return {}; }
OptimizationResult stand_in_optimisation(const PlanningSnapshot&, const PlanningModeRunOptions&) { return {}; }
RegenerationResult stand_in_regeneration(const PlanningSnapshot&, const PlanningModeRunOptions&) { return {}; }

TEST(PlanningSpawnSafety, TrueUntilAnyEntryIsReplacedAndAgainOnceItIsPutBack) {
  EXPECT_TRUE(planning_services_are_spawn_safe());
  // A reference to the shared table, so the assignments below take effect for the whole process;
  // the copy beside it is what puts them back.
  PlanningServiceEntries& entries = planning_service_entries();
  const PlanningServiceEntries original = entries;
  entries.placement = &stand_in_placement;
  EXPECT_FALSE(planning_services_are_spawn_safe());
  // Restored before the next replacement, so each check fails because of one entry alone.
  entries = original;
  entries.optimisation = &stand_in_optimisation;
  EXPECT_FALSE(planning_services_are_spawn_safe());
  entries = original;
  entries.regeneration = &stand_in_regeneration;
  EXPECT_FALSE(planning_services_are_spawn_safe());
  // Left as it was found for the tests that run later in the same process. The checks above are
  // EXPECTs, so a failure does not skip this line.
  entries = original;
  EXPECT_TRUE(planning_services_are_spawn_safe());
}

TEST(PlanningScopeCounts, TheTotalTakesTheEndingOfHowItIsReadAloud) {
  // Article and ending follow the spoken number and not its digits. 50 is "ötven", which opens
  // with a vowel and has front vowels, so "az 50-ből"; 100 is "száz", so "a 100-ból". The last
  // spoken word decides the ending: 165 ends in "öt" and takes "-ből", but keeps "a" because it
  // begins with "száz".
  const struct {
    int count;
    int total;
    const char* text;
  } cases[] = {{25, 96, "25 óra a 96-ból"},     {781, 781, "781 óra a 781-ből"}, {3, 50, "3 óra az 50-ből"},
               {0, 1376, "0 óra az 1376-ból"},  {7, 100, "7 óra a 100-ból"},    {1, 1000, "1 óra az 1000-ből"},
               {2, 20, "2 óra a 20-ból"},       {4, 10, "4 óra a 10-ből"},      {1, 3, "1 óra a 3-ból"},
               {5, 165, "5 óra a 165-ből"},     {0, 0, "0 óra a 0-ból"},        {9, 2000000, "9 óra a 2000000-ból"}};
  for (const auto& entry : cases) {
    EXPECT_EQ(lessons_of_total_text(entry.count, entry.total), QString::fromUtf8(entry.text)) << entry.total;
  }
  // Zero lessons give an empty text, not a sentence with 0 in it.
  EXPECT_EQ(cards_without_room_text(0), QString());
  EXPECT_TRUE(cards_without_room_text(165).startsWith(QStringLiteral("165 órának nincs helyisége.")));
}

}  // namespace
}  // namespace zorvek
