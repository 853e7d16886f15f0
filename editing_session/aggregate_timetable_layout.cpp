/*
 * Lays out one profile's whole timetable as a table and fills its cells with card texts and
 * colours. In the day_class layout the rows are lesson slots and the columns pairs of day and
 * class; otherwise the rows are the entities chosen by mode_ and the columns pairs of day and
 * slot. arrange works out both axes, take stores them and rebuilds the index maps, and
 * project_cells finds the cells of each placement through those maps, so it needs the axes to be
 * taken first. The small queries read the stored state.
 */
#include "editing_session/aggregate_timetable_layout.h"

#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/card_class_ids.h"
#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/project_aggregate.h"
#include "domain/record_order.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"
#include "editing_session/session_view.h"
#include "sorting/scope_entity_sort.h"

#include <algorithm>

namespace zorvek {
namespace {

const QString EN_DASH = QStringLiteral("–");

// Whole-number keys first by value, then the others by their folded text.
bool grade_key_less(const QString& a, const QString& b) {
  bool a_number = false;
  bool b_number = false;
  const int a_value = a.toInt(&a_number);
  const int b_value = b.toInt(&b_number);
  // Exactly one of the two is a number, and it goes first. So "9" comes before "10", and both come
  // before "other".
  if (a_number != b_number) return a_number;
  if (a_number) return a_value < b_value;
  return code_point_less(folded_text(a), folded_text(b));
}

// Entities by (sort order, case-folded name, id).
template <class Record>
void sort_by_sort_order(std::vector<const Record*>& records) {
  std::sort(records.begin(), records.end(), [](const Record* a, const Record* b) {
    return entity_order_less(entity_order_key(*a), entity_order_key(*b));
  });
}

// Turns an unordered id set into a sorted list of ids and names. Ids without a record and inactive
// records are dropped, and the sort is what makes the order independent of the set's iteration.
template <class Record>
std::vector<AggregateTimetableLayout::Entity> entities_of(const OrderedMap<QString, Record>& records,
                                                         const QSet<QString>& ids, bool class_order) {
  std::vector<const Record*> active;
  for (const QString& id : ids) {
    const Record* record = records.find(id);
    if (record && record->active) active.push_back(record);
  }
  // An ordinary run-time branch, so both sort keys must compile for every record type this
  // template is used with, not only for classes.
  if (class_order) {
    std::sort(active.begin(), active.end(), [](const Record* a, const Record* b) {
      return scope_entity_sort_key(TimetableScope::Classes, *a) < scope_entity_sort_key(TimetableScope::Classes, *b);
    });
  } else {
    sort_by_sort_order(active);
  }
  std::vector<AggregateTimetableLayout::Entity> entities;
  for (const Record* record : active) entities.push_back({record->id, record->name});
  return entities;
}

// Keeps the order of ids and skips those without a record; when none is found the result is empty,
// which project_cells relies on to leave the part out.
template <class Map>
QString aggregate_joined_names(const Map& records, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) {
    if (const auto* record = records.find(id)) names << record->name;
  }
  return names.join(QStringLiteral(" + "));
}

// A colour the policy cannot read leaves the cell with the default surface rather than
// failing the whole table.
CardColorRoles card_colours(const LessonCard& card, const ProjectAggregate& project, const CardColorView& view) {
  try {
    // Only ZorvekError is turned into default colours; any other exception still reaches the
    // caller.
    return resolve_lesson_card_color(card, project, view);
  } catch (const ZorvekError&) {
    return CardColorRoles{};
  }
}


// Every mode not named here, all_classes included, falls to classes.
QString kind_of_mode(const QString& mode) {
  if (mode == u"all_teachers") return QStringLiteral("teacher");
  if (mode == u"all_subjects") return QStringLiteral("subject");
  if (mode == u"all_rooms") return QStringLiteral("room");
  return QStringLiteral("class");
}

}  // namespace

// Classes for which no grade number is found share the key "other", so they form one group instead
// of dropping out of the grade choice.
QString class_grade_key(const NamedEntity& school_class) {
  const std::optional<int> grade = grade_number(school_class.grade_label, school_class.name);
  return grade ? QString::number(*grade) : QStringLiteral("other");
}

// Lists each grade once, taken from the active classes of the profile: classes of grades 6, 5 and
// 5 give "5", "6". arrange derives the available grades in the same way, so a key from here is one
// it accepts for the same project and profile.
QStringList profile_grade_keys(const ProjectAggregate& project, const QString& profile_id) {
  const TimetableProfileScope scope = timetable_profile_scope(project, profile_id);
  QStringList available;
  for (const AggregateTimetableLayout::Entity& entity : entities_of(project.classes, scope.class_ids, true)) {
    // at() finds the record, since entities_of returned only ids that it had looked up in the same
    // map.
    const QString key = class_grade_key(project.classes.at(entity.id));
    if (!available.contains(key)) available << key;
  }
  std::sort(available.begin(), available.end(), grade_key_less);
  return available;
}

// Names the lowest of the chosen grades. The set has no order of its own, hence the sort; with
// nothing chosen the result is empty.
QString AggregateTimetableLayout::day_class_grade() const {
  QStringList grades(day_class_grades_.begin(), day_class_grades_.end());
  if (grades.isEmpty()) return {};
  std::sort(grades.begin(), grades.end(), grade_key_less);
  return grades.front();
}

// The day_class layout shows classes whatever mode_ says, so mode_ counts only in the other
// layout.
QString AggregateTimetableLayout::entity_kind() const {
  return layout_mode_ == u"day_class" ? QStringLiteral("class") : kind_of_mode(mode_);
}

// Outside day_class the answer comes from the current row filter and not from the stored visible
// list. A missing or unset filter shows every entity, whereas a filter holding an empty set shows
// none.
QSet<QString> AggregateTimetableLayout::visible_entity_ids() const {
  QSet<QString> ids;
  if (layout_mode_ == u"day_class") {
    for (const Entity& entity : visible_entities_) ids.insert(entity.id);
    return ids;
  }
  const auto filter = row_filters_.find(mode_);
  for (const Entity& entity : all_entities_) {
    if (filter == row_filters_.end() || !filter->second || filter->second->contains(entity.id)) ids.insert(entity.id);
  }
  return ids;
}

// Compares what is visible instead of asking whether a filter is set: a filter that names every
// entity counts as showing all, even if it also holds ids that the table does not have. In
// day_class the visible entities are a subset of all, so equal sizes suffice.
bool AggregateTimetableLayout::shows_all_entities() const {
  if (layout_mode_ == u"day_class") return visible_entities_.size() == all_entities_.size();
  const auto filter = row_filters_.find(mode_);
  if (filter == row_filters_.end() || !filter->second) return true;
  QSet<QString> all;
  for (const Entity& entity : all_entities_) all.insert(entity.id);
  return visible_entity_ids() == all;
}

QString AggregateTimetableLayout::entity_id(int row) const {
  // In day_class a row carries the id of a lesson slot, which must not be handed out as an entity
  // id.
  if (layout_mode_ == u"day_class" || row < 0 || row >= row_total()) return {};
  return rows_[static_cast<std::size_t>(row)].id;
}

bool AggregateTimetableLayout::is_day_start_column(int column) const {
  // Column 0 is not reported although it opens the first day: there is no column before it to
  // compare with.
  if (column <= 0 || column >= column_total()) return false;
  return columns_[static_cast<std::size_t>(column)].day_index !=
         columns_[static_cast<std::size_t>(column - 1)].day_index;
}

// Widens from the given column in both directions while the day stays the same. This needs the
// columns of a day to be adjacent, as arrange emits them: with 5 slots a day, column 7 gives the
// bounds 5 and 9.
std::optional<std::pair<int, int>> AggregateTimetableLayout::day_group_bounds(int column) const {
  if (column < 0 || column >= column_total()) return std::nullopt;
  const int day = columns_[static_cast<std::size_t>(column)].day_index;
  int first = column;
  int last = column;
  while (first > 0 && columns_[static_cast<std::size_t>(first - 1)].day_index == day) --first;
  while (last + 1 < column_total() && columns_[static_cast<std::size_t>(last + 1)].day_index == day) ++last;
  return std::pair{first, last};
}

int AggregateTimetableLayout::row_line_count(int row) const {
  if (row < 0 || row >= row_total() || column_total() == 0) return 1;
  int lines = 0;
  // The cells are ordered by row and then column, so lower_bound lands on the first filled cell of
  // the row and the loop ends at the next row. The result is the card count of the fullest cell, 0
  // for a row without cards.
  for (auto it = cells_.lower_bound({row, 0}); it != cells_.end() && it->first.first == row; ++it) {
    lines = std::max(lines, static_cast<int>(it->second.lesson_ids.size()));
  }
  return lines;
}

// Returns the new axes instead of storing them; take does that. It still changes two members on
// the way: day_class_grades_ is narrowed to grades that exist, and the row filter lookup may add
// an unset entry for mode_.
AggregateTimetableLayout::Arrangement AggregateTimetableLayout::arrange(const ProjectAggregate& project,
                                                                     const QString& profile_id) {
  const TimetableProfileScope scope = timetable_profile_scope(project, profile_id);
  const bool day_class = layout_mode_ == u"day_class";
  const QString kind = entity_kind();

  std::vector<Entity> entities;
  if (kind == u"teacher") {
    entities = entities_of(project.teachers, scope.teacher_ids, false);
  } else if (kind == u"subject") {
    entities = entities_of(project.subjects, scope.subject_ids, false);
  } else if (kind == u"room") {
    entities = entities_of(project.rooms, scope.room_ids, false);
  } else {
    entities = entities_of(project.classes, scope.class_ids, true);
  }

  const ProfileGrid grid(project, profile_id);
  std::vector<const TimetableRow*> lesson_rows;
  // These pointers lead into the rows of grid, which therefore has to live until the headings are
  // built.
  for (const int row : grid.lesson_rows()) lesson_rows.push_back(&grid.rows()[static_cast<std::size_t>(row)]);

  std::vector<Entity> all_rows;
  std::vector<Entity> rows;
  std::vector<Entity> visible;
  std::vector<Column> columns;
  QHash<QString, int> row_targets;
  QStringList days;
  for (const TeachingDay* day : grid.days()) days.push_back(day->id);
  if (day_class) {
    QStringList available;
    for (const Entity& entity : entities) {
      const QString key = class_grade_key(project.classes.at(entity.id));
      if (!available.contains(key)) available << key;
    }
    std::sort(available.begin(), available.end(), grade_key_less);
    QSet<QString> chosen;
    for (const QString& grade : day_class_grades_) {
      if (available.contains(grade)) chosen.insert(grade);
    }
    // Grades that the profile lacks were dropped above. If none is left, the lowest available one
    // is taken: a choice of "9" where only "5" and "6" exist becomes "5", so the table is not left
    // without columns while there are classes and days.
    if (chosen.isEmpty() && !available.isEmpty()) chosen.insert(available.front());
    // Written back so that day_class_grade names a grade that is really shown.
    day_class_grades_ = chosen;
    for (const Entity& entity : entities) {
      if (chosen.contains(class_grade_key(project.classes.at(entity.id)))) visible.push_back(entity);
    }
    for (const TimetableRow* row : lesson_rows) {
      // The period id becomes the row id, through which project_cells later finds the row. All
      // four texts go into one arg call, so a percent sign in an inserted text is not taken for a
      // place marker.
      all_rows.push_back({*row->period_id, QStringLiteral("%1. óra\n%2%3%4")
                                               .arg(row->lesson_number ? QString::number(*row->lesson_number)
                                                                       : QString(), row->start_time, EN_DASH, row->end_time)});
      // Keeps the index that the grid gives the row; the position in all_rows counts lesson rows
      // only and can differ from it.
      row_targets.insert(*row->period_id, row->index);
    }
    rows = all_rows;
    for (qsizetype day = 0; day < days.size(); ++day) {
      const QString& day_name = project.teaching_days.at(days[day]).name;
      for (const Entity& entity : visible) {
        // The fourth value is -1 because a column stands for a class here and fixes no lesson row;
        // row_targets gives that by period. With 4 visible classes, the class at index 2 on the
        // day at index 1 stands in column 1 * 4 + 2 = 6.
        columns.push_back({days[day], entity.id, day_name + QLatin1Char('\n') + entity.name, -1, static_cast<int>(day)});
      }
    }
  } else {
    all_rows = entities;
    // The subscript adds an unset filter for a mode that has none, which means the same as no
    // entry: every entity is shown.
    const std::optional<QSet<QString>>& filter = row_filters_[mode_];
    for (const Entity& entity : entities) {
      if (!filter || filter->contains(entity.id)) rows.push_back(entity);
    }
    visible = rows;
    for (qsizetype day = 0; day < days.size(); ++day) {
      // Slot columns are narrow in text: "Hétfő" and lesson 3 give "Hé" above "3.".
      const QString prefix = project.teaching_days.at(days[day]).name.left(2);
      for (const TimetableRow* row : lesson_rows) {
        const QString number = row->lesson_number ? QString::number(*row->lesson_number) : QString();
        columns.push_back({days[day], *row->period_id, prefix + QLatin1Char('\n') + number + QLatin1Char('.'),
                           row->index, static_cast<int>(day)});
      }
    }
  }
  return {.all_rows = std::move(all_rows), .rows = std::move(rows), .entities = std::move(entities),
          .visible = std::move(visible), .columns = std::move(columns), .row_targets = std::move(row_targets)};
}

// Replaces both axes and then the indexes built from them, which must always match rows_ and
// columns_. cells_ is not touched, and its keys still count the rows and columns for which they
// were made.
void AggregateTimetableLayout::take(Arrangement arrangement) {
  all_rows_ = std::move(arrangement.all_rows);
  rows_ = std::move(arrangement.rows);
  all_entities_ = std::move(arrangement.entities);
  visible_entities_ = std::move(arrangement.visible);
  columns_ = std::move(arrangement.columns);
  day_class_row_targets_ = std::move(arrangement.row_targets);
  row_index_.clear();
  for (std::size_t row = 0; row < rows_.size(); ++row) row_index_.insert(rows_[row].id, static_cast<int>(row));
  column_index_.clear();
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    // second_key is a class id in day_class and a slot id otherwise, so the same map serves both
    // layouts.
    column_index_.emplace(std::pair{columns_[column].day_id, columns_[column].second_key}, static_cast<int>(column));
  }
}

// An empty cell has no entry and gives a null pointer. A pointer that is returned leads into
// cells_ and lasts only as long as that entry.
const AggregateTimetableLayout::CellContent* AggregateTimetableLayout::cell_at(int row, int column) const {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

// Gives the ids under which a card appears in the current layout, hidden ones included;
// project_cells drops those without a row.
QStringList AggregateTimetableLayout::card_entities(const ProjectAggregate& project, const LessonCard& card) const {
  const QString kind = entity_kind();
  if (kind == u"teacher") return card.all_teacher_ids();
  if (kind == u"subject") return {card.subject_id};
  if (kind == u"room") return card.all_room_ids();
  return card_and_group_class_ids(project, card);
}

// Builds the cells anew and returns them without changing the layout. With only_columns the result
// holds cells of those columns alone, and a listed column without cards has no entry at all.
AggregateTimetableLayout::Cells AggregateTimetableLayout::project_cells(
    const ProjectAggregate& project, const SessionView& view, const std::optional<std::vector<int>>& only_columns) const {
  const bool day_class = layout_mode_ == u"day_class";
  QSet<QString> days_wanted;
  if (only_columns) {
    // The column numbers are not range-checked here, so they must belong to the current columns_.
    for (int column : *only_columns) days_wanted.insert(columns_[static_cast<std::size_t>(column)].day_id);
  }
  std::vector<const Placement*> placements;
  for (const auto& [id, placement] : project.placements) {
    if (!only_columns || days_wanted.contains(placement.teaching_day_id)) placements.push_back(&placement);
  }
  // Fixes the order of cards within a cell regardless of the order of the placements map. The
  // first card also sets the colours of the cell, so this order shows in more than the text.
  std::sort(placements.begin(), placements.end(), [](const Placement* a, const Placement* b) {
    if (a->stack_order != b->stack_order) return a->stack_order < b->stack_order;
    return code_point_less(a->lesson_card_id, b->lesson_card_id);
  });
  const std::vector<BellPeriod> lessons =
      ordered_profile_periods(project, view.schedule_profile_id, true).value_or(std::vector<BellPeriod>{});
  const QSet<int> wanted_columns =
      only_columns ? QSet<int>(only_columns->begin(), only_columns->end()) : QSet<int>();
  const CardColorView colour_view{.view_type = day_class ? QStringLiteral("all_classes") : mode_,
                                  .color_basis = color_basis_};
  Cells cells;
  for (const Placement* placement : placements) {
    const LessonCard* card = project.lesson_cards.find(placement->lesson_card_id);
    if (!card || card_profile_id(project, *card) != view.schedule_profile_id) continue;
    // Only the three known week modes are shown; a card with any other value is left out of the
    // table.
    if (card->week_mode != u"every" && card->week_mode != u"A" && card->week_mode != u"B") continue;
    if (!placement_matches_teaching_period(*placement, view.teaching_period_id) ||
        !card_matches_teaching_period(project, *card, view.teaching_period_id, placement)) {
      continue;
    }
    QStringList span_slots;
    for (const BellPeriod& slot : occupied_from_ordered_lessons(lessons, placement->bell_period_id,
                                                                card->duration_units)) {
      span_slots << slot.id;
    }
    // Without a span the card is still shown in the slot where it was placed.
    if (span_slots.isEmpty()) span_slots << placement->bell_period_id;

    const QStringList classes = card_and_group_class_ids(project, *card);
    // The target entities with the cells of each.
    std::vector<std::pair<QString, std::vector<CellKey>>> targets;
    if (day_class) {
      std::vector<int> rows;
      for (const QString& slot : span_slots) {
        const auto row = row_index_.constFind(slot);
        if (row != row_index_.constEnd()) rows.push_back(*row);
      }
      if (rows.empty()) continue;
      // Each class of the card gets its own target with all the rows of the span: 2 slots and 2
      // classes make 4 cells, two for each class.
      for (const QString& class_id : classes) {
        const auto column = column_index_.find({placement->teaching_day_id, class_id});
        // A class outside the chosen grades has no column, and only that class is skipped.
        if (column == column_index_.end()) continue;
        std::vector<CellKey> keys;
        for (int row : rows) keys.emplace_back(row, column->second);
        targets.emplace_back(class_id, std::move(keys));
      }
    } else {
      std::vector<int> columns;
      for (const QString& slot : span_slots) {
        const auto column = column_index_.find({placement->teaching_day_id, slot});
        if (column != column_index_.end()) columns.push_back(column->second);
      }
      // None of the slots is a column of the table, so the card has no cell whatever its entities
      // are.
      if (columns.empty()) continue;
      for (const QString& entity : card_entities(project, *card)) {
        const auto row = row_index_.constFind(entity);
        // An entity that the row filter hides, or that is not active in the profile, has no row.
        if (row == row_index_.constEnd()) continue;
        std::vector<CellKey> keys;
        for (int column : columns) keys.emplace_back(*row, column);
        targets.emplace_back(entity, std::move(keys));
      }
    }
    // A refresh of some columns reads only the cards in them: the texts and colours below
    // are the costly part, and a plan's step refreshes hundreds of cards one by one.
    if (only_columns) {
      for (auto& target : targets) {
        std::erase_if(target.second, [&](const CellKey& key) { return !wanted_columns.contains(key.second); });
      }
      std::erase_if(targets, [](const auto& target) { return target.second.empty(); });
      if (targets.empty()) continue;
    }

    // Texts of the card, once for all its targets.
    QString subject = card->title_override;
    // The card's own title wins, then the name of its subject, and a fixed word stands in when
    // both are empty, so the text is never blank.
    if (subject.isEmpty()) {
      if (const NamedEntity* record = project.subjects.find(card->subject_id)) subject = record->name;
    }
    if (subject.isEmpty()) subject = QStringLiteral("Óra");
    const QString class_names = aggregate_joined_names(project.classes, classes);
    const QString teacher_names = aggregate_joined_names(project.teachers, card->all_teacher_ids());
    const QString room_names = aggregate_joined_names(project.rooms, card->all_room_ids());
    const bool ab_week = card->week_mode != u"every";
    // Where classes are the rows or columns, the heading already names the class and the cell
    // shows the subject. Elsewhere it shows the classes, or a dash for a card without any.
    QString label = day_class || mode_ == u"all_classes" ? subject : (class_names.isEmpty() ? EN_DASH : class_names);
    // A card of one week only carries its letter: "Fizika" in week B becomes "Fizika  [B]".
    if (ab_week) label += QStringLiteral("  [%1]").arg(card->week_mode);
    QStringList detail_parts;
    for (const QString& part : {subject, class_names, teacher_names, room_names,
                                ab_week ? QStringLiteral("%1 hét").arg(card->week_mode) : QStringLiteral("minden héten")}) {
      // Leaving out empty parts keeps separators from standing side by side, for example when a
      // card has no room.
      if (!part.isEmpty()) detail_parts << part;
    }
    const QString detail = detail_parts.join(QStringLiteral(" · "));

    for (const auto& [entity, keys] : targets) {
      CardColorView target_view = colour_view;
      // The colour is asked for each target separately, as the policy receives the target's id and
      // may answer differently for two teachers of one card.
      target_view.target_entity_id = entity;
      const CardColorRoles colours = card_colours(*card, project, target_view);
      for (const CellKey& key : keys) {
        // The subscript creates the cell at its first card, so only cells with cards exist in the
        // map.
        CellContent& content = cells[key];
        // Has to be tested before the id is appended below: only the first card sets the colours,
        // and later ones add their texts alone.
        if (content.lesson_ids.isEmpty()) {
          content.background = colours.background;
          content.accent = colours.accent;
        }
        // The three lists grow together, so the same index in each belongs to the same card.
        content.lesson_ids << card->id;
        content.labels << label;
        content.detail_lines << detail;
      }
    }
  }
  return cells;
}

}  // namespace zorvek
