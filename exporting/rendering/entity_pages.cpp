// One timetable per page: the page frame around a grid of teaching days and lesson slots,
// days as rows (the default) or as columns, with one coloured box per lesson.
#include "exporting/rendering/page_frame.h"
#include "exporting/rendering/qt_timetable_renderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Small boxes shrink their texts in proportion, never below this share of the font scale; a
// word that is still too wide is shortened at that size.
constexpr double MIN_BOX_SCALE = 0.62;
// A page of many slot segments draws its grid texts smaller, never below this share.
constexpr double MIN_DENSITY = 0.72;

// The detail lines of a lesson box from its parts in this order, then the week marker.
QString lesson_meta(const PrintLesson& lesson, const QStringList& parts) {
  QStringList first;
  for (const QString& part : parts) {
    if (!part.isEmpty() && part != u"—") first << part;
  }
  QStringList lines;
  if (!first.isEmpty()) lines << first.join(u" · "_s);
  if (const QString marker = week_marker(lesson.week_label); !marker.isEmpty()) lines << marker;
  return lines.join(u'\n');
}

// The detail lines as whole as the box lets them stand: the class or group, the teacher and the
// room; then with the teacher shortened; at last with what the page must not lose first, so
// that a crowded cell shortens the teacher instead.
// A class's own page names the group alone; another page names whom the lesson is for, the
// class with a group that does not say it.
QString fitted_lesson_meta(const QPainter& painter, const QRectF& box, const PrintLesson& lesson, bool class_page,
                           double minimum_point_size) {
  const QString audience = class_page ? lesson.class_or_group : lesson.audience();
  const QString teacher = short_teacher_names(lesson.teacher);
  const QString variants[] = {lesson_meta(lesson, {audience, lesson.teacher, lesson.room}),
                              lesson_meta(lesson, {audience, teacher, lesson.room})};
  for (const QString& variant : variants) {
    if (text_fits_whole(painter, box, variant, minimum_point_size)) return variant;
  }
  // Where even that does not fit, a class page keeps the room, any other page whom the lesson is for.
  return class_page ? lesson_meta(lesson, {lesson.room, audience, teacher})
                    : lesson_meta(lesson, {audience, lesson.room, teacher});
}

// The lessons of one cell stacked as boxes; a lesson of several slots carries the legend's "↕"
// in each of them. Returns the lessons that start in the cell (a continuation is no new lesson).
int draw_lessons(QPainter& painter, const QRectF& cell, const std::vector<PrintLesson>& lessons, const QString& slot_id,
                 double scale, bool grayscale, bool class_page, double mm) {
  const auto count = static_cast<double>(lessons.size());
  if (lessons.empty()) return 0;
  int starting = 0;
  painter.save();
  const double gap = std::min(0.7 * mm, cell.height() / std::max(12.0, 12.0 * count));
  const double box_height = std::max(0.5, (cell.height() - gap * (count + 1.0)) / count);
  const double box_scale = scale * std::min(1.0, std::max(MIN_BOX_SCALE, box_height / std::max(1.0, 11.0 * mm)));
  for (std::size_t index = 0; index < lessons.size(); ++index) {
    const PrintLesson& lesson = lessons[index];
    if (!lesson.continues_into(slot_id)) ++starting;
    const QRectF box(cell.left() + gap, cell.top() + gap + static_cast<double>(index) * (box_height + gap),
                     cell.width() - 2.0 * gap, box_height);
    painter.setPen(QPen(QColor(grayscale ? u"#AAB9C7"_s : lesson.color_border), 0.22 * mm));
    painter.setBrush(QColor(grayscale ? u"#F1F1F1"_s : lesson.color_background));
    painter.drawRoundedRect(box, 1.2 * mm, 1.2 * mm);
    painter.fillRect(QRectF(box.left(), box.top() + 0.5 * mm, 1.1 * mm, std::max(0.0, box.height() - 1.0 * mm)),
                     QColor(grayscale ? u"#5C5C5C"_s : lesson.color_accent));
    const QRectF text = box.adjusted(2.0 * mm, 0.8 * mm, -1.0 * mm, -0.6 * mm);
    const double title_height = std::min(text.height(), std::max(2.8 * mm, 0.27 * box_height));
    const QRectF details(text.left(), text.top() + title_height, text.width(), std::max(0.0, text.height() - title_height));
    const double smallest = 6.5 * scale * MIN_BOX_SCALE;
    painter.setFont(print_font(6.5 * box_scale, 400));
    // A box too low for a line of details carries on its title line what the page must not
    // lose: the room on a class's page, whom the lesson is for on any other.
    const QString kept = class_page ? lesson.room : lesson.audience();
    const bool kept_on_title = !kept.isEmpty() && kept != u"—" && !text_fits_whole(painter, details, kept, smallest);
    painter.setPen(QColor(u"#102A43"_s));
    painter.setFont(print_font(7.7 * box_scale, 600));
    QString title = (lesson.spans_slots() ? u"↕ "_s : QString()) + lesson.title + (lesson.has_notes ? u" *"_s : QString());
    if (kept_on_title) title = kept + u" · "_s + title;
    draw_fitted_text(painter, QRectF(text.left(), text.top(), text.width(), title_height),
                     Qt::AlignLeft | Qt::AlignVCenter, title, 7.7 * scale * MIN_BOX_SCALE);
    if (kept_on_title) continue;
    painter.setPen(QColor(u"#445D73"_s));
    painter.setFont(print_font(6.5 * box_scale, 400));
    draw_fitted_text(painter, details, Qt::AlignLeft | Qt::AlignTop,
                     fitted_lesson_meta(painter, details, lesson, class_page, smallest), smallest);
  }
  painter.restore();
  return starting;
}

// The lessons of the page's position (day, segment), a long lesson in every slot it covers.
std::vector<PrintLesson> lessons_at(const PrintPage& page, const PrintDay& day, const PrintPageRow& row) {
  const std::vector<PrintLesson> all = page.model.covering(day.id, row.slot.id);
  const auto first = std::min(all.size(), static_cast<std::size_t>(std::max(0, row.lesson_offset)));
  const auto last = std::min(all.size(), first + static_cast<std::size_t>(std::max(0, row.lesson_limit)));
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

QString segment_label(const PrintPageRow& row) {
  if (row.continuation_count <= 1) return row.slot.label;
  return u"%1 (%2/%3)"_s.arg(row.slot.label, QString::number(row.continuation_index),
                             QString::number(row.continuation_count));
}

int units_of(const PrintPage& page) {
  int units = 0;
  for (const PrintPageRow& row : page.rows) units += row.row_units;
  return std::max(1, units);
}

int draw_days_rows_grid(QPainter& painter, const QRectF& grid, const PrintPage& page, double scale,
                        const GridColours& colours, double mm) {
  const double header = 9.0 * mm;
  const double label_width = std::min(12.0 * mm, 0.08 * grid.width());
  const double band = std::max(1.0, (grid.height() - header) / static_cast<double>(std::max<std::size_t>(1, page.days.size())));
  const double unit = std::max(1.0, (grid.width() - label_width) / units_of(page));
  const double density =
      std::min(1.0, std::max(MIN_DENSITY, 10.0 / std::max(10.0, static_cast<double>(page.rows.size()))));
  const double grid_scale = scale * density;
  const QPen line(colours.line, 0.25 * mm);
  painter.fillRect(QRectF(grid.left(), grid.top(), grid.width(), header), colours.header);
  painter.setPen(line);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(grid);
  painter.setFont(print_font(8.5 * grid_scale, 600));
  double left = grid.left() + label_width;
  for (const PrintPageRow& row : page.rows) {
    const QRectF cell(left, grid.top(), unit * row.row_units, header);
    painter.setPen(QPen(colours.header_text, 1.0));
    painter.drawRect(cell);
    draw_fitted_text(painter, cell.adjusted(1.0 * mm, 0, -1.0 * mm, 0), Qt::AlignCenter, segment_label(row),
                     8.5 * scale * MIN_DENSITY);
    left += cell.width();
  }
  int drawn = 0;
  double top = grid.top() + header;
  for (const PrintDay& day : page.days) {
    const QRectF label(grid.left(), top, label_width, band);
    painter.fillRect(label, colours.label);
    painter.setPen(line);
    painter.drawRect(label);
    painter.setPen(colours.label_text);
    painter.setFont(print_font(9.0 * grid_scale, 600));
    draw_fitted_text(painter, label.adjusted(0, 1.0 * mm, 0, -1.0 * mm), Qt::AlignCenter, day_abbreviation(day.name));
    left = grid.left() + label_width;
    for (const PrintPageRow& row : page.rows) {
      const QRectF cell(left, top, unit * row.row_units, band);
      painter.fillRect(cell, Qt::white);
      painter.setPen(line);
      painter.drawRect(cell);
      drawn += draw_lessons(painter, cell, lessons_at(page, day, row), row.slot.id, grid_scale, colours.grayscale,
                            page.model.scope == TimetableScope::Classes, mm);
      left += cell.width();
    }
    top += band;
  }
  return drawn;
}

int draw_days_columns_grid(QPainter& painter, const QRectF& grid, const PrintPage& page, double scale,
                           const GridColours& colours, double mm) {
  const double header = 9.0 * mm;
  const double label_width = std::min(22.0 * mm, 0.16 * grid.width());
  const double column = (grid.width() - label_width) / static_cast<double>(std::max<std::size_t>(1, page.days.size()));
  const double unit = (grid.height() - header) / units_of(page);
  const QPen line(colours.line, 0.25 * mm);
  const auto header_cell = [&](const QRectF& cell, const QString& text) {
    painter.fillRect(cell, colours.header);
    painter.setPen(line);
    painter.drawRect(cell);
    painter.setPen(colours.header_text);
    painter.setFont(print_font(8.5 * scale, 600));
    draw_fitted_text(painter, cell.adjusted(1.0 * mm, 0, -1.0 * mm, 0), Qt::AlignCenter, text, 8.5 * scale * MIN_DENSITY);
  };
  painter.setBrush(Qt::NoBrush);
  header_cell(QRectF(grid.left(), grid.top(), label_width, header), u"Óra"_s);
  for (std::size_t index = 0; index < page.days.size(); ++index) {
    header_cell(QRectF(grid.left() + label_width + column * static_cast<double>(index), grid.top(), column, header),
                page.days[index].name);
  }
  int drawn = 0;
  double top = grid.top() + header;
  for (const PrintPageRow& row : page.rows) {
    const double height = unit * row.row_units;
    header_cell(QRectF(grid.left(), top, label_width, height), segment_label(row));
    for (std::size_t index = 0; index < page.days.size(); ++index) {
      const QRectF cell(grid.left() + label_width + column * static_cast<double>(index), top, column, height);
      painter.fillRect(cell, Qt::white);
      painter.setPen(line);
      painter.drawRect(cell);
      drawn += draw_lessons(painter, cell, lessons_at(page, page.days[index], row), row.slot.id, scale,
                            colours.grayscale, page.model.scope == TimetableScope::Classes, mm);
    }
    top += height;
  }
  return drawn;
}

}  // namespace

int draw_entity_page(QPainter& painter, const QPagedPaintDevice& device, const PrintPage& page,
                     const PrintRenderOptions& options, const QString& watermark) {
  const LayoutSettings& layout = options.layout;
  const TimetablePrintViewModel& model = page.model;
  const double mm = device_mm(device);
  const double scale = static_cast<double>(layout.font_scale_percent) / 100.0;
  const QRectF area = paintable_rect(device);
  begin_page(painter, area);

  QStringList metadata = header_metadata(model, layout);
  metadata << model.week_context;
  const QRectF header(area.left(), area.top(), area.width(), 13.0 * mm);
  draw_header(painter, header,
              {.title = model.entity_name.isEmpty() ? model.title : model.entity_name,
               .metadata = metadata,
               .include_logo = layout.include_logo,
               .logo_path = options.logo_path,
               .scale = scale},
              mm);
  double grid_top = header.bottom();
  if (!model.warnings.isEmpty()) {
    const QRectF band(area.left(), header.bottom(), area.width(), 6.0 * mm);
    painter.fillRect(band, QColor(u"#FFF4D6"_s));
    painter.setPen(QColor(u"#7A4A00"_s));
    painter.setFont(print_font(7.5 * scale, 500));
    draw_fitted_text(painter, band.adjusted(2.0 * mm, 0, -2.0 * mm, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     model.warnings.join(u" · "_s));
    grid_top = band.bottom() + 1.5 * mm;
  }
  const QRectF grid(area.left(), grid_top, area.width(), std::max(0.0, area.bottom() - 5.0 * mm - grid_top));
  const GridColours colours = grid_colours(layout.grayscale, QColor(u"#B7C6D5"_s), QColor(u"#F5F5F5"_s));
  const int drawn = layout.grid_orientation == u"days_columns"
                        ? draw_days_columns_grid(painter, grid, page, scale, colours, mm)
                        : draw_days_rows_grid(painter, grid, page, scale, colours, mm);
  draw_footer(painter, QRectF(area.left(), area.bottom() - 5.0 * mm, area.width(), 5.0 * mm),
              {.total_hours = total_hours({model}),
               .page_number = page.page_number,
               .page_count = page.page_count,
               .show_page_number = options.page.page_numbers,
               .scale = scale,
               .legend_text = layout.include_legend ? model.legend.join(u" · "_s) : QString()});
  if (!watermark.isEmpty()) draw_watermark(painter, area, scale, watermark);
  painter.restore();
  return drawn;
}

}  // namespace zorvek
