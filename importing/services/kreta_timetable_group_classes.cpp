#include "importing/services/kreta_timetable_group_classes.h"

#include "domain/folded_text.h"
#include "domain/text_rules.h"
#include "importing/group_class_resolution.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// The classes that our own export recorded for the group, when every one of them is a class
// of the file; nothing otherwise, so that an edited record never brings in a class the file
// does not have.
std::optional<QStringList> classes_recorded_for(const QString& group, const std::map<QString, QStringList>& recorded,
                                                const QStringList& class_names) {
  const auto found = recorded.find(group);
  if (found == recorded.end() || found->second.isEmpty()) return std::nullopt;
  const QSet<QString> known(class_names.begin(), class_names.end());
  for (const QString& name : found->second) {
    if (!known.contains(name)) return std::nullopt;
  }
  return sorted_timetable_names(found->second);
}

// The classes that a group's name names ("9.C/D angol 2", "9/A-B német", "8.a–8.b fiú
// testnevelés"), read as the master-data import reads group names, when every one of them is
// a class of the file; nothing otherwise. A grade alone ("10. évf. francia") is left to the
// planner: such a group often takes only some of the grade's classes (those of one site, say),
// and a guess would give it wrong ones. A name that lists more than the parser reads is asked.
std::optional<QStringList> classes_named_by(const QString& group, const QStringList& class_names) {
  std::map<std::pair<int, QString>, QStringList> by_token;
  for (const QString& name : class_names) {
    const ParsedGroupClassMarker own = parse_group_class_marker(name);
    if (own.pattern_kind == GroupClassPatternKind::ExplicitSingle && own.class_tokens.size() == 1) {
      by_token[own.class_tokens.front()].append(name);
    }
  }
  const ParsedGroupClassMarker marker = parse_group_class_marker(group);
  QStringList classes;
  switch (marker.pattern_kind) {
    case GroupClassPatternKind::ExplicitSingle:
    case GroupClassPatternKind::ExplicitMulti:
    case GroupClassPatternKind::CompactMulti:
      for (const auto& token : marker.class_tokens) {
        const auto found = by_token.find(token);
        if (found == by_token.end() || found->second.size() != 1) return std::nullopt;
        classes.append(found->second.front());
      }
      break;
    default:
      return std::nullopt;
  }
  if (classes.isEmpty()) return std::nullopt;
  return sorted_timetable_names(classes);
}

bool covers(const std::optional<QStringList>& given, const QStringList& classes) {
  return given && std::all_of(classes.begin(), classes.end(), [&](const QString& name) { return given->contains(name); });
}

// How the lessons of one group name sit across its classes: each class's lessons as (week,
// day, number, subject, teacher).
enum class SharedLessons { All, None, Some };

SharedLessons shared_lessons(const std::vector<const KretaTimetableLesson*>& rows, const QStringList& classes) {
  QHash<QString, QSet<QString>> classes_by_lesson;
  for (const KretaTimetableLesson* row : rows) {
    const QString key = QStringList{row->week_mode, QString::number(row->weekday), QString::number(row->lesson_number),
                                    row->subject_name, row->teacher_name}
                            .join(QChar(0x1F));
    classes_by_lesson[key].insert(row->class_name);
  }
  bool all = true;
  bool none = true;
  for (const QSet<QString>& in : classes_by_lesson) {
    if (in.size() != classes.size()) all = false;
    if (in.size() > 1) none = false;
  }
  return all ? SharedLessons::All : none ? SharedLessons::None : SharedLessons::Some;
}

// "„angol 1” (9.A, 9.B)" for the first few groups, then how many more.
QString listed_groups(const std::vector<std::pair<QString, QStringList>>& groups) {
  constexpr std::size_t SHOWN = 5;
  QStringList parts;
  for (std::size_t index = 0; index < std::min(groups.size(), SHOWN); ++index) {
    parts.append(QStringLiteral("„%1” (%2)").arg(groups[index].first, groups[index].second.join(QStringLiteral(", "))));
  }
  QString text = parts.join(QStringLiteral(", "));
  if (groups.size() > SHOWN) text += QStringLiteral(" és további %1").arg(groups.size() - SHOWN);
  return text;
}

}  // namespace

KretaTimetableGroupReading read_kreta_timetable_groups(const std::vector<KretaTimetableLesson>& lessons,
                                                       const QStringList& group_names, const QStringList& class_names,
                                                       const std::map<QString, QStringList>& recorded_classes) {
  QHash<QString, QStringList> row_classes;  // in the file's order
  QHash<QString, std::vector<const KretaTimetableLesson*>> class_rows;
  QSet<QString> classless;
  for (const KretaTimetableLesson& lesson : lessons) {
    if (lesson.group_name.isEmpty()) continue;
    if (lesson.class_name.isEmpty()) {
      classless.insert(lesson.group_name);
      continue;
    }
    QStringList& classes = row_classes[lesson.group_name];
    if (!classes.contains(lesson.class_name)) classes.append(lesson.class_name);
    class_rows[lesson.group_name].push_back(&lesson);
  }
  QSet<QString> taken;
  for (const QString& group : group_names) taken.insert(folded_text(group));

  KretaTimetableGroupReading reading;
  std::vector<std::pair<QString, QStringList>> resolved;
  for (const QString& group : group_names) {
    const QStringList classes = row_classes.value(group);
    const std::optional<QStringList> recorded = classes_recorded_for(group, recorded_classes, class_names);
    const std::optional<QStringList> named = classes_named_by(group, class_names);
    if (classes.isEmpty()) {
      // KRÉTA's template has one class per row, so a group of several classes comes without
      // one; our own export records them beside the sheets, and a name often says them.
      if (recorded) {
        resolved.emplace_back(group, *recorded);
      } else if (named) {
        resolved.emplace_back(group, *named);
      } else {
        reading.unresolved_groups.append(group);
      }
      continue;
    }
    if (classes.size() == 1 || covers(recorded, classes) || covers(named, classes)) {
      resolved.emplace_back(group, sorted_timetable_names(classes));
      continue;
    }
    const SharedLessons shared = shared_lessons(class_rows.value(group), classes);
    if (shared == SharedLessons::All) {
      resolved.emplace_back(group, sorted_timetable_names(classes));
      continue;
    }
    // Rows without a class could belong to any of the split groups: asked, as is a group
    // that some lessons give jointly and others apart.
    bool askable = shared == SharedLessons::Some || classless.contains(group);
    std::vector<std::pair<QString, QString>> split;
    QSet<QString> new_names;
    for (const QString& school_class : sorted_timetable_names(classes)) {
      const QString name = school_class + u' ' + group;
      const QString folded = folded_text(name);
      if (taken.contains(folded) || new_names.contains(folded) ||
          character_count(name) > KRETA_TIMETABLE_MAX_FIELD_LENGTH) {
        askable = true;
      }
      new_names.insert(folded);
      split.emplace_back(school_class, name);
    }
    if (askable) {
      reading.unresolved_groups.append(group);
      reading.ambiguous_groups.append(group);
      continue;
    }
    for (const auto& [school_class, name] : split) {
      taken.insert(folded_text(name));
      resolved.emplace_back(name, QStringList{school_class});
    }
    reading.split_groups.emplace(group, std::move(split));
  }
  QStringList order;
  for (const auto& entry : resolved) order.append(entry.first);
  order = sorted_timetable_names(order);
  QHash<QString, QStringList> by_name;
  for (auto& [name, classes] : resolved) by_name.insert(name, std::move(classes));
  for (const QString& name : order) reading.group_class_names.emplace_back(name, by_name.value(name));
  reading.unresolved_groups = sorted_timetable_names(reading.unresolved_groups);
  reading.ambiguous_groups = sorted_timetable_names(reading.ambiguous_groups);
  return reading;
}

void rename_split_groups(std::vector<KretaTimetableLesson>& lessons, const KretaTimetableGroupReading& reading) {
  for (KretaTimetableLesson& lesson : lessons) {
    const auto found = reading.split_groups.find(lesson.group_name);
    if (found == reading.split_groups.end()) continue;
    for (const auto& [school_class, name] : found->second) {
      if (school_class == lesson.class_name) lesson.group_name = name;
    }
  }
}

QStringList group_reading_warnings(const KretaTimetableGroupReading& reading) {
  QStringList warnings;
  if (!reading.split_groups.empty()) {
    QStringList names;
    for (const auto& entry : reading.split_groups) names.append(entry.first);
    std::vector<std::pair<QString, QStringList>> split;
    for (const QString& group : sorted_timetable_names(names)) {
      QStringList classes;
      for (const auto& [school_class, name] : reading.split_groups.at(group)) classes.append(school_class);
      split.emplace_back(group, classes);
    }
    warnings.append(QStringLiteral("%1 csoportnév több osztály soraiban is szerepel, ezért osztályonként külön csoport "
                                   "lett belőlük, az osztály nevével a csoportnév előtt (például „%2”): %3. Ha "
                                   "valamelyik az osztályok közös csoportja, írd az osztályait a csoport nevébe "
                                   "(például „9.AB angol 1”), és importáld újra.")
                        .arg(split.size())
                        .arg(reading.split_groups.at(split.front().first).front().second, listed_groups(split)));
  }
  if (!reading.ambiguous_groups.isEmpty()) {
    constexpr qsizetype SHOWN = 5;
    QStringList names;
    for (const QString& group : reading.ambiguous_groups.mid(0, SHOWN)) names.append(QStringLiteral("„%1”").arg(group));
    if (reading.ambiguous_groups.size() > SHOWN) {
      names.append(QStringLiteral("további %1").arg(reading.ambiguous_groups.size() - SHOWN));
    }
    warnings.append(QStringLiteral("%1 csoportnév több osztály soraiban is szerepel, de a fájlból nem dönthető el, "
                                   "hogy közös csoport-e vagy osztályonként külön csoport: %2. Importálás előtt add "
                                   "meg az osztályait.")
                        .arg(reading.ambiguous_groups.size())
                        .arg(names.join(QStringLiteral(", "))));
  }
  return warnings;
}

}  // namespace zorvek
