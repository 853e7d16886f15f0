/*
 * Turns lesson placements, both candidate members and those that stay, into values that can be
 * compared: integer tokens that coincide when two lessons want one resource at one moment, lesson
 * positions per student day, and schedule facts. Either kind of placement is first resolved to a
 * Span of weekday, clock minutes, positions, periods and weeks, from which the builders work.
 * Resource and period ids are numbered in the order they are first met, so tokens are comparable
 * only when the same GlobalOccupancy made them. The tables derived from the project are not
 * refreshed once filled, so the data behind them must stay unchanged for the object's life.
 */
#include "application/planning/units/global_occupancy.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/student_conflict_pairs.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The period id of a card placed in every period of a profile that has none.
const QString NO_PERIOD_PLACEHOLDER = u"*"_s;

// The values index KIND_NAMES, so both lists must keep the same order. The kind also takes the
// highest bits of a token, so sorted tokens are grouped by kind first.
enum TokenKind : int { TeacherToken = 0, RoomToken, ClassToken, GroupToken, StudentConflictToken, PhysicalEducationDayToken };
const std::array<QString, 6> KIND_NAMES{u"teacher"_s, u"room"_s, u"class"_s, u"group"_s, u"student-conflict"_s,
                                        u"physical-education-day"_s};

// Field widths of an encoded token, lowest first.
constexpr int BUCKET_BITS = 9;   // 288 buckets a day
constexpr int WEEK_BITS = 2;     // "A", "B", anything else
// Room for period indexes 0 to 16383; encode does not mask the index, so a larger one would spill
// into the weekday bits.
constexpr int PERIOD_BITS = 14;
constexpr int WEEKDAY_BITS = 4;
// The five widths add up to 57 bits, which leaves the top 7 of the 64 for the kind. Widening a
// field takes from those 7.
constexpr int RESOURCE_BITS = 28;

// Anything but "A" and "B" shares the index 2, which describe prints as "-". Index 2 is a week of
// its own: a token filed under it never equals one filed under "A" or "B".
int week_index(const QString& week) {
  if (week == u"A") return 0;
  if (week == u"B") return 1;
  return 2;
}

}  // namespace

// The end is rounded up and is exclusive, so a bucket that is only partly used still counts. From
// minute 482 to 483 gives [96, 97), one bucket; from 480 to 480 gives [96, 96), none.
std::pair<int, int> five_minute_buckets(int start_minute, int end_minute) {
  return {start_minute / 5, (end_minute + 4) / 5};
}

// A rule counts only if it is mandatory and its mode is the after-source one; several rules naming
// the same group leave one entry.
QSet<QString> global_after_source_group_ids(const PlanningWorkspace& session) {
  QSet<QString> groups;
  for (const TimetableRule& rule : session.effective_rules()) {
    if (rule.rule_type != u"group_placement_policy" || rule.requirement_level != u"mandatory") continue;
    if (rule.config.value(u"mode"_s).toString() != u"after_source_classes") continue;
    for (const QString& group : rule.targets.groups) groups.insert(group);
  }
  return groups;
}

// Builds the two tables that do not depend on a lesson: the conflict pairs per group and the
// period list for lessons without a teaching period. The workspace and the evaluator are held by
// reference and must outlive this object.
GlobalOccupancy::GlobalOccupancy(PlanningWorkspace& session, const TimetablePrinciplesEvaluator& principles)
    : session_(session), principles_(principles) {
  const ProjectAggregate& project = session.project();
  const GroupPairRules pairs = build_student_conflict_pair_lookup(RuleSequence(project.timetable_rules), project.groups);
  for (const auto& [pair, rules] : pairs) {
    // Both groups of a pair receive the same text, so a card of either one yields the same token
    // and the two collide when they overlap. For groups g1 and g2 the text "g1|g2" is listed under
    // g1 and under g2.
    const QString token = pair.first + u'|' + pair.second;
    conflict_resources_[pair.first].push_back(token);
    conflict_resources_[pair.second].push_back(token);
  }
  // A lesson placed without a teaching period meets every lesson (the checks' period-overlap
  // rule), whichever profile either follows: it is filed under every period of the project,
  // and under the placeholder that two such lessons share.
  every_period_token_ids_ = QStringList{NO_PERIOD_PLACEHOLDER} + ordered_teaching_period_ids(project);
}

// Only resource tokens use this wider list. A lesson without a period is filed under "*" and, say,
// P1 and P2, so it meets a lesson filed under P2 alone; two such lessons meet on "*" even if the
// project has no periods. Physical-education tokens, student positions and schedule facts keep to
// span.period_ids.
QStringList GlobalOccupancy::token_period_ids(const Span& span) const {
  return span.every_period ? every_period_token_ids_ : span.period_ids;
}

// The index is the place in resources_, which only grows, so describe can look the text up again.
// Callers prefix the id with its sort, such as "t:" or "r:", so a teacher and a room with equal
// ids get different indexes.
int GlobalOccupancy::intern_resource(const QString& kind_and_id) {
  const auto found = resource_ids_.constFind(kind_and_id);
  if (found != resource_ids_.constEnd()) return *found;
  const int index = static_cast<int>(resources_.size());
  resources_.push_back(kind_and_id);
  resource_ids_.insert(kind_and_id, index);
  return index;
}

int GlobalOccupancy::intern_period(const QString& period_id) {
  const auto found = period_indexes_.constFind(period_id);
  if (found != period_indexes_.constEnd()) return *found;
  const int index = static_cast<int>(periods_.size());
  periods_.push_back(period_id);
  period_indexes_.insert(period_id, index);
  return index;
}

// Packs the fields from the highest, the kind, down to the lowest, the bucket; describe undoes
// this in the opposite order, so the two must change together. Equal fields give equal integers,
// which lets a plain integer comparison stand for a clash.
GlobalToken GlobalOccupancy::encode(int kind, int resource, int weekday, int period, const QString& week, int bucket) {
  GlobalToken token = static_cast<GlobalToken>(kind);
  token = (token << RESOURCE_BITS) | static_cast<GlobalToken>(resource);
  token = (token << WEEKDAY_BITS) | static_cast<GlobalToken>(weekday & ((1 << WEEKDAY_BITS) - 1));
  token = (token << PERIOD_BITS) | static_cast<GlobalToken>(period);
  token = (token << WEEK_BITS) | static_cast<GlobalToken>(week_index(week));
  // Clamping to 0 to 511 keeps a bucket outside the range from changing the week bits next to it.
  token = (token << BUCKET_BITS) | static_cast<GlobalToken>(std::clamp(bucket, 0, (1 << BUCKET_BITS) - 1));
  return token;
}

// Takes the fields off from the lowest bits up. The token must come from this object, since its
// resource and period indexes are looked up in this object's own lists.
QStringList GlobalOccupancy::describe(GlobalToken token) const {
  const int bucket = static_cast<int>(token & ((1u << BUCKET_BITS) - 1));
  token >>= BUCKET_BITS;
  const int week = static_cast<int>(token & ((1u << WEEK_BITS) - 1));
  token >>= WEEK_BITS;
  const int period = static_cast<int>(token & ((1u << PERIOD_BITS) - 1));
  token >>= PERIOD_BITS;
  const int weekday = static_cast<int>(token & ((1u << WEEKDAY_BITS) - 1));
  token >>= WEEKDAY_BITS;
  const int resource = static_cast<int>(token & ((1u << RESOURCE_BITS) - 1));
  token >>= RESOURCE_BITS;
  const int kind = static_cast<int>(token);
  const QString& kind_and_id = resources_.at(static_cast<std::size_t>(resource));
  // Cuts at the first colon only, which ends the prefix, so an id that contains colons itself is
  // kept whole.
  return {KIND_NAMES.at(static_cast<std::size_t>(kind)), kind_and_id.mid(kind_and_id.indexOf(u':') + 1),
          QString::number(weekday), periods_.at(static_cast<std::size_t>(period)),
          week == 0 ? u"A"_s : week == 1 ? u"B"_s : u"-"_s, QString::number(bucket)};
}

// Merges the card's own classes with those of its group, drops empty ids and returns them sorted
// without repeats. A group id that the project does not know adds nothing, and the card's own
// classes remain.
QStringList GlobalOccupancy::source_class_ids(const LessonCard& card) const {
  QStringList classes = card.all_class_ids();
  if (card.group_id) {
    if (const Group* group = session_.project().groups.find(*card.group_id)) classes.append(group->class_ids());
  }
  classes.removeAll(QString());
  return sorted_distinct(classes);
}

int GlobalOccupancy::profile_size(const QString& profile_id) const {
  return static_cast<int>(session_.grid(profile_id).lesson_rows().size());
}

// A given teaching period stands alone; otherwise the profile's periods are read once and kept.
// The result is never empty, because a profile without periods gets the placeholder, so the loops
// over periods run at least once and such a lesson still leaves tokens and positions.
QStringList GlobalOccupancy::period_ids_of(const QString& profile_id,
                                           const std::optional<QString>& teaching_period_id) {
  if (teaching_period_id) return {*teaching_period_id};
  auto found = profile_periods_.find(profile_id);
  if (found == profile_periods_.end()) {
    QStringList ids = ordered_teaching_period_ids(session_.project(), profile_id);
    if (ids.isEmpty()) ids.push_back(NO_PERIOD_PLACEHOLDER);
    found = profile_periods_.insert(profile_id, ids);
  }
  return *found;
}

// Works out a run of slots once per profile, start slot and duration. Runs that do not fit are
// kept too, so they are not tried again. The returned reference stays valid when other runs are
// added, since a std::map does not move its entries.
const GlobalOccupancy::SlotRun& GlobalOccupancy::slot_run(const QString& profile_id, const QString& bell_period_id,
                                                          int duration) {
  const auto key = std::make_tuple(profile_id, bell_period_id, duration);
  auto found = slot_runs_.find(key);
  if (found != slot_runs_.end()) return found->second;
  SlotRun run;
  const std::vector<BellPeriod> lesson_slots =
      occupied_lesson_periods(session_.project(), profile_id, bell_period_id, duration);
  if (!lesson_slots.empty()) {
    // The run reaches from the start of the first slot to the end of the last, so breaks between
    // the slots of a longer lesson count as occupied. If either time yields no minute, the run
    // does not fit.
    const std::optional<int> start = clock_minute(lesson_slots.front().start_time);
    const std::optional<int> end = clock_minute(lesson_slots.back().end_time);
    if (start && end) {
      run.fits = true;
      run.start_minute = *start;
      run.end_minute = *end;
      const ProfileGrid& grid = session_.grid(profile_id);
      for (const BellPeriod& slot : lesson_slots) {
        const std::optional<int> row = grid.row_of_period(slot.id);
        const std::optional<int> position = row ? grid.position_of_row(*row) : std::nullopt;
        // A slot without a row or position in the grid is passed over, so a run can fit and have
        // clock minutes but no positions. That is why the student counts test for empty positions
        // separately.
        if (position) run.positions.push_back(*position);
      }
      std::sort(run.positions.begin(), run.positions.end());
      run.positions.erase(std::unique(run.positions.begin(), run.positions.end()), run.positions.end());
    }
  }
  return slot_runs_.emplace(key, std::move(run)).first->second;
}

// Gives a span with occupies false when the day is unknown or the slots do not fit; callers must
// test that flag before they use the other fields.
GlobalOccupancy::Span GlobalOccupancy::placement_span(const LessonCard& card, const QString& profile_id,
                                                      const QString& teaching_day_id, const QString& bell_period_id,
                                                      const std::optional<QString>& teaching_period_id) {
  Span span;
  const TeachingDay* day = session_.project().teaching_days.find(teaching_day_id);
  if (day == nullptr) return span;
  const SlotRun& run = slot_run(profile_id, bell_period_id, card.duration_units);
  if (!run.fits) return span;
  span.occupies = true;
  span.weekday = day->weekday_key;
  span.start_minute = run.start_minute;
  span.end_minute = run.end_minute;
  span.positions = run.positions;
  span.period_ids = period_ids_of(profile_id, teaching_period_id);
  // Kept beside period_ids because the list alone cannot tell a lesson set in one period from one
  // without a period whose profile has just one.
  span.every_period = !teaching_period_id.has_value();
  span.weeks = TimetablePrinciplesEvaluator::effective_weeks(card.week_mode);
  return span;
}

// Translates a grid target into day and bell period. An unknown card, a cell outside the grid or a
// row without a bell period gives a span that occupies nothing, and so no tokens, positions or
// facts.
GlobalOccupancy::Span GlobalOccupancy::member_span(const GlobalMemberAssignment& member) {
  const LessonCard* card = session_.project().lesson_cards.find(member.lesson_id);
  if (card == nullptr) return {};
  const ProfileGrid& grid = session_.grid(member.profile_id);
  if (member.target.row < 0 || member.target.row >= grid.row_count() || member.target.column < 0 ||
      member.target.column >= grid.column_count()) {
    return {};
  }
  const std::optional<QString>& bell = grid.rows()[static_cast<std::size_t>(member.target.row)].period_id;
  if (!bell) return {};
  return placement_span(*card, member.profile_id, grid.days()[static_cast<std::size_t>(member.target.column)]->id,
                        *bell, member.teaching_period_id);
}

// Makes one token for each combination of resource, period, week and five-minute bucket. A card
// with one teacher and one class from 08:00 to 08:45, in one period and one week, covers buckets
// 96 to 104 and gives 2 × 9 = 18 tokens.
std::vector<GlobalToken> GlobalOccupancy::span_tokens(const LessonCard& card, const Span& span) {
  std::vector<GlobalToken> tokens;
  if (!span.occupies) return tokens;
  std::vector<std::pair<int, int>> resources;  // (kind, interned id)
  for (const QString& id : card.all_teacher_ids()) resources.emplace_back(TeacherToken, intern_resource(u"t:"_s + id));
  for (const QString& id : card.room_ids) resources.emplace_back(RoomToken, intern_resource(u"r:"_s + id));
  for (const QString& id : source_class_ids(card)) resources.emplace_back(ClassToken, intern_resource(u"c:"_s + id));
  if (card.group_id) {
    resources.emplace_back(GroupToken, intern_resource(u"g:"_s + *card.group_id));
    // A group without conflict pairs yields an empty list here and adds nothing.
    for (const QString& pair : conflict_resources_.value(*card.group_id)) {
      resources.emplace_back(StudentConflictToken, intern_resource(u"x:"_s + pair));
    }
  }
  const auto [first_bucket, end_bucket] = five_minute_buckets(span.start_minute, span.end_minute);
  const QStringList periods = token_period_ids(span);
  for (const auto& [kind, resource] : resources) {
    for (const QString& period : periods) {
      const int period_index = intern_period(period);
      for (const QString& week : span.weeks) {
        for (int bucket = first_bucket; bucket < end_bucket; ++bucket) {
          tokens.push_back(encode(kind, resource, span.weekday, period_index, week, bucket));
        }
      }
    }
  }
  // Repeated ids in a card's lists would repeat its tokens; sorting first is what lets std::unique
  // remove them.
  std::sort(tokens.begin(), tokens.end());
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
  return tokens;
}

// Gives tokens only for a student core lesson in a physical education subject; other cards return
// an empty list.
std::vector<GlobalToken> GlobalOccupancy::span_pe_tokens(const LessonCard& card, const Span& span) {
  std::vector<GlobalToken> tokens;
  if (!span.occupies || !principles_.is_student_core_lesson(card.id) ||
      !principles_.subject_is_physical_education(card.subject_id)) {
    return tokens;
  }
  for (const QString& class_id : source_class_ids(card)) {
    const int resource = intern_resource(u"c:"_s + class_id);
    for (const QString& period : span.period_ids) {
      const int period_index = intern_period(period);
      for (const QString& week : span.weeks) {
        // The bucket is fixed at 0, so the time of day drops out: two such lessons of one class on
        // the same weekday, period and week give the same token even if one is early and the other
        // late.
        tokens.push_back(encode(PhysicalEducationDayToken, resource, span.weekday, period_index, week, 0));
      }
    }
  }
  std::sort(tokens.begin(), tokens.end());
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
  return tokens;
}

std::vector<GlobalToken> GlobalOccupancy::member_tokens(const GlobalMemberAssignment& member) {
  const LessonCard* card = session_.project().lesson_cards.find(member.lesson_id);
  if (card == nullptr) return {};
  return span_tokens(*card, member_span(member));
}

// The union over the members. A token that two members share is kept once, so a candidate does not
// appear to collide with itself.
std::vector<GlobalToken> GlobalOccupancy::candidate_tokens(const GlobalCandidate& candidate) {
  std::vector<GlobalToken> tokens;
  for (const GlobalMemberAssignment& member : candidate.members) {
    const std::vector<GlobalToken> own = member_tokens(member);
    tokens.insert(tokens.end(), own.begin(), own.end());
  }
  std::sort(tokens.begin(), tokens.end());
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
  return tokens;
}

std::vector<GlobalToken> GlobalOccupancy::member_physical_education_day_tokens(const GlobalMemberAssignment& member) {
  const LessonCard* card = session_.project().lesson_cards.find(member.lesson_id);
  if (card == nullptr) return {};
  return span_pe_tokens(*card, member_span(member));
}

// Calls visit(card, profile, span) for each placement that stays. Placements of solved lessons are
// left out because their candidates stand for them. The span may still have occupies false, so the
// visitor must check it.
template <class Visit>
void GlobalOccupancy::for_each_fixed(const QSet<QString>& solved_ids, Visit&& visit) {
  const ProjectAggregate& project = session_.project();
  std::vector<const Placement*> placements;
  for (const auto& [card_id, placement] : project.placements) {
    if (!solved_ids.contains(card_id) && project.lesson_cards.contains(card_id)) placements.push_back(&placement);
  }
  // The order by card id makes the visits, and with them the numbering of resources and periods,
  // independent of how the project stores its placements.
  std::sort(placements.begin(), placements.end(), [](const Placement* a, const Placement* b) {
    return code_point_less(a->lesson_card_id, b->lesson_card_id);
  });
  for (const Placement* placement : placements) {
    const LessonCard& card = project.lesson_cards.at(placement->lesson_card_id);
    const QString profile = card_profile_id(project, card);
    const ProfileGrid& grid = session_.grid(profile);
    if (!grid.row_of_period(placement->bell_period_id) || !grid.column_of_day(placement->teaching_day_id)) continue;
    visit(card, profile,
          placement_span(card, profile, placement->teaching_day_id, placement->bell_period_id,
                         placement->teaching_period_id));
  }
}

// Tokens of different lessons that coincide become one entry, so the set tells whether a moment is
// taken, not how often.
std::set<GlobalToken> GlobalOccupancy::fixed_occupancy_tokens(const QSet<QString>& solved_ids) {
  std::set<GlobalToken> tokens;
  for_each_fixed(solved_ids, [&](const LessonCard& card, const QString&, const Span& span) {
    const std::vector<GlobalToken> own = span_tokens(card, span);
    tokens.insert(own.begin(), own.end());
  });
  return tokens;
}

std::set<GlobalToken> GlobalOccupancy::fixed_physical_education_day_tokens(const QSet<QString>& solved_ids) {
  std::set<GlobalToken> tokens;
  for_each_fixed(solved_ids, [&](const LessonCard& card, const QString&, const Span& span) {
    const std::vector<GlobalToken> own = span_pe_tokens(card, span);
    tokens.insert(own.begin(), own.end());
  });
  return tokens;
}

template <class Visit>
void GlobalOccupancy::for_each_student_day(const LessonCard& card, const Span& span, Visit&& visit) const {
  for (const QString& target : principles_.student_target_ids(card.id)) {
    for (const QString& period : span.period_ids) {
      for (const QString& week : span.weeks) visit(target, period, week);
    }
  }
}

// Core lessons count in either case; include_non_core adds the other cards for which planning is
// enabled.
bool GlobalOccupancy::counted_student_lesson(const LessonCard& card, bool include_non_core) const {
  return principles_.is_student_core_lesson(card.id) || (include_non_core && card.planning_enabled);
}

// Returns nothing for an unknown or uncounted card and for a span without positions, so no key is
// created with an empty set.
StudentDayPositions GlobalOccupancy::student_day_positions(const GlobalMemberAssignment& member,
                                                           bool include_non_core) {
  StudentDayPositions positions;
  const LessonCard* card = session_.project().lesson_cards.find(member.lesson_id);
  if (card == nullptr || !counted_student_lesson(*card, include_non_core)) return positions;
  const Span span = member_span(member);
  if (!span.occupies || span.positions.empty()) return positions;
  for_each_student_day(*card, span, [&](const QString& target, const QString& period, const QString& week) {
    // Positions are merged into the set under the key: a double lesson at positions 3 and 4 puts
    // {3, 4} under each student target, period and week.
    positions[{member.profile_id, target, period, week, span.weekday}].insert(span.positions.begin(),
                                                                              span.positions.end());
  });
  return positions;
}

// Takes the day positions and adds the card's subject to each key, so both results follow the same
// counting rules.
StudentSubjectPositions GlobalOccupancy::student_subject_positions(const GlobalMemberAssignment& member,
                                                                   bool include_non_core) {
  StudentSubjectPositions positions;
  const LessonCard* card = session_.project().lesson_cards.find(member.lesson_id);
  if (card == nullptr) return positions;
  for (const auto& [key, set] : student_day_positions(member, include_non_core)) {
    const auto& [profile, target, period, week, weekday] = key;
    positions[{profile, target, card->subject_id, period, week, weekday}].insert(set.begin(), set.end());
  }
  return positions;
}

// The counterpart of student_day_positions for the lessons that stay, with the same key layout so
// that the two can be combined. Several lessons of one target on one day add to the same set.
StudentDayPositions GlobalOccupancy::fixed_student_day_positions(const QSet<QString>& solved_ids,
                                                                 bool include_non_core) {
  StudentDayPositions positions;
  for_each_fixed(solved_ids, [&](const LessonCard& card, const QString& profile, const Span& span) {
    // Planning must be enabled here even for a core lesson, which counted_student_lesson alone
    // would let through.
    if (!card.planning_enabled || !counted_student_lesson(card, include_non_core)) return;
    if (!span.occupies || span.positions.empty()) return;
    for_each_student_day(card, span, [&](const QString& target, const QString& period, const QString& week) {
      positions[{profile, target, period, week, span.weekday}].insert(span.positions.begin(), span.positions.end());
    });
  });
  return positions;
}

StudentSubjectPositions GlobalOccupancy::fixed_student_subject_positions(const QSet<QString>& solved_ids,
                                                                         bool include_non_core) {
  StudentSubjectPositions positions;
  for_each_fixed(solved_ids, [&](const LessonCard& card, const QString& profile, const Span& span) {
    if (!card.planning_enabled || !counted_student_lesson(card, include_non_core)) return;
    if (!span.occupies || span.positions.empty()) return;
    for_each_student_day(card, span, [&](const QString& target, const QString& period, const QString& week) {
      positions[{profile, target, card.subject_id, period, week, span.weekday}].insert(span.positions.begin(),
                                                                                       span.positions.end());
    });
  });
  return positions;
}

// Makes one fact for each source class, period and week, so two classes in one period over two
// weeks give four. Each fact carries variable_key, which ties it back to the candidate that would
// cause it. A card without source classes gives none.
std::vector<GlobalScheduleFact> GlobalOccupancy::member_schedule_facts(const GlobalMemberAssignment& member,
                                                                       const GlobalVariableKey& variable_key,
                                                                       const QSet<QString>& after_source_groups) {
  std::vector<GlobalScheduleFact> facts;
  const LessonCard* card = session_.project().lesson_cards.find(member.lesson_id);
  if (card == nullptr) return facts;
  const Span span = member_span(member);
  if (!span.occupies) return facts;
  const bool terminal = card_is_terminal_activity(session_.project(), card);
  // A terminal activity counts as after-source whatever its group. A core lesson of an
  // after-source group that is not terminal is both regular and after-source, so the two flags do
  // not exclude each other.
  const bool after_source = terminal || (card->group_id && after_source_groups.contains(*card->group_id));
  const bool regular = principles_.is_student_core_lesson(card->id) && !terminal;
  for (const QString& class_id : source_class_ids(*card)) {
    for (const QString& period : span.period_ids) {
      for (const QString& week : span.weeks) {
        facts.push_back({.variable_key = variable_key,
                         .lesson_id = card->id,
                         .profile_id = member.profile_id,
                         .class_id = class_id,
                         .group_id = card->group_id,
                         .subject_id = card->subject_id,
                         .weekday_key = span.weekday,
                         .teaching_period_id = period,
                         .week_mode = week,
                         .occupied_positions = span.positions,
                         .start_minute = span.start_minute,
                         .end_minute = span.end_minute,
                         .regular_lesson = regular,
                         .after_source = after_source,
                         .terminal = terminal});
      }
    }
  }
  return facts;
}

}  // namespace zorvek
