/*
 * Paints the cells of the full timetable view and supplies their tooltips. paint_cell picks one
 * form from the cell's size, its lesson ids and the previewed lesson: micro bars, a mismatch tint,
 * a stack of bars, a single card or the base delegate's cell. The labels of both bar forms are
 * laid out apart from painting, in micro_texts and stack_texts, so dense_cell_texts can hand them
 * out without a painter. Painters and text methods each compute the bar layout anew and must pass
 * it the same arguments. Cards are looked up by id in the session's project.
 */
#include "ui/timetable/aggregate_timetable_card_delegate.h"

#include "domain/colour_policy.h"
#include "domain/errors.h"
#include "domain/records/lesson_card.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/model_values.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_card_painting.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/dense_cell_text.h"
#include "ui/timetable/guarded_cell_paint.h"
#include "ui/timetable/padlock.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/tokens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace zorvek {

namespace {

// Gives null when the index is invalid or belongs to another kind of model; paint_cell and
// initStyleOption then keep to the base delegate's behaviour.
const AggregateTimetableModel* full_view_model(const QModelIndex& index) {
  return qobject_cast<const AggregateTimetableModel*>(index.model());
}

}  // namespace

// An absent value and an empty status text both come back as no status, so callers need only one
// test.
std::optional<QString> aggregate_cell_status(const QModelIndex& index) {
  const QVariant value = index.data(AggregateTimetableModel::AvailabilityRole);
  if (!value.canConvert<PreviewCellStatus>()) return std::nullopt;
  const QString status = value.value<PreviewCellStatus>().status;
  return status.isEmpty() ? std::nullopt : std::optional(status);
}

AggregateTimetableCardDelegate::AggregateTimetableCardDelegate(const SessionCommands& commands, const SessionGrid& grid,
                                                               const PlacementPreviews& previews, QObject* parent)
    : QStyledItemDelegate(parent), commands_(commands), grid_(grid), previews_(previews) {}

// Without a conflict source no lesson counts as conflicting, and the cells are painted without
// danger marks.
bool AggregateTimetableCardDelegate::conflicting(const QString& lesson_id) const {
  return conflicts_ != nullptr && conflicts_->has_conflict(lesson_id);
}

// The widget's "density" property set to "overview" forces micro bars at any width; otherwise only
// the cell's width decides, also when there is no widget. An empty cell never takes this form, so
// it can still show a preview mismatch or the base delegate's look.
bool AggregateTimetableCardDelegate::paints_micro_cards(const QWidget* widget, const QRect& cell, bool has_cards) {
  if (!has_cards) return false;
  const QString density = widget ? widget->property("density").toString() : QString();
  return density == u"overview" || cell.width() < MICRO_CELL_WIDTH;
}

// Passes true for has_cards, so the answer is the limit the cell would have once it held lessons,
// even if it is empty now.
int AggregateTimetableCardDelegate::slot_limit_for(const QWidget* widget, const QRect& cell) {
  return paints_micro_cards(widget, cell, true) ? aggregate_micro_slot_limit(cell.height()) : AGGREGATE_STACK_SLOTS;
}

void AggregateTimetableCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  paint_cell_guarded(painter, "AggregateTimetableCardDelegate::paint", [&] { paint_cell(*painter, option, index); });
}

// The order of the tests is the rule for which form wins. Micro bars come first, so a narrow cell
// with lessons keeps its bars even while a preview does not match it. The mismatch test comes
// before the lesson count, so it covers empty, single and stacked cells alike.
void AggregateTimetableCardDelegate::paint_cell(QPainter& painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  const AggregateTimetableModel* model = full_view_model(index);
  if (!model) {
    QStyledItemDelegate::paint(&painter, option, index);
    return;
  }
  const QStringList ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList();
  if (paints_micro_cards(option.widget, option.rect, !ids.isEmpty())) {
    paint_micro_cards(painter, option, index);
    return;
  }
  const std::optional<QString>& preview = previews_.preview_lesson_id();
  if (preview && !model->card_matches_index(*preview, index)) {
    paint_mismatch(painter, option, index);
    return;
  }
  if (ids.size() > 1) {
    paint_card_stack(painter, option, index);
    return;
  }
  if (ids.isEmpty()) {
    QStyledItemDelegate::paint(&painter, option, index);
    return;
  }
  paint_single(painter, option, index);
}

AggregateTimetableCardDelegate::CardColours AggregateTimetableCardDelegate::colours_of(
    const AggregateTimetableModel& model, const LessonCard& card, const QModelIndex& index) const {
  // The day-by-class layout is coloured as "all_classes" whatever the model's mode is; the other
  // layouts pass the mode through. The entity id comes from the cell, so the same card may be
  // coloured differently in two rows.
  const CardColorView view{
      .view_type = model.layout_mode() == u"day_class" ? QStringLiteral("all_classes") : model.mode(),
      .color_basis = model.color_basis(),
      .target_entity_id = index.data(AggregateTimetableModel::EntityIdRole).toString()};
  CardColorRoles roles;
  try {
    roles = resolve_lesson_card_color(card, commands_.project(), view);
  } catch (const ZorvekError&) {
    // A colour the policy cannot read paints the card in the default surface.
  }
  // Each of the three colours falls back by itself: a text that QColor cannot parse, the empty one
  // included, gives the default for that role and leaves the other two as resolved.
  const auto colour = [](const QString& text, QLatin1String fallback) {
    const QColor parsed(text);
    return parsed.isValid() ? parsed : QColor(fallback);
  };
  return {.background = colour(roles.background, COLORS.selected),
          .accent = colour(roles.accent, COLORS.teal_600),
          .border = colour(roles.border, COLORS.border_default)};
}

// An empty cell gets just the danger tint. A cell with lessons keeps its label readable on top of
// it, with the line breaks turned into " · " so that everything stays on one elided line.
void AggregateTimetableCardDelegate::paint_mismatch(QPainter& painter, const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const {
  const QRect cell = option.rect;
  painter.fillRect(cell, QColor(COLORS.danger_surface));
  const QString text = index.data(Qt::DisplayRole).toString();
  if (!index.data(AggregateTimetableModel::LessonIdsRole).toStringList().isEmpty()) {
    const QString line = QString(text).replace(QLatin1Char('\n'), QStringLiteral(" · "));
    painter.setFont(option.font);
    painter.setPen(QColor(COLORS.text_primary));
    // The 8 pixels are the 4 on each side taken off the drawing rectangle below, so a 60 pixel
    // cell elides at 52. The lower limit of 1 keeps the width positive in a very narrow cell.
    const QString shown = option.fontMetrics.elidedText(line, Qt::ElideRight, std::max(1, cell.width() - 8));
    painter.drawText(cell.adjusted(4, 1, -4, -1), Qt::AlignCenter, shown);
  }
  if (option.state.testFlag(QStyle::State_Selected)) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
  }
}

// Expects an index of the full view's model with at least one lesson id, which paint_cell has
// checked. When the project has no card for the id, the base cell is still painted and the
// overlays leave out the conflict mark and the badge.
void AggregateTimetableCardDelegate::paint_single(QPainter& painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
  const AggregateTimetableModel& model = *full_view_model(index);
  const QString id = index.data(AggregateTimetableModel::LessonIdsRole).toStringList().front();
  const LessonCard* card = commands_.project().lesson_cards.find(id);
  const QString week_label = card ? aggregate_plain_half_hour_week_label(model.mode(), *card) : QString();
  if (!week_label.isEmpty()) {
    paint_inline_week_label(painter, option, index, week_label);
  } else {
    QStyledItemDelegate::paint(&painter, option, index);
  }
  paint_single_overlays(painter, option, index, card, !week_label.isEmpty());
}

// The item is drawn in two passes: the style paints background and selection with the text
// emptied, then a small HTML document puts the label and the coloured week label on separate
// lines, which the style's one-colour text cannot do.
void AggregateTimetableCardDelegate::paint_inline_week_label(QPainter& painter, const QStyleOptionViewItem& option,
                                                             const QModelIndex& index,
                                                             const QString& week_label) const {
  QStyleOptionViewItem copy(option);
  initStyleOption(&copy, index);
  const QString suffix = QStringLiteral("  [%1]").arg(week_label);
  // "Matek  [A]" with the week label "A" loses its last five characters and becomes "Matek", so
  // the week is not shown twice. A text without that ending, such as a shortened form, is kept
  // whole.
  const QString main = copy.text.endsWith(suffix) ? copy.text.chopped(suffix.size()) : copy.text;
  copy.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &copy, &painter, widget);

  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QColor main_colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  QTextDocument document;
  document.setDefaultFont(option.font);
  document.setDocumentMargin(0);
  // All four values go into one arg() call, which replaces the markers in a single pass; with
  // chained calls, a "%2" inside a label would be taken for a marker. Both labels are escaped so
  // that a "<" in a name stays text.
  document.setHtml(QStringLiteral("<div align=\"center\" style=\"line-height:85%; color:%1\">%2<br>"
                                  "<span style=\"color:%3; font-weight:600\">[%4]</span></div>")
                       .arg(main_colour.name(), main.toHtmlEscaped(), QString(COLORS.teal_700),
                            week_label.toHtmlEscaped()));
  const QRectF area = QRectF(option.rect).adjusted(2, 1, -2, -1);
  document.setTextWidth(area.width());
  painter.setClipRect(option.rect);
  // Half the spare height goes above the text: 30 pixels of area and a 24 pixel document give 3. A
  // document taller than the area starts at the top, so its first line stays visible and the clip
  // cuts the end.
  const double top = std::max(0.0, (area.height() - document.size().height()) / 2);
  painter.translate(area.left(), area.top() + top);
  document.drawContents(&painter, QRectF(0, 0, area.width(), area.height() - top));
  painter.resetTransform();
  painter.setClipping(false);
}

// Runs after the cell's own text, and later marks cover earlier ones: conflict, active or selected
// or hovered outline, attention, badge, then status. The painter's state is saved and restored
// around them, so pens, brushes and fonts set here do not reach the next cell.
void AggregateTimetableCardDelegate::paint_single_overlays(QPainter& painter, const QStyleOptionViewItem& option,
                                                           const QModelIndex& index, const LessonCard* card,
                                                           bool inline_label) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  const QRectF r = QRectF(option.rect).adjusted(1, 1, -1, -1);
  if (card && conflicting(card->id)) {
    // A hard conflict: a danger frame and a dog-ear in the top left corner, which no text uses.
    painter.setPen(QPen(QColor(COLORS.danger), 1.6));
    painter.drawRoundedRect(r, 5, 5);
    const QPointF corner = r.topLeft();
    const QPointF ear[] = {corner, corner + QPointF(9, 0), corner + QPointF(0, 9)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(COLORS.danger));
    painter.drawPolygon(ear, 3);
    painter.setBrush(Qt::NoBrush);
  }
  const bool active = !index.data(AggregateTimetableModel::ActiveLessonIdRole).toString().isEmpty();
  // An active lesson and a selected cell share one outline, and the weaker hover outline shows
  // only when neither applies. The outline is drawn one pixel further in than the conflict frame,
  // so a conflict can still be seen around it.
  if (active || option.state.testFlag(QStyle::State_Selected)) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2.4));
    painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
  } else if (option.state.testFlag(QStyle::State_MouseOver)) {
    painter.setPen(QPen(QColor(COLORS.border_strong), 1.2));
    painter.drawRoundedRect(r, 5, 5);
  }
  if (!index.data(AggregateTimetableModel::AttentionLessonIdsRole).toStringList().isEmpty()) {
    // The label is already on the cell, so the attention fill must be translucent: at alpha 140 of
    // 255 the text still shows through.
    QColor fill(COLORS.warning_surface);
    fill.setAlpha(140);
    painter.setPen(QPen(QColor(COLORS.warning), 4.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 5, 5);
    painter.setBrush(Qt::NoBrush);
  }
  // With an inline week label the badge is left out, since the week already stands in the text.
  if (card && !inline_label) {
    const QString badge = card_badge_text(*card);
    if (!badge.isEmpty()) {
      // The box sits 5 pixels from the right edge of the inset rectangle. In a 100 pixel cell
      // starting at 0 that edge is 99, so a badge of two characters spans 67 to 94 and one of a
      // single character 76 to 94.
      const double width = badge.size() > 1 ? 27 : 18;
      const QRectF box(r.right() - 5 - width, r.top() + 4, width, 16);
      painter.setPen(QPen(QColor(COLORS.teal_700), 1));
      painter.setBrush(QColor(COLORS.selected));
      painter.drawRoundedRect(box, 5, 5);
      painter.setFont(sized_font(option.font, 7.0, true));
      painter.drawText(box, Qt::AlignCenter, badge);
      painter.setBrush(Qt::NoBrush);
    }
  }
  const std::optional<QString> status = aggregate_cell_status(index);
  // A cell with no status compares unequal to both texts and gets no mark, as does one with any
  // other status. The dense painters choose their marks through aggregate_status_look instead.
  if (status == u"blocked" || status == u"warning") {
    const QColor colour(*status == u"blocked" ? COLORS.danger : COLORS.warning);
    painter.setPen(QPen(colour, 2.2));
    painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    painter.setPen(colour);
    // pointSizeF() is not positive for a font set in pixels, so 9 points stands in for it.
    painter.setFont(sized_font(option.font, option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 9.0, true));
    painter.drawText(r.adjusted(0, 2, -6, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("!"));
  }
  painter.restore();
}

// Swaps in the short labels when the full text does not fit the cell less its margins. The base
// delegate's paint and paint_inline_week_label both get their text through here, so they shorten
// alike. The short form is not measured again, and when there is none the full text stays.
void AggregateTimetableCardDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const AggregateTimetableModel* model = full_view_model(index);
  if (!model || option->text.isEmpty()) return;
  const QFontMetricsF metrics(option->font);
  if (aggregate_label_fits(metrics, option->text, option->rect.width() - TEXT_MARGIN_X,
                           option->rect.height() - TEXT_MARGIN_Y)) {
    return;
  }
  const QString shortened = model->cell_short_labels(index).join(QLatin1Char('\n'));
  if (!shortened.isEmpty()) option->text = shortened;
}

// The model's own tooltip comes first and the conflict lines follow. The result is empty when
// neither has anything to say.
QString AggregateTimetableCardDelegate::tooltip_text(const QModelIndex& index) const {
  QStringList lines;
  const QString own = index.data(Qt::ToolTipRole).toString();
  if (!own.isEmpty()) lines.append(own);
  if (conflicts_) {
    lines += card_conflict_tooltip_lines(*conflicts_, grid_,
                                         index.data(AggregateTimetableModel::LessonIdsRole).toStringList());
  }
  return lines.join(QLatin1Char('\n'));
}

bool AggregateTimetableCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                               const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Only tooltip requests take the route through tooltip_text; other help events, or a call
  // without an event or a view, go to the base class.
  if (event && view && event->type() == QEvent::ToolTip) {
    return show_plain_item_tooltip(*event, *view, index, tooltip_text(index));
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// The dense forms of the full-view cell painter: micro cards and the stack of card bars, and
// the texts they carry by the shortening rule.
namespace {

// Dereferences the cast without a test, unlike full_view_model, so call it only where the index is
// known to belong to the full view. paint_cell and dense_cell_texts check this before they reach
// the methods that use it.
const AggregateTimetableModel& model_of(const QModelIndex& index) {
  return *qobject_cast<const AggregateTimetableModel*>(index.model());
}

// What a full-view cell holds: its lessons, those that need attention and the active lesson
// (which may sit in another cell).
struct AggregateCellLessons {
  QStringList ids;
  QStringList attention;
  std::optional<QString> active;
};

// The ids and the attention list belong to the cell, but the active lesson is asked of the model
// and is the same for every cell. Callers therefore compare it with the cell's ids before marking
// anything.
AggregateCellLessons cell_lessons_of(const QModelIndex& index) {
  return {.ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList(),
          .attention = index.data(AggregateTimetableModel::AttentionLessonIdsRole).toStringList(),
          .active = model_of(index).active_lesson_id()};
}

// A bar filled with `fill` inside a frame of `frame` colour, `width` pixels thick (at most
// half the bar).
void fill_framed(QPainter& painter, const QRect& bar, const QColor& frame, int width, const QColor& fill) {
  painter.fillRect(bar, frame);
  // The inset is capped so the inner rectangle never turns inside out. A bar 5 pixels high with a
  // frame of 3 gets an inset of 2 and keeps one line of fill; a bar 4 pixels high with a frame of
  // 2 is all frame.
  const int inset = std::min(width, std::min(bar.width(), bar.height()) / 2);
  painter.fillRect(bar.adjusted(inset, inset, -inset, -inset), fill);
}

// The lowest bar of the layout, the overflow bar included.
int lowest_bar(const AggregateCellCardLayout& layout) {
  // With no bars and no overflow the result stays at the largest int, which would pass for
  // unlimited height. The callers return on an empty layout before they ask.
  int lowest = std::numeric_limits<int>::max();
  for (const auto& [id, bar] : layout.bars) lowest = std::min(lowest, bar.height());
  if (layout.overflow) lowest = std::min(lowest, layout.overflow->height());
  return lowest;
}

// A line of `line_height` pixels, vertically centred in `area`, from `left` for `width` pixels.
QRect line_in(const QRect& area, int left, int width, int line_height) {
  // An area at top 10 and 20 pixels high puts a 12 pixel line at 14, with 4 pixels above and
  // below.
  return {left, area.top() + (area.height() - line_height) / 2, width, line_height};
}

// The status mark of a micro cell: what the first bar's label leaves room for at its right.
constexpr int MICRO_MARK_ROOM = 9;

}  // namespace

// Follows the same tests in the same order as paint_cell, so that it reports what is painted; a
// change to one must be made in the other. It returns nothing for cells without bars and for a
// preview mismatch, whose text is not drawn from CellText entries.
std::vector<AggregateTimetableCardDelegate::CellText> AggregateTimetableCardDelegate::dense_cell_texts(
    const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const AggregateTimetableModel* model = qobject_cast<const AggregateTimetableModel*>(index.model());
  if (!model) return {};
  const QStringList ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList();
  if (paints_micro_cards(option.widget, option.rect, !ids.isEmpty())) return micro_texts(option, index);
  const std::optional<QString>& preview = previews_.preview_lesson_id();
  if (preview && !model->card_matches_index(*preview, index)) return {};
  if (ids.size() > 1) return stack_texts(option, index);
  return {};
}

// One line standing for the whole cell when its bars are too low for labels. Gives no value when
// neither font size fits, and the bars are then painted without any text.
std::optional<AggregateTimetableCardDelegate::CellText> AggregateTimetableCardDelegate::summary_text(
    const QStyleOptionViewItem& option, const QStringList& ids) const {
  const auto& cards = commands_.project().lesson_cards;
  // The wording for groups is asked for only if every lesson has a group; an id without a card in
  // the project counts as having none.
  const bool all_groups = std::all_of(ids.begin(), ids.end(), [&](const QString& id) {
    const LessonCard* card = cards.find(id);
    return card && card->group_id.has_value();
  });
  const QRect area = option.rect.adjusted(3, 1, -3, -1);
  // The larger size is tried first, and a size is passed over if its line is too high or no
  // wording fits its width. The 6 pixels held back are those paint_cell_texts adds to the pill: a
  // 60 pixel cell has an area of 54, a text of at most 48 and so a pill of at most 54.
  for (const double points : {6.5, 5.5}) {
    const QFont font = sized_font(option.font, points, true);
    const int line = text_cache_.line_height(font);
    if (line > area.height()) continue;
    const std::optional<QString> text =
        first_fitting_text(dense_cell_summaries(static_cast<int>(ids.size()), all_groups), area.width() - 6,
                           [&](const QString& candidate) { return text_cache_.width(font, candidate); });
    if (!text) continue;
    return CellText{.rect = line_in(area, area.left(), area.width(), line),
                    .font = font,
                    .text = *text,
                    .colour = QColor(COLORS.text_primary),
                    .summary = true};
  }
  return std::nullopt;
}

// Labels for the narrow form. Labels are given up for the cell as a whole: if the text lines are
// too high for the lowest bar, all of them make way for one summary. A label too wide for its own
// bar is dropped alone.
std::vector<AggregateTimetableCardDelegate::CellText> AggregateTimetableCardDelegate::micro_texts(
    const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const AggregateTimetableModel& model = model_of(index);
  const QRect cell = option.rect;
  const QStringList ids = index.data(AggregateTimetableModel::LessonIdsRole).toStringList();
  const AggregateCellCardLayout layout =
      aggregate_cell_card_layout(cell, ids, model.active_lesson_id(), aggregate_micro_slot_limit(cell.height()));
  if (layout.bars.empty()) return {};
  const bool marked = aggregate_cell_status(index).has_value();
  const int lowest = lowest_bar(layout);
  std::vector<CellText> texts;
  const auto& cards = commands_.project().lesson_cards;
  bool carried = true;
  for (const auto& [id, bar] : layout.bars) {
    const LessonCard* card = cards.find(id);
    if (!card) continue;
    const QFont font = sized_font(option.font, aggregate_micro_font_points(bar.width()), true);
    const QFont small = sized_font(option.font, 5.5, true);
    // The font size follows the bar's width, but its line is tested against the lowest bar of the
    // cell. If that is too low for it, 5.5 points is the last size tried before the summary.
    const QFont& chosen = bars_carry_labels(lowest, text_cache_.line_height(font)) ? font : small;
    if (!bars_carry_labels(lowest, text_cache_.line_height(chosen))) {
      carried = false;
      break;
    }
    const bool first = id == layout.bars.front().first;
    // The status mark is drawn in the cell's top right corner, so only the first bar gives up
    // space for it. In a marked cell a first bar of 40 pixels leaves 28 for its label, while a
    // later one of the same width leaves 37.
    const QRect room = bar.adjusted(2, 0, -1 - (marked && first ? MICRO_MARK_ROOM : 0), 0);
    const std::optional<QString> label = first_fitting_text(
        micro_label_candidates(model.compact_lesson_label(id), aggregate_card_markers(*card), bar.width()),
        room.width(), [&](const QString& candidate) { return text_cache_.width(chosen, candidate); });
    // A label that fits in no form is left out: the bar's colour and the tooltip tell the card.
    if (!label) continue;
    texts.push_back({.rect = line_in(room, room.left(), room.width(), text_cache_.line_height(chosen)),
                     .font = chosen,
                     .text = *label,
                     .colour = QColor(COLORS.text_primary)});
  }
  if (!carried) {
    // Bars before the failing one may already have added labels; they are dropped so that the
    // summary does not lie over them.
    texts.clear();
    if (const std::optional<CellText> summary = summary_text(option, ids)) texts.push_back(*summary);
    return texts;
  }
  if (layout.overflow) {
    const QFont font = sized_font(option.font, 5.5, true);
    const QString more = QStringLiteral("+%1").arg(layout.hidden_ids.size());
    // A count wider than the overflow bar is left out rather than elided, since a cut number would
    // mislead.
    if (text_cache_.width(font, more) <= layout.overflow->width()) {
      texts.push_back({.rect = line_in(*layout.overflow, layout.overflow->left(), layout.overflow->width(),
                                       text_cache_.line_height(font)),
                       .font = font,
                       .text = more,
                       .colour = QColor(COLORS.teal_700)});
    }
  }
  return texts;
}

// Labels for the stacked form, placed bar by bar: each gets a font its height can carry, then the
// label and the week or length markers share its width. Bars without a card in the project are
// skipped.
std::vector<AggregateTimetableCardDelegate::CellText> AggregateTimetableCardDelegate::stack_texts(
    const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const AggregateTimetableModel& model = model_of(index);
  const QRect cell = option.rect;
  const auto [ids, attention, active] = cell_lessons_of(index);
  const AggregateCellCardLayout layout = aggregate_cell_card_layout(cell, ids, active);
  if (layout.bars.empty()) return {};
  const int lowest = lowest_bar(layout);
  // Tests the smallest font on the lowest bar first. If even that does not fit, the cell shows a
  // summary instead of labels on some bars only.
  if (!bars_carry_labels(lowest, text_cache_.line_height(sized_font(option.font, 5.5, false)))) {
    std::vector<CellText> texts;
    if (const std::optional<CellText> summary = summary_text(option, ids)) texts.push_back(*summary);
    return texts;
  }
  const QStringList labels = model.cell_labels(index);
  const QStringList short_labels = model.cell_short_labels(index);
  const auto& cards = commands_.project().lesson_cards;
  std::vector<CellText> texts;
  for (const auto& [id, bar] : layout.bars) {
    const LessonCard* card = cards.find(id);
    if (!card) continue;
    // Labels are matched by the lesson's position in the cell's ids, not by the bar's place in the
    // layout, which may hide lessons. Where no label exists at that position, value() gives "Óra"
    // for the full form and an empty text for the short one.
    const qsizetype position = ids.indexOf(id);
    const QString full_label = labels.value(position, QStringLiteral("Óra"));
    const QString short_label = short_labels.value(position);
    const bool bold = active == id || attention.contains(id);
    QFont font = sized_font(option.font, aggregate_stack_font_points(bar.height()), bold);
    // The size suited to the bar's height is tried first, then 5.5 points. The line is tested once
    // more below because the check for the whole cell used the regular weight, and a bold line may
    // be higher.
    if (!bars_carry_labels(bar.height(), text_cache_.line_height(font))) font = sized_font(option.font, 5.5, bold);
    const int line = text_cache_.line_height(font);
    if (!bars_carry_labels(bar.height(), line)) continue;
    const auto width_of = [&](const QString& text) { return text_cache_.width(font, text); };
    const QString markers = aggregate_card_markers(*card).join(QStringLiteral(" · "));
    const int marker_width = markers.isEmpty() ? 0 : width_of(markers) + 6;
    const QStringList forms{full_label, short_label};
    // In a 100 pixel bar, markers measuring 24 take 30 with their gap, which leaves a label 62
    // pixels beside them and 92 alone. The label then spans 4 to 66 and the markers 68 to 98,
    // counted from the bar's left edge.
    const int beside_markers = bar.width() - 8 - marker_width;
    const int alone = bar.width() - 8;
    // A form that fits beside the markers keeps them; else a form that fits alone drops them
    // (the tooltip still tells the week and length); else the markers stay and the shorter
    // form is elided at the right in the room left beside them.
    std::optional<QString> label = first_fitting_text(forms, beside_markers, width_of);
    bool with_markers = marker_width > 0;
    if (!label && with_markers) {
      label = first_fitting_text(forms, alone, width_of);
      if (label) with_markers = false;
    }
    // A bar too narrow for the markers drops them and gives the label all its room: at 30 pixels
    // wide with a marker width of 30, beside_markers is -8 and the label gets 22.
    if (with_markers && beside_markers < 0) with_markers = false;
    const int label_width = with_markers ? beside_markers : alone;
    if (!label) {
      const QString elided =
          text_cache_.elided(font, short_label.isEmpty() ? full_label : short_label, std::max(0, label_width));
      // A single character left after eliding is as a rule just the ellipsis, which tells nothing,
      // so the bar stays without a label.
      if (elided.size() > 1) label = elided;
    }
    if (label) {
      texts.push_back({.rect = line_in(bar, bar.left() + 4, label_width, line),
                       .font = font,
                       .text = *label,
                       .colour = QColor(COLORS.text_primary),
                       .centred = false});
    }
    if (with_markers) {
      texts.push_back({.rect = line_in(bar, bar.left() + bar.width() - 2 - marker_width, marker_width, line),
                       .font = font,
                       .text = markers,
                       .colour = QColor(COLORS.teal_700)});
    }
  }
  if (layout.overflow) {
    const QRect& bar = *layout.overflow;
    // A bar at least 11 pixels high takes 7 points, a lower one 5.5. With 3 hidden lessons "+3
    // további" is offered before "+3"; if neither fits the width, or the line is too high, the
    // overflow bar stays blank.
    const QFont font = sized_font(option.font, bar.height() >= 11 ? 7.0 : 5.5, true);
    const int hidden = static_cast<int>(layout.hidden_ids.size());
    const std::optional<QString> more =
        first_fitting_text({QStringLiteral("+%1 további").arg(hidden), QStringLiteral("+%1").arg(hidden)},
                           bar.width() - 2, [&](const QString& text) { return text_cache_.width(font, text); });
    if (more && bars_carry_labels(bar.height(), text_cache_.line_height(font))) {
      texts.push_back({.rect = line_in(bar, bar.left() + 1, bar.width() - 2, text_cache_.line_height(font)),
                       .font = font,
                       .text = *more,
                       .colour = QColor(COLORS.teal_700)});
    }
  }
  return texts;
}

void AggregateTimetableCardDelegate::paint_cell_texts(QPainter& painter, const std::vector<CellText>& texts) const {
  for (const CellText& text : texts) {
    if (text.summary) {
      // A summary lies across several bars, so it gets a nearly opaque pill behind it, 3 pixels
      // wider than the text on each side. Centring the pill on the text's rectangle keeps the two
      // aligned. It is filled before the text is drawn, or it would cover it.
      const int width = text_cache_.width(text.font, text.text) + 6;
      QColor pill(COLORS.page);
      pill.setAlpha(235);
      painter.fillRect(QRect(text.rect.center().x() - width / 2, text.rect.top(), width, text.rect.height()), pill);
    }
    painter.setPen(text.colour);
    text_cache_.draw(painter, text.rect, text.font, text.text, text.centred);
  }
}

// Paints in layers: background, bars with their strips and padlocks, overflow bar, texts, then one
// frame. The layout call must match the one in micro_texts, or the labels would miss their bars.
void AggregateTimetableCardDelegate::paint_micro_cards(QPainter& painter, const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) const {
  const AggregateTimetableModel& model = model_of(index);
  const QRect cell = option.rect;
  painter.setRenderHint(QPainter::Antialiasing, false);
  const auto [ids, attention, active] = cell_lessons_of(index);
  const AggregateCellCardLayout layout =
      aggregate_cell_card_layout(cell, ids, active, aggregate_micro_slot_limit(cell.height()));
  // This form does not go through the base delegate, so it has to fill the cell's background
  // itself.
  painter.fillRect(cell, option.palette.base());
  const auto& cards = commands_.project().lesson_cards;
  for (const auto& [id, bar] : layout.bars) {
    const LessonCard* card = cards.find(id);
    if (!card) continue;
    const bool alert = attention.contains(id);
    const CardColours colours = colours_of(model, *card, index);
    painter.fillRect(bar, alert ? QColor(COLORS.warning_surface) : colours.background);
    // The strip has room for one meaning, so the order sets the priority: attention, active
    // lesson, conflict, then the card's accent. A conflicting lesson that is also active shows
    // teal here.
    const QColor strip = alert             ? QColor(COLORS.warning)
                         : active == id    ? QColor(COLORS.teal_600)
                         : conflicting(id) ? QColor(COLORS.danger)
                                           : colours.accent;
    painter.fillRect(QRect(bar.left(), bar.top(), 2, bar.height()), strip);
    // The padlock is 6 pixels wide and ends 1 pixel before the bar's right edge, so in the
    // narrowest bar allowed, 15 pixels, it spans 8 to 14. Smaller bars go without it, as it would
    // crowd out the strip and label.
    if (card->is_locked && bar.width() >= 15 && bar.height() >= 10) {
      paint_padlock(painter, QRectF(bar.left() + bar.width() - 7, bar.top() + 1, 6, 6), QColor(COLORS.blue_500), 0.9);
    }
  }
  if (layout.overflow) painter.fillRect(*layout.overflow, QColor(COLORS.selected));
  paint_cell_texts(painter, micro_texts(option, index));
  painter.setBrush(Qt::NoBrush);
  const QRect frame = cell.adjusted(1, 1, -1, -1);
  const std::optional<QString> status = aggregate_cell_status(index);
  // The cell gets at most one frame: a status with a look wins over the active lesson or
  // selection, and those win over hover. A status for which aggregate_status_look gives nothing
  // falls through to the later cases.
  if (const std::optional<AggregateStatusLook> look = status ? aggregate_status_look(*status) : std::nullopt) {
    painter.setPen(QPen(look->colour, 2));
    painter.drawRect(frame);
    painter.setFont(sized_font(option.font, 6.5, true));
    painter.drawText(cell.adjusted(0, 0, -1, -1), Qt::AlignRight | Qt::AlignTop, look->mark);
  } else if ((active && ids.contains(*active)) || option.state.testFlag(QStyle::State_Selected)) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2));
    painter.drawRect(frame);
  } else if (option.state.testFlag(QStyle::State_MouseOver)) {
    painter.setPen(QPen(QColor(COLORS.border_strong), 1));
    painter.drawRect(frame);
  }
}

// Paints the stacked bars, then their texts, then the frames of the whole cell. The layout is
// asked for with the same cell, ids and active lesson as in stack_texts, so each label lands on
// its own bar.
void AggregateTimetableCardDelegate::paint_card_stack(QPainter& painter, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const {
  const AggregateTimetableModel& model = model_of(index);
  const QRect cell = option.rect;
  painter.setRenderHint(QPainter::Antialiasing, true);
  const auto [ids, attention, active] = cell_lessons_of(index);
  const AggregateCellCardLayout layout = aggregate_cell_card_layout(cell, ids, active);
  painter.fillRect(cell, option.palette.base());
  const auto& cards = commands_.project().lesson_cards;
  for (const auto& [id, bar] : layout.bars) {
    const LessonCard* card = cards.find(id);
    if (!card) continue;
    const CardColours colours = colours_of(model, *card, index);
    // The frame is filled rather than stroked: a whole week of bars stays cheap to paint.
    if (attention.contains(id)) {
      // The frame colour shows one state per bar, in the same priority as the micro strip:
      // attention, active, conflict, then the card's border. Attention also replaces the card's
      // background, while the other states keep it.
      fill_framed(painter, bar, QColor(COLORS.warning), 3, QColor(COLORS.warning_surface));
    } else if (active == id) {
      fill_framed(painter, bar, QColor(COLORS.teal_600), 2, colours.background);
    } else if (conflicting(id)) {
      fill_framed(painter, bar, QColor(COLORS.danger), 2, colours.background);
    } else {
      fill_framed(painter, bar, colours.border, 1, colours.background);
    }
  }
  if (layout.overflow) fill_framed(painter, *layout.overflow, QColor(COLORS.teal_600), 1, QColor(COLORS.selected));
  paint_cell_texts(painter, stack_texts(option, index));
  painter.setBrush(Qt::NoBrush);
  const QRectF frame = QRectF(cell).adjusted(1, 1, -1, -1);
  // A selected cell that holds the active lesson gets no selection frame, so the mark stays on the
  // bar rather than around the cell.
  if (option.state.testFlag(QStyle::State_Selected) && !(active && ids.contains(*active))) {
    painter.setPen(QPen(QColor(COLORS.teal_600), 2));
    painter.drawRect(frame);
  }
  const std::optional<QString> status = aggregate_cell_status(index);
  // Drawn last and slightly thicker than the selection frame on the same rectangle, so a status
  // covers the selection when a cell has both.
  if (const std::optional<AggregateStatusLook> look = status ? aggregate_status_look(*status) : std::nullopt) {
    painter.setPen(QPen(look->colour, 2.2));
    painter.drawRect(frame);
  }
}

}  // namespace zorvek
