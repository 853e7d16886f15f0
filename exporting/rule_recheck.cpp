/*
 * Judges the timetable rules once more against the rows that are about to be exported and turns
 * each broken rule into one preflight issue. evaluate_export_rules narrows the rows with
 * rule_rows, and affected_cards picks the check by rule type and reads its limits from the rule's
 * JSON. The daily and consecutive checks sort rows into buckets per day and week and judge each
 * bucket as a whole. The checks return card ids: an empty list means the rule holds, and no list
 * means it was not judged. Rows are passed as pointers into the caller's vector, which must stay
 * alive and unchanged meanwhile.
 */
#include "exporting/rule_recheck.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {
namespace {

using Rows = std::vector<const TimetableLessonRow*>;

// The weeks a row is taught in: "every" belongs to both.
QStringList weeks_of(const TimetableLessonRow& row) {
  if (row.week_mode == u"every") return {QStringLiteral("A"), QStringLiteral("B")};
  return {row.week_mode};
}

// The lesson numbers a row occupies: its starting number and the following ones over its
// duration (at least one).
std::vector<int> lesson_numbers_of(const TimetableLessonRow& row) {
  // Lesson 3 with a duration of 2 gives 3 and 4; a duration of 0 still gives 3, so a row never
  // vanishes from the counts.
  std::vector<int> numbers;
  for (int offset = 0; offset < std::max(1, row.duration_units); ++offset) numbers.push_back(row.lesson_number + offset);
  return numbers;
}

// Ids are not made unique: an every-week lesson on a day that breaks a limit in both weeks is
// listed once for week A and once for week B.
QStringList cards_of(const Rows& rows) {
  QStringList ids;
  for (const TimetableLessonRow* row : rows) ids << row->card_id;
  return ids;
}

bool listed(const QStringList& targets, const QString& id) { return targets.contains(id); }

// The result follows the order of the rule's targets. An empty target list matches nothing here,
// whereas in rule_rows an empty list restricts nothing.
QStringList entities_among(const QStringList& targets, const QStringList& ids) {
  QStringList entities;
  for (const QString& target : targets) {
    if (ids.contains(target)) entities << target;
  }
  return entities;
}

// A lesson of a group drawn from several classes counts for each of those classes; a row without
// source classes counts for its own class.
QStringList audience_of(const TimetableLessonRow& row) {
  return row.group_source_class_ids.isEmpty() ? QStringList{row.class_id} : row.group_source_class_ids;
}

// Buckets of rows under a text key, in the order they were first filled.
class Buckets {
 public:
  // The size is read before the new bucket is appended, so it is exactly that bucket's position.
  // For a known key try_emplace leaves the stored position alone and the row joins the existing
  // bucket.
  void add(const QString& key, const TimetableLessonRow* row) {
    auto [it, inserted] = index_.try_emplace(key, buckets_.size());
    if (inserted) buckets_.emplace_back();
    buckets_[it->second].push_back(row);
  }
  const std::vector<Rows>& all() const { return buckets_; }

 private:
  // Maps a key to a position in buckets_. The map itself sorts by key, so the vector is what keeps
  // the first-filled order and makes the order of reported cards follow the rows.
  std::map<QString, std::size_t> index_;
  std::vector<Rows> buckets_;
};

// The unit separator keeps the parts apart: without it "1" and "12" would give the same key as
// "11" and "2". It relies on the parts not containing that character.
QString key_of(std::initializer_list<QString> parts) { return QStringList(parts).join(QChar(0x1f)); }

// One bucket holds one entity's rows for one weekday, week and profile. A teacher's load is the
// sum of durations, so lessons of 2, 2 and 1 units make 5; a class's load is the number of
// different slots taken.
QStringList daily_max(const Rows& selected, const SnapshotRule& rule, bool teacher, int maximum) {
  Buckets buckets;
  for (const TimetableLessonRow* row : selected) {
    if (!teacher && !row->counts_towards_class_daily_max) continue;
    const QStringList entities =
        teacher ? entities_among(rule.teachers, row->teacher_ids.isEmpty() ? QStringList{row->teacher_id} : row->teacher_ids)
                : entities_among(rule.classes, audience_of(*row));
    for (const QString& entity : entities) {
      for (const QString& week : weeks_of(*row)) {
        buckets.add(key_of({entity, QString::number(row->weekday_key), week, row->profile_id}), row);
      }
    }
  }
  QStringList affected;
  for (const Rows& bucket : buckets.all()) {
    int load = 0;
    if (teacher) {
      for (const TimetableLessonRow* row : bucket) load += std::max(1, row->duration_units);
    } else {
      // Two groups of one class in the same slot are one lesson of the class.
      QSet<QString> slots_taken;
      for (const TimetableLessonRow* row : bucket) {
        if (!row->occupied_slot_ids.isEmpty()) {
          for (const QString& id : row->occupied_slot_ids) slots_taken.insert(id);
        } else {
          // Without slot ids the profile and lesson number stand in for them, so two groups that
          // both have lesson 3 still add a single entry to the set.
          for (int number : lesson_numbers_of(*row)) {
            slots_taken.insert(row->profile_id + u':' + QString::number(number));
          }
        }
      }
      load = static_cast<int>(slots_taken.size());
    }
    // A load equal to the maximum is allowed. Beyond it the whole day's cards are reported, since
    // no single lesson is the surplus one.
    if (load > maximum) affected += cards_of(bucket);
  }
  return affected;
}

// Counts the free lesson numbers between the first and last lesson of a day. When the rule names
// groups, they alone are judged and its classes are not looked at here.
QStringList daily_gaps(const Rows& selected, const SnapshotRule& rule, int maximum) {
  Buckets buckets;
  for (const TimetableLessonRow* row : selected) {
    if (!row->counts_towards_class_daily_max) continue;
    QStringList entities;
    if (!rule.groups.isEmpty()) {
      if (row->group_id && rule.groups.contains(*row->group_id)) entities << *row->group_id;
    } else {
      for (const QString& target : rule.classes) {
        if (target == row->class_id || row->group_source_class_ids.contains(target)) entities << target;
      }
    }
    for (const QString& entity : entities) {
      for (const QString& week : weeks_of(*row)) buckets.add(key_of({entity, QString::number(row->weekday_key), week}), row);
    }
  }
  QStringList affected;
  for (const Rows& bucket : buckets.all()) {
    std::set<int> numbers;
    for (const TimetableLessonRow* row : bucket) {
      for (int number : lesson_numbers_of(*row)) numbers.insert(number);
    }
    // Numbers 1, 2 and 5 span 5 places with 3 of them taken, so there are 2 gaps. The set counts a
    // number once even when several rows hold it; lessons missing before the first or after the
    // last are no gaps.
    const int gaps = numbers.empty() ? 0 : *numbers.rbegin() - *numbers.begin() + 1 - static_cast<int>(numbers.size());
    if (gaps > maximum) affected += cards_of(bucket);
  }
  return affected;
}

// The ends do not count as overlap: a lesson ending at 10:00 does not touch a window starting at
// 10:00. Times are compared as text, which gives the right order as long as all of them are
// zero-padded, as "08:00" is.
QStringList forbidden_window(const Rows& selected, int weekday, const QString& start, const QString& end) {
  QStringList affected;
  for (const TimetableLessonRow* row : selected) {
    if (row->weekday_key == weekday && row->start_time < end && row->end_time > start) affected << row->card_id;
  }
  return affected;
}

// Both limits are inclusive, so a lesson may start exactly at the earliest time and end exactly at
// the latest. The text comparison needs the same zero-padded form as in forbidden_window.
QStringList outside_window(const Rows& selected, const QString& earliest, const QString& latest) {
  QStringList affected;
  for (const TimetableLessonRow* row : selected) {
    if (row->start_time < earliest || row->end_time > latest) affected << row->card_id;
  }
  return affected;
}

// Whether two rows are taught in a common week: an every-week row shares both.
bool weeks_meet(const TimetableLessonRow& first, const TimetableLessonRow& second) {
  return first.week_mode == u"every" || second.week_mode == u"every" || first.week_mode == second.week_mode;
}

// The cards of the rule's linked-lesson relations, as the checks make them, whose rows in the
// output do not share their time: a parallel relation's rows start and end together on one
// day in a common week, an alternating relation's rows hold one cell, one in week A and one in
// week B. A relation with fewer than two of its cards in the output is not judged here; the
// checks report cards that are not placed.
QStringList parallel_groups(const ExportSnapshot& snapshot, const std::vector<TimetableLessonRow>& rows,
                            const SnapshotRule& rule) {
  // Built from all output rows rather than the rule's selection, so the rule's filters cannot drop
  // one side of a relation. A card with several rows is represented by its first.
  QHash<QString, const TimetableLessonRow*> row_of_card;
  for (const TimetableLessonRow& row : rows) {
    if (!row_of_card.contains(row.card_id)) row_of_card.insert(row.card_id, &row);
  }
  QStringList affected;
  for (const SnapshotLinkedRelation& relation : snapshot.parallel_relations) {
    if (relation.rule_id != rule.id) continue;
    Rows members;
    for (const QString& card : relation.card_ids) {
      // A card that is not in the output gives a null pointer and is left out of the members.
      if (const TimetableLessonRow* row = row_of_card.value(card)) members.push_back(row);
    }
    if (members.size() < 2) continue;
    const TimetableLessonRow& first = *members.front();
    const bool together = std::all_of(members.begin(), members.end(), [&](const TimetableLessonRow* row) {
      const bool same_time = row->weekday_key == first.weekday_key && row->start_time == first.start_time &&
                             row->end_time == first.end_time;
      // The first member is compared with itself too and cannot differ from its own week, hence
      // the exception. Two rows in weeks A and B pass; two rows both in week A fail.
      if (relation.kind == u"alternating") return same_time && (row == &first || row->week_mode != first.week_mode);
      return same_time && weeks_meet(*row, first);
    });
    if (!together) affected += cards_of(members);
  }
  return affected;
}

// Finds the longest run of adjacent lesson numbers per profile, weekday and week, and compares it
// with the block size. Days without a selected lesson have no bucket and are not judged.
QStringList consecutive(const Rows& selected, int block, bool required) {
  // Every lesson number a multi-slot lesson covers counts, and an every-week lesson belongs
  // to both weeks, as in the other rules: a double lesson is a block of two.
  Buckets buckets;
  for (const TimetableLessonRow* row : selected) {
    for (const QString& week : weeks_of(*row)) {
      buckets.add(key_of({row->profile_id, QString::number(row->weekday_key), week}), row);
    }
  }
  QStringList affected;
  for (const Rows& bucket : buckets.all()) {
    std::set<int> numbers;
    for (const TimetableLessonRow* row : bucket) {
      for (int number : lesson_numbers_of(*row)) numbers.insert(number);
    }
    int longest = 0;
    int run = 0;
    int previous = 0;
    for (int number : numbers) {
      // The set yields the numbers in ascending order without repeats, so one look back is enough.
      // For 1, 2, 4, 5, 6 the run goes 1, 2, 1, 2, 3 and the longest is 3.
      run = run > 0 && number == previous + 1 ? run + 1 : 1;
      previous = number;
      longest = std::max(longest, run);
    }
    // With a longest run of 3, a required block of 3 is met and one of 4 is not, while a block of
    // 3 to avoid is already a violation.
    const bool violated = required ? longest < block : longest >= block;
    if (violated) affected += cards_of(bucket);
  }
  return affected;
}

// The keys a rule type needs; a configuration without them is not judged.
bool has_keys(const QJsonObject& config, std::initializer_list<const char*> keys) {
  return std::all_of(keys.begin(), keys.end(), [&config](const char* key) { return config.contains(QLatin1String(key)); });
}

std::optional<QStringList> affected_cards(const ExportSnapshot& snapshot, const std::vector<TimetableLessonRow>& rows,
                                          const SnapshotRule& rule, const Rows& selected) {
  // Text that is not a JSON object gives an empty object here, so has_keys fails and the rule is
  // left unjudged instead of being checked against zero limits.
  const QJsonObject config = QJsonDocument::fromJson(rule.config_json.toUtf8()).object();
  const QString& type = rule.rule_type;
  if (type == u"class_daily_max" || type == u"teacher_daily_max") {
    if (!has_keys(config, {"max_lessons_per_day"})) return std::nullopt;
    return daily_max(selected, rule, type == u"teacher_daily_max", config.value("max_lessons_per_day").toInt());
  }
  if (type == u"class_daily_gaps_max") {
    if (!has_keys(config, {"max_gaps_per_day"})) return std::nullopt;
    return daily_gaps(selected, rule, config.value("max_gaps_per_day").toInt());
  }
  // The room or teacher needs no check here, because rule_rows has already kept just the rows that
  // match the rule's targets.
  if (type == u"room_unavailable_time" || type == u"teacher_unavailable_time") {
    if (!has_keys(config, {"weekday", "start_time", "end_time"})) return std::nullopt;
    return forbidden_window(selected, config.value("weekday").toInt(), config.value("start_time").toString(),
                            config.value("end_time").toString());
  }
  if (type == u"subject_time_window") {
    if (!has_keys(config, {"earliest_time", "latest_time"})) return std::nullopt;
    return outside_window(selected, config.value("earliest_time").toString(), config.value("latest_time").toString());
  }
  if (type == u"parallel_groups_same_time") return parallel_groups(snapshot, rows, rule);
  if (type == u"consecutive_lessons_required" || type == u"consecutive_lessons_avoid") {
    if (!has_keys(config, {"block_size"})) return std::nullopt;
    return consecutive(selected, config.value("block_size").toInt(), type == u"consecutive_lessons_required");
  }
  // A type without a check in this chain ends here unjudged, so a new rule type raises no issue
  // until it gets a branch.
  return std::nullopt;
}

}  // namespace

// The filters are combined with "and", and an empty list restricts nothing, so a rule without
// targets selects all rows. A class matches through the row's own class or through a source class
// of its group. A row without a group or room fails a filter on groups or rooms.
Rows rule_rows(const std::vector<TimetableLessonRow>& rows, const SnapshotRule& rule) {
  Rows selected;
  for (const TimetableLessonRow& row : rows) {
    if (!rule.profiles.isEmpty() && !listed(rule.profiles, row.profile_id)) continue;
    if (!rule.teachers.isEmpty() && !listed(rule.teachers, row.teacher_id)) continue;
    if (!rule.classes.isEmpty() && !listed(rule.classes, row.class_id) &&
        std::none_of(row.group_source_class_ids.begin(), row.group_source_class_ids.end(),
                     [&rule](const QString& id) { return rule.classes.contains(id); })) {
      continue;
    }
    if (!rule.groups.isEmpty() && !(row.group_id && listed(rule.groups, *row.group_id))) continue;
    if (!rule.subjects.isEmpty() && !listed(rule.subjects, row.subject_id)) continue;
    if (!rule.rooms.isEmpty() && !(row.room_id && listed(rule.rooms, *row.room_id))) continue;
    selected.push_back(&row);
  }
  return selected;
}

std::vector<ExportPreflightIssue> evaluate_export_rules(const ExportSnapshot& snapshot,
                                                        const std::vector<TimetableLessonRow>& rows) {
  std::vector<ExportPreflightIssue> findings;
  for (const SnapshotRule& rule : snapshot.rules) {
    if (!rule.active) continue;
    const std::optional<QStringList> affected = affected_cards(snapshot, rows, rule, rule_rows(rows, rule));
    // A rule that was not judged and a rule that holds both leave no trace in the findings.
    if (!affected || affected->isEmpty()) continue;
    // Any level other than "mandatory" yields a warning, so an unknown level does not become a
    // blocker.
    const bool mandatory = rule.requirement_level == u"mandatory";
    findings.push_back(make_preflight_issue(
        QStringLiteral("rule_") + rule.rule_type, mandatory ? PreflightSeverity::Blocker : PreflightSeverity::Warning,
        mandatory ? QStringLiteral("Kötelező órarendi szabály sérül.") : QStringLiteral("Ajánlott órarendi szabály sérül."),
        *affected));
  }
  return findings;
}

}  // namespace zorvek
