/*
 * Works out which changes to rules, cards or relations could help automatic planning and returns
 * them as a list of repair actions; it only reads the project. analyze_planning_repairs narrows
 * the selection to existing cards and hands it to RepairAnalysis, whose steps each append to one
 * shared action list. The rule steps look at the whole project, while the afternoon and preflight
 * steps follow the selection. Each action gets its id from planning_repair_action_id, and the
 * finished list is put in display order at the end.
 */
#include "application/planning/readiness/planning_repair_analysis.h"

#include "application/checks/compound_planning_graph.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/planning/readiness/planning_preflight.h"
#include "domain/colour_policy.h"
#include "domain/folded_text.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/sha256.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t NAMED_PREFERENCES_SHOWN = 3;
constexpr qsizetype PREFLIGHT_TEXTS_JOINED = 3;
// Compared with the highest minimum found: 4 or more makes the downgrade recommended, while 2 or 3
// is only offered.
constexpr int RECOMMENDED_DAILY_MINIMUM = 4;

// A key that is not in the config reads as 0, so a rule without a minimum falls under the limit of
// 2 in daily_minimums.
int config_number(const TimetableRule& rule, const QString& key) { return rule.config.value(key).toInt(0); }

bool is_mandatory(const TimetableRule& rule, const QString& type) {
  return rule.active && rule.requirement_level == u"mandatory" && rule.rule_type == type;
}

// Rules by case-folded name, then id.
std::vector<const TimetableRule*> by_folded_name(std::vector<const TimetableRule*> rules) {
  // The id decides between names that differ only in case, so the order does not depend on how the
  // rules were collected.
  std::sort(rules.begin(), rules.end(), [](const TimetableRule* a, const TimetableRule* b) {
    const QString left = case_folded(a->name);
    const QString right = case_folded(b->name);
    if (left != right) return code_point_less(left, right);
    return code_point_less(a->id, b->id);
  });
  return rules;
}

QStringList ids_of(const std::vector<const TimetableRule*>& rules) {
  QStringList ids;
  for (const TimetableRule* rule : rules) ids.push_back(rule->id);
  return ids;
}

// One analysis of one selection. It keeps a reference to the project, which must outlive it, and
// the steps hold pointers to rules inside that project, so nothing may change it during a run.
class RepairAnalysis {
 public:
  // selected_ is filled from the member selection_, not from the parameter, which has been moved
  // from by then. This relies on selection_ being declared before selected_, since members are
  // initialised in declaration order.
  RepairAnalysis(const ProjectAggregate& project, QStringList selection)
      : project_(project), selection_(std::move(selection)), selected_(selection_.begin(), selection_.end()) {}

  // Moves the actions out, so an object is good for one run. The order of the steps does not
  // decide the final order, which analyze_planning_repairs sets by sorting.
  std::vector<PlanningRepairAction> run() {
    daily_minimums();
    named_preferences();
    afternoon_cards();
    profile_daily_maximums();
    preflight();
    return std::move(actions_);
  }

 private:
  // One action covers all the matching rules in the project, whatever cards are selected. With
  // minimums 1, 2 and 5, the first rule is left out, the text counts 2 rules with a highest value
  // of 5, and the action is recommended.
  void daily_minimums() {
    std::vector<const TimetableRule*> rules;
    int highest = 0;
    for (const auto& [id, rule] : project_.timetable_rules) {
      const int minimum = config_number(rule, u"min_lessons_per_day"_s);
      // A minimum of 1 is met by any day on which the teacher teaches at all, so it rules out no
      // placement.
      if (!is_mandatory(rule, u"teacher_daily_min"_s) || minimum < 2) continue;
      rules.push_back(&rule);
      highest = std::max(highest, minimum);
    }
    if (rules.empty()) return;
    const QStringList rule_ids = ids_of(by_folded_name(rules));
    actions_.push_back(
        {.id = planning_repair_action_id(u"downgrade_daily_minimums"_s, rule_ids),
         .code = u"mandatory_teacher_daily_minimum"_s,
         .title_hu = u"Kötelező tanári napi minimumok"_s,
         .reason_hu = u"%1 aktív szabály legalább 2, legfeljebb %2 órát követel meg minden olyan napon, amikor a tanár "
                      u"tanít. Ez részleges terv készítésekor sok lehetséges elhelyezést kizárhat."_s
                          .arg(QString::number(rule_ids.size()), QString::number(highest)),
         .change_hu = u"A kijelölt szabályok kötelező helyett ajánlott erősségűek lesznek."_s,
         .action_kind = u"downgrade_rules"_s,
         .selectable = true,
         .recommended = highest >= RECOMMENDED_DAILY_MINIMUM,
         .rule_ids = rule_ids});
  }

  // Subject time windows whose name calls them a preference ("előny") but which are mandatory.
  void named_preferences() {
    std::vector<const TimetableRule*> rules;
    for (const auto& [id, rule] : project_.timetable_rules) {
      // The name is folded before the search, so the needle has to be written without accents. It
      // may stand anywhere in the name, also inside a longer word.
      if (is_mandatory(rule, u"subject_time_window"_s) && accent_folded_text(rule.name).contains(u"elony")) {
        rules.push_back(&rule);
      }
    }
    if (rules.empty()) return;
    // Sorted before the names are picked, so the same three are shown each time for the same
    // rules.
    rules = by_folded_name(rules);
    QStringList names;
    for (std::size_t index = 0; index < rules.size() && index < NAMED_PREFERENCES_SHOWN; ++index) {
      names.push_back(u"„"_s + rules[index]->name + u"”"_s);
    }
    QString listed = names.join(u", "_s);
    // The check also keeps the unsigned subtraction from wrapping round. Five rules give three
    // quoted names and a remainder of 2; exactly three give no remainder.
    if (rules.size() > NAMED_PREFERENCES_SHOWN) {
      listed += u" és további %1"_s.arg(rules.size() - NAMED_PREFERENCES_SHOWN);
    }
    const QStringList rule_ids = ids_of(rules);
    actions_.push_back({.id = planning_repair_action_id(u"downgrade_named_preferences"_s, rule_ids),
                        .code = u"mandatory_named_preference"_s,
                        .title_hu = u"Kötelezővé tett időpont-előnyök"_s,
                        .reason_hu = u"Az elnevezésük alapján előnynek szánt szabályok kötelezőek: %1."_s.arg(listed),
                        .change_hu = u"A kijelölt időpont-előnyök ajánlott erősségűek lesznek."_s,
                        .action_kind = u"downgrade_rules"_s,
                        .selectable = true,
                        .recommended = true,
                        .rule_ids = rule_ids});
  }

  // False for a card outside the selection, unknown to the project or already switched off for
  // planning. A unit with such a member therefore cannot count as purely afternoon, even if its
  // other cards do.
  bool is_afternoon_card(const QString& id) const {
    if (!selected_.contains(id)) return false;
    const LessonCard* card = project_.lesson_cards.find(id);
    return card && card->planning_enabled &&
           (card_is_terminal_activity(project_, card) || !card->counts_towards_class_daily_max);
  }

  // Afternoon cards alone or in units of afternoon cards only can leave automatic planning; a
  // unit that mixes them with regular lessons needs a person, since the helper never takes
  // only part of a unit out.
  void afternoon_cards() {
    // The graph must live as long as unit_of, whose values are pointers to components inside it.
    const CompoundPlanningGraph graph = compile_compound_planning_graph(project_);
    const QHash<QString, const CompoundPlanningComponent*> unit_of = components_by_card(graph);
    QSet<QString> seen;
    QStringList safe;
    QStringList mixed;
    QStringList mixed_rules;
    for (const QString& id : selection_) {
      // Units are reached only through an afternoon card, so those made up of regular lessons
      // alone never come up.
      if (!is_afternoon_card(id)) continue;
      const CompoundPlanningComponent* unit = unit_of.value(id, nullptr);
      // The key is the unit's identifier, or the card's own id when it stands alone, so a unit is
      // judged once however many of its cards are selected. With afternoon cards A and B and
      // regular card C in one unit, A puts the unit among the mixed ones and B is skipped.
      const QString key = unit ? unit->identifier : id;
      if (seen.contains(key)) continue;
      seen.insert(key);
      const QStringList members = unit ? unit->card_ids : QStringList{id};
      if (std::all_of(members.begin(), members.end(), [&](const QString& member) { return is_afternoon_card(member); })) {
        safe += members;
        continue;
      }
      for (const QString& member : members) {
        // Names only the members the user selected, though the whole unit was weighed above; the
        // rules are listed in full.
        if (selected_.contains(member)) mixed.push_back(member);
      }
      if (unit) mixed_rules += unit->rule_ids;
    }
    if (!safe.isEmpty()) {
      const QStringList cards = sorted_distinct(safe);
      actions_.push_back(
          {.id = planning_repair_action_id(u"disable_afternoon_cards"_s, cards),
           .code = u"afternoon_cards_in_automatic_planning"_s,
           .title_hu = u"Délutáni vagy nem tanórai kártyák az automatikában"_s,
           .reason_hu = u"%1 kártya továbbra is elhelyezendőként szerepel, noha végponti vagy a napi tanórai maximumon "
                        u"kívüli foglalkozásként van beállítva."_s.arg(cards.size()),
           .change_hu = u"Az órarendi részvétel kikapcsol ezeknél a kártyáknál; meglévő elhelyezésük megmarad."_s,
           .action_kind = u"disable_cards"_s,
           .selectable = true,
           .card_ids = cards});
    }
    // Both actions may come out of one run, since one unit can be purely afternoon and another
    // mixed. This one asks for a look at the relations and is not marked selectable, unlike the
    // one above.
    if (!mixed.isEmpty()) {
      const QStringList cards = sorted_distinct(mixed);
      const QStringList rules = parallel_rules_first(sorted_distinct(mixed_rules));
      actions_.push_back(
          {.id = planning_repair_action_id(u"review_mixed_afternoon_components"_s, cards + rules),
           .code = u"mixed_afternoon_component"_s,
           .title_hu = u"Vegyes párhuzamos egység kézi ellenőrzése"_s,
           .reason_hu = u"Délutáni és rendes tanórai kártya ugyanahhoz a kötelező kapcsolati egységhez tartozik."_s,
           .change_hu = u"Ellenőrizd a párhuzamos kapcsolatot; a segéd nem kapcsolja ki csak az egység egyik részét."_s,
           .action_kind = u"review_relations"_s,
           .card_ids = cards,
           .rule_ids = rules});
    }
  }

  // Sorted ids with the parallel-group rules moved to the front; rules no longer in the
  // project count among the others.
  QStringList parallel_rules_first(const QStringList& sorted_ids) const {
    // Two lists filled in input order keep each part sorted. If only r2 of r1, r2 and r3 is a
    // parallel-group rule, the result is r2, r1, r3.
    QStringList parallel;
    QStringList others;
    for (const QString& id : sorted_ids) {
      const TimetableRule* rule = project_.timetable_rules.find(id);
      (rule && rule->rule_type == u"parallel_groups_same_time" ? parallel : others).push_back(id);
    }
    return parallel + others;
  }

  // The latest lesson the class's schedule profile allows for its grade; none when the class
  // has no record, branch or profile.
  std::optional<int> profile_limit(const QString& class_id) const {
    const NamedEntity* school_class = project_.classes.find(class_id);
    if (!school_class) return std::nullopt;
    const std::optional<QString> branch_id = project_.class_branch_id(class_id);
    const EducationBranch* branch = branch_id ? project_.education_branches.find(*branch_id) : nullptr;
    if (!branch) return std::nullopt;
    const ScheduleProfile* profile = project_.schedule_profiles.find(branch->schedule_profile_id);
    if (!profile) return std::nullopt;
    // Grades count from 1 and the list from 0. With five entries, grade 3 reads index 2, while
    // grade 6, grade 0 or an unreadable grade falls back to the profile's value for unknown
    // grades.
    const std::optional<int> grade = grade_number(school_class->grade_label, school_class->name);
    const auto entries = static_cast<int>(profile->latest_periods_by_grade.size());
    if (grade && *grade >= 1 && *grade <= entries) {
      return profile->latest_periods_by_grade[static_cast<std::size_t>(*grade - 1)];
    }
    return profile->latest_period_unknown;
  }

  // Looks for mandatory daily maximums that allow more lessons than the class's profile does. Like
  // the other rule steps it covers the whole project, not just the classes of the selected cards.
  void profile_daily_maximums() {
    QStringList active_classes;
    for (const auto& [id, school_class] : project_.classes) {
      if (school_class.active) active_classes.push_back(id);
    }
    QStringList classes;
    QStringList rules;
    for (const auto& [id, rule] : project_.timetable_rules) {
      if (!is_mandatory(rule, u"class_daily_max"_s)) continue;
      const int maximum = config_number(rule, u"max_lessons_per_day"_s);
      // A rule without class targets is taken to mean every active class. A rule that names its
      // classes is checked for exactly those, active or not.
      for (const QString& class_id : rule.targets.classes.isEmpty() ? active_classes : rule.targets.classes) {
        const std::optional<int> limit = profile_limit(class_id);
        // Only a maximum above the limit is a conflict: 8 against a limit of 6 is reported, 6
        // against 6 is not. A class without a usable profile has nothing to compare with and is
        // passed over.
        if (!limit || maximum <= *limit) continue;
        classes.push_back(class_id);
        rules.push_back(rule.id);
      }
    }
    if (classes.isEmpty()) return;
    // A class hit by two rules was added twice; it must be counted once in the text below.
    classes = sorted_distinct(classes);
    rules = sorted_distinct(rules);
    actions_.push_back(
        {.id = planning_repair_action_id(u"review_profile_daily_max_conflict"_s, classes + rules),
         .code = u"profile_daily_max_conflict"_s,
         .title_hu = u"A napi maximum és a profil legkésőbbi órája eltér"_s,
         .reason_hu = u"%1 osztálynál a kötelező napi maximum későbbi órát enged, mint az osztály órarendi profilja. A "
                      u"szigorúbb profil érvényesül."_s.arg(classes.size()),
         .change_hu = u"Ellenőrizd osztályonként, hogy a profil vagy a napi maximum értéke a szándékos."_s,
         .action_kind = u"review_profile"_s,
         .rule_ids = rules,
         .class_ids = classes});
  }

  // Only the two capacity codes have titles of their own. The other codes share one, so their
  // actions are told apart in the final sort by id.
  static QString preflight_title(const QString& code) {
    if (code == u"class_weekly_capacity_insufficient") return u"Heti osztálykapacitás túllépése"_s;
    if (code == u"teacher_time_window_capacity_insufficient") return u"Túl szűk kötelező tanári időablak"_s;
    return u"Kapcsolati vagy adathiba ellenőrzése"_s;
  }

  // Turns the preflight issues into one action per code. An empty selection is passed on as an
  // empty list, not as an absent one, so it does not widen to the whole project.
  void preflight() {
    const PlanningPreflightReport report = run_planning_preflight(project_, selection_);
    // The comparator is a function pointer and has to be passed to the constructor, as a default
    // one would be null. The map holds pointers into report.issues, so the report must stay
    // unchanged until the loop below is done.
    std::map<QString, std::vector<const PlanningPreflightIssue*>, decltype(&code_point_less)> by_code(code_point_less);
    for (const PlanningPreflightIssue& issue : report.issues) by_code[issue.code].push_back(&issue);
    for (const auto& [code, issues] : by_code) {
      QStringList cards;
      QStringList rules;
      QStringList happened;
      for (const PlanningPreflightIssue* issue : issues) {
        cards += issue->card_ids;
        rules += issue->rule_ids;
        // Only the first three texts go into the reason, but cards and rules are gathered from all
        // the issues of the code.
        if (happened.size() < PREFLIGHT_TEXTS_JOINED) happened.push_back(issue->what_happened_hu);
      }
      cards = sorted_distinct(cards);
      rules = sorted_distinct(rules);
      actions_.push_back({.id = planning_repair_action_id(u"review_preflight_"_s + code, cards + rules),
                          .code = code,
                          .title_hu = preflight_title(code),
                          .reason_hu = happened.join(u' '),
                          .change_hu = issues.front()->guidance_hu,
                          .action_kind = u"review_preflight"_s,
                          .card_ids = cards,
                          .rule_ids = rules});
    }
  }

  const ProjectAggregate& project_;
  QStringList selection_;
  QSet<QString> selected_;
  std::vector<PlanningRepairAction> actions_;
};

}  // namespace

// Builds a repeatable id: the code, a colon and the first 16 characters of a SHA-256 hex digest.
// Values are sorted and made distinct first, so their order and repeats do not matter, but adding
// or removing a card or rule changes the id. The null character between the parts keeps {ab, c}
// and {a, bc} from hashing alike.
QString planning_repair_action_id(const QString& id_code, const QStringList& values) {
  const QStringList parts = QStringList{id_code} + sorted_distinct(values);
  return id_code + u':' + sha256_hex(parts.join(QChar(u'\0')).toUtf8()).left(16);
}

PlanningRepairReport analyze_planning_repairs(const ProjectAggregate& project,
                                              const std::optional<QStringList>& card_ids) {
  QStringList selection;
  if (card_ids) {
    for (const QString& id : *card_ids) {
      // Unknown ids are dropped here, so the preflight step run on this selection finds no missing
      // lesson cards of its own.
      if (project.lesson_cards.contains(id)) selection.push_back(id);
    }
  } else {
    for (const auto& [id, card] : project.lesson_cards) selection.push_back(id);
  }
  selection = sorted_distinct(selection);

  std::vector<PlanningRepairAction> actions = RepairAnalysis(project, selection).run();
  // Titles are folded once, before sorting, instead of at every comparison. The sort then moves
  // only indices, which keeps each title matched to its action.
  std::vector<QString> folded_titles;
  for (const PlanningRepairAction& action : actions) folded_titles.push_back(case_folded(action.title_hu));
  std::vector<std::size_t> order(actions.size());
  for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Actions the user can select come first, then the rest; within each part the folded title
    // decides, then the id.
    if (actions[a].selectable != actions[b].selectable) return actions[a].selectable;
    if (folded_titles[a] != folded_titles[b]) return code_point_less(folded_titles[a], folded_titles[b]);
    return code_point_less(actions[a].id, actions[b].id);
  });
  PlanningRepairReport report{.selected_card_ids = selection};
  for (const std::size_t index : order) report.actions.push_back(actions[index]);
  return report;
}

}  // namespace zorvek
