/*
 * Fixes when records get their created_at and updated_at stamps. Building a record from its fields
 * or normalising it leaves the stamps alone, while the make_ factories, stamped_as_new and
 * manual_duplicate fill them from a clock. The tests pass in a clock that gives one known time and
 * counts its reads, so they can tell a stamp that was read from one that was kept or copied.
 */
#include "domain/project_aggregate.h"
#include "domain/records/lesson_card.h"
#include "domain/records/record_stamps.h"
#include "domain/records/resources.h"

#include <gtest/gtest.h>

#include <tuple>
#include <typeinfo>
#include <utility>

namespace zorvek {
namespace {

const QString MADE_AT = QStringLiteral("2025-09-01T07:45:00+00:00");
const QString GIVEN = QStringLiteral("2020-01-01T00:00:00+00:00");

// A clock that answers MADE_AT and counts how often it was read.
struct CountingClock {
  int reads = 0;
  // The returned function holds a pointer to this object, so the CountingClock must outlive it.
  // Every clock made from one object adds to the same count, which lets a test sum the reads over
  // several calls.
  UtcClock clock() {
    return [this] {
      ++reads;
      return MADE_AT;
    };
  }
};

using StampedRecords =
    std::tuple<ProjectMetadata, Institution, ImportMappingState, ImportMappingEntry, Site,
               SiteTravelTime, EducationBranch, ScheduleProfile, TeachingPeriod, BellPeriod,
               Teacher, NamedEntity, Group, Room, LessonCard, Placement, LessonStructure,
               LessonStructureOccurrence, TimetableRule, IssueSuppression>;

TEST(RecordStampsTest, ARecordBuiltFromItsFieldsHasNoStamps) {
  std::apply(
      [](const auto&... records) {
        const auto unstamped = [](const auto& record) {
          SCOPED_TRACE(typeid(record).name());
          EXPECT_TRUE(record.created_at.isEmpty());
          // Some records, such as ImportMappingEntry, have no update stamp; for those this check
          // is left out at compile time.
          if constexpr (requires { record.updated_at; }) {
            EXPECT_TRUE(record.updated_at.isEmpty());
          }
        };
        (unstamped(records), ...);
      },
      StampedRecords{});
}

TEST(RecordStampsTest, FactoriesStampANewRecordWithOneReadOfTheirClock) {
  CountingClock source;
  const Teacher teacher = make_teacher({.id = "t1", .name = "Kovács Anna"}, source.clock());
  const NamedEntity subject = make_named_entity({.id = "s1", .name = "Matematika"}, source.clock());
  const LessonCard card =
      make_lesson_card({.id = "c1", .subject_id = "s1", .teacher_id = "t1", .class_id = "k1"},
                       source.clock());
  for (const auto& [created, updated] : {std::pair{teacher.created_at, teacher.updated_at},
                                         std::pair{subject.created_at, subject.updated_at},
                                         std::pair{card.created_at, card.updated_at}}) {
    EXPECT_EQ(created, MADE_AT);
    EXPECT_EQ(updated, MADE_AT);
  }
  // Three records and three reads: both stamps of a record come from a single read, so they cannot
  // differ when the second changes between them.
  EXPECT_EQ(source.reads, 3);
}

TEST(RecordStampsTest, GivenStampsStayAndAMissingUpdateTakesTheCreation) {
  CountingClock source;
  const Teacher both = make_teacher({.id = "t1", .created_at = GIVEN, .updated_at = MADE_AT},
                                    source.clock());
  EXPECT_EQ(both.created_at, GIVEN);
  EXPECT_EQ(both.updated_at, MADE_AT);
  EXPECT_EQ(source.reads, 0);

  // With only a creation stamp given, the update stamp is copied from it and the clock stays
  // unread.
  const Room room = stamped_as_new(Room{.id = "r1", .created_at = GIVEN}, source.clock());
  EXPECT_EQ(room.created_at, GIVEN);
  EXPECT_EQ(room.updated_at, GIVEN);
  EXPECT_EQ(source.reads, 0);

  // A ledger entry has only a creation stamp.
  const ImportMappingEntry entry = stamped_as_new(ImportMappingEntry{.id = "m1"}, source.clock());
  EXPECT_EQ(entry.created_at, MADE_AT);
  EXPECT_EQ(source.reads, 1);
}

TEST(RecordStampsTest, NormalisingKeepsTheStoredStampsEvenWhenEmpty) {
  // The colour mode is trimmed and lower-cased, yet the empty stamps stay empty, since normalising
  // is not creation.
  const Teacher teacher = normalized_teacher({.id = "t1", .color_mode = " AUTO "});
  EXPECT_EQ(teacher.color_mode, QStringLiteral("auto"));
  EXPECT_TRUE(teacher.created_at.isEmpty());
  EXPECT_TRUE(teacher.updated_at.isEmpty());

  const NamedEntity entity =
      normalized_named_entity({.id = "k1", .created_at = GIVEN, .updated_at = MADE_AT});
  EXPECT_EQ(entity.created_at, GIVEN);
  EXPECT_EQ(entity.updated_at, MADE_AT);

  const LessonCard card = normalized_lesson_card(
      {.id = "c1", .subject_id = "s1", .teacher_id = "t1", .class_id = "k1"});
  // No weight was given, yet the card carries 2 half units, the weight of one lesson held every
  // week.
  EXPECT_EQ(card.weekly_weight_half_units, 2);
  EXPECT_TRUE(card.created_at.isEmpty());
  EXPECT_TRUE(card.updated_at.isEmpty());
}

TEST(RecordStampsTest, AManualDuplicateIsStampedAnewFromTheClock) {
  // Both stamps start as GIVEN, so MADE_AT in the copy can only have come from the clock handed to
  // manual_duplicate.
  const LessonCard card = make_lesson_card(
      {.id = "c1", .subject_id = "s1", .teacher_id = "t1", .class_id = "k1",
       .created_at = GIVEN, .updated_at = GIVEN});
  CountingClock source;
  const LessonCard copy = card.manual_duplicate("c2", source.clock());
  EXPECT_EQ(copy.created_at, MADE_AT);
  EXPECT_EQ(copy.updated_at, MADE_AT);
  EXPECT_EQ(source.reads, 1);
}

}  // namespace
}  // namespace zorvek
