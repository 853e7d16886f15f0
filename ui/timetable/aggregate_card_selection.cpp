/*
 * Turns card ids and cell indexes into the reports that the view's listeners receive, and passes
 * the active card and the hovered cell to the model. A card id is looked up in the grid and
 * becomes a text of up to two lines; a cell index becomes a preview status read from the model
 * together with a description of the cell. Where there is nothing to tell, the signals carry
 * std::nullopt, not an empty text.
 */
#include "ui/timetable/aggregate_card_selection.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/session_grid.h"

namespace zorvek {

namespace {

const QString PREVIEW_PENDING = QStringLiteral("Az elhelyezhetőség ellenőrzése folyamatban.");

std::optional<QString> non_empty_text(const QString& text) {
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString joined(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty()) kept << part;
  }
  return kept.join(QStringLiteral(" · "));
}

}  // namespace

AggregateCardSelection::AggregateCardSelection(const SessionGrid& grid, AggregateTimetableModel& model)
    : grid_(grid), model_(model) {}

// Missing and unknown cards give an empty text, which the callers turn into std::nullopt. Empty
// parts drop out with their separators: subject S, group G, teacher T, no room, week A and two
// units give "S · G" above "T · A hét · 2 egymást követő óra".
QString AggregateCardSelection::lesson_text(const std::optional<QString>& lesson_id) const {
  if (!lesson_id) return {};
  const LessonDisplay* lesson = grid_.lessons().find(*lesson_id);
  if (!lesson) return {};
  QString week;
  if (lesson->week_mode == u"A") {
    week = QStringLiteral("A hét");
  } else if (lesson->week_mode == u"B") {
    week = QStringLiteral("B hét");
  } else if (lesson->week_mode == u"pending") {
    week = QStringLiteral("A/B hét nincs kiválasztva");
  }
  const QString duration =
      lesson->duration_units > 1 ? QStringLiteral("%1 egymást követő óra").arg(lesson->duration_units) : QString();
  QStringList lines;
  for (const QString& line : {joined({lesson->subject, lesson->group}),
                              joined({lesson->teacher, lesson->room, week, duration})}) {
    if (!line.isEmpty()) lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

void AggregateCardSelection::select_card(const QString& lesson_id) {
  // The model is updated first, so listeners to lessonSelected already find the new active card
  // there.
  model_.set_active_lesson(lesson_id);
  emit lessonSelected(non_empty_text(lesson_text(lesson_id)));
}

void AggregateCardSelection::report_no_selection() {
  emit lessonSelected(std::nullopt);
}

void AggregateCardSelection::report_hovered_card(const std::optional<QString>& lesson_id) {
  emit lessonHovered(lesson_id ? non_empty_text(lesson_text(lesson_id)) : std::nullopt);
}

bool AggregateCardSelection::hover_cell(const QModelIndex& index) {
  // An invalid index is passed as -1, -1, the way to clear the hover.
  return model_.set_hover_index(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
}

void AggregateCardSelection::report_target(const QModelIndex& index) {
  emit targetHovered(preview_pair(index), target_context(index));
}

void AggregateCardSelection::track_target(const QModelIndex& index) {
  // Ends without a signal when the model's hover update returns false, unlike report_target, which
  // emits on each call.
  if (!hover_cell(index)) return;
  emit targetHovered(preview_pair(index), index.isValid() ? target_context(index) : std::nullopt);
}

void AggregateCardSelection::report_pending_target(const QModelIndex& index) {
  // The status is fixed here and not read from the cell, so it can be shown before a preview
  // result exists.
  emit targetHovered(PreviewCellStatus{.status = QStringLiteral("neutral"), .message = PREVIEW_PENDING},
                     target_context(index));
}

void AggregateCardSelection::report_no_target() {
  emit targetHovered(std::nullopt, std::nullopt);
}

std::optional<PreviewCellStatus> AggregateCardSelection::preview_pair(const QModelIndex& index) {
  if (!index.isValid()) return std::nullopt;
  const QVariant value = index.data(AggregateTimetableModel::AvailabilityRole);
  // A cell that carries no preview status counts as having none, so its context is still reported
  // without one.
  if (!value.canConvert<PreviewCellStatus>()) return std::nullopt;
  return value.value<PreviewCellStatus>();
}

std::optional<AggregateTargetContext> AggregateCardSelection::target_context(const QModelIndex& index) const {
  const GridTarget target = model_.target_cell(index);
  if (!target) return std::nullopt;
  return AggregateTargetContext{.row = target->row,
                                .column = target->column,
                                .summary = model_.cell_summary(index),
                                .entity_label = model_.cell_entity_label(index),
                                .card_count = static_cast<int>(model_.lesson_ids(index).size())};
}

}  // namespace zorvek
