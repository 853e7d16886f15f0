// The capacity part of the planning preflight: a class whose weekly lessons do not fit into
// the active lesson slots of its profiles, and a teacher whose mandatory unavailability and
// subject time windows leave fewer slots than the lessons to be placed.
#include "application/checks/clock_minutes.h"
#include "application/editing/class_weekly_slot_demand.h"
#include "application/planning/readiness/capacity_weeks.h"
#include "application/planning/readiness/planning_preflight.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/hungarian_article.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// One active lesson period on one active day of a profile. A time of none never excludes the slot
// in `excludes`, so an unreadable clock text leaves the slot counted as available.
struct ProfileSlot {
  int weekday = 0;
  QString period_id{};
  std::optional<int> start{};  // minutes; none for an unreadable clock text
  std::optional<int> end{};
};

// (profile, weekday, period): one allowed slot.
using SlotKey = std::tuple<QString, int, QString>;

// A card of mode "every" counts in each week asked about, any other card only in the week its mode
// names. A card outside the week adds nothing to the lessons needed there.
bool runs_in_week(const LessonCard& card, const QString& week) {
  return card.week_mode == u"every" || card.week_mode == week;
}

// Both checks compare lesson units needed with slots at hand, one week at a time, and share the
// slot lists cached per profile. The caches are never refreshed, so the project must stay
// unchanged while an object of this class is in use.
class CapacityCheck {
 public:
  CapacityCheck(const ProjectAggregate& project, const QStringList& selected)
      : project_(project), selected_(selected) {
    // Only active mandatory rules can take a slot away here. The list keeps pointers into the
    // project's own rules, and its order decides which rule `subject_windows` reports first.
    for (const auto& [id, rule] : project.timetable_rules) {
      if (rule.active && rule.requirement_level == u"mandatory") mandatory_.push_back(&rule);
    }
  }

  // Pairs each active day with each active lesson period of the profile: 5 days and 7 periods give
  // 35 slots. The returned reference stays valid while other profiles are added, because a
  // std::map does not move its elements.
  const std::vector<ProfileSlot>& profile_slots(const QString& profile_id) {
    auto found = profile_slots_.find(profile_id);
    if (found != profile_slots_.end()) return found->second;
    std::vector<ProfileSlot> cells;
    if (project_.schedule_profiles.contains(profile_id)) {
      for (const auto& [day_id, day] : project_.teaching_days) {
        if (day.schedule_profile_id != profile_id || !day.active) continue;
        for (const auto& [period_id, period] : project_.bell_periods) {
          if (period.schedule_profile_id != profile_id || !period.active || period.slot_type != u"lesson") continue;
          cells.push_back({.weekday = day.weekday_key,
                           .period_id = period_id,
                           .start = clock_minutes(period.start_time),
                           .end = clock_minutes(period.end_time)});
        }
      }
    }
    // An unknown profile is stored too, with an empty list, so it counts as zero slots.
    return profile_slots_.emplace(profile_id, std::move(cells)).first->second;
  }

  void class_capacity(const CompoundPlanningGraph& graph, std::vector<PlanningPreflightIssue>& issues) {
    QSet<QString> linked;
    for (const CompoundPlanningComponent& component : graph.components) {
      // A component with a single card links nothing, so its card stays out of the set and can
      // still be counted as an unlinked group lesson in the guidance.
      if (component.card_ids.size() > 1) linked.unite(QSet<QString>(component.card_ids.begin(), component.card_ids.end()));
    }
    const QStringList weeks = capacity_weeks(project_);
    for (const ClassWeekDemand& demand : class_week_demands(project_, selected_, &graph)) {
      if (!weeks.contains(demand.week)) continue;
      int available = 0;
      int days = 0;
      for (const QString& profile : demand.profile_ids) {
        const std::vector<ProfileSlot>& cells = profile_slots(profile);
        // A class whose lessons lie in several profiles may use the slots of all of them, so the
        // counts add up. The day count is instead the largest of any one profile, and serves only
        // the wording of the guidance.
        available += static_cast<int>(cells.size());
        days = std::max(days, distinct_weekdays(cells));
      }
      // An exact fit is enough: 35 units in 35 slots raise no issue, 36 do.
      if (demand.required <= available) continue;
      const NamedEntity& class_record = project_.classes.at(demand.class_id);
      issues.push_back(
          {.code = u"class_weekly_capacity_insufficient"_s,
           .what_happened_hu = u"%1: a heti óraszám nem fér el."_s.arg(class_record.name),
           .blocker_hu = u"%1 külön idősáv szükséges, de csak %2 aktív idősáv áll rendelkezésre%3."_s
                             .arg(QString::number(demand.required), QString::number(available),
                                  capacity_week_note(project_, demand.week)),
           .guidance_hu = class_capacity_guidance(demand, linked, available, days),
           .card_ids = sorted_distinct(demand.card_ids),
           .target_kind = u"groups"_s,
           .target_id = demand.class_id});
    }
  }

  // Groups the selected cards by teacher and tests each teacher in each week, first with all the
  // lessons together and then, if those fit, with the lessons each subject window covers. A card
  // with two teachers takes time from both, so it is listed under both.
  void teacher_capacity(std::vector<PlanningPreflightIssue>& issues) {
    std::map<QString, QStringList> cards_by_teacher;
    for (const QString& id : selected_) {
      const LessonCard* card = project_.lesson_cards.find(id);
      // Ids without a card are dropped here, which is what lets the later steps look the cards up
      // with `at`.
      if (!card) continue;
      for (const QString& teacher : card->all_teacher_ids()) cards_by_teacher[teacher].push_back(id);
    }
    QStringList teachers;
    for (const auto& [teacher, cards] : cards_by_teacher) teachers.push_back(teacher);
    // The issues come out in this order of teacher ids, so the sort fixes the order of the report.
    std::sort(teachers.begin(), teachers.end(), code_point_less);
    const QStringList weeks = capacity_weeks(project_);
    for (const QString& teacher_id : teachers) {
      const Teacher* teacher = project_.teachers.find(teacher_id);
      if (!teacher) continue;
      for (const QString& week : weeks) {
        QStringList relevant;
        int required = 0;
        for (const QString& id : cards_by_teacher[teacher_id]) {
          const LessonCard& card = project_.lesson_cards.at(id);
          if (!runs_in_week(card, week)) continue;
          relevant.push_back(id);
          // Required time is counted in duration units, not cards: a card of two units needs two
          // slots.
          required += card.duration_units;
        }
        relevant = sorted_distinct(relevant);
        if (relevant.isEmpty()) continue;
        // A slot counts once if at least one of the cards may use it, so this is the most room the
        // teacher can have. Real plans may have less, as a slot open to one card can be closed to
        // another.
        const auto [available, contributing] = allowed_slots(relevant, teacher_id);
        if (required > available) {
          QString blocker =
              u"%1 órányi foglalkozást kell elhelyezni, de a kötelező időablakok és tiltások után csak %2 idősáv "
              u"marad%3."_s.arg(QString::number(required), QString::number(available), capacity_week_note(project_, week));
          if (!contributing.isEmpty()) blocker += u" Érintett szabály: %1."_s.arg(rule_names(contributing));
          issues.push_back({.code = u"teacher_time_window_capacity_insufficient"_s,
                            .what_happened_hu = u"%1: a kötelező időablak túl szűk."_s.arg(teacher->name),
                            .blocker_hu = blocker,
                            .guidance_hu = u"Állítsd az időpont-előny szabályt ajánlottra, vagy bővítsd a tanár "
                                           u"engedélyezett idősávjait."_s,
                            .card_ids = relevant,
                            .rule_ids = contributing});
          // A teacher already short over all lessons gets this one issue for the week, and the
          // narrower window checks are left out.
          continue;
        }
        // The total can fit while a part does not: 10 units with 20 slots pass above, yet 6 of
        // those units may be confined to a window that leaves only 5 slots.
        subject_windows(teacher, week, relevant, issues);
      }
    }
  }

 private:
  static int distinct_weekdays(const std::vector<ProfileSlot>& cells) {
    std::set<int> weekdays;
    for (const ProfileSlot& cell : cells) weekdays.insert(cell.weekday);
    return static_cast<int>(weekdays.size());
  }

  // What to do about a class that does not fit: link the groups that no parallel link holds
  // (each asks for a slot of its own), and where even linked groups would not fit, add lessons
  // to the day. The fewest slots any linking leaves is the whole-class lessons and the lessons
  // of the class's busiest group, for no group sits beside itself.
  QString class_capacity_guidance(const ClassWeekDemand& demand, const QSet<QString>& linked, int available,
                                  int days) const {
    int whole_class = 0;
    int unlinked_groups = 0;
    std::map<QString, int> by_group;
    // Each card is counted once, even where the demand lists it more than once, so neither the
    // unit sums nor the number of unlinked lessons is inflated.
    for (const QString& id : sorted_distinct(demand.card_ids)) {
      const LessonCard* card = project_.lesson_cards.find(id);
      if (!card || !runs_in_week(*card, demand.week)) continue;
      if (!card->group_id) {
        whole_class += card->duration_units;
        continue;
      }
      // Units are summed per group because different groups may share a slot, while the lessons of
      // one group must follow each other.
      by_group[*card->group_id] += card->duration_units;
      if (!linked.contains(id)) ++unlinked_groups;
    }
    int busiest_group = 0;
    for (const auto& [group, units] : by_group) busiest_group = std::max(busiest_group, units);
    QStringList advice;
    if (unlinked_groups > 0) {
      advice.append(u"%1 csoportórája egyetlen párhuzamos kapcsolatban sincs, ezért mindegyik külön idősávot kér: a "
                    u"Csoportok oldalon jelöld be az egy időben tartható csoportokat, és kapcsold össze őket "
                    u"(Összekapcsolás)."_s.arg(QString::number(unlinked_groups)));
    }
    // Without any slot there is no day to divide by, so the daily figure is left out. The division
    // rounds down: 33 slots over 5 days read as 6 lessons a day.
    const QString week_text =
        days > 0 ? u"hetente %1 idősávot (%2 nap, napi %3 óra)"_s.arg(available).arg(days).arg(available / days)
                 : u"hetente %1 idősávot"_s.arg(available);
    // With 20 whole-class units and groups of 6 and 4 units, the fewest slots are 20 + 6 = 26. A
    // profile of 25 slots cannot hold them however the groups are linked, so longer days are
    // advised, in addition to linking if some group lessons are unlinked.
    if (const int fewest = whole_class + busiest_group; fewest > available) {
      advice.append(u"Párhuzamos kapcsolatokkal is legalább %1 idősáv kell, de a profil csak %2 ad: adj a naphoz "
                    u"további órákat az Adatok oldal Órarendi profilok lapján."_s.arg(QString::number(fewest), week_text));
    } else if (unlinked_groups > 0) {
      advice.append(u"A profil %1 ad; ha az órák a kapcsolatokkal sem férnek el, adj a naphoz további órákat az "
                    u"Adatok oldal Órarendi profilok lapján."_s.arg(week_text));
    } else {
      // Reached when every group lesson is already in a link and the lower bound fits, yet the
      // class still needs more slots than it has. The advice then turns to completing the links or
      // leaving cards out.
      advice.append(u"A tervező a kötelező párhuzamos kapcsolatot nem hagyja figyelmen kívül: a kapcsolat teljes "
                    u"egységét csak együtt helyezheti el. Pótold a hiányzó párhuzamos kapcsolatokat, vagy zárd ki a "
                    u"jelenleg nem kezelendő órakártyákat az órarendi elhelyezésből. A profil %1 ad; több órát az "
                    u"Adatok oldal Órarendi profilok lapján adhatsz a naphoz."_s.arg(week_text));
    }
    return advice.join(u' ');
  }

  // Tests the lessons under each subject window on their own, for one teacher and one week. The
  // caller passes `relevant` sorted and without repeats, and each subset keeps that order.
  void subject_windows(const Teacher* teacher, const QString& week, const QStringList& relevant,
                       std::vector<PlanningPreflightIssue>& issues) {
    std::vector<QStringList> handled;
    for (const TimetableRule* rule : mandatory_) {
      if (rule->rule_type != u"subject_time_window") continue;
      QStringList subset;
      for (const QString& id : relevant) {
        if (rule_matches_card(*rule, project_.lesson_cards.at(id))) subset.push_back(id);
      }
      // Two windows that cover the same cards would give the same numbers, so only the first is
      // judged. Comparing the lists directly works because equal sets of cards have equal order
      // here.
      if (subset.isEmpty() || std::find(handled.begin(), handled.end(), subset) != handled.end()) continue;
      handled.push_back(subset);
      int required = 0;
      for (const QString& id : subset) required += project_.lesson_cards.at(id).duration_units;
      // The slots left reflect every mandatory rule on these cards, not just this window, so the
      // rules listed in the issue can include the teacher's unavailable times.
      const auto [available, contributing] = allowed_slots(subset, teacher->id);
      if (required <= available) continue;
      issues.push_back(
          {.code = u"teacher_time_window_capacity_insufficient"_s,
           .what_happened_hu = u"%1: a kötelező időablak túl szűk."_s.arg(teacher->name),
           .blocker_hu = u"%1 érintett foglalkozást kell elhelyezni, de csak %2 megfelelő idősáv marad%3. "
                         u"Érintett szabály: %4."_s.arg(QString::number(required), QString::number(available),
                                                        capacity_week_note(project_, week), rule_names(contributing)),
           .guidance_hu = u"Állítsd %1 „%2” szabályt ajánlottra, vagy bővítsd az engedélyezett idősávokat."_s.arg(
               hungarian_article(rule->name), rule->name),
           .card_ids = subset,
           .rule_ids = contributing});
    }
  }

  // The card's classes with its group's source classes, the list that rule targets meet.
  QStringList card_classes(const LessonCard& card) const {
    // Repeated classes do no harm, since the list is only searched for a match.
    QStringList classes = card.all_class_ids();
    if (card.group_id) {
      if (const Group* group = project_.groups.find(*card.group_id)) classes += group->class_ids();
    }
    // An empty id names no class and must not meet an empty entry in a rule's targets.
    classes.removeAll(QString());
    return classes;
  }

  // A mandatory rule matches a card unless one of its non-empty target lists leaves the card
  // out; room targets play no part.
  bool rule_matches_card(const TimetableRule& rule, const LessonCard& card) const {
    // The lists narrow each other: a rule for one teacher and one subject matches only cards that
    // have both. Within a list a single shared entry is enough, and a rule with all these lists
    // empty matches every card.
    const RuleTargets& targets = rule.targets;
    if (!targets.schedule_profiles.isEmpty() && !targets.schedule_profiles.contains(card_profile_id(project_, card))) {
      return false;
    }
    const auto shares = [](const QStringList& wanted, const QStringList& values) {
      return std::any_of(values.begin(), values.end(), [&](const QString& value) { return wanted.contains(value); });
    };
    if (!targets.teachers.isEmpty() && !shares(targets.teachers, card.all_teacher_ids())) return false;
    if (!targets.classes.isEmpty() && !shares(targets.classes, card_classes(card))) return false;
    // A card without a group never matches a rule that names groups.
    if (!targets.groups.isEmpty() && !(card.group_id && targets.groups.contains(*card.group_id))) return false;
    if (!targets.subjects.isEmpty() && !targets.subjects.contains(card.subject_id)) return false;
    return true;
  }

  // Whether the rule takes the slot away from the card's teacher. Clock times compare as
  // minutes: as texts "8:00" would sort after "10:00".
  static bool excludes(const TimetableRule& rule, const QString& teacher_id, const ProfileSlot& slot) {
    const auto minutes = [&](const char16_t* key) { return clock_minutes(rule.config.value(key).toString()); };
    if (rule.rule_type == u"teacher_unavailable_time") {
      // A card can match through its other teacher. That teacher's unavailable time must not
      // shrink the slots of the teacher being judged, so the rule has to name this one.
      if (!rule.targets.teachers.contains(teacher_id)) return false;
      if (rule.config.value(u"weekday"_s).toInt() != slot.weekday) return false;
      const std::optional<int> start = minutes(u"start_time");
      const std::optional<int> end = minutes(u"end_time");
      // Touching times do not overlap: a period from 8:00 to 8:45 (480 to 525) stays open when the
      // unavailable time starts at 8:45 (525). If any of the four times is missing, the slot stays
      // open.
      return slot.start && slot.end && start && end && *slot.start < *end && *slot.end > *start;
    }
    if (rule.rule_type == u"subject_time_window") {
      const std::optional<int> earliest = minutes(u"earliest_time");
      const std::optional<int> latest = minutes(u"latest_time");
      // Each bound works alone, and a missing one leaves its side open. With a latest time of
      // 12:00 (720), a period ending at 12:00 stays, while one from 11:55 to 12:40 (715 to 760) is
      // closed.
      return (slot.start && earliest && *slot.start < *earliest) || (slot.end && latest && *slot.end > *latest);
    }
    // Other mandatory rule types take no slot away in this count, even when they match the card.
    return false;
  }

  // The slots left to one card with one teacher, and the ids of the rules that closed at least one
  // slot. A rule that matches but closes nothing is not listed.
  struct AllowedSlots {
    std::set<SlotKey> cells{};
    QStringList rules{};
  };

  // The teacher is part of the cache key because unavailable times apply per teacher. The week is
  // not, since nothing here depends on it, so both weeks and both teacher checks reuse one result.
  const AllowedSlots& allowed_for_card(const QString& card_id, const QString& teacher_id) {
    const auto key = std::make_pair(card_id, teacher_id);
    auto found = allowed_.find(key);
    if (found != allowed_.end()) return found->second;
    AllowedSlots allowed;
    const LessonCard& card = project_.lesson_cards.at(card_id);
    const QString profile = card_profile_id(project_, card);
    std::vector<const TimetableRule*> matching;
    for (const TimetableRule* rule : mandatory_) {
      if (rule_matches_card(*rule, card)) matching.push_back(rule);
    }
    QSet<QString> contributing;
    for (const ProfileSlot& slot : profile_slots(profile)) {
      bool excluded = false;
      // The loop goes on after the first rule that closes the slot, so that every rule responsible
      // is recorded. Stopping early would hide overlapping rules from the user.
      for (const TimetableRule* rule : matching) {
        if (excludes(*rule, teacher_id, slot)) {
          excluded = true;
          contributing.insert(rule->id);
        }
      }
      if (!excluded) allowed.cells.insert({profile, slot.weekday, slot.period_id});
    }
    // The set has no fixed order; `allowed_slots` sorts the ids before they reach an issue.
    allowed.rules = QStringList(contributing.begin(), contributing.end());
    return allowed_.emplace(key, std::move(allowed)).first->second;
  }

  // The number of distinct allowed slots of the cards and the rules that took slots away.
  std::pair<int, QStringList> allowed_slots(const QStringList& card_ids, const QString& teacher_id) {
    // The union keeps shared slots single: cards with 2 and 3 allowed slots, one of them common,
    // give 4.
    std::set<SlotKey> cells;
    QStringList rules;
    for (const QString& id : card_ids) {
      const AllowedSlots& allowed = allowed_for_card(id, teacher_id);
      cells.insert(allowed.cells.begin(), allowed.cells.end());
      rules += allowed.rules;
    }
    return {static_cast<int>(cells.size()), sorted_distinct(rules)};
  }

  // Names follow the order of the ids, and an id without a rule is skipped.
  QString rule_names(const QStringList& rule_ids) const {
    QStringList names;
    for (const QString& id : rule_ids) {
      if (const TimetableRule* rule = project_.timetable_rules.find(id)) names.push_back(rule->name);
    }
    return names.join(u", ");
  }

  // The project and the selection are held by reference, and `mandatory_` points into the project,
  // so both must outlive the check.
  const ProjectAggregate& project_;
  const QStringList& selected_;
  std::vector<const TimetableRule*> mandatory_;
  std::map<QString, std::vector<ProfileSlot>> profile_slots_;
  std::map<std::pair<QString, QString>, AllowedSlots> allowed_;
};

}  // namespace

// One check object serves both parts, so the teacher part reuses slot lists the class part has
// built. Class issues come first in the result, which is empty when everything fits.
std::vector<PlanningPreflightIssue> planning_capacity_issues(const ProjectAggregate& project,
                                                             const QStringList& selected,
                                                             const CompoundPlanningGraph& graph) {
  std::vector<PlanningPreflightIssue> issues;
  CapacityCheck check(project, selected);
  check.class_capacity(graph, issues);
  check.teacher_capacity(issues);
  return issues;
}

}  // namespace zorvek
