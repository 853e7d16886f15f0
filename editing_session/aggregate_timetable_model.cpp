#include "editing_session/aggregate_timetable_model.h"

#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/record_order.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"
#include "sorting/scope_entity_sort.h"

#include <algorithm>

#include <utility>

namespace zorvek {
namespace {

const QStringList MODES{QStringLiteral("all_classes"), QStringLiteral("all_teachers"), QStringLiteral("all_subjects"),
                        QStringLiteral("all_rooms")};
const QString EN_DASH = QStringLiteral("–");

const QList<int> REFRESH_ROLES{Qt::DisplayRole,
                               Qt::BackgroundRole,
                               Qt::ToolTipRole,
                               Qt::AccessibleTextRole,
                               AggregateTimetableModel::LessonIdsRole,
                               AggregateTimetableModel::ActiveLessonIdRole,
                               AggregateTimetableModel::AccentRole};

// Whole-number keys first by value, then the others by their folded text.
bool grade_key_less(const QString& a, const QString& b) {
  bool a_number = false;
  bool b_number = false;
  const int a_value = a.toInt(&a_number);
  const int b_value = b.toInt(&b_number);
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

template <class Record>
std::vector<AggregateTimetableModel::Entity> entities_of(const OrderedMap<QString, Record>& records,
                                                         const QSet<QString>& ids, bool class_order) {
  std::vector<const Record*> active;
  for (const QString& id : ids) {
    const Record* record = records.find(id);
    if (record && record->active) active.push_back(record);
  }
  if (class_order) {
    std::sort(active.begin(), active.end(), [](const Record* a, const Record* b) {
      return scope_entity_sort_key(TimetableScope::Classes, *a) < scope_entity_sort_key(TimetableScope::Classes, *b);
    });
  } else {
    sort_by_sort_order(active);
  }
  std::vector<AggregateTimetableModel::Entity> entities;
  for (const Record* record : active) entities.push_back({record->id, record->name});
  return entities;
}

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
    return resolve_lesson_card_color(card, project, view);
  } catch (const ZorvekError&) {
    return CardColorRoles{};
  }
}

}  // namespace

QString class_grade_key(const NamedEntity& school_class) {
  const std::optional<int> grade = grade_number(school_class.grade_label, school_class.name);
  return grade ? QString::number(*grade) : QStringLiteral("other");
}

QStringList profile_grade_keys(const ProjectAggregate& project, const QString& profile_id) {
  const TimetableProfileScope scope = timetable_profile_scope(project, profile_id);
  QStringList available;
  for (const AggregateTimetableModel::Entity& entity : entities_of(project.classes, scope.class_ids, true)) {
    const QString key = class_grade_key(project.classes.at(entity.id));
    if (!available.contains(key)) available << key;
  }
  std::sort(available.begin(), available.end(), grade_key_less);
  return available;
}

AggregateTimetableModel::AggregateTimetableModel(GridModelSession session, const QString& mode, QObject* parent)
    : QAbstractTableModel(parent),
      AggregateTimetableLayout(MODES.contains(mode) ? mode : MODES.front()),
      session_(session) {
  for (const QString& each : MODES) row_filters_.emplace(each, std::nullopt);
  follow_grid_events(session_.events, this, &AggregateTimetableModel::rebuild,
                     &AggregateTimetableModel::refresh_placement, &AggregateTimetableModel::preview_changed);
  connect(&session_.events, &SessionEvents::placementBatchFinished, this,
          &AggregateTimetableModel::refresh_batch_columns);
  rebuild();
}

// --- Settings -----------------------------------------------------------------------------

void AggregateTimetableModel::set_mode(const QString& mode) {
  const QString next = MODES.contains(mode) ? mode : MODES.front();
  if (next == mode_) return;
  mode_ = next;
  // The session's preview card stays, so its colours stay until it changes.
  highlights_.active_lesson_id.reset();
  highlights_.attention_lesson_ids.clear();
  highlights_.attention_visible = false;
  rebuild();
}

void AggregateTimetableModel::set_layout_mode(const QString& layout) {
  const QString next = layout == u"day_class" ? QStringLiteral("day_class") : QStringLiteral("weekly");
  if (next == layout_mode_) return;
  layout_mode_ = next;
  set_active_lesson(std::nullopt);
  highlights_.attention_lesson_ids.clear();
  highlights_.attention_visible = false;
  rebuild();
}

void AggregateTimetableModel::set_day_class_grades(const QStringList& grades) {
  QSet<QString> next;
  for (const QString& grade : grades) {
    if (!grade.isEmpty()) next.insert(grade);
  }
  if (next == day_class_grades_) return;
  day_class_grades_ = next;
  if (layout_mode_ != u"day_class") return;
  set_active_lesson(std::nullopt);
  rebuild();
}

void AggregateTimetableModel::set_day_class_grade(const QString& grade) {
  set_day_class_grades(grade.isEmpty() ? QStringList() : QStringList{grade});
}

void AggregateTimetableModel::set_color_basis(const QString& basis) {
  const QString next = normalize_timetable_color_basis(basis);
  if (next == color_basis_) return;
  color_basis_ = next;
  rebuild();
}

void AggregateTimetableModel::set_visible_entity_ids(const QStringList& entity_ids) {
  if (layout_mode_ == u"day_class") return;
  QSet<QString> all;
  for (const Entity& entity : all_entities_) all.insert(entity.id);
  QSet<QString> chosen;
  for (const QString& id : entity_ids) {
    if (all.contains(id)) chosen.insert(id);
  }
  const std::optional<QSet<QString>> next = chosen == all ? std::nullopt : std::optional(chosen);
  if (next == row_filters_[mode_]) return;
  row_filters_[mode_] = next;
  rebuild();
}

void AggregateTimetableModel::show_all_entities() {
  if (layout_mode_ == u"day_class" || !row_filters_[mode_]) return;
  row_filters_[mode_].reset();
  rebuild();
}

// --- Projection ---------------------------------------------------------------------------

QStringList AggregateTimetableModel::lesson_classes(const LessonCard& card) const {
  QStringList classes;
  const auto add = [&classes](const QString& id) {
    if (!id.isEmpty() && !classes.contains(id)) classes << id;
  };
  for (const QString& id : card.all_class_ids()) add(id);
  if (card.group_id) {
    if (const Group* group = session_.commands.project().groups.find(*card.group_id)) {
      if (group->source_class_ids.isEmpty()) {
        add(group->class_id);
      } else {
        for (const QString& id : group->source_class_ids) add(id);
      }
    }
  }
  return classes;
}

QStringList AggregateTimetableModel::card_entities(const LessonCard& card) const {
  const QString kind = entity_kind();
  if (kind == u"teacher") return card.all_teacher_ids();
  if (kind == u"subject") return {card.subject_id};
  if (kind == u"room") return card.all_room_ids();
  return lesson_classes(card);
}

AggregateTimetableModel::Cells AggregateTimetableModel::project_cells(
    const std::optional<std::vector<int>>& only_columns) const {
  const ProjectAggregate& project = session_.commands.project();
  const SessionView& view = session_.grid.view();
  const bool day_class = layout_mode_ == u"day_class";
  QSet<QString> days_wanted;
  if (only_columns) {
    for (int column : *only_columns) days_wanted.insert(columns_[static_cast<std::size_t>(column)].day_id);
  }
  std::vector<const Placement*> placements;
  for (const auto& [id, placement] : project.placements) {
    if (!only_columns || days_wanted.contains(placement.teaching_day_id)) placements.push_back(&placement);
  }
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
    if (span_slots.isEmpty()) span_slots << placement->bell_period_id;

    const QStringList classes = lesson_classes(*card);
    // The target entities with the cells of each.
    std::vector<std::pair<QString, std::vector<CellKey>>> targets;
    if (day_class) {
      std::vector<int> rows;
      for (const QString& slot : span_slots) {
        const auto row = row_index_.constFind(slot);
        if (row != row_index_.constEnd()) rows.push_back(*row);
      }
      if (rows.empty()) continue;
      for (const QString& class_id : classes) {
        const auto column = column_index_.find({placement->teaching_day_id, class_id});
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
      if (columns.empty()) continue;
      for (const QString& entity : card_entities(*card)) {
        const auto row = row_index_.constFind(entity);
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
    if (subject.isEmpty()) {
      if (const NamedEntity* record = project.subjects.find(card->subject_id)) subject = record->name;
    }
    if (subject.isEmpty()) subject = QStringLiteral("Óra");
    const QString class_names = aggregate_joined_names(project.classes, classes);
    const QString teacher_names = aggregate_joined_names(project.teachers, card->all_teacher_ids());
    const QString room_names = aggregate_joined_names(project.rooms, card->all_room_ids());
    const bool ab_week = card->week_mode != u"every";
    QString label = day_class || mode_ == u"all_classes" ? subject : (class_names.isEmpty() ? EN_DASH : class_names);
    if (ab_week) label += QStringLiteral("  [%1]").arg(card->week_mode);
    QStringList detail_parts;
    for (const QString& part : {subject, class_names, teacher_names, room_names,
                                ab_week ? QStringLiteral("%1 hét").arg(card->week_mode) : QStringLiteral("minden héten")}) {
      if (!part.isEmpty()) detail_parts << part;
    }
    const QString detail = detail_parts.join(QStringLiteral(" · "));

    for (const auto& [entity, keys] : targets) {
      CardColorView target_view = colour_view;
      target_view.target_entity_id = entity;
      const CardColorRoles colours = card_colours(*card, project, target_view);
      for (const CellKey& key : keys) {
        CellContent& content = cells[key];
        if (content.lesson_ids.isEmpty()) {
          content.background = colours.background;
          content.accent = colours.accent;
        }
        content.lesson_ids << card->id;
        content.labels << label;
        content.detail_lines << detail;
      }
    }
  }
  return cells;
}

void AggregateTimetableModel::rebuild() {
  const ProjectAggregate& project = session_.commands.project();
  const QString& profile_id = session_.grid.view().schedule_profile_id;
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
    if (chosen.isEmpty() && !available.isEmpty()) chosen.insert(available.front());
    day_class_grades_ = chosen;
    for (const Entity& entity : entities) {
      if (chosen.contains(class_grade_key(project.classes.at(entity.id)))) visible.push_back(entity);
    }
    for (const TimetableRow* row : lesson_rows) {
      all_rows.push_back({*row->period_id, QStringLiteral("%1. óra\n%2%3%4")
                                               .arg(row->lesson_number ? QString::number(*row->lesson_number)
                                                                       : QString(), row->start_time, EN_DASH, row->end_time)});
      row_targets.insert(*row->period_id, row->index);
    }
    rows = all_rows;
    for (qsizetype day = 0; day < days.size(); ++day) {
      const QString& day_name = project.teaching_days.at(days[day]).name;
      for (const Entity& entity : visible) {
        columns.push_back({days[day], entity.id, day_name + QLatin1Char('\n') + entity.name, -1, static_cast<int>(day)});
      }
    }
  } else {
    all_rows = entities;
    const std::optional<QSet<QString>>& filter = row_filters_[mode_];
    for (const Entity& entity : entities) {
      if (!filter || filter->contains(entity.id)) rows.push_back(entity);
    }
    visible = rows;
    for (qsizetype day = 0; day < days.size(); ++day) {
      const QString prefix = project.teaching_days.at(days[day]).name.left(2);
      for (const TimetableRow* row : lesson_rows) {
        const QString number = row->lesson_number ? QString::number(*row->lesson_number) : QString();
        columns.push_back({days[day], *row->period_id, prefix + QLatin1Char('\n') + number + QLatin1Char('.'),
                           row->index, static_cast<int>(day)});
      }
    }
  }

  beginResetModel();
  all_rows_ = std::move(all_rows);
  rows_ = std::move(rows);
  all_entities_ = std::move(entities);
  visible_entities_ = std::move(visible);
  columns_ = std::move(columns);
  day_class_row_targets_ = std::move(row_targets);
  row_index_.clear();
  for (std::size_t row = 0; row < rows_.size(); ++row) row_index_.insert(rows_[row].id, static_cast<int>(row));
  column_index_.clear();
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    column_index_.emplace(std::pair{columns_[column].day_id, columns_[column].second_key}, static_cast<int>(column));
  }
  cells_ = project_cells(std::nullopt);
  availability_cache_.clear();
  highlights_.hovered = {-1, -1};
  endResetModel();
}

void AggregateTimetableModel::refresh_placement(const QString& lesson_id,
                                                const std::optional<Placement>& old_placement,
                                                const std::optional<Placement>& new_placement) {
  if (layout_mode_ == u"day_class") {
    batch_columns_.require_rebuild();
    return;
  }
  const ProjectAggregate& project = session_.commands.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  const std::vector<BellPeriod> lessons =
      ordered_profile_periods(project, session_.grid.view().schedule_profile_id, true).value_or(std::vector<BellPeriod>{});
  for (const std::optional<Placement>& placement : {old_placement, new_placement}) {
    if (!placement) continue;
    QStringList span_slots;
    if (card) {
      for (const BellPeriod& slot :
           occupied_from_ordered_lessons(lessons, placement->bell_period_id, card->duration_units)) {
        span_slots << slot.id;
      }
    }
    if (span_slots.isEmpty()) span_slots << placement->bell_period_id;
    for (const QString& slot : span_slots) {
      const auto column = column_index_.find({placement->teaching_day_id, slot});
      if (column != column_index_.end()) batch_columns_.add(column->second);
    }
  }
  availability_cache_.clear();
}

void AggregateTimetableModel::refresh_batch_columns() {
  const std::optional<std::vector<int>> pending = batch_columns_.take();
  if (!pending) {
    rebuild();
    return;
  }
  if (pending->empty()) return;
  const std::vector<int>& affected = *pending;
  Cells fresh = project_cells(affected);
  std::vector<CellKey> changed;
  for (int column : affected) {
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
      const CellKey key{row, column};
      const auto now = fresh.find(key);
      const auto before = cells_.find(key);
      const bool had = before != cells_.end();
      const bool has = now != fresh.end();
      if (!had && !has) continue;
      if (had && has && before->second == now->second) continue;
      if (has) {
        cells_[key] = now->second;
      } else {
        cells_.erase(before);
      }
      changed.push_back(key);
    }
  }
  for (const CellKey& key : changed) {
    const QModelIndex at = index(key.first, key.second);
    emit dataChanged(at, at, REFRESH_ROLES);
  }
}

// --- Reading the table --------------------------------------------------------------------

QString AggregateTimetableModel::day_class_grade() const {
  QStringList grades(day_class_grades_.begin(), day_class_grades_.end());
  if (grades.isEmpty()) return {};
  std::sort(grades.begin(), grades.end(), grade_key_less);
  return grades.front();
}

QStringList AggregateTimetableModel::available_day_class_grades() const {
  return profile_grade_keys(session_.commands.project(), session_.grid.view().schedule_profile_id);
}

std::pair<QString, QString> AggregateTimetableModel::column_header_parts(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  const Column& record = columns_[static_cast<std::size_t>(column)];
  const QStringList lines = record.label.split(QLatin1Char('\n'));
  const TeachingDay* day = session_.commands.project().teaching_days.find(record.day_id);
  const QString day_name = day && !day->name.isEmpty() ? day->name : lines.front();
  return {day_name, lines.back()};
}

bool AggregateTimetableModel::is_valid_cell(const QModelIndex& index) const {
  return index.isValid() && index.model() == this && index.row() >= 0 && index.row() < rowCount() &&
         index.column() >= 0 && index.column() < columnCount();
}

QStringList AggregateTimetableModel::lesson_ids(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  const CellContent* content = cell_at(index.row(), index.column());
  return content ? content->lesson_ids : QStringList();
}

QStringList AggregateTimetableModel::cell_labels(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  const CellContent* content = cell_at(index.row(), index.column());
  return content ? content->labels : QStringList();
}

GridTarget AggregateTimetableModel::target_cell(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return std::nullopt;
  const Column& column = columns_[static_cast<std::size_t>(index.column())];
  if (layout_mode_ != u"day_class") return GridCell{.row = column.grid_row, .column = column.day_index};
  const auto row = day_class_row_targets_.constFind(rows_[static_cast<std::size_t>(index.row())].id);
  if (row == day_class_row_targets_.constEnd()) return std::nullopt;
  return GridCell{.row = *row, .column = column.day_index};
}

QString AggregateTimetableModel::cell_entity_id(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  if (layout_mode_ == u"day_class") return columns_[static_cast<std::size_t>(index.column())].second_key;
  return rows_[static_cast<std::size_t>(index.row())].id;
}

QString AggregateTimetableModel::cell_entity_label(const QModelIndex& index) const {
  const QString id = cell_entity_id(index);
  if (id.isEmpty()) return {};
  const ProjectAggregate& project = session_.commands.project();
  const QString kind = entity_kind();
  if (kind == u"teacher") {
    const Teacher* record = project.teachers.find(id);
    return record ? record->name : QString();
  }
  if (kind == u"room") {
    const Room* record = project.rooms.find(id);
    return record ? record->name : QString();
  }
  const NamedEntity* record = kind == u"subject" ? project.subjects.find(id) : project.classes.find(id);
  return record ? record->name : QString();
}

QString AggregateTimetableModel::cell_summary(const QModelIndex& index) const {
  if (!is_valid_cell(index)) return {};
  const CellContent* content = cell_at(index.row(), index.column());
  return content ? content->detail_lines.join(QStringLiteral(" | ")) : QString();
}

int AggregateTimetableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AggregateTimetableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant AggregateTimetableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    return section < columnCount() ? QVariant(columns_[static_cast<std::size_t>(section)].label) : QVariant();
  }
  return section < rowCount() ? QVariant(rows_[static_cast<std::size_t>(section)].name) : QVariant();
}

}  // namespace zorvek
