#include "domain/colour_policy.h"

#include "domain/colors.h"
#include "tests/support/validation_message.h"

#include <QCryptographicHash>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <tuple>

namespace zorvek {
namespace {

QStringList whole_palette() {
  QStringList colors;
  for (QStringView color : SUBJECT_AUTO_PALETTE) colors << color.toString();
  return colors;
}

const QStringList GRADE_9_FAMILY = {"#B94B37", "#C89037", "#A49F37", "#C14E5F", "#9EB635", "#B94676"};

TEST(ColourPolicy, SuggestsPaletteColoursByIdAndReroll) {
  EXPECT_EQ(suggest_subject_color("abc"), "#347D98");  // palette position 14
  EXPECT_EQ(suggest_teacher_color("abc"), "#5A8B3F");  // position 12
  EXPECT_EQ(suggest_subject_color("abc", {}, 1), "#76558F");
  EXPECT_EQ(suggest_teacher_color("abc", {}, 1), "#B0783B");
  EXPECT_EQ(suggest_subject_color("abc", {}, -4), "#347D98");  // a negative reroll counts as 0
  // A colour in use is skipped (in any case, with blanks); texts that are no colours are ignored.
  EXPECT_EQ(suggest_subject_color("abc", {" #347d98 ", "kék", ""}), "#76558F");
}

TEST(ColourPolicy, FallsBackToGeneratedColoursWhenThePaletteIsUsedUp) {
  EXPECT_EQ(suggest_subject_color("abc", whole_palette()), "#3EAABB");  // hue 188.6, 0.50, 0.49
  EXPECT_EQ(suggest_teacher_color("abc", whole_palette(), 3), "#46C373");
  const QString result = suggest_subject_color("abc", whole_palette() << "#3EAABB");
  EXPECT_FALSE(whole_palette().contains(result));
  EXPECT_NE(result, "#3EAABB");
}

// Every colour that the subject key "abc" can generate (saturation 0.50, lightness 0.49, any
// hue), each also one step off in every channel so that no rounding slips through.
QStringList every_generated_colour_of_abc() {
  QSet<QString> colours;
  for (int step = 0; step < 36000; ++step) {
    const double hue = step / 36000.0;
    const double l = 0.49;
    const double m2 = l * 1.5;
    const double m1 = 2.0 * l - m2;
    const auto component = [&](double h) {
      h -= std::floor(h);
      if (h < 1.0 / 6.0) return m1 + (m2 - m1) * h * 6.0;
      if (h < 0.5) return m2;
      if (h < 2.0 / 3.0) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
      return m1;
    };
    const int red = static_cast<int>(std::lround(component(hue + 1.0 / 3.0) * 255.0));
    const int green = static_cast<int>(std::lround(component(hue) * 255.0));
    const int blue = static_cast<int>(std::lround(component(hue - 1.0 / 3.0) * 255.0));
    for (int dr = -1; dr <= 1; ++dr)
      for (int dg = -1; dg <= 1; ++dg)
        for (int db = -1; db <= 1; ++db)
          colours.insert(QStringLiteral("#%1%2%3")
                             .arg(std::clamp(red + dr, 0, 255), 2, 16, QLatin1Char('0'))
                             .arg(std::clamp(green + dg, 0, 255), 2, 16, QLatin1Char('0'))
                             .arg(std::clamp(blue + db, 0, 255), 2, 16, QLatin1Char('0'))
                             .toUpper());
  }
  return QStringList(colours.begin(), colours.end());
}

// With every colour of the key taken the search ends and repeats a colour in use instead of
// looking for ever; callers that need distinct colours check for repeats themselves.
TEST(ColourPolicy, ASuggestionEndsWhenEveryColourOfTheKeyIsTaken) {
  const QStringList taken = whole_palette() + every_generated_colour_of_abc();
  const QString suggested = suggest_subject_color("abc", taken);
  EXPECT_TRUE(taken.contains(suggested)) << suggested.toStdString();
}

// The search goes on past the distance-checked attempts, up to its bound, for a colour still
// free: the one below is generated first at attempt 10,805. With none free it gives up and
// answers with the key's first generated colour for the reroll (attempt 0: hue 188.6, attempt
// 1: hue 326.1), the same on every call.
TEST(ColourPolicy, TheBoundedSearchFindsALateFreeColourAndOtherwiseRepeatsItsFirst) {
  const QStringList every = whole_palette() + every_generated_colour_of_abc();
  QStringList all_but_one = every;
  ASSERT_GT(all_but_one.removeAll("#3E3EBB"), 0);
  EXPECT_EQ(suggest_subject_color("abc", all_but_one), "#3E3EBB");
  EXPECT_EQ(suggest_subject_color("abc", every), "#3EAABB");
  EXPECT_EQ(suggest_subject_color("abc", every, 1), "#BB3E85");
}

TEST(ColourPolicy, ClassesOfOneGradeShareTheirFamily) {
  // With all but one family colour in use, the suggestion must be the remaining one.
  for (qsizetype i = 0; i < GRADE_9_FAMILY.size(); ++i) {
    QStringList in_use = GRADE_9_FAMILY;
    in_use.removeAt(i);
    EXPECT_EQ(suggest_class_color("k9a", "9", "9.A", in_use), GRADE_9_FAMILY[i]);
  }
  EXPECT_EQ(suggest_class_color("k9a", "", "9.A"), "#9EB635");
  EXPECT_EQ(suggest_class_color("k10", "", "10.A", {"#4237B9", "#8737C8", "#9837A4", "#4E67C1",
                                                    "#B635A7"}),
            "#467EB9");  // hue 263
  EXPECT_EQ(suggest_class_color("k1", "1", "", {"#37A7B9", "#3771C8", "#373EA4", "#4EC1AE",
                                                "#4A35B6"}),
            "#46B987");  // hue 206
  EXPECT_EQ(suggest_class_color("k13", "13", "", {"#A537B9", "#C8379A", "#A4375D", "#8D4EC1",
                                                  "#B63544"}),
            "#6746B9");  // hue 309
  // Without a grade the family follows the id and the key says "neutral".
  EXPECT_EQ(suggest_class_color("kx", "", "Kisgimnázium"), "#93B946");
}

TEST(ColourPolicy, RecognisesAGradeThatStandsAlone) {
  const std::tuple<const char*, const char*, std::optional<int>> cases[] = {
      {"10.B", "", 10}, {"9", "", 9},  {"15", "", std::nullopt}, {"05", "", std::nullopt},
      {"5/8", "", 5},   {"", "9.A", 9}, {"", "Kisgimnázium", std::nullopt}, {"14", "12.C", 12},
      {"", "13.A", 13}, {"", "123", std::nullopt}, {"", "a1b", 1}, {"", "0", std::nullopt}};
  for (const auto& [label, name, grade] : cases) {
    EXPECT_EQ(grade_number(QString::fromUtf8(label), QString::fromUtf8(name)), grade) << label << "|" << name;
  }
}

TEST(ColourPolicy, DerivesQuietReadableCardColours) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"#2F74C0", "#2F74C0", "#EAF1F9", "#A8C5E5"},
      {"#ffffff", "#B67272", "#F8F1F1", "#E0C4C4"},
      {"#63788F", "#5277A0", "#EEF1F6", "#B6C6D7"},
      {"#000000", "#763D3D", "#F1ECEC", "#C5AEAE"},
      {" #c0ffee", "#4DDBB4", "#EDFBF8", "#B4F0E0"}};
  for (const auto& [base, accent, background, border] : cases) {
    const CardColorRoles roles = derive_card_color_roles(base);
    EXPECT_EQ(roles.accent, accent) << base;
    EXPECT_EQ(roles.background, background) << base;
    EXPECT_EQ(roles.border, border) << base;
    EXPECT_EQ(roles.base, QString::fromLatin1(base).trimmed().toUpper());
    EXPECT_EQ(roles.primary_text, "#10213C");
    EXPECT_EQ(roles.secondary_text, "#405A73");
  }
  EXPECT_EQ(validation_message([] { derive_card_color_roles("#2F74C0FF"); }),
            QStringLiteral("A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."));
  EXPECT_DOUBLE_EQ(color_distance("#000000", "#030404"), std::sqrt(41.0));
}

TEST(ColourPolicy, NormalisesTheColourBasis) {
  EXPECT_EQ(normalize_timetable_color_basis("  Teacher "), "teacher");
  EXPECT_EQ(normalize_timetable_color_basis("room"), "auto");
  EXPECT_EQ(normalize_timetable_color_basis(""), "auto");
  EXPECT_EQ(normalize_timetable_color_basis("CLASS"), "class");
}

class CardColourTest : public testing::Test {
 protected:
  void SetUp() override {
    add_class("k9a", "9.A", "#111111");
    add_class("k9b", "9.B", "#222222");
    add_class("k10a", "10.A", "#333333");
    project.subjects.insert_or_assign("s", NamedEntity{.id = "s", .name = "Matek", .code = "M",
                                                       .color_value = "#444444"});
    project.teachers.insert_or_assign("t1", Teacher{.id = "t1", .name = "A", .color_value = "#555555"});
    project.teachers.insert_or_assign("t2", Teacher{.id = "t2", .name = "B", .color_value = "#666666"});
    project.groups.insert_or_assign("g1", Group{.id = "g1", .class_id = "k9a", .name = "9AB",
                                                .code = "g", .source_class_ids = {"k9a", "k9b"}});
    project.groups.insert_or_assign("g2", Group{.id = "g2", .class_id = "k9a", .name = "vegyes",
                                                .code = "g", .source_class_ids = {"k9a", "k10a"}});
    project.groups.insert_or_assign("g3", Group{.id = "g3", .class_id = "k9b", .name = "egy",
                                                .code = "g"});
  }

  void add_class(const char* id, const char* name, const char* color) {
    project.classes.insert_or_assign(id, NamedEntity{.id = id, .name = name, .code = name,
                                                     .color_value = color});
  }

  LessonCard card(std::optional<QString> group = std::nullopt) const {
    return make_lesson_card({.id = "c", .subject_id = "s", .teacher_id = "t1", .class_id = "k9a",
                             .group_id = std::move(group), .teacher_ids = {"t1", "t2"}});
  }

  QString color(const LessonCard& lesson, const char* view, const char* basis, const char* target = "") const {
    return resolve_lesson_card_base_color(lesson, project, {view, basis, target});
  }

  ProjectAggregate project;
};

TEST_F(CardColourTest, AutoBasisShowsSubjectsToClassesAndClassesToOthers) {
  const LessonCard lesson = card();
  EXPECT_EQ(color(lesson, "class", "auto"), "#444444");
  EXPECT_EQ(color(lesson, "summary", "auto"), "#444444");
  EXPECT_EQ(color(lesson, "", "auto"), "#444444");
  EXPECT_EQ(color(lesson, "All_Classes", "auto"), "#444444");
  for (const char* view : {"teacher", "subject", "room", "all_teachers", "all_rooms"}) {
    EXPECT_EQ(color(lesson, view, "auto"), "#111111") << view;
  }
  EXPECT_EQ(color(lesson, "teacher", " Subject "), "#444444");
  EXPECT_EQ(color(lesson, "class", "room"), "#444444");  // read as "auto"
}

TEST_F(CardColourTest, TeacherBasisShowsTheViewedTeacher) {
  const LessonCard lesson = card();
  EXPECT_EQ(color(lesson, "teacher", "teacher", "t2"), "#666666");
  EXPECT_EQ(color(lesson, "teacher", "teacher", "t9"), "#555555");
  LessonCard orphan = lesson;
  orphan.teacher_id = "gone";
  orphan.teacher_ids = {"gone"};
  EXPECT_EQ(color(orphan, "teacher", "teacher"), default_entity_color("gone"));
}

TEST_F(CardColourTest, GroupCardsShowTheViewedSourceClass) {
  EXPECT_EQ(color(card("g1"), "all_classes", "class", "k9b"), "#222222");
  EXPECT_EQ(color(card("g3"), "teacher", "class"), "#222222");  // a group of one class
  // No class target: the group's own colour from the grade 9 family, chosen by its id.
  EXPECT_TRUE(GRADE_9_FAMILY.contains(color(card("g1"), "teacher", "class")));
  EXPECT_EQ(color(card("g1"), "teacher", "class"), group_base_color(project, project.groups.at("g1")));
  LessonCard missing_class = card();
  missing_class.class_id = "gone";
  missing_class.class_ids = {"gone"};
  EXPECT_EQ(color(missing_class, "room", "class"), default_entity_color("gone"));
}

TEST_F(CardColourTest, GroupColoursFollowTheirClasses) {
  EXPECT_EQ(group_base_color(project, project.groups.at("g3")), "#222222");
  const QString mixed = group_base_color(project, project.groups.at("g2"));
  const QStringList neutral = {"#63788F", "#718096", "#5F7488", "#6B728E",
                               "#587B83", "#766F86", "#64748B", "#6A7C75"};
  EXPECT_TRUE(neutral.contains(mixed)) << mixed.toStdString();
  Group same_grade{.id = "g1", .class_id = "k9a", .source_class_ids = {"k9a", "k9b", "k9a"}};
  EXPECT_EQ(group_base_color(project, same_grade), "#B94676");  // "group:g1" picks position 5
  Group neutral_group{.id = "g2", .class_id = "", .source_class_ids = {}};
  EXPECT_EQ(group_base_color(project, neutral_group), "#63788F");
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

QString digest_of(const QStringList& colours) {
  return QString::fromLatin1(
      QCryptographicHash::hash(colours.join(u',').toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

// Hundreds of new colours, far past the point where the distinct ones run out: the batch form
// must hand out exactly what one suggestion after another, each given every colour so far,
// would, and both the colours that projects already hold (pinned by their digests).
TEST(ColourAllocator, HandsOutTheColoursOfOneSuggestionAfterAnother) {
  const QStringList existing = {"#347D98", " #5a8b3f ", "kék", "", "#3EAABB"};
  QStringList one_by_one = existing;
  ColourAllocator batch(existing);
  QStringList batch_colours;
  for (int index = 0; index < 400; ++index) {
    const QString id = QStringLiteral("teacher-%1").arg(index);
    const QString single = suggest_teacher_color(id, one_by_one);
    one_by_one << single;
    const QString handed = batch.suggest_teacher_color(id);
    batch.take(handed);
    ASSERT_EQ(handed, single) << index;
    batch_colours << handed;
  }
  EXPECT_GT(QSet<QString>(batch_colours.begin(), batch_colours.end()).size(), 300);
  EXPECT_EQ(digest_of(batch_colours), u"0ab1d4e40510c409");

  QStringList classes_one_by_one;
  QStringList subjects_one_by_one;
  ColourAllocator classes;
  ColourAllocator subjects;
  for (int index = 0; index < 120; ++index) {
    const QString id = QStringLiteral("entity-%1").arg(index);
    const QString grade = QString::number(index % 4 + 9);
    const QString class_colour = suggest_class_color(id, grade, grade + QStringLiteral(".A"), classes_one_by_one);
    classes_one_by_one << class_colour;
    ASSERT_EQ(classes.suggest_class_color(id, grade, grade + QStringLiteral(".A")), class_colour) << index;
    classes.take(class_colour);
    const QString subject_colour = suggest_subject_color(id, subjects_one_by_one, index % 3);
    subjects_one_by_one << subject_colour;
    ASSERT_EQ(subjects.suggest_subject_color(id, index % 3), subject_colour) << index;
    subjects.take(subject_colour);
  }
  EXPECT_EQ(digest_of(classes_one_by_one), u"5191cc237eb6dad8");
  EXPECT_EQ(digest_of(subjects_one_by_one), u"79214452e84a663e");
}

// Thousands of teachers: long after every colour of a key's family lies near one in use, each
// suggestion is the first free one of the further candidates (pinned by the digest of the
// exhaustive search over every candidate).
TEST(ColourAllocator, KeepsHandingOutTheExhaustiveSearchsColoursOnceEveryFamilyIsCrowded) {
  ColourAllocator batch;
  QStringList colours;
  for (int index = 0; index < 3'000; ++index) {
    const QString handed = batch.suggest_teacher_color(QStringLiteral("teacher-%1").arg(index));
    batch.take(handed);
    colours << handed;
  }
  EXPECT_EQ(digest_of(colours), u"0a859518c35b2e63");
  EXPECT_EQ(digest_of(colours.mid(2'000)), u"854330264a7d8322");
}


// The palette and a grid of the RGB cube that leaves no colour 30 or further from one in use.
QStringList palette_and_dense_grid() {
  QStringList colours = whole_palette();
  for (int red = 8; red < 256; red += 16) {
    for (int green = 8; green < 256; green += 16) {
      for (int blue = 8; blue < 256; blue += 16) {
        colours << QStringLiteral("#%1%2%3")
                       .arg(red, 2, 16, QLatin1Char('0'))
                       .arg(green, 2, 16, QLatin1Char('0'))
                       .arg(blue, 2, 16, QLatin1Char('0'));
      }
    }
  }
  return colours;
}

// With no distinct colour left a suggestion is a further generated candidate of the key, of
// any hue, the reds moved to other hues among them; each must be among its family's colours,
// or the search would give up on a family that still has a distinct colour.
TEST(ColourAllocator, EveryGeneratedCandidateIsAmongItsFamilysColours) {
  const ColourAllocator crowded(palette_and_dense_grid());
  for (int index = 0; index < 40; ++index) {
    const QString id = QStringLiteral("t%1").arg(index);
    const std::vector<std::uint32_t> family = generated_family_colours(QStringLiteral("teacher:") + id);
    for (int reroll = 0; reroll < 600; ++reroll) {
      const QString colour = crowded.suggest_teacher_color(id, reroll);
      ASSERT_TRUE(std::binary_search(family.begin(), family.end(), colour.mid(1).toUInt(nullptr, 16)))
          << id.toStdString() << ' ' << reroll << ' ' << colour.toStdString();
    }
  }
}

}  // namespace
}  // namespace zorvek
