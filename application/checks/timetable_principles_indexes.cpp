/*
 * Turns the project's records into dense numbered tables, so that later questions about a card,
 * profile or class become vector lookups. The constructor numbers profiles, classes and subjects
 * first, then describes each card by those numbers, and finally builds the reverse lists and the
 * core set, which need the finished cards. Rules are sorted out before the card loop because each
 * card folds the matching ones into its own facts. The compound graph is compiled at most once and
 * refers to cards by number, so it can be asked for only after the card loop. Placements are not
 * stored here: they are read when a subject run context is filled or the list of placed cards is
 * taken.
 */
#include "application/checks/timetable_principles_indexes.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/checks/timetable_principles_tables.h"
#include "application/timetable/profile_days.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/colour_policy.h"
#include "domain/timetable_spans.h"

#include <QJsonArray>
#include <QVarLengthArray>

#include <algorithm>
#include <tuple>

namespace zorvek {

// Two week modes meet when the AND of their bits is not zero: "every" (3) meets "A" (1), while "A"
// and "B" (1 and 2) do not meet. Any other text becomes WeekPending (4), which meets only another
// pending card and never a lesson in week A or B.
std::uint8_t week_bits(const QString& week_mode) {
  if (week_mode == u"every") return WeekA | WeekB;
  if (week_mode == u"A") return WeekA;
  if (week_mode == u"B") return WeekB;
  return WeekPending;
}

namespace {

// Either number marks the zero lesson. A slot without a lesson number is not zero on that ground,
// although the rows and span slots below store its missing number as 0; the zero flag, not the
// stored number, tells the two apart.
bool is_zero_slot(const BellPeriod& period) {
  return period.lesson_number == 0 || period.period_index == 0;
}

// An empty target list sets no limit. A card without a group or room is passed as an empty text,
// so a rule that lists groups or rooms does not match it.
bool holds(const QStringList& targets, const QString& id) { return targets.isEmpty() || targets.contains(id); }

// One common id is enough, so a rule for one class also matches a card that several classes share.
bool holds_any(const QStringList& targets, const QStringList& ids) {
  return targets.isEmpty() ||
         std::any_of(ids.begin(), ids.end(), [&targets](const QString& id) { return targets.contains(id); });
}

QStringList config_ids(const TimetableRule& rule, const char* key) {
  QStringList ids;
  for (const QJsonValue& value : rule.config.value(QLatin1String(key)).toArray()) ids << value.toString();
  return ids;
}

// Whether a rule's targets and configured week hold the card (profile, classes, group,
// subject, teachers, room).
bool rule_matches_card(const TimetableRule& rule, const LessonCard& card, const QString& profile_id) {
  const RuleTargets& targets = rule.targets;
  // Every kind of target has to agree; inside one kind any listed id will do.
  if (!holds(targets.schedule_profiles, profile_id) || !holds_any(targets.classes, card.all_class_ids()) ||
      !holds(targets.groups, card.group_id.value_or(QString())) || !holds(targets.subjects, card.subject_id) ||
      !holds_any(targets.teachers, card.all_teacher_ids()) || !holds(targets.rooms, card.room_id.value_or(QString()))) {
    return false;
  }
  // A rule without a configured week counts as "every". A rule for "A" matches cards in "A" and in
  // "every", but not those in "B".
  const QString week_mode = rule.config.value(QStringLiteral("week_mode")).toString(QStringLiteral("every"));
  return week_mode == u"every" || week_mode == card.week_mode || card.week_mode == u"every";
}

bool is_active_mandatory(const TimetableRule& rule) { return rule.active && rule.requirement_level == u"mandatory"; }

bool is_after_source_policy(const TimetableRule& rule) {
  return is_active_mandatory(rule) && rule.rule_type == u"group_placement_policy" &&
         rule.config.value(QStringLiteral("mode")).toString() == u"after_source_classes";
}

std::optional<int> class_grade(const NamedEntity& school_class) {
  return grade_number(school_class.grade_label.trimmed(), school_class.name.trimmed() + u' ' + school_class.code.trimmed());
}

// A day's column is its position in day_ids, and the subject run context uses the same columns for
// its entries.
void index_profile_days(const ProjectAggregate& project, PrincipleProfile& profile) {
  const std::vector<const TeachingDay*> days = profile_active_days(project, profile.id);
  for (const TeachingDay* day : days) {
    profile.day_column.emplace(day->id, static_cast<int>(profile.day_ids.size()));
    profile.day_ids.push_back(day->id);
    profile.day_weekdays.push_back(day->weekday_key);
    // Comparing with the last weekday alone removes duplicates only because the days arrive sorted
    // by weekday: 1, 1, 2 gives 1, 2.
    if (profile.active_weekdays.empty() || profile.active_weekdays.back() != day->weekday_key) {
      profile.active_weekdays.push_back(day->weekday_key);
    }
  }
  // Stays at least 1 even when the profile has no active day.
  profile.active_day_count = std::max<int>(1, static_cast<int>(days.size()));
}

// Gives each lesson slot two numbers: its lesson order, by start time, and its span position, by
// the order in which multi-slot lessons are expanded. They come from different sorts, so one must
// not be used in place of the other.
void index_profile_slots(const ProjectAggregate& project, PrincipleProfile& profile,
                         std::unordered_map<QString, int, IdHash>& lesson_orders) {
  std::vector<const BellPeriod*> lessons;
  for (const auto& [id, period] : project.bell_periods) {
    if (period.active && period.slot_type == u"lesson" && period.schedule_profile_id == profile.id) {
      lessons.push_back(&period);
    }
  }
  // The lesson order compares clock texts, as the stored "HH:MM" values sort.
  std::sort(lessons.begin(), lessons.end(), [](const BellPeriod* left, const BellPeriod* right) {
    // Text order equals time order only with two-digit hours: "08:00" sorts before "10:00", but
    // "9:00" would sort after it. The id breaks the last tie, so the order is the same on each
    // run.
    return std::tie(left->start_time, left->sort_order, left->id) <
           std::tie(right->start_time, right->sort_order, right->id);
  });
  std::optional<int> first_regular;
  for (std::size_t order = 0; order < lessons.size(); ++order) {
    lesson_orders.emplace(lessons[order]->id, static_cast<int>(order));
    profile.lesson_start_times.push_back(lessons[order]->start_time);
    // With a zero lesson at "07:15" and the first lesson at "08:00" the orders are 0 and 1, and
    // the first regular order is 1. It falls back to 0 when there is no regular lesson slot.
    if (!first_regular && !is_zero_slot(*lessons[order])) first_regular = static_cast<int>(order);
  }
  profile.first_regular_lesson_order = first_regular.value_or(0);

  // A profile whose clock texts cannot be read has no slots and no rows: nothing can start in it.
  const std::vector<BellPeriod> lesson_slots =
      ordered_profile_periods(project, profile.id, true).value_or(std::vector<BellPeriod>{});
  // The lookup with at() throws for a slot that has no lesson order, so the ordered periods must
  // be among the active lesson slots numbered above.
  for (const BellPeriod& slot : lesson_slots) {
    profile.span_position_of_period.emplace(slot.id, static_cast<int>(profile.span_slots.size()));
    profile.span_slots.push_back(
        {.lesson_order = lesson_orders.at(slot.id), .lesson_number = slot.lesson_number.value_or(0), .end_time = slot.end_time});
  }

  // Rows that take no lessons are stored with default values rather than left out, so that
  // positions in profile.rows match the layout's rows.
  for (const TimetableRow& row : profile_timetable_rows(project, profile.id).value_or(std::vector<TimetableRow>{})) {
    PrincipleRow facts;
    if (row.accepts_lessons()) {
      const BellPeriod& period = project.bell_periods.at(*row.period_id);
      facts = {.lesson = true, .period_id = period.id, .lesson_order = lesson_orders.at(period.id),
               .span_position = profile.span_position_of_period.at(period.id),
               .lesson_number = period.lesson_number.value_or(0), .zero = is_zero_slot(period),
               .start_time = period.start_time};
      // If a period appears in several rows, the first one is kept.
      profile.lesson_row_of_period.try_emplace(period.id, row.index);
    }
    profile.rows.push_back(std::move(facts));
  }
}

// Also works for an id that has no profile record: record stays null, the multipliers keep their
// defaults of 3 and 1, and no afternoon start is set.
PrincipleProfile index_profile(const ProjectAggregate& project, const QString& id,
                               std::unordered_map<QString, int, IdHash>& lesson_orders) {
  PrincipleProfile profile{.id = id, .record = project.schedule_profiles.find(id)};
  index_profile_days(project, profile);
  index_profile_slots(project, profile, lesson_orders);
  if (profile.record) {
    const ScheduleProfile& record = *profile.record;
    if (record.afternoon_start_period_id) {
      if (const BellPeriod* start = project.bell_periods.find(*record.afternoon_start_period_id)) {
        profile.afternoon_start_time = start->start_time;
      }
    }
    profile.gap_multiplier = principle_strength_multiplier(record.student_gap_strength, u"strong");
    profile.distribution_multiplier = principle_strength_multiplier(record.weekly_distribution_strength, u"normal");
  }
  return profile;
}

// The first non-special occurrence decides the type, and a special one always wins (the
// last special one when there are several).
QString activity_type_of(const ProjectAggregate& project, bool terminal,
                         const std::vector<const LessonStructureOccurrence*>& occurrences) {
  // A terminal card starts as "after_school", so the test for "normal" below keeps block, parallel
  // and split_group codes from replacing it; only a special code can. For another card, "block"
  // followed by "parallel" stays "block".
  QString type = terminal ? QStringLiteral("after_school") : QStringLiteral("normal");
  for (const LessonStructureOccurrence* occurrence : occurrences) {
    const LessonStructure* structure = project.lesson_structures.find(occurrence->structure_id);
    if (!structure) continue;
    const QString& code = structure->template_code;
    if (is_special_activity_type(code)) {
      type = code;
    } else if (type == u"normal" && (code == u"block" || code == u"parallel" || code == u"split_group")) {
      type = code;
    }
  }
  return type;
}

// Without a usable group the card's classes keep their own order. With one, the union is sorted
// because std::unique removes only neighbouring duplicates.
QStringList student_targets_of(const ProjectAggregate& project, const LessonCard& card) {
  const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
  if (!group || (group->source_class_ids.isEmpty() && group->class_id.isEmpty())) return card.all_class_ids();
  QStringList targets = card.all_class_ids() + group->class_ids();
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  return targets;
}

// The periods that explicit mandatory rules allow the card: the intersection of every
// non-empty contribution, empty when there is none (or nothing is common).
QSet<QString> explicit_allowed_periods(const LessonCard& card, const QString& profile_id,
                                       const QSet<QString>& structure_ids,
                                       const std::vector<const TimetableRule*>& period_rules) {
  // The optional separates "no rule has contributed yet" from "the rules have nothing in common".
  // With a plain set, a third rule would start afresh after two disjoint ones instead of leaving
  // the result empty.
  std::optional<QSet<QString>> allowed;
  for (const TimetableRule* rule : period_rules) {
    if (!rule_matches_card(*rule, card, profile_id)) continue;
    if (rule->rule_type == u"block_start_window") {
      const QStringList structures = config_ids(*rule, "lesson_structure_ids");
      const bool in_structure = std::any_of(structures.begin(), structures.end(),
                                            [&structure_ids](const QString& id) { return structure_ids.contains(id); });
      bool has_duration = false;
      for (const QJsonValue& value : rule->config.value(QStringLiteral("durations")).toArray()) {
        has_duration = has_duration || value.toInt(-1) == card.duration_units;
      }
      // Unlike the general targets, an empty structure or duration list matches nothing here. The
      // card must belong to a listed structure and have a listed duration; a value that is not a
      // number reads as -1.
      if (!in_structure || !has_duration) continue;
    }
    const QStringList ids = config_ids(*rule, "allowed_period_ids");
    if (ids.isEmpty()) continue;
    const QSet<QString> contribution(ids.begin(), ids.end());
    // For example, {p0, p1} and then {p1, p2} leaves {p1}.
    allowed = allowed ? allowed->intersect(contribution) : contribution;
  }
  return allowed.value_or(QSet<QString>());
}

}  // namespace

// Cards and profiles keep pointers to the project's records, so the project must stay alive and
// those records must stay in place.
PrincipleIndexes::PrincipleIndexes(const ProjectAggregate& project_state) : project(project_state) {
  // One text for each value from 0 to 24, the whole range that recommended_latest_lesson can
  // return, so its result can be used directly as an index.
  for (int value = 0; value < static_cast<int>(latest_lesson_reasons.size()); ++value) {
    latest_lesson_reasons[static_cast<std::size_t>(value)] =
        QStringLiteral("Az óra az ajánlott legkésőbbi %1. óra utánra kerül.").arg(value);
  }
  // Indexes a profile when its id is first met, including an id that only a card names. An empty
  // id gives -1, which profile_of turns into null.
  const auto profile_number = [this](const QString& id) {
    if (id.isEmpty()) return -1;
    const auto [it, added] = profile_numbers.try_emplace(id, static_cast<int>(profiles.size()));
    if (added) profiles.push_back(index_profile(project, id, lesson_orders));
    return it->second;
  };
  for (const auto& [id, profile] : project.schedule_profiles) profile_number(id);
  for (const auto& [id, school_class] : project.classes) classes.number(id);
  // Subjects are numbered from 0 in this loop, before any card adds more, so each push_back lands
  // at the position of the subject's number.
  for (const auto& [id, subject] : project.subjects) {
    subjects.number(id);
    physical_education.push_back(zorvek::subject_is_physical_education(subject.name, subject.code));
  }

  std::unordered_map<QString, std::vector<const LessonStructureOccurrence*>, IdHash> occurrences;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (occurrence.active) occurrences[occurrence.lesson_card_id].push_back(&occurrence);
  }
  for (auto& [card_id, list] : occurrences) {
    // activity_type_of depends on which occurrence comes first or last, so the order must be
    // fixed; the id decides between equal sort orders.
    std::sort(list.begin(), list.end(), [](const auto* left, const auto* right) {
      return std::tie(left->sort_order, left->id) < std::tie(right->sort_order, right->id);
    });
  }
  std::vector<const TimetableRule*> period_rules;
  bool mandatory_parallel_rule = false;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (!is_active_mandatory(rule)) continue;
    mandatory_parallel_rule = mandatory_parallel_rule || rule.rule_type == u"parallel_groups_same_time";
    const bool allowed_periods_policy = rule.rule_type == u"group_placement_policy" &&
                                        rule.config.value(QStringLiteral("mode")).toString() == u"allowed_periods";
    if (allowed_periods_policy || rule.rule_type == u"block_start_window") period_rules.push_back(&rule);
  }
  // The policies below are kept as pointers into this list, so it has to live, unchanged, until
  // the card loop has finished.
  const QList<TimetableRule> effective_rules = effective_planning_rules(project);
  std::vector<const TimetableRule*> after_source_policies;
  for (const TimetableRule& rule : effective_rules) {
    if (is_after_source_policy(rule)) after_source_policies.push_back(&rule);
  }

  std::vector<char> terminal;
  cards.reserve(project.lesson_cards.size());
  for (const auto& [id, card] : project.lesson_cards) {
    PrincipleCard facts{.id = id, .record = &card};
    const QString profile_id = card_profile_id(project, card);
    facts.profile = profile_number(profile_id);
    facts.subject = subjects.number(card.subject_id);
    // A card may name a subject that the project does not hold. It gets a new number, and its flag
    // is filled with 0, meaning not physical education.
    if (facts.subject >= static_cast<int>(physical_education.size())) physical_education.resize(static_cast<std::size_t>(facts.subject) + 1, 0);
    for (const QString& class_id : card.all_class_ids()) {
      const NamedEntity* school_class = project.classes.find(class_id);
      const std::optional<int> grade = school_class ? class_grade(*school_class) : std::nullopt;
      // A card for several classes takes the lowest grade: classes of grades 5 and 7 give 5.
      // Classes whose grade cannot be read are passed over.
      if (grade && (!facts.grade || *grade < *facts.grade)) facts.grade = grade;
    }
    const auto own_occurrences = occurrences.find(id);
    const std::vector<const LessonStructureOccurrence*> no_occurrences;
    const auto& card_occurrences = own_occurrences == occurrences.end() ? no_occurrences : own_occurrences->second;
    const bool is_terminal = card_is_terminal_activity(project, &card);
    // Runs parallel to cards, so a card's number also finds its entry when the parallel units are
    // examined at the end.
    terminal.push_back(is_terminal);
    facts.activity_type = activity_type_of(project, is_terminal, card_occurrences);
    facts.regular = !is_special_activity_type(facts.activity_type);
    const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
    // A group id is enough here, even if the project has no such group. Such a card can still fall
    // under an after-source policy, but its source_classes stay empty.
    facts.has_group = card.group_id.has_value() && !card.group_id->isEmpty();
    facts.core = !facts.has_group && facts.regular;
    QSet<QString> structure_ids;
    facts.structural_block = card.duration_units > 1;
    for (const LessonStructureOccurrence* occurrence : card_occurrences) {
      const LessonStructure* structure = project.lesson_structures.find(occurrence->structure_id);
      if (!structure) continue;
      structure_ids.insert(structure->id);
      facts.structural_block = facts.structural_block || structure->template_code == u"block";
    }
    const QSet<QString> allowed = explicit_allowed_periods(card, profile_id, structure_ids, period_rules);
    // Starts false when no period is prescribed, so a card without such rules is never "only
    // zero". If a zero and a regular period are allowed, the card allows zero but is not limited
    // to it; an unknown period counts as regular.
    bool only_zero = !allowed.isEmpty();
    for (const QString& period_id : allowed) {
      const BellPeriod* period = project.bell_periods.find(period_id);
      const bool zero = period && is_zero_slot(*period);
      facts.explicit_allows_zero = facts.explicit_allows_zero || zero;
      only_zero = only_zero && zero;
    }
    facts.explicit_only_zero = only_zero;
    facts.weeks = week_bits(card.week_mode);
    facts.student_target_ids = student_targets_of(project, card);
    for (const QString& class_id : facts.student_target_ids) facts.student_targets.push_back(classes.number(class_id));
    for (const QString& teacher_id : card.all_teacher_ids()) {
      const int teacher = teachers.number(teacher_id);
      if (std::find(facts.teachers.begin(), facts.teachers.end(), teacher) == facts.teachers.end()) {
        facts.teachers.push_back(teacher);
      }
    }
    if (facts.has_group) {
      for (const TimetableRule* rule : after_source_policies) {
        // The policy must name the group itself. An empty group list, which rule_matches_card
        // takes as no limit, is not enough here.
        if (!rule->targets.groups.contains(*card.group_id) || !rule_matches_card(*rule, card, profile_id)) continue;
        // The starting value of -1 means that no policy applies, so a missing or negative buffer
        // is raised to 0 to stay distinct from it. Buffers of 1 and 2 give 2.
        facts.after_source_buffer =
            std::max(facts.after_source_buffer, std::max(0, rule->config.value(QStringLiteral("buffer_periods")).toInt(0)));
      }
      if (group) {
        for (const QString& class_id : group->class_ids()) {
          const int number = classes.number(class_id);
          if (std::find(facts.source_classes.begin(), facts.source_classes.end(), number) == facts.source_classes.end()) {
            facts.source_classes.push_back(number);
          }
        }
      }
    }
    // The number is taken from the size just before the push. number_of cannot be used yet,
    // because it works from the card's address inside the vector.
    card_numbers.emplace(id, static_cast<int>(cards.size()));
    cards.push_back(std::move(facts));
  }

  // Sized only now because the card loop may have numbered subjects and classes that the project
  // does not hold.
  cards_by_subject.resize(static_cast<std::size_t>(subjects.size()));
  class_lessons.resize(static_cast<std::size_t>(classes.size()));
  for (const PrincipleCard& card : cards) {
    const int number = number_of(card);
    cards_by_subject[static_cast<std::size_t>(card.subject)].push_back(number);
    if (!card.has_group) {
      // Uses find rather than number, since a new class number would lie beyond the size just
      // fixed. The card is filed under its primary class only, even when it has several.
      if (const std::optional<int> primary = classes.find(card.record->class_id)) {
        class_lessons[static_cast<std::size_t>(*primary)].push_back(number);
      }
    }
    if (card.core) core_ids.insert(card.id);
  }

  // Lessons of a ready parallel or alternating unit are attended together, so the class is
  // split at that time and the unit counts towards its timetable.
  if (mandatory_parallel_rule) {
    // Calling graph() here compiles it during construction, and this is possible only because
    // cards and card_numbers are complete. Without a mandatory parallel rule the compilation waits
    // for the first use.
    for (const CompoundPlanningComponent& component : graph().graph.components) {
      if (!component.ready() || component.card_ids.size() < 2) continue;
      if (!component.relation_kinds.contains(u"parallel") && !component.relation_kinds.contains(u"alternating")) continue;
      // The unit counts as a whole or not at all: one unknown, special or terminal member leaves
      // every card in it as it was. This is also the only way in which a card with a group becomes
      // core.
      const bool regular_members = std::all_of(component.card_ids.begin(), component.card_ids.end(), [&](const QString& id) {
        const auto it = card_numbers.find(id);
        return it != card_numbers.end() && cards[static_cast<std::size_t>(it->second)].regular &&
               !terminal[static_cast<std::size_t>(it->second)];
      });
      if (!regular_members) continue;
      for (const QString& id : component.card_ids) {
        cards[static_cast<std::size_t>(card_numbers.at(id))].core = true;
        core_ids.insert(id);
      }
    }
  }
}

// Several threads may ask at once: one compiles while the others wait, and then all read the same
// result. graph_ is set as the last step, so if the compilation throws, nothing half-built is kept
// and the next call tries again.
const PrincipleGraphFacts& PrincipleIndexes::graph() const {
  std::call_once(graph_once_, [this] {
    auto facts = std::make_unique<PrincipleGraphFacts>();
    facts->graph = compile_compound_planning_graph(project);
    for (const auto& [first, second] : mandatory_parallel_card_pairs(facts->graph)) {
      const auto left = card_numbers.find(first);
      const auto right = card_numbers.find(second);
      if (left == card_numbers.end() || right == card_numbers.end()) continue;
      const auto [low, high] = std::minmax(left->second, right->second);
      // Packs both numbers into one key with the smaller in the upper half, so the order of the
      // pair does not matter: cards 7 and 3 give 3 * 2^32 + 7. parallel_pair must build its key in
      // the same way.
      facts->parallel_pairs.insert((std::uint64_t(std::uint32_t(low)) << 32) | std::uint32_t(high));
    }
    facts->in_consecutive_unit.assign(cards.size(), 0);
    for (const CompoundPlanningComponent& component : facts->graph.components) {
      if (!component.relation_kinds.contains(u"consecutive")) continue;
      for (const QString& id : component.card_ids) {
        if (const auto it = card_numbers.find(id); it != card_numbers.end()) {
          facts->in_consecutive_unit[static_cast<std::size_t>(it->second)] = 1;
        }
      }
    }
    graph_ = std::move(facts);
  });
  return *graph_;
}

// The table is used only for grades 1 to 12 and only when it has exactly 12 entries; grade 5 reads
// index 4. Otherwise the profile's value for an unknown grade applies, or 9 without a profile
// record. A result outside 0 to 24 is replaced by 8, so a stored 25 gives 8.
int PrincipleIndexes::recommended_latest_lesson(const PrincipleCard& card,
                                                                    const PrincipleProfile* profile) const {
  static const std::vector<int> default_table(DEFAULT_LATEST_PERIODS_BY_GRADE.begin(), DEFAULT_LATEST_PERIODS_BY_GRADE.end());
  const bool known = profile && profile->record;
  const std::vector<int>& table = known ? profile->record->latest_periods_by_grade : default_table;
  const int unknown = known ? profile->record->latest_period_unknown : 9;
  const bool by_grade = card.grade && *card.grade >= 1 && *card.grade <= 12 && table.size() == 12;
  const int value = by_grade ? table[static_cast<std::size_t>(*card.grade - 1)] : unknown;
  return value >= 0 && value <= 24 ? value : 8;
}

bool PrincipleIndexes::explicit_subject_block(const PrincipleCard& card) const {
  // The structural flag is tested first, so a structural block never triggers the graph
  // compilation. The card must be the element inside cards, not a copy, because number_of works
  // from its address.
  return card.structural_block || graph().in_consecutive_unit[static_cast<std::size_t>(number_of(card))];
}

bool PrincipleIndexes::parallel_pair(int first_card, int second_card) const {
  const auto [low, high] = std::minmax(first_card, second_card);
  return graph().parallel_pairs.contains((std::uint64_t(std::uint32_t(low)) << 32) | std::uint32_t(high));
}

void PrincipleIndexes::span_orders(const PrincipleProfile& profile, const QString& period_id,
                                                        int duration, QVarLengthArray<int, 12>& orders) const {
  orders.clear();
  const auto start = profile.span_position_of_period.find(period_id);
  if (duration < 1 || start == profile.span_position_of_period.end()) return;
  const std::size_t first = static_cast<std::size_t>(start->second);
  // The subtraction cannot wrap, since a stored span position is always below the number of slots.
  // With 8 slots and a start at position 6, a duration of 2 takes positions 6 and 7, while a
  // duration of 3 leaves the orders empty.
  if (profile.span_slots.size() - first < static_cast<std::size_t>(duration)) return;
  for (std::size_t slot = first; slot < first + static_cast<std::size_t>(duration); ++slot) {
    orders.append(profile.span_slots[slot].lesson_order);
  }
}

// The context can be reused from card to card. Old entries are cleared before the early return, so
// an ineligible card does not inherit those of the previous one, and the inner vectors keep their
// memory.
void PrincipleIndexes::fill_subject_run_context(const PrincipleCard* card, const PrincipleProfile* profile,
                                                SubjectRunContext& context, const std::vector<const Placement*>* placed,
                                                const QSet<QString>* absent) const {
  context.profile = profile;
  context.eligible = card && card->core;
  context.candidate_block = false;
  for (std::vector<SubjectRunContext::Entry>& entries : context.entries_by_column) entries.clear();
  if (!context.eligible || !profile) return;
  context.candidate_block = explicit_subject_block(*card);
  context.entries_by_column.resize(profile->day_ids.size());
  const int self = number_of(*card);
  QVarLengthArray<int, 12> orders;
  // Only the card being judged has to be core. Group lessons and special activities of the same
  // subject are collected as well if they share a class and a week with it.
  for (const int other_number : cards_by_subject[static_cast<std::size_t>(card->subject)]) {
    if (other_number == self) continue;
    const PrincipleCard& other = cards[static_cast<std::size_t>(other_number)];
    if (!(other.weeks & card->weeks)) continue;
    const bool shares_class = std::any_of(other.student_targets.begin(), other.student_targets.end(), [card](int target) {
      return std::find(card->student_targets.begin(), card->student_targets.end(), target) != card->student_targets.end();
    });
    if (!shares_class) continue;
    if (absent && absent->contains(other.id)) continue;
    // A given list is indexed by card number, so it must have an entry for every card, with null
    // for those not placed.
    const Placement* placement =
        placed ? (*placed)[static_cast<std::size_t>(other_number)] : project.placements.find(other.id);
    if (!placement) continue;
    // Lessons on days of other profiles never meet this profile's columns.
    const auto column = profile->day_column.find(placement->teaching_day_id);
    if (column == profile->day_column.end()) continue;
    orders.clear();
    if (const PrincipleProfile* own = profile_of(other)) {
      // The span is expanded in the other card's own profile, where its period is numbered. If it
      // does not fit there, the entry is still added, with no orders.
      span_orders(*own, placement->bell_period_id, other.record->duration_units, orders);
    }
    // Span order need not follow lesson order, so the orders are sorted here to keep the rule
    // stated for Entry.
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    context.entries_by_column[static_cast<std::size_t>(column->second)].push_back(
        {.orders = orders, .explicit_block = explicit_subject_block(other),
         .parallel_partner = parallel_pair(self, other_number)});
  }
}

// Lets a caller that fills many contexts look up each placement once. The pointers lead to the
// project's own placements, so the list has to be taken again after placements change.
std::vector<const Placement*> PrincipleIndexes::placed_by_card() const {
  std::vector<const Placement*> placed(cards.size(), nullptr);
  for (const PrincipleCard& card : cards) placed[static_cast<std::size_t>(number_of(card))] = project.placements.find(card.id);
  return placed;
}

}  // namespace zorvek
