/*
 * Checks how the site of a lesson card is worked out, how the minutes between two sites are looked
 * up, and how both serve to judge a teacher's trips between lessons. SetUp fills one project with
 * sites, rooms, classes, groups and a Monday of three lessons; the helpers add travel times and
 * placed cards to it. Placements then become occurrences, one for each effective week, and
 * evaluate_adjacent_travel pairs neighbouring occurrences and asks the resolver for the minutes.
 * Each step reads the project as it stands, so the tests rebuild occurrences and resolver after a
 * change.
 */
#include "application/timetable/site_travel.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

class SiteTravelTest : public testing::Test {
 protected:
  // Runs before each test on a new fixture, so changes made by one test do not reach another.
  void SetUp() override {
    for (const char* id : {"A", "B", "S", "T"}) project.sites.insert_or_assign(id, Site{.id = id, .name = id});
    project.sites.insert_or_assign("off", Site{.id = "off", .name = "off", .active = false});
    add_room("rA", "A");
    add_room("rB", "B");
    add_room("rT", "T");
    add_room("rOff", "off");
    // An empty site id means that no site is given, which resolves to Unknown; the inactive site
    // of rOff gives Invalid.
    add_room("rNone", "");
    // Its site A is active, so the room's own inactive flag is the sole ground for refusing it.
    Room closed{.id = "closed", .site_id = "A", .active = false};
    project.rooms.insert_or_assign(closed.id, closed);
    // The room itself says T and the assignment says S; a card in rT must therefore resolve to S.
    project.room_site_assignments.insert_or_assign("rT", QString("S"));  // overrides the room's own site
    add_class("kA", "A");
    add_class("kA2", "A");
    add_class("kB", "B");
    add_class("kNone", "");
    // Names a site that the project does not hold. That is Invalid, whereas the empty site of
    // kNone is Unknown.
    add_class("kBad", "nowhere");
    // Its class_id is kA alone, but the source classes lie on A and B, so the result is ambiguous
    // if the source classes decide, as they should.
    project.groups.insert_or_assign("gAB", Group{.id = "gAB", .class_id = "kA", .source_class_ids = {"kA", "kB"}});
    project.groups.insert_or_assign("gA", Group{.id = "gA", .class_id = "kA", .source_class_ids = {"kA", "kA2"}});
    project.groups.insert_or_assign("gOff", Group{.id = "gOff", .class_id = "kA", .active = false});

    project.teaching_days.insert_or_assign("mon", TeachingDay{.id = "mon", .schedule_profile_id = "p",
                                                              .weekday_key = 1, .name = "Hétfő"});
    // Placements without a period of their own take the periods of their day's profile.
    project.teaching_periods.insert_or_assign(
        "year", TeachingPeriod{.id = "year", .schedule_profile_id = "p", .start_date = "2025-09-01",
                               .end_date = "2026-06-18"});
    // The breaks from 10:45 to 10:55 and from 11:40 to 11:50 last 10 minutes each; the trip tests
    // measure travel times against them.
    add_lesson("l1", 1, "10:00", "10:45");
    add_lesson("l2", 2, "10:55", "11:40");
    add_lesson("l3", 3, "11:50", "12:35");
  }

  void add_room(const char* id, const char* site) {
    project.rooms.insert_or_assign(id, Room{.id = id, .name = id, .code = id, .site_id = site});
  }
  void add_class(const char* id, const char* site) {
    project.classes.insert_or_assign(id, NamedEntity{.id = id, .name = id, .code = id, .site_id = site});
  }
  // One number serves as lesson number, timetable row and sort order, so the lessons lie in
  // adjacent rows.
  void add_lesson(const char* id, int number, const char* start, const char* end) {
    project.bell_periods.insert_or_assign(
        id, BellPeriod{.id = id, .schedule_profile_id = "p", .slot_type = "lesson", .lesson_number = number,
                       .timetable_row = number, .label = id, .start_time = start, .end_time = end,
                       .sort_order = number});
  }
  void add_travel(const char* id, const char* from, const char* to, int minutes) {
    project.site_travel_times.insert_or_assign(
        id, SiteTravelTime{.id = id, .from_site_id = from, .to_site_id = to, .travel_minutes = minutes});
  }
  // A card of teacher t in the room (or for the class) placed on Monday at the period.
  void place(const char* card_id, const char* period, std::optional<QString> room,
             const char* week_mode = "every", std::optional<QString> teaching_period = std::nullopt,
             int duration = 1) {
    // Without a room the card falls back on class kA and so on site A. The card id is also the key
    // of the placement, so a second call with the same id replaces both records.
    LessonCard card = make_lesson_card({.id = card_id, .subject_id = "s", .teacher_id = "t", .class_id = "kA",
                                        .room_id = std::move(room), .duration_units = duration,
                                        .week_mode = week_mode});
    project.lesson_cards.insert_or_assign(card_id, card);
    project.placements.insert_or_assign(
        card_id, Placement{.id = QStringLiteral("pl-%1").arg(card_id), .lesson_card_id = card_id,
                           .teaching_day_id = "mon", .bell_period_id = period,
                           .teaching_period_id = std::move(teaching_period)});
  }
  // Resolves a card that is never stored in the project. Class kA on site A is there by default,
  // so a room or group result that differs from A shows that it took precedence. With an empty
  // class list value(0) gives an empty id and does not fail.
  SiteResolution site(std::optional<QString> room, std::optional<QString> group = std::nullopt,
                      QStringList classes = {"kA"}) const {
    const LessonCard card = make_lesson_card({.id = "c", .subject_id = "s", .teacher_id = "t",
                                              .class_id = classes.value(0), .group_id = std::move(group),
                                              .room_id = std::move(room), .class_ids = classes});
    return resolve_lesson_card_site(project, card);
  }

  ProjectAggregate project;
};

TEST_F(SiteTravelTest, ResolvesTheSiteFromRoomsThenGroupsThenClasses) {
  struct Case {
    SiteResolution resolution;
    SiteResolutionStatus status;
    QStringList site_ids;
    const char* source;
    const char* reason;
  };
  using S = SiteResolutionStatus;
  // The results are computed while the table is built. Unknown means that no site is given, as for
  // rNone and kNone; Invalid means that something named is missing or inactive. An unusable site
  // is still reported by its id ("off", "nowhere"), while an unusable room, group or class leaves
  // the list empty. In the last case one missing class spoils the result, although kA alone would
  // give A.
  const Case cases[] = {
      {site("rA"), S::Resolved, {"A"}, "rooms", "rooms_resolved"},
      {site("rT"), S::Resolved, {"S"}, "rooms", "rooms_resolved"},
      {site("rOff"), S::Invalid, {"off"}, "rooms", "room_site_unresolved"},
      {site("rNone"), S::Unknown, {}, "rooms", "room_site_unresolved"},
      {site("closed"), S::Invalid, {}, "rooms", "missing_or_inactive_room"},
      {site("gone"), S::Invalid, {}, "rooms", "missing_or_inactive_room"},
      {site(std::nullopt, QString("gAB")), S::Ambiguous, {"A", "B"}, "group_classes",
       "source_classes_on_multiple_sites"},
      {site(std::nullopt, QString("gA")), S::Resolved, {"A"}, "group_classes", "class_site_resolved"},
      {site(std::nullopt, QString("gOff")), S::Invalid, {}, "group", "missing_or_inactive_group"},
      {site(std::nullopt, QString("gone")), S::Invalid, {}, "group", "missing_or_inactive_group"},
      {site(std::nullopt, std::nullopt, {"kB"}), S::Resolved, {"B"}, "class", "class_site_resolved"},
      {site(std::nullopt, std::nullopt, {"kA", "kB"}), S::Ambiguous, {"A", "B"}, "class",
       "source_classes_on_multiple_sites"},
      {site(std::nullopt, std::nullopt, {"kNone"}), S::Unknown, {}, "class", "class_site_unresolved"},
      {site(std::nullopt, std::nullopt, {"kBad"}), S::Invalid, {"nowhere"}, "class", "class_site_invalid"},
      {site(std::nullopt, std::nullopt, {"kA", "ghost"}), S::Invalid, {}, "class", "missing_or_inactive_class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(c.resolution.status, c.status);
    EXPECT_EQ(c.resolution.site_ids, c.site_ids);
    EXPECT_EQ(c.resolution.source, c.source);
    EXPECT_EQ(c.resolution.reason, c.reason);
  }
  EXPECT_EQ(site("rA").display_message, "A helyszínt a kötelező terem határozza meg.");
  EXPECT_EQ(site("rA").site_id(), "A");
  // Two candidate sites give no single id; the first one must not be picked silently.
  EXPECT_EQ(site(std::nullopt, QString("gAB")).site_id(), std::nullopt);
  EXPECT_EQ(site(std::nullopt, QString("gAB")).display_message,
            "A csoport forrásosztályai több helyszínhez tartoznak.");
  // The related ids name the classes that disagree, not the group itself.
  EXPECT_EQ(site(std::nullopt, QString("gAB")).related_ids, QStringList({"kA", "kB"}));
  EXPECT_EQ(site(std::nullopt, QString("gOff")).display_message, "Az óra helyszíne nem állapítható meg.");

  // A card without room, group and classes.
  LessonCard bare;
  // Set up without make_lesson_card, so the card has nothing but an id. The search runs through to
  // the class step and ends as Unknown.
  bare.id = "bare";
  const SiteResolution nothing = resolve_lesson_card_site(project, bare);
  EXPECT_EQ(nothing.status, SiteResolutionStatus::Unknown);
  EXPECT_EQ(nothing.reason, "class_site_unresolved");
}

TEST_F(SiteTravelTest, LooksUpDirectedTravelTimes) {
  // Recorded in one direction. The way from B to A must stay Unknown and not borrow these 20
  // minutes.
  add_travel("ab", "A", "B", 20);
  // Two records for S → T disagree (10 and 15), which makes the direction Invalid. The two for T →
  // S agree on 10 and count as one answer.
  add_travel("st1", "S", "T", 10);
  add_travel("st2", "S", "T", 15);
  add_travel("ts1", "T", "S", 10);
  add_travel("ts2", "T", "S", 10);
  // A negative time makes the direction Invalid; it is not treated as a missing record.
  add_travel("neg", "B", "S", -1);
  const DirectionalSiteTravelResolver resolver(project);
  using L = TravelLookupStatus;
  EXPECT_EQ(resolver.resolve("A", "B"), (TravelLookup{L::Resolved, 20}));
  EXPECT_EQ(resolver.resolve("B", "A"), (TravelLookup{L::Unknown, std::nullopt}));
  EXPECT_EQ(resolver.resolve("S", "T"), (TravelLookup{L::Invalid, std::nullopt}));
  EXPECT_EQ(resolver.resolve("T", "S"), (TravelLookup{L::Resolved, 10}));
  EXPECT_EQ(resolver.resolve("B", "S"), (TravelLookup{L::Invalid, std::nullopt}));
  // Staying on the same site needs no record and takes 0 minutes.
  EXPECT_EQ(resolver.resolve("A", "A"), (TravelLookup{L::Resolved, 0}));
  // No record exists here either, but an inactive or unknown site gives Invalid, where two active
  // sites would give Unknown.
  EXPECT_EQ(resolver.resolve("A", "off"), (TravelLookup{L::Invalid, std::nullopt}));
  EXPECT_EQ(resolver.resolve("nowhere", "A"), (TravelLookup{L::Invalid, std::nullopt}));
}

TEST_F(SiteTravelTest, WeeksAndDateRanges) {
  // A lesson held every week counts once in week A and once in week B. A pending one has no week
  // at all, which is why it yields no occurrence further down.
  EXPECT_EQ(effective_weeks("every"), QStringList({"A", "B"}));
  EXPECT_EQ(effective_weeks("B"), QStringList({"B"}));
  EXPECT_TRUE(effective_weeks("pending").isEmpty());
  // Both ends of a range belong to it, so sharing the single day 2025-12-31 is an overlap. Ending
  // one day earlier, as in the next line, is not.
  EXPECT_TRUE(period_ranges_overlap({{"2025-09-01", "2025-12-31"}}, {{"2025-12-31", "2026-06-18"}}));
  EXPECT_FALSE(period_ranges_overlap({{"2025-09-01", "2025-12-30"}}, {{"2025-12-31", "2026-06-18"}}));
  // An empty list of ranges overlaps nothing, not even a range over all dates.
  EXPECT_FALSE(period_ranges_overlap({}, {{"0001-01-01", "9999-12-31"}}));
}

TEST_F(SiteTravelTest, JudgesTheTripBetweenNeighbouringLessons) {
  add_travel("ab", "A", "B", 15);
  // Week A alone keeps the result to a single pair; the default "every" would give the same pair
  // again for week B.
  place("c1", "l1", QString("rA"), "A");  // 10:00-10:45 at A
  place("c2", "l2", QString("rB"), "A");  // 10:55-11:40 at B
  std::vector<AdjacentTravelEvaluation> evaluations =
      evaluate_adjacent_travel(build_daily_teacher_occurrences(project), DirectionalSiteTravelResolver(project));
  ASSERT_EQ(evaluations.size(), 1u);
  EXPECT_EQ(evaluations[0].status, AdjacentTravelStatus::Insufficient);
  // From the end at 10:45 to the start at 10:55 there are 10 minutes, fewer than the 15 on record.
  EXPECT_EQ(evaluations[0].available_minutes, 10);
  EXPECT_EQ(evaluations[0].required_minutes, 15);
  EXPECT_EQ(evaluations[0].previous.card_id, "c1");

  // Now the trip takes exactly as long as the break, and equality must count as enough.
  project.site_travel_times.mutable_at("ab").travel_minutes = 10;
  evaluations = evaluate_adjacent_travel(build_daily_teacher_occurrences(project), DirectionalSiteTravelResolver(project));
  ASSERT_EQ(evaluations.size(), 1u);
  EXPECT_EQ(evaluations[0].status, AdjacentTravelStatus::Sufficient);

  // Back from B to A has no record; a site that cannot be told decides before any lookup.
  place("c3", "l3", QString("rA"), "A");
  // Both room fields are changed, so that neither still points to rB. The new room has no site.
  project.lesson_cards.mutable_at("c2").room_id = "rNone";
  project.lesson_cards.mutable_at("c2").room_ids = {"rNone"};
  evaluations = evaluate_adjacent_travel(build_daily_teacher_occurrences(project), DirectionalSiteTravelResolver(project));
  // The pairs are c1 to c2 and c2 to c3; both involve the lesson whose site is now unknown.
  ASSERT_EQ(evaluations.size(), 2u);
  EXPECT_EQ(evaluations[0].status, AdjacentTravelStatus::Unknown);
  EXPECT_EQ(evaluations[0].required_minutes, std::nullopt);
}

TEST_F(SiteTravelTest, ComparesOnlyNeighboursOfOneWeekAndOverlappingPeriods) {
  add_travel("ab", "A", "B", 5);
  add_travel("ba", "B", "A", 5);
  place("c1", "l1", QString("rA"));
  place("c2", "l2", QString("rB"));
  place("c3", "l3", QString("rA"));
  const std::vector<TeacherOccurrence> occurrences = build_daily_teacher_occurrences(project);
  ASSERT_EQ(occurrences.size(), 6u);  // three lessons in weeks A and B
  // The occurrences of week A come first, so those of week B start at index 3.
  EXPECT_EQ(occurrences[0].effective_week, "A");
  EXPECT_EQ(occurrences[3].effective_week, "B");
  // Minutes since midnight: 10:00 is 10 × 60 = 600 and 10:45 is 645.
  EXPECT_EQ(occurrences[0].start_minute, 600);
  EXPECT_EQ(occurrences[0].end_minute, 645);
  // The placement names no teaching period, so it gets the dates of "year", which shares profile p
  // with Monday.
  EXPECT_EQ(occurrences[0].teaching_period_ranges, (std::vector<DateRange>{{"2025-09-01", "2026-06-18"}}));
  const std::vector<AdjacentTravelEvaluation> evaluations =
      evaluate_adjacent_travel(occurrences, DirectionalSiteTravelResolver(project));
  ASSERT_EQ(evaluations.size(), 4u);  // A→B and B→A in each week, never A→A
  EXPECT_EQ(evaluations[0].following.card_id, "c2");
  EXPECT_EQ(evaluations[1].previous.card_id, "c2");

  // Lessons in teaching periods with disjoint dates are not compared.
  project.teaching_periods.insert_or_assign("autumn", TeachingPeriod{.id = "autumn", .start_date = "2025-09-01", .end_date = "2025-12-31"});
  // No end date is set. The range still starts after autumn ends, so the two do not overlap.
  project.teaching_periods.insert_or_assign("spring", TeachingPeriod{.id = "spring", .start_date = "2026-01-01"});
  project.placements.mutable_at("c1").teaching_period_id = "autumn";
  project.placements.mutable_at("c2").teaching_period_id = "spring";
  // With c2 in spring, c1 and c3 share their dates, but both are on site A, so no trip is reported
  // for them either.
  project.placements.mutable_at("c3").teaching_period_id = "autumn";
  EXPECT_TRUE(evaluate_adjacent_travel(build_daily_teacher_occurrences(project),
                                       DirectionalSiteTravelResolver(project)).empty());
}

TEST_F(SiteTravelTest, LeavesOutPendingCardsAndSpansThatDoNotFit) {
  place("pending", "l1", QString("rA"), "pending");
  place("long", "l2", QString("rA"), "A", std::nullopt, 3);  // needs l2, l3 and one more
  // Two units from l1 cover l1 and l2, that is 10:00 to 11:40 with the break included.
  place("double", "l1", QString("rB"), "B", std::nullopt, 2);
  const std::vector<TeacherOccurrence> occurrences = build_daily_teacher_occurrences(project);
  // The pending card has no week and the long one runs past the last lesson. The double one is
  // held in week B alone, so it counts once.
  ASSERT_EQ(occurrences.size(), 1u);
  EXPECT_EQ(occurrences[0].card_id, "double");
  EXPECT_EQ(occurrences[0].occupied_period_ids, QStringList({"l1", "l2"}));
  // The end comes from the last period covered: 11:40 is 11 × 60 + 40 = 700.
  EXPECT_EQ(occurrences[0].end_minute, 700);
  // Only the given placements count.
  EXPECT_TRUE(build_daily_teacher_occurrences(project, std::vector<Placement>{project.placements.at("pending")}).empty());
}

TEST_F(SiteTravelTest, APlacementInAProfileWithAnUnreadableTimeHasNoOccurrence) {
  project.teaching_days.insert_or_assign("tue", TeachingDay{.id = "tue", .schedule_profile_id = "q",
                                                            .weekday_key = 2, .name = "Kedd"});
  // The end time cannot be read as a clock time. The period has a profile of its own, so the
  // lessons of profile p must not suffer from it.
  project.bell_periods.insert_or_assign(
      "q1", BellPeriod{.id = "q1", .schedule_profile_id = "q", .slot_type = "lesson", .lesson_number = 1,
                       .timetable_row = 1, .label = "q1", .start_time = "10:00", .end_time = "10:4x", .sort_order = 1});
  place("readable", "l1", QString("rA"));
  place("unreadable", "q1", QString("rB"));
  // The helper places on Monday, which belongs to profile p. Moving the placement to Tuesday
  // matches day and period in profile q, so the unreadable time is what leaves it out and not a
  // mismatch of profiles.
  project.placements.mutable_at("unreadable").teaching_day_id = "tue";
  const std::vector<TeacherOccurrence> occurrences = build_daily_teacher_occurrences(project);
  ASSERT_EQ(occurrences.size(), 2u);  // weeks A and B of the readable lesson only
  for (const TeacherOccurrence& occurrence : occurrences) EXPECT_EQ(occurrence.card_id, "readable");
}

}  // namespace
}  // namespace zorvek
