// The overview and matrix pages: many timetables of one print group on shared pages.
#include "exporting/rendering/aggregate_pages.h"

#include "exporting/rendering/page_frame.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The smallest lettering of the overview strips: a strip's text follows its height down to
// these sizes and is shortened below them.
constexpr double COMPACT_MIN_PT = 3.2;
// Each of these floors is used both for measuring and for drawing. Change them through the
// constant, so that a text judged to fit whole is also drawn under the same limit.
constexpr double DETAILED_MIN_PT = 4.0;
constexpr double ENTITY_MIN_PT = 3.8;

// The lines of a page of many timetables are a little darker than a single timetable's.
GridColours aggregate_colours(bool grayscale) {
  return grid_colours(grayscale, QColor(u"#AEBECD"_s), QColor(u"#F3F3F3"_s));
}

// A class's detailed strip as whole as it fits: the teacher is shortened before the room would
// be cut, then the room comes before the teacher, and where the room's name alone is wider than
// the strip, the room stands by its code. The title always leads.
QString fitted_overview_strip_text(const QPainter& painter, const QRectF& box, const PrintLesson& lesson,
                                   TimetableScope scope, const QString& mark) {
  const QString whole = mark + overview_lesson_text(lesson, scope);
  // The shortening below applies to class timetables with a real room. Any other strip keeps its
  // whole text here, and draw_fitted_text deals with what does not fit.
  if (scope != TimetableScope::Classes || lesson.room.isEmpty() || lesson.room == u"—" ||
      text_fits_whole(painter, box, whole, DETAILED_MIN_PT)) {
    return whole;
  }
  // Works on a copy, so that the caller's lesson keeps its full teacher and room names.
  PrintLesson shortened = lesson;
  shortened.teacher = short_teacher_names(lesson.teacher);
  const QString short_teacher = mark + overview_lesson_text(shortened, scope);
  if (text_fits_whole(painter, box, short_teacher, DETAILED_MIN_PT)) return short_teacher;
  const QString room_first = mark + overview_lesson_text(shortened, scope, OverviewDetailOrder::RoomFirst);
  // Reached when even the short teacher leaves too little space. The room's name is measured
  // alone: if it fits, or there is no code to replace it, the name stays and the end of the text,
  // now the teacher, is what gets cut.
  if (lesson.room_code.isEmpty() || text_fits_whole(painter, box, lesson.room, DETAILED_MIN_PT)) return room_first;
  PrintLesson by_code = shortened;
  by_code.room = lesson.room_code;
  return mark + overview_lesson_text(by_code, scope, OverviewDetailOrder::RoomFirst);
}

// A week overview's strip as whole as it fits: the subject by its long name, else by its short
// name, on a line of its own above whom the lesson is for; a strip too low for that runs the
// same words on as one text; one too narrow for that leaves out the group, then the mark of a
// lesson of several slots (its neighbouring slots show it too). Where not even the short
// subject and the classes fit (a whole staff on A4), the classes lead, so that what is cut is
// the subject and a reader still knows whom the lesson is for.
QString fitted_compact_strip_text(const QPainter& painter, const QRectF& box, const PrintLesson& lesson,
                                  TimetableScope scope, const QString& mark) {
  // Builds one variant of the strip. The compact text separates its parts by line breaks, and
  // `run_on` turns these into spaces, so the same words need fewer lines.
  const auto text = [&](SubjectForm form, bool run_on, bool with_group) {
    QString shown = mark + compact_overview_lesson_text(lesson, scope, form, with_group);
    return run_on ? shown.replace(u'\n', u' ') : shown;
  };
  const QString unmarked = compact_overview_lesson_text(lesson, scope, SubjectForm::Short, false).replace(u'\n', u' ');
  // A strip lower than one line still prints one line (cut at its foot): its width decides.
  QRectF measured = box;
  // The metrics are taken for the painter's device, so the line spacing is in the same units as
  // the box.
  const double smallest_line = QFontMetricsF(print_font(COMPACT_MIN_PT, 500), painter.device()).lineSpacing();
  measured.setHeight(std::max(box.height(), smallest_line));
  // The order is the preference, from the fullest text to the barest, and the first that fits
  // wins. A new variant belongs where its loss of information ranks, not at the end.
  for (const QString& candidate : {text(SubjectForm::Long, false, true), text(SubjectForm::Short, false, true),
                                   text(SubjectForm::Long, true, true), text(SubjectForm::Short, true, true),
                                   text(SubjectForm::Short, true, false), unmarked}) {
    if (text_fits_whole(painter, measured, candidate, COMPACT_MIN_PT)) return candidate;
  }
  // Nothing fitted, so the text will be cut and its order decides what survives. For teachers and
  // rooms the first two lines change places before joining; the size check keeps the swap within
  // the list when there is just one line. The mark returns here, although the last candidate left
  // it out.
  QStringList lines = compact_overview_lesson_text(lesson, scope, SubjectForm::Short, false).split(u'\n');
  const bool names_audience = scope == TimetableScope::Teachers || scope == TimetableScope::Rooms;
  if (names_audience && lines.size() > 1) lines.swapItemsAt(0, 1);
  return mark + lines.join(u' ');
}

// Cuts the row's own window out of the cell's lessons, with both ends held inside the list. With 7
// lessons, an offset of 4 and a limit of 4, the window is 4 to 7 and gives three lessons; an
// offset of 9 gives none. A negative offset counts as 0 and a negative limit gives an empty
// window.
std::vector<PrintLesson> row_lessons(const MatrixRow& row, const MatrixColumn& column) {
  const std::vector<PrintLesson> all = matrix_cell(row.model, column);
  const auto first = std::min(all.size(), static_cast<std::size_t>(std::max(0, row.lesson_offset)));
  const auto last = std::min(all.size(), first + static_cast<std::size_t>(std::max(0, row.lesson_limit)));
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// The distinct timetables of the page, each once, for the hour total.
std::vector<TimetablePrintViewModel> distinct_models(const MatrixPage& page) {
  // A timetable whose lessons run over several matrix rows has the same entity id in each of them,
  // and summing every row would count its hours again. The first row of each id is kept, in page
  // order.
  std::vector<TimetablePrintViewModel> models;
  QStringList seen;
  for (const MatrixRow& row : page.rows) {
    if (seen.contains(row.model.entity_id)) continue;
    seen << row.model.entity_id;
    models.push_back(row.model);
  }
  return models;
}

// Takes the name from the first row that knows the weekday, because a row's timetable may lack
// that day. If none has it, the bare weekday number is shown.
QString day_label_of(const MatrixPage& page, int weekday) {
  for (const MatrixRow& row : page.rows) {
    for (const PrintDay& day : row.model.days) {
      if (day.weekday_key == weekday) return day_abbreviation(day.name);
    }
  }
  return QString::number(weekday);
}

// How a page of many timetables frames its grid: the title, the heights of the header and
// footer bands and the scale of their texts.
struct AggregateFrame {
  QString title;
  // Heights in millimetres of paper; draw_aggregate_page multiplies them by the device's units per
  // millimetre.
  double header_mm = 0.0;
  double footer_mm = 0.0;
  double header_scale = 1.0;
  double footer_scale = 1.0;
};

// Draws a page of many timetables: the header, the grid that `draw_grid` draws between the
// bands, the footer with the hour total that `total_of` gives for the lessons drawn, and the
// watermark. Returns the lessons drawn.
template <class DrawGrid, class TotalOf>
int draw_aggregate_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                        const PrintRenderOptions& options, const QString& watermark, const AggregateFrame& frame,
                        DrawGrid draw_grid, TotalOf total_of) {
  const LayoutSettings& layout = options.layout;
  const double mm = device_mm(device);
  const QRectF area = paintable_rect(device);
  begin_page(painter, area);
  const QRectF header(area.left(), area.top(), area.width(), frame.header_mm * mm);
  draw_header(painter, header,
              {.title = frame.title, .metadata = matrix_page_metadata(page, layout), .include_logo = layout.include_logo,
               .logo_path = options.logo_path, .scale = frame.header_scale},
              mm);
  const double footer = frame.footer_mm * mm;
  // The grid gets what the two bands leave. The height is held at 0 or more, so bands taller than
  // the page do not give a rectangle turned upside down.
  const QRectF grid(area.left(), header.bottom(), area.width(), std::max(0.0, area.bottom() - footer - header.bottom()));
  // The grid has to be drawn before the footer, because the total in the footer may depend on the
  // number of lessons drawn.
  const int drawn = draw_grid(painter, grid, page, layout, mm);
  draw_footer(painter, QRectF(area.left(), area.bottom() - footer, area.width(), footer),
              {.total_hours = total_of(drawn),
               .page_number = page.page_number,
               .page_count = page.page_count,
               .show_page_number = options.page.page_numbers,
               .scale = frame.footer_scale});
  // Comes after header, grid and footer, whose opaque fills would otherwise cover it.
  if (!watermark.isEmpty()) draw_watermark(painter, area, 1.0, watermark);
  // Pairs with begin_page above; a return added between the two would leave the painter's saved
  // states unbalanced.
  painter.restore();
  return drawn;
}

}  // namespace

QStringList matrix_page_metadata(const MatrixPage& page, const LayoutSettings& layout) {
  // The details come from the first row and stand for the whole page; the check for rows also
  // guards the access to that first row.
  if (!layout.include_metadata || page.rows.empty()) return {};
  const TimetablePrintViewModel& model = page.rows.front().model;
  return header_metadata(model, layout) << model.week_context;
}

// One model for each row, in row order and with repeats kept, unlike distinct_models.
std::vector<TimetablePrintViewModel> row_models(const MatrixPage& page) {
  std::vector<TimetablePrintViewModel> models;
  models.reserve(page.rows.size());
  for (const MatrixRow& row : page.rows) models.push_back(row.model);
  return models;
}

int draw_overview_grid(QPainter& painter, const QRectF& grid, const MatrixPage& page, const LayoutSettings& layout,
                       double mm) {
  // These three modes show several days side by side: they get a header of two tiers, days above
  // lesson numbers, and a narrower name column. Of them, `week_overview` alone uses the compact
  // strips.
  const bool week_mode = layout.aggregate_mode == u"poster_2x2" || layout.aggregate_mode == u"week_overview" ||
                         layout.aggregate_mode == u"multipage_overview";
  const bool compact = layout.aggregate_mode == u"week_overview";
  const GridColours colours = aggregate_colours(layout.grayscale);
  const TimetableScope scope = page.rows.empty() ? TimetableScope::CurrentView : page.rows.front().model.scope;
  const double header = 11.0 * mm;
  // The name column has a fixed limit and a share of the grid, and the smaller wins. In week mode
  // a grid 277 mm wide gives 34 mm, as 13% would be 36 mm, while one 190 mm wide gives 24.7 mm.
  const double entity_width = week_mode ? std::min(34.0 * mm, 0.13 * grid.width()) : std::min(38.0 * mm, 0.16 * grid.width());
  const double column_width =
      (grid.width() - entity_width) / static_cast<double>(std::max<std::size_t>(1, page.columns.size()));
  // Rows share the height below the header equally. Counting at least one row avoids a division by
  // zero on an empty page, and the floor of one device unit keeps the height positive.
  const double row_height =
      std::max(1.0, (grid.height() - header) / static_cast<double>(std::max<std::size_t>(1, page.rows.size())));
  const QPen line(colours.line, 0.18 * mm);
  const auto header_cell = [&](const QRectF& cell, const QString& text, double points, int alignment, double inset) {
    painter.fillRect(cell, colours.header);
    painter.setPen(line);
    painter.drawRect(cell);
    painter.setPen(colours.header_text);
    painter.setFont(print_font(points, 600));
    draw_fitted_text(painter, cell.adjusted(inset, 0, -inset, 0), alignment, text);
  };
  // drawRect also fills with the current brush, which would paint over the background just filled;
  // the brush is therefore cleared before the first cell.
  painter.setBrush(Qt::NoBrush);
  header_cell(QRectF(grid.left(), grid.top(), entity_width, header), overview_entity_header(page.rows),
              week_mode ? 5.2 : 6.5, Qt::AlignCenter, 0.0);
  if (week_mode) {
    const double tier = 5.5 * mm;
    std::size_t run = 0;
    // Joins neighbouring columns of the same weekday under one day cell. Weekdays 1, 1, 1, 2, 2
    // give the runs 0 to 3 and 3 to 5, so cells three and two columns wide. A day's columns must
    // stand next to each other, or its name appears once for each separate run.
    while (run < page.columns.size()) {
      std::size_t end = run;
      while (end < page.columns.size() && page.columns[end].weekday_key == page.columns[run].weekday_key) ++end;
      header_cell(QRectF(grid.left() + entity_width + column_width * static_cast<double>(run), grid.top(),
                         column_width * static_cast<double>(end - run), tier),
                  day_label_of(page, page.columns[run].weekday_key), 5.2, Qt::AlignCenter, 0.0);
      run = end;
    }
    for (std::size_t index = 0; index < page.columns.size(); ++index) {
      header_cell(QRectF(grid.left() + entity_width + column_width * static_cast<double>(index), grid.top() + tier,
                         column_width, header - tier),
                  QString::number(page.columns[index].lesson_number), 4.7, Qt::AlignCenter, 0.0);
    }
  } else {
    for (std::size_t index = 0; index < page.columns.size(); ++index) {
      header_cell(QRectF(grid.left() + entity_width + column_width * static_cast<double>(index), grid.top(), column_width,
                         header),
                  page.columns[index].label, 6.1, Qt::AlignCenter, 0.4 * mm);
    }
  }
  int drawn = 0;
  const double row_mm = row_height / mm;
  for (std::size_t index = 0; index < page.rows.size(); ++index) {
    const MatrixRow& row = page.rows[index];
    const double top = grid.top() + header + row_height * static_cast<double>(index);
    const QRectF entity(grid.left(), top, entity_width, row_height);
    painter.fillRect(entity, index % 2 == 0 ? colours.label : QColor(Qt::white));
    painter.setPen(line);
    painter.drawRect(entity);
    painter.setPen(colours.label_text);
    // The lettering follows the row's height in millimetres within fixed limits: a row of 8 mm
    // gives 5.28 pt, one of 5 mm is raised to 3.8 pt and one of 12 mm is held at 7 pt.
    painter.setFont(print_font(std::clamp(row_mm * 0.66, ENTITY_MIN_PT, 7.0), 600));
    draw_fitted_text(painter, entity.adjusted(0.8 * mm, 0.25 * mm, -0.5 * mm, -0.25 * mm), Qt::AlignLeft | Qt::AlignVCenter,
                     row.model.entity_name.isEmpty() ? row.model.title : row.model.entity_name, ENTITY_MIN_PT);
    for (std::size_t column = 0; column < page.columns.size(); ++column) {
      const QRectF cell(grid.left() + entity_width + column_width * static_cast<double>(column), top, column_width,
                        row_height);
      painter.fillRect(cell, Qt::white);
      const std::vector<PrintLesson> lessons = row_lessons(row, page.columns[column]);
      const QString slot_id = matrix_slot_id(row.model, page.columns[column]);
      // Lessons in the same cell are stacked as strips of equal height. An empty cell divides by
      // one and then draws no strip.
      const double strip = cell.height() / static_cast<double>(std::max<std::size_t>(1, lessons.size()));
      for (std::size_t lesson = 0; lesson < lessons.size(); ++lesson) {
        const QRectF band(cell.left(), cell.top() + strip * static_cast<double>(lesson), cell.width(), strip);
        const PrintLesson& shown = lessons[lesson];
        painter.fillRect(band, QColor(colours.grayscale ? u"#F1F1F1"_s : shown.color_background));
        // The accent bar goes over the strip's background, so it must be filled second. It takes a
        // tenth of the cell up to 0.65 mm: 0.5 mm in a cell of 5 mm.
        painter.fillRect(QRectF(band.left(), band.top(), std::min(0.65 * mm, 0.1 * cell.width()), band.height()),
                         QColor(colours.grayscale ? u"#5C5C5C"_s : shown.color_accent));
        painter.setPen(QColor(u"#102A43"_s));
        const double strip_mm = strip / mm;
        const QString mark = shown.spans_slots() ? u"↕ "_s : QString();
        // A lesson of several slots is drawn in each of them but not counted in a slot it
        // continues into, so one lesson over two slots adds 1 and not 2.
        if (!shown.continues_into(slot_id)) ++drawn;
        if (compact) {
          painter.setFont(print_font(std::clamp(strip_mm * 0.48, COMPACT_MIN_PT, 4.9), 500));
          // The same box serves for choosing the text and for drawing it; with different insets a
          // text chosen as whole could still be cut.
          const QRectF text_box = band.adjusted(0.25 * mm, 0.2 * mm, -0.25 * mm, -0.2 * mm);
          draw_fitted_text(painter, text_box, Qt::AlignCenter,
                           fitted_compact_strip_text(painter, text_box, shown, scope, mark), COMPACT_MIN_PT);
        } else {
          painter.setFont(print_font(std::clamp(strip_mm * 0.58, DETAILED_MIN_PT, 6.4), 500));
          // The left inset of 0.9 mm is wider than the accent bar can get, which keeps the
          // left-aligned text off it.
          const QRectF text_box = band.adjusted(0.9 * mm, 0.2 * mm, -0.25 * mm, -0.2 * mm);
          draw_fitted_text(painter, text_box, Qt::AlignLeft | Qt::AlignVCenter,
                           fitted_overview_strip_text(painter, text_box, shown, scope, mark), DETAILED_MIN_PT);
        }
      }
      // The strips fill the cell up to its edges, so the border is drawn after them or it would be
      // partly covered.
      painter.setPen(line);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(cell);
    }
  }
  // Drawn last and slightly thicker than the cell lines, so that the outer frame lies over their
  // edges.
  painter.setPen(QPen(colours.line, 0.22 * mm));
  painter.drawRect(grid);
  return drawn;
}

int draw_overview_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                       const PrintRenderOptions& options, const QString& watermark) {
  QString title = overview_scope_title(page.rows) + u" - "_s +
                  (page.title_suffix.isEmpty() ? u"teljes hét"_s : page.title_suffix);
  // The second of three sections gets " · 2/3" after its title; a lone section gets no number.
  if (page.section_count > 1) title += u" · %1/%2"_s.arg(QString::number(page.section_number),
                                                         QString::number(page.section_count));
  return draw_aggregate_page(
      painter, device, page, options, watermark,
      {.title = title, .header_mm = 12.0, .footer_mm = 4.5, .header_scale = 0.92, .footer_scale = 0.9},
      draw_overview_grid, [&](int drawn) {
        // total_hours receives the rows' models and knows nothing of the page's columns. A day
        // page therefore shows the number of lessons its grid has just drawn.
        return options.layout.aggregate_mode == u"day_overview" ? QString::number(drawn) : total_hours(row_models(page));
      });
}

int draw_matrix_grid(QPainter& painter, const QRectF& grid, const MatrixPage& page, const LayoutSettings& layout,
                     double mm) {
  const GridColours colours = aggregate_colours(layout.grayscale);
  const double header = 13.0 * mm;
  const double entity_width = std::min(42.0 * mm, 0.2 * grid.width());
  const double column_width =
      (grid.width() - entity_width) / static_cast<double>(std::max<std::size_t>(1, page.columns.size()));
  int units = 0;
  // Rows differ in height here, so space is shared by units and not by rows. On a grid 200 mm
  // high, units of 1, 2 and 1 leave 187 mm for four units: 46.75 mm each, and 93.5 mm for the
  // middle row.
  for (const MatrixRow& row : page.rows) units += row.row_units;
  // The floor of 9 mm takes precedence over the grid's height, so the page must arrive with few
  // enough units: at 200 mm, 20 units still fit below the header and 21 do not.
  const double unit = std::max(9.0 * mm, (grid.height() - header) / std::max(1, units));
  // The configured minimum can raise the size but not lower it below 6 pt: 8 stays 8, and 4
  // becomes 6.
  const double points = std::max(6, layout.minimum_font_size_pt);
  const QFont header_font = print_font(points, 600);
  const QFont cell_font = print_font(points, 400);
  painter.fillRect(QRectF(grid.left(), grid.top(), grid.width(), header), colours.header);
  painter.setFont(header_font);
  // Has the colour of the header's text, so the same pen serves for the cell outlines and for the
  // labels.
  const QPen hairline(colours.header_text, 1.0);
  const QRectF corner(grid.left(), grid.top(), entity_width, header);
  painter.setPen(hairline);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(corner);
  draw_fitted_text(painter, corner, Qt::AlignCenter, u"Elem"_s);
  for (std::size_t index = 0; index < page.columns.size(); ++index) {
    const QRectF cell(grid.left() + entity_width + column_width * static_cast<double>(index), grid.top(), column_width, header);
    painter.setPen(hairline);
    painter.drawRect(cell);
    draw_fitted_text(painter, cell.adjusted(1.0 * mm, 0, -1.0 * mm, 0), Qt::AlignCenter, page.columns[index].label);
  }
  const QPen line(colours.line, 0.22 * mm);
  int drawn = 0;
  // Carried along from row to row, because with unequal heights a row's position cannot be worked
  // out from its index.
  double top = grid.top() + header;
  for (const MatrixRow& row : page.rows) {
    const double height = unit * row.row_units;
    const QRectF entity(grid.left(), top, entity_width, height);
    painter.fillRect(entity, colours.label);
    painter.setPen(line);
    painter.drawRect(entity);
    painter.setPen(colours.label_text);
    painter.setFont(header_font);
    QString name = row.model.entity_name;
    // Tells apart the rows of one timetable that was split over several: its second row of three
    // reads "(2/3)" after the name.
    if (row.continuation_count > 1) name += u" (%1/%2)"_s.arg(QString::number(row.continuation_index),
                                                              QString::number(row.continuation_count));
    draw_fitted_text(painter, entity.adjusted(1.0 * mm, 1.0 * mm, -1.0 * mm, -1.0 * mm), Qt::AlignLeft | Qt::AlignVCenter,
                     name);
    painter.setFont(cell_font);
    for (std::size_t index = 0; index < page.columns.size(); ++index) {
      const QRectF cell(grid.left() + entity_width + column_width * static_cast<double>(index), top, column_width, height);
      painter.fillRect(cell, Qt::white);
      painter.setPen(line);
      painter.drawRect(cell);
      const std::vector<PrintLesson> lessons = row_lessons(row, page.columns[index]);
      const QString slot_id = matrix_slot_id(row.model, page.columns[index]);
      QStringList lines;
      for (const PrintLesson& lesson : lessons) {
        // Counted as in the overview grid: a slot that the lesson continues into adds nothing.
        if (!lesson.continues_into(slot_id)) ++drawn;
        QStringList parts;
        for (const QString& part : matrix_lesson_parts(lesson, row.model.scope)) {
          // Empty parts and dashes are dropped before joining, so no separator is left beside a
          // gap: "A", "—" and "B" become "A · B".
          if (!part.isEmpty() && part != u"—") parts << part;
        }
        lines << (lesson.spans_slots() ? u"↕ "_s : QString()) + parts.join(u" · "_s);
      }
      painter.setPen(QColor(u"#102A43"_s));
      // Each lesson takes one line, starting at the top of the cell.
      draw_fitted_text(painter, cell.adjusted(1.0 * mm, 1.0 * mm, -1.0 * mm, -1.0 * mm), Qt::AlignLeft | Qt::AlignTop,
                       lines.join(u'\n'));
    }
    top += height;
  }
  return drawn;
}

int draw_matrix_page(QPainter& painter, const QPagedPaintDevice& device, const MatrixPage& page,
                     const PrintRenderOptions& options, const QString& watermark) {
  // The footer's total ignores the number drawn and sums the distinct timetables, because the rows
  // of a split timetable carry the same model. The number drawn is still what the caller gets
  // back.
  return draw_aggregate_page(
      painter, device, page, options, watermark,
      {.title = overview_scope_title(page.rows) + u" · A3 mátrix"_s,
       .header_mm = 13.0,
       .footer_mm = 5.0,
       .header_scale = 1.0,
       .footer_scale = 1.0},
      draw_matrix_grid, [&](int) { return total_hours(distinct_models(page)); });
}

}  // namespace zorvek
