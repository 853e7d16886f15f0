/*
 * Renders a timetable rule as a Hungarian sentence and measures what a draft rule would meet in
 * the open project. A description starts from the target names, tries the rule types whose wording
 * depends on their configuration or targets, and falls back to a table of templates by rule type.
 * Templates are filled by plain text replacement, first from the target texts and then from the
 * rule's configuration. The measurement matches lesson cards against the draft's targets and runs
 * the checks on a separate copy of the project.
 */
#include "application/editing/rule_descriptions.h"

#include "application/checks/check_service.h"
#include "application/checks/room_minimums.h"
#include "application/project/project_service.h"
#include "domain/folded_text.h"
#include "domain/hungarian_article.h"
#include "domain/text_rules.h"

#include <QJsonValue>

#include <algorithm>
#include <map>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// Works for every record type that has a name. Names follow the order of the ids, and ids without
// a record are skipped, so a list of unknown ids gives an empty text just as an empty list does.
template <class Record>
QString names_of(const OrderedMap<QString, Record>& records, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) {
    if (const Record* record = records.find(id)) names.push_back(record->name);
  }
  return names.join(u", "_s);
}

// A configuration value as stored: whole numbers as digits, texts as they are.
QString stored(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? u"true"_s : u"false"_s;
  if (value.isDouble()) {
    const double number = value.toDouble();
    // JSON keeps numbers as doubles, so a whole one is printed through an integer: 3.0 becomes
    // "3", while 2.5 stays "2.5". Null, arrays and objects fall through to an empty text.
    return number == static_cast<double>(static_cast<qint64>(number)) ? QString::number(static_cast<qint64>(number))
                                                                       : QString::number(number);
  }
  return {};
}

// The descriptions by rule type; "{key}" names a configuration value, the other placeholders
// the target texts. "{article:key}" and "{Article:key}" stand for the article ("a"/"az",
// "A"/"Az") that the value of the same placeholder takes.
const std::map<QString, QString>& templates() {
  // Built on the first call and shared afterwards. A configuration placeholder must match the key
  // in the rule's config letter for letter: teacher_daily_max with max_lessons_per_day 6 and a
  // teacher named Anna reads "Anna egy tanítási napon legfeljebb 6 órát tarthat."
  static const std::map<QString, QString> table{
      {u"teacher_daily_min"_s, u"{teachers} tanítási napján lehetőleg legalább {min_lessons_per_day} órát tartson."_s},
      {u"teacher_daily_max"_s, u"{teachers} egy tanítási napon legfeljebb {max_lessons_per_day} órát tarthat."_s},
      {u"teacher_weekly_days_max"_s, u"{teachers} egy héten legfeljebb {max_days_per_week} napon tanítson."_s},
      {u"teacher_consecutive_max"_s, u"{teachers} legfeljebb {max_consecutive_lessons} egymást követő órát tarthasson."_s},
      {u"teacher_daily_gaps_max"_s, u"{teachers} naponta legfeljebb {max_gaps_per_day} lyukasórával rendelkezzen."_s},
      {u"teacher_weekly_gaps_max"_s, u"{teachers} hetente legfeljebb {max_gaps_per_week} lyukasórával rendelkezzen."_s},
      {u"teacher_daily_site_transitions_max"_s,
       u"{teachers} naponta legfeljebb {max_site_transitions_per_day} alkalommal váltson helyszínt."_s},
      {u"teacher_weekly_site_transitions_max"_s,
       u"{teachers} hetente legfeljebb {max_site_transitions_per_week} alkalommal váltson helyszínt."_s},
      {u"class_daily_max"_s, u"{classes} egy tanítási napon legfeljebb {max_lessons_per_day} órán vehet részt."_s},
      {u"class_daily_gaps_max"_s, u"{scope} tanórai napjában legfeljebb {max_gaps_per_day} lyukasóra lehet."_s},
      {u"teacher_unavailable_time"_s,
       u"{teachers} {article:weekday} {weekday}. tanítási napon {start_time} és {end_time} között nem taníthat."_s},
      {u"room_unavailable_time"_s,
       u"{rooms} {article:weekday} {weekday}. tanítási napon {start_time} és {end_time} között nem használható."_s},
      {u"parallel_groups_same_time"_s, u"{groups} csoportok órái azonos időpontban legyenek."_s},
      {u"student_conflict_groups_not_same_time"_s, u"{groups} csoportok foglalkozásai nem lehetnek azonos időpontban."_s},
      {u"subject_time_window"_s, u"{Article:subjects} {subjects} órák {earliest_time} és {latest_time} között legyenek {scope}."_s},
      {u"consecutive_lessons_required"_s, u"{Article:subjects} {subjects} órák {block_size} órás összefüggő blokkokban legyenek {scope}."_s},
      {u"consecutive_lessons_avoid"_s,
       u"A kijelölt órák ne alkossanak {block_size} órás közvetlenül egymást követő blokkot."_s},
      {u"time_window_weekly_max"_s,
       u"{teachers} a kijelölt időablakban hetente legfeljebb {max_per_week} alkalommal taníthat."_s},
      {u"teacher_lunch_break_min"_s,
       u"{teachers} számára {start_time}–{end_time} között legalább {min_free_minutes} perc összefüggő ebédszünet szükséges."_s},
      {u"afternoon_load_limit"_s, u"{actor} délutáni terhelésének maximuma {maximum} ({metric})."_s},
      {u"daily_load_balance"_s, u"{actor} napi terhelései legfeljebb {max_difference} periódussal térjenek el."_s},
      {u"isolated_late_lesson"_s, u"{actor} késői blokkja előtt ne legyen legalább {min_gap_periods} periódusnyi lyuk."_s},
      {u"target_latest_period"_s, u"{scope} foglalkozása a kijelölt legkésőbbi perióduson belül maradjon."_s},
      {u"late_start_days_max"_s, u"{scope} hetente legfeljebb {max_days_per_week} napon kezdjen későn."_s},
      {u"weekly_distribution"_s, u"A kijelölt foglalkozások heti elosztási feltétele: {metric} = {value}."_s},
      {u"lesson_relation"_s, u"A két kijelölt foglalkozás időkapcsolata teljesüljön."_s},
      {u"block_start_window"_s, u"A kijelölt dupla/tripla blokk csak a megengedett periódusokban kezdődjön."_s},
      {u"block_forbidden_break"_s, u"A kijelölt dupla/tripla blokk ne haladjon át a kiválasztott szüneten."_s},
  };
  return table;
}

// Takes the text by value and replaces each name in three forms: lower-case article, capital
// article and the value itself. A placeholder found in neither map stays in the text;
// human_description relies on this to put in {minimums} and {buffer} after the call. Where a
// configuration key has the same name as a target text, the target text wins because it is put in
// first.
QString fill(QString text, const std::map<QString, QString>& values, const QJsonObject& config) {
  const auto put = [&text](const QString& name, const QString& value) {
    text.replace(u"{article:"_s + name + u'}', hungarian_article(value));
    text.replace(u"{Article:"_s + name + u'}', hungarian_article(value, true));
    text.replace(u'{' + name + u'}', value);
  };
  for (const auto& [name, value] : values) put(name, value);
  for (auto it = config.begin(); it != config.end(); ++it) put(it.key(), stored(it.value()));
  return text;
}

}  // namespace

// The special cases return before the table is consulted, so their order matters only against the
// table. An empty result means that the rule type has no template.
QString human_description(const ProjectAggregate& project, const TimetableRule& rule) {
  const QString teachers = names_of(project.teachers, rule.targets.teachers);
  const QString classes = names_of(project.classes, rule.targets.classes);
  const QString groups = names_of(project.groups, rule.targets.groups);
  const QString subjects = names_of(project.subjects, rule.targets.subjects);
  const QString rooms = names_of(project.rooms, rule.targets.rooms);
  // Classes go before groups, and a general phrase stands in when neither gives a name. The actor
  // prefers teachers over this scope, and the owners prefer subjects over teachers, so a rule with
  // both subjects and teachers is described by its subjects.
  const QString scope = !classes.isEmpty() ? classes : !groups.isEmpty() ? groups : u"a kiválasztott körben"_s;
  const QString actor = teachers.isEmpty() ? scope : teachers;
  const QString owners = subjects.isEmpty() ? teachers : subjects;
  const std::map<QString, QString> values{{u"teachers"_s, teachers}, {u"classes"_s, classes}, {u"groups"_s, groups},
                                          {u"subjects"_s, subjects}, {u"rooms"_s, rooms},     {u"scope"_s, scope},
                                          {u"actor"_s, actor},       {u"owners"_s, owners}};

  if (is_weekly_room_minimum_rule(rule)) {
    struct Minimum {
      QString key;
      QString text;
    };
    std::vector<Minimum> minimums;
    const QMap<QString, int> by_room = room_minimums(rule);
    for (auto it = by_room.begin(); it != by_room.end(); ++it) {
      const Room* room = project.rooms.find(it.key());
      // A room that the project no longer holds is shown by its id here, unlike in names_of, so
      // its minimum is not lost from the sentence.
      const QString name = room ? room->name : it.key();
      minimums.push_back({folded_text(name), u"%1: legalább %2 óra"_s.arg(name, QString::number(it.value()))});
    }
    // The map yields rooms by id; the list is wanted by case-folded name. The stable sort leaves
    // rooms with equal folded names in id order, so the sentence is the same on each call.
    std::stable_sort(minimums.begin(), minimums.end(),
                     [](const Minimum& a, const Minimum& b) { return code_point_less(a.key, b.key); });
    QStringList listed;
    for (const Minimum& minimum : minimums) listed.push_back(minimum.text);
    // The minimums are put in after fill, so room names inside them are not searched for
    // placeholders. Two rooms with minimums 2 and 1 read "A: legalább 2 óra, B: legalább 1 óra".
    return fill(u"{Article:subjects} {subjects} óráinál {scope} minden kijelölt elemére külön teljesüljön a heti teremelosztás: "
                u"{minimums}. A további alkalmak a következő használható termekből választhatnak: {rooms}."_s,
                values, {})
        .replace(u"{minimums}"_s, listed.join(u", "_s));
  }
  if (rule.rule_type == u"group_placement_policy"_s) {
    if (rule.config.value(u"mode"_s).toString() == u"allowed_periods"_s) {
      return fill(u"{groups} kizárólag a kijelölt órarendi periódusokban helyezhető el."_s, values, {});
    }
    // An absent buffer is described as 0 periods. The configuration is not passed to fill, so the
    // value has to be put in by the replace below.
    const QString buffer = rule.config.contains(u"buffer_periods"_s) ? stored(rule.config.value(u"buffer_periods"_s)) : u"0"_s;
    return fill(u"{groups} a forrásosztályok utolsó rendes órája után, {buffer} periódus ráhagyással helyezhető el."_s,
                values, {})
        .replace(u"{buffer}"_s, buffer);
  }
  if (rule.rule_type == u"room_preference_policy"_s) {
    return fill(rule.requirement_level == u"mandatory"_s ? u"{owners} számára {rooms} kötelező teremkészlet."_s
                                                         : u"{owners} számára {rooms} kedvelt teremkészlet."_s,
                values, {});
  }
  // The availability of a class or group is stored under the teacher type without teachers:
  // it is described by its class or group.
  if (rule.rule_type == u"teacher_unavailable_time"_s && teachers.isEmpty()) {
    // Must come before the table lookup, because the table holds the same rule type with a
    // sentence that begins with the teachers' names and would begin with nothing here.
    return fill(u"{scope} {article:weekday} {weekday}. tanítási napon {start_time} és {end_time} között nem elérhető."_s, values,
                rule.config);
  }
  const auto found = templates().find(rule.rule_type);
  return found == templates().end() ? QString() : fill(found->second, values, rule.config);
}

// Returns the number of matching cards first and the number of findings second. The two are
// independent: one finding may concern several cards, and a matching card may have none.
std::pair<int, int> rule_impact(const ProjectService& projects, const TimetableRule& draft) {
  const ProjectAggregate& live = projects.project();
  int matching = 0;
  for (const auto& [id, card] : live.lesson_cards) {
    // An empty target list does not filter. Otherwise one shared id is enough: targets {T1, T2}
    // match a card taught by T2 and T3.
    const auto any_named = [](const QStringList& named, const QStringList& own) {
      return named.isEmpty() || std::any_of(own.begin(), own.end(), [&](const QString& x) { return named.contains(x); });
    };
    // The kinds of target are joined by "and": a draft naming teacher T1 and subject S1 matches
    // only cards that have both. A card without a group fails as soon as the draft names a group.
    const bool matches = any_named(draft.targets.teachers, card.all_teacher_ids()) &&
                         any_named(draft.targets.classes, card.all_class_ids()) &&
                         (draft.targets.groups.isEmpty() || (card.group_id && draft.targets.groups.contains(*card.group_id))) &&
                         (draft.targets.subjects.isEmpty() || draft.targets.subjects.contains(card.subject_id));
    if (matches) ++matching;
  }
  ProjectAggregate copy = live;
  // A draft that edits a stored rule carries that rule's id and so replaces it in the copy;
  // otherwise the old and the new version would both be checked.
  copy.timetable_rules.insert_or_assign(draft.id, draft);
  // The checks read their project through a ProjectService, so the copy gets one of its own, which
  // shares the repository and recovery store of the open one.
  ProjectService detached(projects.repository(), projects.recovery_store(), copy);
  CheckService checks(detached);
  const std::vector<CheckIssue> issues = checks.run();
  // The full check also reports findings of other rules and general ones; only those carrying the
  // draft's id are counted.
  const int violations = static_cast<int>(std::count_if(issues.begin(), issues.end(), [&](const CheckIssue& issue) {
    return issue.rule_id == draft.id;
  }));
  return {matching, violations};
}

}  // namespace zorvek
