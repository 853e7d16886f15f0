/*
 * Checks how a class marker such as 9.a is read out of a group's name, how a project's classes are
 * indexed by grade and section, and how the two are joined into suggestions and then buckets. The
 * tests climb that chain: the parser alone, the parser with an index, the index itself, the
 * compatibility check, and last the suggestions for whole rows. Each test builds its own project,
 * so nothing is shared between them. Where a test builds an index itself, it finishes changing the
 * project first, so the index sees the final classes.
 */
#include "importing/group_class_resolution.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using Kind = GroupClassPatternKind;

ParsedRecord group_row(const QString& row, const QString& name) {
  return ParsedRecord{.source_row_id = row, .payload = {{QStringLiteral("name"), name}}};
}

// The suggestions for a group sheet that names only `group`.
std::vector<GroupClassSuggestion> suggestions_for(const QString& group, const ProjectAggregate& project) {
  // One row goes in per call, so the fixed row id cannot clash. The result can still hold several
  // suggestions, one for each context in which the name fits.
  return build_group_class_suggestions({group_row(QStringLiteral("Csoportok!2"), group)}, project);
}

// The names are parsed without an index, so the text alone decides the kind. Similar spellings are
// set side by side: "9.abc" gives three sections, while in "9.angol" the letters are a word and
// only grade 9 remains. "9-12. fakultáció" is a range, while "9-10 német" is only low confidence.
TEST(GroupClassMarker, ReadsTheMarkersOfTheNamingTable) {
  struct Case {
    const char16_t* name;
    Kind kind;
    const char16_t* normalized;
    // Grade and upper-case section, in the order the name gives them. Ranges and whole grades
    // leave this empty, because they name no section.
    std::vector<std::pair<int, QString>> tokens;
    // Each grade appears once, however many tokens share it: "9.a és 9.b" gives {9}. A range is
    // written out, so 9-12 becomes four grades. Low-confidence markers leave the list empty, so
    // nothing can be matched by grade from them.
    std::vector<int> grades;
  };
  const Case cases[] = {
      {u"9.a angol", Kind::ExplicitSingle, u"9A", {{9, "A"}}, {9}},
      {u"9.A/B német", Kind::CompactMulti, u"9AB", {{9, "A"}, {9, "B"}}, {9}},
      {u"10 A+B", Kind::CompactMulti, u"10AB", {{10, "A"}, {10, "B"}}, {10}},
      {u"9.a és 9.b", Kind::ExplicitMulti, u"9AB", {{9, "A"}, {9, "B"}}, {9}},
      {u"9.a 10.b matek", Kind::ExplicitMulti, u"9A-10B", {{9, "A"}, {10, "B"}}, {9, 10}},
      {u"9ab", Kind::CompactMulti, u"9AB", {{9, "A"}, {9, "B"}}, {9}},
      {u"9.abc", Kind::CompactMulti, u"9ABC", {{9, "A"}, {9, "B"}, {9, "C"}}, {9}},
      {u"9.AB+C", Kind::CompactMulti, u"9AB", {{9, "A"}, {9, "B"}}, {9}},
      {u"11.ny", Kind::CompactMulti, u"11NY", {{11, "N"}, {11, "Y"}}, {11}},
      {u"9-12. fakultáció", Kind::GradeRange, u"9-12", {}, {9, 10, 11, 12}},
      {u"12-9.", Kind::LowConfidence, u"12-9", {}, {}},
      {u"9-10 német", Kind::LowConfidence, u"9-10", {}, {}},
      {u"1/13 angol", Kind::LowConfidence, u"1/13", {}, {}},
      {u"9. évfolyam", Kind::GradeWide, u"9", {}, {9}},
      {u"10 évf. tesi", Kind::GradeWide, u"10", {}, {10}},
      {u"angol 9", Kind::GradeWide, u"9", {}, {9}},
      {u"9.angol", Kind::GradeWide, u"9", {}, {9}},
      {u"Angol 1. csoport", Kind::None, u"", {}, {}},
      {u"2 óra", Kind::None, u"", {}, {}},
      {u"12.ORA", Kind::None, u"", {}, {}},
      {u"2024/25 angol 9.a", Kind::None, u"", {}, {}},
      {u"14.a", Kind::None, u"", {}, {}},
      {u"", Kind::None, u"", {}, {}},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    const ParsedGroupClassMarker marker = parse_group_class_marker(name);
    // The name is streamed into each check because the loop gives no other hint of which row
    // failed. EXPECT lets the remaining rows run.
    EXPECT_EQ(marker.pattern_kind, c.kind) << name.toStdString();
    EXPECT_EQ(marker.normalized_marker, QString::fromUtf16(c.normalized)) << name.toStdString();
    EXPECT_EQ(marker.class_tokens, c.tokens) << name.toStdString();
    EXPECT_EQ(marker.grades, c.grades) << name.toStdString();
  }
  const ParsedGroupClassMarker reversed = parse_group_class_marker(QStringLiteral("12-9."));
  // A descending range keeps its text as 12-9 and is not turned round; the reason tells it apart
  // from other low-confidence markers.
  EXPECT_EQ(reversed.low_confidence_reason, QStringLiteral("reversed_grade_range"));
  const ParsedGroupClassMarker spanned = parse_group_class_marker(QStringLiteral("Angol 9.A"));
  // The span is half open and counts from zero: "Angol " fills positions 0 to 5, so the marker
  // starts at 6, and its three characters end before 9. The matched text keeps the dot that the
  // normalized marker drops.
  EXPECT_EQ(spanned.span_start, 6);
  EXPECT_EQ(spanned.span_end, 9);
  EXPECT_EQ(spanned.matched_text, QStringLiteral("9.A"));
}

TEST(GroupClassMarker, ALoneNumberIsAGradeOnlyWhereTheIndexHasThatGrade) {
  ProjectAggregate project = test::school_project();
  test::add_class(project, QStringLiteral("10.a"), QStringLiteral("10A"));
  const ProjectClassIndex index = build_project_class_index(project);
  // The index holds grade 10 but not 9, so the same wording gives a marker for one number and none
  // for the other. Without an index, as in the last check, there is nothing to test the number
  // against and it counts as a grade.
  EXPECT_EQ(parse_group_class_marker(QStringLiteral("angol 9"), &index).pattern_kind, Kind::None);
  EXPECT_EQ(parse_group_class_marker(QStringLiteral("angol 10"), &index).pattern_kind, Kind::GradeWide);
  EXPECT_EQ(parse_group_class_marker(QStringLiteral("angol 9")).pattern_kind, Kind::GradeWide);
}

TEST(ProjectClassIndex, TakesGradeAndSectionFromCodeNameAndLabel) {
  ProjectAggregate project = test::school_project();
  const QString a = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  // This name holds no grade, so the section has to come from the code.
  const QString ny = test::add_class(project, QStringLiteral("Nyelvi előkészítő"), QStringLiteral("9NY"),
                                     QStringLiteral("9. évfolyam"));
  // Code and name say grade 10 but the label says 9. Sources that contradict each other keep the
  // class out of the index.
  const QString clash = test::add_class(project, QStringLiteral("10.c"), QStringLiteral("10C"), QStringLiteral("9. évf."));
  const QString inactive = test::add_class(project, QStringLiteral("11.a"), QStringLiteral("11A"));
  project.classes.mutable_at(inactive).active = false;
  const QString prep = test::add_class(project, QStringLiteral("Előkészítő"), QStringLiteral("ELO"), QStringLiteral("10. évfolyam"));
  const ProjectClassIndex index = build_project_class_index(project);
  // Five classes were added; the clashing one and the inactive one are left out. ASSERT is needed
  // because the next lines index into the entries, which keep the order of adding.
  ASSERT_EQ(index.entries.size(), 3u);
  EXPECT_EQ(index.entries[0].class_id, a);
  // The name 9.a and the code 9A reduce to the same alias, which is stored once.
  EXPECT_EQ(index.entries[0].aliases, (QStringList{QStringLiteral("9A")}));
  // A code of the grade and a run of letters names one class, 9.NY.
  EXPECT_EQ(index.entries[1].class_id, ny);
  EXPECT_EQ(index.entries[1].section, QStringLiteral("NY"));
  EXPECT_EQ(index.entries[2].class_id, prep);  // from its label alone: no section
  EXPECT_EQ(index.entries[2].section, QString());
  // A class that was not indexed gives a null pointer, so callers have to test the result before
  // using it.
  EXPECT_EQ(index.find(clash), nullptr);
  EXPECT_TRUE(index.by_token.contains({9, QStringLiteral("A")}));
  EXPECT_TRUE(index.by_token.contains({9, QStringLiteral("NY")}));
}

TEST(GroupClassSuggestions, AGradeGroupTakesOnlyTheClassesWhoseOwnGradeItIs) {
  ProjectAggregate project = test::school_project();
  const QString a = test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  const QString b = test::add_class(project, QStringLiteral("9.B"), QStringLiteral("9B"));
  // The label names a preparatory year and no grade, so a group for all of grade 9 passes this
  // class over although its code starts with 9. Its own marker, 9.NY, still reaches it. Class 9.B
  // has no label at all and is taken by the grade group.
  const QString ny = test::add_class(project, QStringLiteral("9.NY"), QStringLiteral("9NY"), QStringLiteral("Nyelvi előkészítő"));
  const struct {
    const char16_t* group;
    QStringList classes;
  } cases[] = {
      {u"9. évf. 2. nyelv 1", {a, b}},
      {u"9.NY angol 1", {ny}},
  };
  for (const auto& c : cases) {
    const QString group = QString::fromUtf16(c.group);
    const std::vector<GroupClassSuggestion> suggestions = suggestions_for(group, project);
    ASSERT_EQ(suggestions.size(), 1u) << group.toStdString();
    EXPECT_EQ(suggestions[0].candidate_class_ids, c.classes) << group.toStdString();
  }
}

TEST(GroupClassCompatibility, RequiresIndexedClassesOfOneContext) {
  ProjectAggregate project = test::school_project();
  const QString a = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"));
  const QString b = test::add_class(project, QStringLiteral("9.b"), QStringLiteral("9B"));
  const QString other_site = test::add_linked_site(project, QStringLiteral("Telephely"));
  // Same branch as the first two classes but another site, so only the site can make this one
  // incompatible.
  const QString c = test::add_class(project, QStringLiteral("9.c"), QStringLiteral("9C"), {}, test::first_branch(project),
                                    other_site);
  const QString off_branch = test::add_branch(project, QStringLiteral("Szakgimnázium"), test::first_site(project));
  const QString d = test::add_class(project, QStringLiteral("9.d"), QStringLiteral("9D"), {}, off_branch,
                                    test::first_site(project));
  // This must come before the index is built. The class on this branch is then refused even when
  // it is asked about alone.
  project.education_branches.mutable_at(off_branch).active = false;
  const ProjectClassIndex index = build_project_class_index(project);
  // A repeated id does no harm, but an empty list is refused rather than passing for want of a
  // conflict.
  EXPECT_TRUE(are_group_classes_compatible({a, b, a}, index));
  EXPECT_FALSE(are_group_classes_compatible({}, index));
  EXPECT_FALSE(are_group_classes_compatible({a, c}, index));
  EXPECT_FALSE(are_group_classes_compatible({d}, index));
}

TEST(GroupClassSuggestions, CompetingContextsAreNeverBulkEligible) {
  ProjectAggregate project = test::school_project();
  const QString a = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"));
  const QString site = test::add_linked_site(project, QStringLiteral("Telephely"));
  // Both classes carry the code 9A at different sites, so the marker fits each equally well and
  // one suggestion is made for each.
  const QString other = test::add_class(project, QStringLiteral("9.a T"), QStringLiteral("9A"), {},
                                        test::first_branch(project), site);
  const std::vector<GroupClassSuggestion> suggestions = suggestions_for(QStringLiteral("9.a angol"), project);
  ASSERT_EQ(suggestions.size(), 2u);
  for (const GroupClassSuggestion& suggestion : suggestions) {
    EXPECT_TRUE(suggestion.has_competing_alternative);
    EXPECT_FALSE(suggestion.accept_all_eligible);
    EXPECT_TRUE(suggestion.user_message.endsWith(QStringLiteral("válaszd ki a megfelelő osztályokat.")));
  }
  QStringList found{suggestions[0].class_id(), suggestions[1].class_id()};
  // Both lists are sorted because the test does not fix the order of the competing suggestions.
  found.sort();
  QStringList expected{a, other};
  expected.sort();
  EXPECT_EQ(found, expected);
}

TEST(GroupClassSuggestions, RowsOfOneClassShareABucketAndUnmatchedOnesALowConfidenceOne) {
  ProjectAggregate project = test::school_project();
  const QString a = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"));
  test::add_class(project, QStringLiteral("10.a"), QStringLiteral("10A"));
  const std::vector<ParsedRecord> rows{group_row(QStringLiteral("Csoportok!2"), QStringLiteral("9.a angol 1")),
                                       group_row(QStringLiteral("Csoportok!3"), QStringLiteral("9.a angol 2")),
                                       group_row(QStringLiteral("Csoportok!4"), QStringLiteral("9-12. fakultáció")),
                                       group_row(QStringLiteral("Csoportok!5"), QStringLiteral("12-9.")),
                                       group_row(QStringLiteral("Csoportok!6"), QStringLiteral("Tömegsport"))};
  const std::vector<GroupClassSuggestion> suggestions = build_group_class_suggestions(rows, project);
  // Five rows give four suggestions: "Tömegsport" holds no marker and adds none.
  ASSERT_EQ(suggestions.size(), 4u);
  EXPECT_EQ(suggestions[2].pattern_kind, Kind::LowConfidence);  // no context has grades 9 to 12
  EXPECT_TRUE(suggestions[2].user_message.isEmpty() == false);
  // The evidence still names the pattern that was read, grade_range, although the suggestion's own
  // kind was lowered to low confidence for lack of matches.
  EXPECT_EQ(suggestions[2].evidence_summary, QStringLiteral("Minta: grade_range; jelölés: 9-12; találatok: 0."));
  const std::vector<GroupClassSuggestionBucket> buckets = build_group_class_suggestion_buckets(suggestions);
  ASSERT_EQ(buckets.size(), 2u);
  EXPECT_EQ(buckets[0].pattern_kind, Kind::ExplicitSingle);
  // Rows 2 and 3 both lead to class 9.a, so one decision covers them; the bucket lists every row
  // it stands for.
  EXPECT_EQ(buckets[0].source_row_ids, (QStringList{QStringLiteral("Csoportok!2"), QStringLiteral("Csoportok!3")}));
  EXPECT_EQ(buckets[0].candidate_class_ids, QStringList{a});
  EXPECT_TRUE(buckets[0].accept_all_eligible);
  EXPECT_EQ(buckets[0].user_message, QStringLiteral("A csoportnévben szerepel: „9A”. Javasolt osztályok: 9.a."));
  EXPECT_EQ(buckets[1].pattern_kind, Kind::LowConfidence);
  EXPECT_EQ(buckets[1].source_row_ids, (QStringList{QStringLiteral("Csoportok!4"), QStringLiteral("Csoportok!5")}));
  // The two rows have different markers, 9-12 and 12-9, yet share this bucket. Its message speaks
  // of the first row's marker only.
  EXPECT_EQ(buckets[1].user_message, QStringLiteral("A csoportnév a(z) 9-12. évfolyamtartományt jelöli. Javasolt "
                                                    "osztályok: nincs teljes kompatibilis osztálykészlet."));
  // The parts of the id without a value are written as none, which is why unmatched rows with
  // different markers fall together.
  EXPECT_EQ(buckets[1].bucket_id(), QStringLiteral("low_confidence:none:none"));
  EXPECT_FALSE(buckets[1].accept_all_eligible);
}

TEST(GroupClassSuggestions, AClassNamedByItsGradeAndLettersIsThatClass) {
  ProjectAggregate project = test::school_project();
  const QString a = test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"));
  const QString b = test::add_class(project, QStringLiteral("9.B"), QStringLiteral("9B"));
  // The code is written with a dot here and without one for the other classes, and 11.Ny mixes its
  // case. Neither spelling may change the match.
  const QString ny = test::add_class(project, QStringLiteral("9.NY"), QStringLiteral("9.NY"));
  const QString eleven = test::add_class(project, QStringLiteral("11.Ny"), QStringLiteral("11NY"));
  const QString seven = test::add_class(project, QStringLiteral("7.KNY"), QStringLiteral("7KNY"));
  const struct {
    const char16_t* group;
    QStringList classes;
    Kind kind;
  } cases[] = {
      {u"9.NY angol 1", {ny}, Kind::ExplicitSingle},
      {u"11.Ny német", {eleven}, Kind::ExplicitSingle},
      {u"7.KNY matematika", {seven}, Kind::ExplicitSingle},
      // Letters that name existing classes still name them.
      {u"9.AB fizika", {a, b}, Kind::CompactMulti},
  };
  // Read without an index, 11.ny splits into sections N and Y. Here a class with the whole run of
  // letters exists, so it wins and the kind becomes a single class. No class AB exists, so 9.AB
  // still splits into 9.A and 9.B.
  for (const auto& c : cases) {
    const QString group = QString::fromUtf16(c.group);
    const std::vector<GroupClassSuggestion> suggestions = suggestions_for(group, project);
    ASSERT_EQ(suggestions.size(), 1u) << group.toStdString();
    EXPECT_EQ(suggestions[0].candidate_class_ids, c.classes) << group.toStdString();
    EXPECT_EQ(suggestions[0].pattern_kind, c.kind) << group.toStdString();
    // Two classes do not rule out bulk acceptance: 9.A and 9.B share one context and have no
    // competing alternative.
    EXPECT_TRUE(suggestions[0].accept_all_eligible) << group.toStdString();
  }
}

}  // namespace
}  // namespace zorvek
