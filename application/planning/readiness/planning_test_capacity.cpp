// The weekly capacity check of the readiness test: for every teacher and every class and
// each week, the lessons to place against the slots their mandatory unavailable times leave.
// A shortfall is a proven obstacle; a slack within a small threshold is a tight condition.
#include "application/checks/clock_minutes.h"
#include "application/planning/readiness/capacity_weeks.h"
#include "application/planning/readiness/planning_test_checks.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

struct CapacityTarget {
  QString id{};
  QString name{};
};

// The load of one teacher or class in one week. The slots in available do not depend on the week,
// so a target's records differ only in week and required.
struct CapacityRecord {
  QString target_id{};
  QString name{};
  QString week{};
  int required = 0;
  int available = 0;
  QStringList card_ids{};           // of both weeks, sorted
  QStringList relation_rule_ids{};  // sorted
  QStringList capacity_rule_ids{};  // sorted
};

// Does the same work for teachers and for classes; run() sets which, and the private methods read
// that from teachers_. The lists of what was already judged live as long as the object, so they
// span both weeks of a target. The terms and the findings are held by reference and must outlive
// it.
class CapacityCheck {
 public:
  CapacityCheck(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings)
      : terms_(terms), project_(terms.project()), findings_(findings) {}

  void run(bool teachers) {
    teachers_ = teachers;
    const QStringList judged_weeks = capacity_weeks(project_);
    for (const CapacityTarget& target : targets()) {
      const QStringList cards = target_cards(target.id);
      if (cards.isEmpty()) continue;
      const QStringList capacity_rules = unavailable_rule_ids(target.id);
      // Worked out once per target, before the weeks are told apart.
      const int available = available_slots(cards, capacity_rules);
      QStringList both_weeks;
      QStringList relation_rules;
      for (const QString& id : cards) {
        const LessonCard& card = project_.lesson_cards.at(id);
        // A card that belongs to no week is not listed in the finding, though the rules of its
        // unit still are.
        if (!PlanningTestTerms::weeks(card).isEmpty()) both_weeks.push_back(id);
        if (const CompoundPlanningComponent* unit = terms_.ready_unit(id)) relation_rules += unit->rule_ids;
      }
      std::vector<CapacityRecord> weeks;
      for (const QString& week : judged_weeks) {
        weeks.push_back({.target_id = target.id,
                         .name = target.name,
                         .week = week,
                         .required = required(target.id, cards, week),
                         .available = available,
                         .card_ids = sorted_distinct(both_weeks),
                         .relation_rule_ids = sorted_distinct(relation_rules),
                         .capacity_rule_ids = capacity_rules});
      }
      // The tighter week is judged first: the two weeks' findings differ only in their
      // numbers, and the report keeps the first of such findings, so it names the worse week.
      std::stable_sort(weeks.begin(), weeks.end(), [](const CapacityRecord& a, const CapacityRecord& b) {
        // Sorts by slack: with 22 slots, weeks of 20 and 23 lessons have slack 2 and -1, so the
        // second is judged first. Weeks with equal slack keep the order of capacity_weeks.
        return a.available - a.required < b.available - b.required;
      });
      for (const CapacityRecord& record : weeks) judge(record);
    }
  }

 private:
  std::vector<CapacityTarget> targets() const {
    std::vector<CapacityTarget> targets;
    if (teachers_) {
      for (const auto& [id, teacher] : project_.teachers) targets.push_back({.id = id, .name = teacher.name});
    } else {
      for (const auto& [id, school_class] : project_.classes) targets.push_back({.id = id, .name = school_class.name});
    }
    std::vector<std::tuple<QString, QString, CapacityTarget>> keyed;
    for (CapacityTarget& target : targets) keyed.emplace_back(case_folded(target.name), target.id, std::move(target));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (std::get<0>(a) != std::get<0>(b)) return code_point_less(std::get<0>(a), std::get<0>(b));
      return code_point_less(std::get<1>(a), std::get<1>(b));
    });
    targets.clear();
    for (auto& entry : keyed) targets.push_back(std::move(std::get<2>(entry)));
    return targets;
  }

  // A co-teacher counts like any other teacher of the card. Classes come from the terms, not
  // straight from the card.
  bool concerns(const LessonCard& card, const QString& target_id) const {
    return teachers_ ? card.all_teacher_ids().contains(target_id) : terms_.card_class_ids(card).contains(target_id);
  }

  // Locked cards stay in, unlike in the matching test, because available_slots does not subtract
  // the slots they hold.
  QStringList target_cards(const QString& target_id) const {
    QStringList cards;
    for (const QString& id : terms_.selection()) {
      const LessonCard* card = project_.lesson_cards.find(id);
      if (card && concerns(*card, target_id)) cards.push_back(id);
    }
    return cards;
  }

  QStringList unavailable_rule_ids(const QString& target_id) const {
    QStringList ids;
    for (const TimetableRule* rule : terms_.mandatory_rules()) {
      // Despite its name, this rule type is also read for classes, by the classes it targets.
      if (rule->rule_type != u"teacher_unavailable_time") continue;
      const QStringList& targeted = teachers_ ? rule->targets.teachers : rule->targets.classes;
      if (targeted.contains(target_id)) ids.push_back(rule->id);
    }
    return sorted_distinct(ids);
  }

  // The distinct slot keys of the cards' profiles that none of the rules takes away.
  int available_slots(const QStringList& cards, const QStringList& rule_ids) const {
    QSet<QString> profiles;
    // The slots of the different profiles are pooled. A key found in two profiles counts once, and
    // a key refused under one profile still counts if another leaves it open.
    for (const QString& id : cards) profiles.insert(terms_.profile_id(project_.lesson_cards.at(id)));
    std::set<PlanningSlotKey> allowed;
    for (const QString& profile : profiles) {
      for (const PlanningSlotKey& key : terms_.profile_slot_keys(profile)) {
        const bool refused = std::any_of(rule_ids.begin(), rule_ids.end(), [&](const QString& rule_id) {
          return refuses(project_.timetable_rules.at(rule_id), profile, key);
        });
        if (!refused) allowed.insert(key);
      }
    }
    return static_cast<int>(allowed.size());
  }

  // A rule without profiles applies to every profile. Partial overlap is enough to lose the slot:
  // a rule from 10:00 to 10:30 refuses a slot from 09:45 to 10:30. If either time cannot be read,
  // the rule refuses nothing.
  static bool refuses(const TimetableRule& rule, const QString& profile, const PlanningSlotKey& key) {
    if (!rule.targets.schedule_profiles.isEmpty() && !rule.targets.schedule_profiles.contains(profile)) return false;
    if (rule.config.value(u"weekday"_s).toInt() != key.weekday) return false;
    const std::optional<int> start = clock_minutes(rule.config.value(u"start_time"_s).toString());
    const std::optional<int> end = clock_minutes(rule.config.value(u"end_time"_s).toString());
    return start && end && PlanningTestTerms::overlaps(*start, *end, key.start_minute, key.end_minute);
  }

  // A teacher teaches every card; a class sits each ready linked unit once, for as long as
  // its longest member that the class attends in the week.
  int required(const QString& target_id, const QStringList& cards, const QString& week) const {
    // Example for a class: a single card of 1 unit and a linked unit whose attended members last
    // 1, 1 and 2 units need 1 + 2 = 3. For a teacher the unit pointer stays null, so the durations
    // of the same cards are simply added up.
    int total = 0;
    QSet<QString> units_seen;
    for (const QString& id : cards) {
      const LessonCard& card = project_.lesson_cards.at(id);
      if (!PlanningTestTerms::counts_in_week(card, week)) continue;
      const CompoundPlanningComponent* unit = teachers_ ? nullptr : terms_.ready_unit(id);
      if (!unit) {
        total += card.duration_units;
        continue;
      }
      // Several cards of the target can belong to one unit; the first of them accounts for the
      // whole unit.
      if (units_seen.contains(unit->identifier)) continue;
      units_seen.insert(unit->identifier);
      int longest = 0;
      for (const QString& member_id : unit->card_ids) {
        const LessonCard* member = project_.lesson_cards.find(member_id);
        // The unit may contain members that are not selected, fall in the other week or belong to
        // other classes; these do not lengthen the time this target needs.
        if (member && terms_.is_selected(member_id) && PlanningTestTerms::counts_in_week(*member, week) &&
            concerns(*member, target_id)) {
          longest = std::max(longest, member->duration_units);
        }
      }
      total += longest;
    }
    return total;
  }

  // Gives at most one finding per record: for a teacher the matching result if there is one,
  // otherwise the comparison of the two totals. A week with nothing to place is passed over.
  void judge(const CapacityRecord& record) {
    if (record.required <= 0) return;
    if (teachers_) {
      // Tried even when the totals leave room, because a slot open to the teacher may be closed to
      // a particular lesson: two lessons that both fit only Monday's first slot fail however free
      // the rest of the week is.
      if (std::optional<PlanningTestFinding> matching =
              teacher_matching_finding(terms_, record.target_id, record.week, record.capacity_rule_ids)) {
        // Both weeks often fail on the same cards. The guidance is compared too, since it states
        // the shortage, so weeks with different shortages both get through here.
        const bool repeated = std::any_of(matching_added_.begin(), matching_added_.end(), [&](const auto& kept) {
          return kept.target_id == matching->target_id && kept.card_ids == matching->card_ids &&
                 kept.rule_ids == matching->rule_ids && kept.guidance_hu == matching->guidance_hu;
        });
        if (!repeated) {
          matching_added_.push_back(*matching);
          findings_.push_back(std::move(*matching));
        }
        // Also left when the finding is a repeat; the plain count would only restate the same
        // obstacle less exactly.
        return;
      }
    }
    // Two weeks with the same totals, say 24 lessons for 25 slots in each, would give the same
    // finding, so the second is dropped.
    const auto judged_key = std::make_tuple(teachers_, record.target_id, record.required, record.available);
    if (std::find(judged_.begin(), judged_.end(), judged_key) != judged_.end()) return;
    judged_.push_back(judged_key);

    const int slack = record.available - record.required;
    PlanningTestFinding finding{.category = teachers_ ? u"Tanárok"_s : u"Osztályok"_s,
                                .card_ids = record.card_ids,
                                .rule_ids = sorted_distinct(record.capacity_rule_ids + record.relation_rule_ids),
                                .target_kind = teachers_ ? u"teacher"_s : u"class"_s,
                                .target_id = record.target_id};
    // With 26 lessons for 24 slots the slack is -2, and the guidance asks for at least 2 more
    // slots or 2 fewer lessons.
    if (slack < 0) {
      finding.level = PlanningTestLevel::Red;
      finding.title_hu = u"A kötelező órák nem férnek el az engedélyezett időben"_s;
      finding.detail_hu = u"%1 %2 elhelyezendő órájára csak %3 engedélyezett heti időpont jut%4."_s.arg(
                              record.name, QString::number(record.required), QString::number(record.available),
                              capacity_week_note(project_, record.week));
      finding.guidance_hu = u"Legalább %1 további heti időpontot kell engedélyezni, vagy ugyanennyi órányi kötelező "
                            u"terhelést kell csökkenteni."_s.arg(-slack);
      if (!record.capacity_rule_ids.isEmpty()) {
        QStringList names;
        for (const QString& id : record.capacity_rule_ids) names.push_back(project_.timetable_rules.at(id).name);
        finding.guidance_hu += u" Ellenőrizendő szabály: "_s + names.join(u", "_s);
      }
      findings_.push_back(std::move(finding));
      return;
    }
    // 1 up to 19 lessons, 2 from 20, 3 from 30.
    const int threshold = std::max(1, std::min(3, record.required / 10));
    // For 25 lessons the threshold is 2, so 27 slots still give a Yellow finding and 28 give none.
    if (slack > threshold) return;
    finding.level = PlanningTestLevel::Yellow;
    finding.title_hu = u"Különösen szűk időbeli kapacitás"_s;
    finding.detail_hu = u"%1 %2 elhelyezendő órájára %3 engedélyezett heti időpont jut%4."_s.arg(
                            record.name, QString::number(record.required), QString::number(record.available),
                            capacity_week_note(project_, record.week));
    finding.detail_hu += slack == 0 ? u" Minden engedélyezett időpontot fel kell használni."_s
                                    : u" Mindössze %1 időpontnyi tartalék marad."_s.arg(slack);
    if (!record.relation_rule_ids.isEmpty()) {
      finding.detail_hu +=
          u" Az órák %1 kötelező kapcsolati szabályhoz tartoznak."_s.arg(record.relation_rule_ids.size());
    }
    finding.guidance_hu =
        u"Ellenőrizd az elérhetőségeket és a kapcsolt órákat; szükség esetén engedélyezz további időpontot."_s;
    findings_.push_back(std::move(finding));
  }

  PlanningTestTerms& terms_;
  const ProjectAggregate& project_;
  std::vector<PlanningTestFinding>& findings_;
  // Set at the start of each run(); the private methods must not be called before that for the
  // other kind of target.
  bool teachers_ = true;
  std::vector<PlanningTestFinding> matching_added_;
  // Holds the kind of target, its id, required and available. The kind keeps a teacher and a class
  // with equal ids apart.
  std::vector<std::tuple<bool, QString, int, int>> judged_;
};

}  // namespace

// One object serves both passes, teachers first, and appends straight to the caller's findings.
void append_capacity_findings(PlanningTestTerms& terms, std::vector<PlanningTestFinding>& findings) {
  CapacityCheck check(terms, findings);
  check.run(true);
  check.run(false);
}

}  // namespace zorvek
