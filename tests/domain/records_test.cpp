/*
 * Exercises the rules that records and their text fields pass through: lesson weights, the
 * reshaping of a card's teachers and rooms, text limits, colours, ids and time stamps. Refusals
 * are caught by validation_message, which gives the error's text or an empty string when nothing
 * was refused, so the tests compare whole user-facing messages. Cards are mostly put together as
 * plain fields first and then sent through make_lesson_card, so that the input and the reshaped
 * result can be told apart. Expected ids, numbers and colours are written out to notice a change
 * in how they are derived.
 */
#include "domain/colors.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/records/lesson_card.h"
#include "domain/records/resources.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "tests/support/validation_message.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace zorvek {
namespace {

struct WeightCase {
  int duration;
  const char* week_mode;
  int weight;           // expected when message is empty
  const char* message;  // expected ValidationError, or ""
};

// A slot counts two half units when held every week and one in the A, B or pending modes: 3 slots
// every week give 6, while 4 slots in B give 4. The row with length 0 and mode "AB" breaks two
// rules and gets the message about length, which shows that the length is checked before the mode.
TEST(WeeklyWeightTest, CountsHalfLessonsAndRefusesInOrder) {
  const WeightCase cases[] = {
      {1, "every", 2, ""},
      {2, "A", 2, ""},
      {3, "every", 6, ""},
      {4, "B", 4, ""},
      {1, "pending", 1, ""},
      {13, "every", 26, ""},  // the upper bound is validation's business
      {0, "every", 0, "Az órakártya fizikai hossza legalább egy idősáv."},
      {0, "AB", 0, "Az órakártya fizikai hossza legalább egy idősáv."},
      {1, "AB", 0, "Érvénytelen órakártya-hétmód."},
      {1, "", 0, "Érvénytelen órakártya-hétmód."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " " << c.week_mode);
    // No row expects -1, so a call that neither refuses nor assigns a weight cannot pass by
    // chance.
    int weight = -1;
    const QString message = validation_message(
        [&] { weight = lesson_card_weekly_weight(c.duration, QString::fromUtf8(c.week_mode)); });
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    if (message.isEmpty()) {
      EXPECT_EQ(weight, c.weight);
    }
  }
}

// Returns the bare fields without going through make_lesson_card, so a test can still edit them
// before construction reshapes the card.
LessonCard card_with(QStringList teacher_ids, QString teacher_id) {
  return LessonCard{.id = "c1", .subject_id = "s1", .teacher_id = std::move(teacher_id),
                    .class_id = "k1", .teacher_ids = std::move(teacher_ids)};
}

TEST(LessonCardTest, ConstructionPutsThePrimaryTeacherFirst) {
  struct Case {
    QStringList teacher_ids;
    QString teacher_id;
    QStringList expected_ids;
  };
  // The primary is put in place of the first element and repeats are removed afterwards. With a,
  // b, c and primary c the list becomes c, b, c and then c, b. An empty primary leaves the list to
  // decide.
  const Case cases[] = {
      {{"a", "b"}, "b", {"b"}},            // a differing primary replaces the first element
      {{"a", "a", ""}, "", {"a"}},         // repeats and empty ids go
      {{}, "t", {"t"}},
      {{"a", "b", "c"}, "a", {"a", "b", "c"}},
      {{"a", "b", "c"}, "c", {"c", "b"}},
  };
  for (const auto& c : cases) {
    const LessonCard card = make_lesson_card(card_with(c.teacher_ids, c.teacher_id));
    EXPECT_EQ(card.teacher_ids, c.expected_ids);
    // The primary always equals the head of the list, even when it was given empty, as in the
    // second row, where it becomes "a".
    EXPECT_EQ(card.teacher_id, c.expected_ids.first());
    EXPECT_EQ(card.class_ids, QStringList{"k1"});
  }
}

// Asking whether any teacher of a card passes a test gives the answer of the card's list
// of teachers, for every shape the fields may take after an edit of the primary.
TEST(LessonCardTest, AnyTeacherIdAnswersAsTheListOfTeachers) {
  struct Case {
    QString teacher_id;
    QStringList teacher_ids;
  };
  const Case cases[] = {
      {"", {}},
      {"t", {}},
      {"", {"a", "b"}},
      {"a", {"a", "b"}},
      {"c", {"a", "b"}},       // the primary stands in place of "a"
      {"b", {"a", "b", "c"}},  // the primary also later in the list
      {"c", {"a"}},
  };
  // The empty list matches no teacher and "x" belongs to no card, so both must answer no. Asking
  // for "a" matters where primary "c" stands in its place: a plain search of the stored list would
  // wrongly find it.
  const QStringList asked[] = {{}, {"a"}, {"b"}, {"c"}, {"t"}, {"a", "c"}, {"x"}};
  for (const Case& c : cases) {
    // The fields are set directly, because make_lesson_card would merge the primary into the list
    // and the differing shapes would be lost.
    LessonCard card;
    card.teacher_id = c.teacher_id;
    card.teacher_ids = c.teacher_ids;
    // The full list serves as the reference answer, so the shortcut any_teacher_id has to follow
    // any change made to all_teacher_ids.
    const QStringList listed = card.all_teacher_ids();
    for (const QStringList& targets : asked) {
      const auto in_targets = [&targets](const QString& id) { return targets.contains(id); };
      EXPECT_EQ(card.any_teacher_id(in_targets), std::any_of(listed.begin(), listed.end(), in_targets))
          << "primary " << c.teacher_id.toStdString() << ", list " << c.teacher_ids.join(u',').toStdString()
          << ", asked " << targets.join(u',').toStdString();
    }
  }
}

TEST(LessonCardTest, ConstructionKeepsOnlyTheRoomOfRoomId) {
  LessonCard card = card_with({"t"}, "t");
  // The list alone does not choose a room: with no room_id both entries are dropped. Once room_id
  // is "r2", the list shrinks to that one room.
  card.room_ids = {"r1", "r2"};
  EXPECT_EQ(make_lesson_card(card).room_ids, QStringList{});
  EXPECT_FALSE(make_lesson_card(card).room_id.has_value());

  card.room_id = "r2";
  const LessonCard with_room = make_lesson_card(card);
  EXPECT_EQ(with_room.room_ids, QStringList{"r2"});
  EXPECT_EQ(with_room.room_id, std::optional<QString>("r2"));

  // An empty room id counts as no room and comes out as an unset optional, not as an empty string.
  card.room_id = "";
  EXPECT_FALSE(make_lesson_card(card).room_id.has_value());
}

TEST(LessonCardTest, ConstructionRefusesMissingTeacherOrClassAndKeepsAGivenWeight) {
  // Each card lacks either the teacher or the class, so each message can be tied to its cause.
  // Neither has a subject, and that does not get in the way of these messages.
  EXPECT_EQ(validation_message([] { make_lesson_card({.id = "c", .class_id = "k"}); }),
            QStringLiteral("Az órakártyához legalább egy tanár szükséges."));
  EXPECT_EQ(validation_message([] { make_lesson_card({.id = "c", .teacher_id = "t"}); }),
            QStringLiteral("Az órakártyához legalább egy osztály szükséges."));

  LessonCard card = card_with({"t"}, "t");
  EXPECT_EQ(make_lesson_card(card).weekly_weight_half_units, 2);
  // The calculated weight would be 2 here, so a 5 that survives shows that a given weight wins
  // over the calculation.
  card.weekly_weight_half_units = 5;
  EXPECT_EQ(make_lesson_card(card).weekly_weight_half_units, 5);
}

TEST(LessonCardTest, ScheduleUpdatesRecomputeTheWeightOrKeepTheOldOne) {
  LessonCard card = make_lesson_card(card_with({"t"}, "t"));
  // Two slots every week weigh 4 half units; moving the same card to week A halves that to 2.
  card.update_schedule(2, "every");
  EXPECT_EQ(card.weekly_weight_half_units, 4);
  card.update_week_mode("A");
  EXPECT_EQ(card.weekly_weight_half_units, 2);
  // The mode is stored before the weight is worked out. After this refusal the card holds "AB"
  // together with its former weight of 2, so a caller that catches the error still has a changed
  // card.
  EXPECT_FALSE(validation_message([&] { card.update_week_mode("AB"); }).isEmpty());
  EXPECT_EQ(card.week_mode, QStringLiteral("AB"));
  EXPECT_EQ(card.weekly_weight_half_units, 2);
}

TEST(LessonCardTest, ManualDuplicateDropsImportOwnership) {
  LessonCard card = card_with({"t"}, "t");
  card.import_contract_kind = "kreta";
  card.import_contract_version = 1;
  // Sixty-four lower-case hex digits, the form that is_sha256_hex accepts.
  card.import_assignment_hmac = QString(64, u'a');
  card.import_unit_index = 1;
  card.created_at = "2020-01-01T00:00:00+00:00";
  card = make_lesson_card(card);
  // Without this the checks on the copy would prove nothing, as a card that was never import-owned
  // would pass them too.
  ASSERT_TRUE(card.is_import_owned());

  const LessonCard copy = card.manual_duplicate("c2");
  EXPECT_EQ(copy.id, QStringLiteral("c2"));
  EXPECT_FALSE(copy.is_import_owned());
  EXPECT_FALSE(copy.import_assignment_hmac.has_value());
  // The default clock is used here, so the exact time is unknown. Equal stamps that differ from
  // the old 2020 creation show that the copy was stamped as new.
  EXPECT_EQ(copy.created_at, copy.updated_at);
  EXPECT_NE(copy.created_at, card.created_at);
  EXPECT_EQ(copy.teacher_ids, card.teacher_ids);
}

TEST(TextRulesTest, RequiredTextTrimsAndLimits) {
  const QString label = QStringLiteral("Tanár neve");
  // The raw text has 203 characters with its spaces and is accepted, so trimming comes before the
  // limit of 200 is applied.
  EXPECT_EQ(required_text("  " + QString(200, u'x') + " ", label), QString(200, u'x'));
  EXPECT_EQ(validation_message([&] { required_text(QString(201, u'x'), label); }),
            QStringLiteral("A „Tanár neve” legfeljebb 200 karakter lehet."));
  EXPECT_EQ(validation_message([&] { required_text("   ", label); }),
            QStringLiteral("A „Tanár neve” mező nem lehet üres."));
  EXPECT_EQ(validation_message([&] { required_text(QString(21, u'é'), "Tanév", 20); }),
            QStringLiteral("A „Tanév” legfeljebb 20 karakter lehet."));
  // A character outside the basic plane counts once.
  const QString emoji = QString::fromUcs4(U"\U0001F600");
  // Each emoji takes two UTF-16 units, so QString::size gives 40 for this text. Counting units
  // instead of code points would refuse it under the limit of 20.
  EXPECT_EQ(required_text(emoji.repeated(20), "Tanév", 20), emoji.repeated(20));
}

TEST(TextRulesTest, OmIdentifierIsEmptyOrSixAsciiDigits) {
  EXPECT_EQ(optional_om_identifier(" 012345 "), QStringLiteral("012345"));
  EXPECT_EQ(optional_om_identifier(""), QString());
  // The last entry has six Arabic-Indic digits. A Unicode-aware test such as QChar::isDigit
  // accepts those, so the rule has to compare with ASCII 0 to 9.
  for (const QString& bad : {QStringLiteral("12345"), QStringLiteral("1234567"),
                            QStringLiteral("12a456"), QStringLiteral("١٢٣٤٥٦")}) {
    EXPECT_EQ(validation_message([&] { optional_om_identifier(bad); }),
              QStringLiteral("Az OM-azonosítónak pontosan 6 számjegyből kell állnia."))
        << bad.toStdString();
  }
}

TEST(TextRulesTest, Sha256HexIsLowerCaseAndExactlySixtyFour) {
  EXPECT_TRUE(is_sha256_hex(QString(64, u'a')));
  EXPECT_TRUE(is_sha256_hex(QString(32, u'0') + QString(32, u'f')));
  EXPECT_FALSE(is_sha256_hex(QString(64, u'A')));
  EXPECT_FALSE(is_sha256_hex(QString(63, u'a')));
  EXPECT_FALSE(is_sha256_hex(QString(65, u'a')));
  EXPECT_FALSE(is_sha256_hex(QString(64, u'g')));
}

TEST(TextRulesTest, CodePointOrderPutsAstralCharactersAfterTheBasicPlane) {
  const QString astral = QString::fromUcs4(U"\U00010000");
  const QString private_use = QString(QChar(0xE000));
  // In UTF-16 the character U+10000 starts with the surrogate 0xD800, which is below 0xE000.
  // Comparing unit by unit would therefore turn this order round.
  EXPECT_TRUE(code_point_less(private_use, astral));
  EXPECT_FALSE(code_point_less(astral, private_use));
  EXPECT_TRUE(code_point_less("B", "a"));
  EXPECT_TRUE(code_point_less("a", "ab"));
}

TEST(TextRulesTest, CaseFoldingIsFullUnicodeAndNocaseIsAsciiOnly) {
  // Full folding turns ß into ss, so the folded text can be longer than its source and positions
  // in one do not fit the other.
  EXPECT_EQ(case_folded("Straße"), case_folded("STRASSE"));
  EXPECT_EQ(case_folded("ÉVFOLYAM"), case_folded("évfolyam"));
  // These two differ only in an ASCII F. The next pair also differs in Ő, É and Ü, which
  // nocase_key leaves as they are, so their keys stay apart.
  EXPECT_EQ(nocase_key("Főépület"), nocase_key("főépület"));
  EXPECT_NE(nocase_key("FŐÉPÜLET"), nocase_key("Főépület"));
  EXPECT_EQ(nocase_key("ABC xyz É"), QStringLiteral("abc xyz É"));
}

TEST(ColorsTest, ParsersNormaliseOrGiveNothing) {
  EXPECT_EQ(parse_hex_color("  #2f74c0 "), QStringLiteral("#2F74C0"));
  // Trimming works on the outer ends only, so the space after the hash sign still spoils the last
  // value. Eight digits are refused too, as there is no room for an alpha part.
  for (const char* bad : {"#2F74C0FF", "2F74C0", "", "#2F74CG", " # 2F74C0"}) {
    EXPECT_EQ(parse_hex_color(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(parse_hex_color(QString()), std::nullopt);
  // An empty mode means "auto", whereas an empty colour is refused above.
  EXPECT_EQ(parse_color_mode(""), QStringLiteral("auto"));
  EXPECT_EQ(parse_color_mode(" Custom "), QStringLiteral("custom"));
  for (const char* bad : {"kézi", "automatic", "auto custom"}) {
    EXPECT_EQ(parse_color_mode(bad), std::nullopt) << bad;
  }
}

TEST(ColorsTest, NormalisingRefusesWithAValidationError) {
  EXPECT_EQ(normalize_hex_color(" #a0b1c2"), QStringLiteral("#A0B1C2"));
  EXPECT_EQ(validation_message([] { normalize_hex_color("#2F74C0FF"); }),
            QStringLiteral("A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."));
  EXPECT_EQ(validation_message([] { normalize_color_mode("kézi"); }),
            QStringLiteral("A színmód csak automatikus vagy egyéni lehet."));
}

TEST(ColorsTest, DefaultColourComesFromTheStableNumberOfTheId) {
  // Default colours depend on this number. Should it change, entities without a colour of their
  // own would appear in another one.
  EXPECT_EQ(stable_int("abc"), 13436514500253700074ULL);
  EXPECT_EQ(default_entity_color("abc"), QStringLiteral("#4B918E"));
}

TEST(ColorsTest, TeacherAndNamedEntityConstructionNormaliseColours) {
  const Teacher custom = make_teacher({.id = "t1", .color_mode = " Custom ", .color_value = " #a0b1c2 "});
  EXPECT_EQ(custom.color_mode, QStringLiteral("custom"));
  EXPECT_EQ(custom.color_value, QStringLiteral("#A0B1C2"));
  // With no colour given, the factory takes the default for the id, the same value as
  // default_entity_color gives for "abc".
  EXPECT_EQ(make_named_entity({.id = "abc"}).color_value, QStringLiteral("#4B918E"));
  EXPECT_EQ(validation_message([] { make_teacher({.id = "t", .color_value = "#12345"}); }),
            QStringLiteral("A szín csak #RRGGBB formátumú, alfa nélküli hex érték lehet."));
  EXPECT_EQ(validation_message([] { make_named_entity({.id = "s", .color_mode = "x"}); }),
            QStringLiteral("A színmód csak automatikus vagy egyéni lehet."));
}

TEST(IdsTest, NewIdsAreRandomLowerCaseUuids) {
  // The fixed 4 is the version digit of a random UUID, and the group that begins with 8, 9, a or b
  // carries the variant.
  const QRegularExpression v4(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  const QString first = new_id();
  EXPECT_TRUE(v4.match(first).hasMatch()) << first.toStdString();
  EXPECT_NE(first, new_id());
}

TEST(IdsTest, StableIdIsTheUrlNamespaceVersionFiveUuid) {
  // The written-out value pins the derivation, because ids made earlier must come out the same
  // again. The kind takes part as well: "abc" as a teacher and as a class gives two ids.
  EXPECT_EQ(stable_id("teacher", "abc"), QStringLiteral("fcc7df1b-18bf-5444-9163-3eee4df18d24"));
  EXPECT_EQ(stable_id("teacher", "abc"), stable_id("teacher", "abc"));
  EXPECT_NE(stable_id("teacher", "abc"), stable_id("class", "abc"));
}

TEST(TimeTextTest, UtcNowHasWholeSecondsAndTheZeroOffset) {
  const QRegularExpression form(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\+00:00$"));
  EXPECT_TRUE(form.match(utc_now()).hasMatch()) << utc_now().toStdString();
  EXPECT_TRUE(is_iso_timestamp(utc_now()));
}

TEST(TimeTextTest, RecognisesIsoTimeStampsOfRealDaysAndTimes) {
  struct Case {
    const char16_t* text;
    bool iso;
  };
  // An offset may be missing, but if present it is Z or has a colon. A fraction needs at least one
  // digit after its point. 29 February passes in 2024 and fails in 2025, so the calendar is
  // consulted and not just the shape. The last row hides an Arabic-Indic zero among the seconds.
  for (const Case& test : {
           Case{u"2025-09-01T07:45:00+00:00", true},
           Case{u"2024-02-29T23:59:59Z", true},
           Case{u"2025-09-01T07:45:00.123456+02:00", true},
           Case{u"2025-09-01T07:45:00-05:30", true},
           Case{u"2025-09-01T07:45:00", true},
           Case{u"", false},
           Case{u"tegnap", false},
           Case{u"2025-02-29T07:45:00+00:00", false},
           Case{u"2025-13-01T07:45:00+00:00", false},
           Case{u"2025-09-01T24:00:00+00:00", false},
           Case{u"2025-09-01T07:60:00+00:00", false},
           Case{u"2025-09-01 07:45:00+00:00", false},
           Case{u"2025-09-01T07:45:00.+00:00", false},
           Case{u"2025-09-01T07:45:00+0000", false},
           Case{u"2025-09-01T07:45:00+00:00 ", false},
           Case{u"2025-09-01", false},
           Case{u"2025-09-01T07:45:0\u0660+00:00", false},
       }) {
    EXPECT_EQ(is_iso_timestamp(QStringView(test.text)), test.iso) << QString::fromUtf16(test.text).toStdString();
  }
}

}  // namespace
}  // namespace zorvek
