/*
 * Turns the entities of one section into sorted rows for the manual entry list. collect() pairs
 * each entity's display entry with its sort keys, the rows are sorted once, and the entries are
 * then moved out without the keys.
 */
#include "ui/shell/guided_entry_rows.h"

#include "sorting/hungarian_natural_key.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

struct SortableEntry {
  HungarianSortKey name_key{};
  int sort_order = 0;
  ManualEntry entry{};
};

// A detail with an empty part leaves no stray separator at either end.
QString trimmed_detail(QString detail) {
  // Spaces and middle dots are stripped from both ends but kept inside: an empty code and two
  // classes give " · 2 kapcsolt osztály", which becomes "2 kapcsolt osztály".
  const auto is_edge = [](QChar c) { return c.isSpace() || c == u'·'; };
  qsizetype start = 0;
  qsizetype end = detail.size();
  while (start < end && is_edge(detail[start])) ++start;
  while (end > start && is_edge(detail[end - 1])) --end;
  return detail.mid(start, end - start);
}

QString with_activity(const QString& detail, bool active) {
  return active ? detail : trimmed_detail(detail + QStringLiteral(" · Inaktív"));
}

template <typename Entity, typename Detail>
void collect(const OrderedMap<QString, Entity>& entities, Detail detail, std::vector<SortableEntry>& rows) {
  for (const auto& [id, entity] : entities) {
    rows.push_back({.name_key = hungarian_natural_key(entity.name),
                    .sort_order = entity.sort_order,
                    .entry = {.id = id, .title = entity.name, .detail = with_activity(detail(entity), entity.active)}});
  }
}

// A filled list of source classes decides the count, and class_id then adds nothing to it. Without
// the list, a set class_id counts as one.
qsizetype linked_class_count(const Group& group) {
  if (!group.source_class_ids.isEmpty()) return group.source_class_ids.size();
  return group.class_id.isEmpty() ? 0 : 1;
}

}  // namespace

std::vector<ManualEntry> guided_entry_rows(const ProjectAggregate& project, const QString& section) {
  std::vector<SortableEntry> rows;
  const auto code = [](const auto& entity) { return entity.code; };
  if (section == u"teachers") {
    collect(project.teachers, [](const Teacher& teacher) {
      return teacher.specialty.isEmpty() ? QStringLiteral("Nincs megadott szak") : teacher.specialty;
    }, rows);
  } else if (section == u"classes") {
    collect(project.classes, code, rows);
  } else if (section == u"groups") {
    collect(project.groups, [](const Group& group) {
      // Both values go into one arg() call, so a code that happens to contain "%2" is not taken
      // for a placeholder.
      return trimmed_detail(QStringLiteral("%1 · %2 kapcsolt osztály")
          .arg(group.code, QString::number(linked_class_count(group))));
    }, rows);
  } else if (section == u"rooms") {
    collect(project.rooms, code, rows);
  } else if (section == u"subjects") {
    collect(project.subjects, code, rows);
  }
  // The id is the map key and thus unique within the section, so rows with equal name and sort
  // order still get a fixed order although the sort is not stable.
  std::ranges::sort(rows, [](const SortableEntry& left, const SortableEntry& right) {
    return std::tie(left.name_key, left.sort_order, left.entry.id) <
           std::tie(right.name_key, right.sort_order, right.entry.id);
  });
  std::vector<ManualEntry> entries;
  entries.reserve(rows.size());
  for (SortableEntry& row : rows) entries.push_back(std::move(row.entry));
  return entries;
}

}  // namespace zorvek
