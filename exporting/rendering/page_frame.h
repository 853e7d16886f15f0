#pragma once

// The parts every printed page shares: the drawing unit, the header band, the footer band,
// the draft watermark, and the small texts of the hour total, the week marker and the day
// abbreviation. Lengths are in device units; `mm` is one millimetre of the device.

#include "exporting/layouts/print_view_models.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPaintDevice;

namespace zorvek {

// One millimetre in device units: the device's resolution (at least 72 dpi) over 25.4.
double device_mm(const QPaintDevice& device);

// The page area inside the margins, from (0, 0), in device units.
QRectF paintable_rect(const QPaintDevice& device);

// Saves the painter's state, smooths its lines and texts and clears the area to white: the
// start of every printed page or tile; the caller restores the painter when done.
void begin_page(QPainter& painter, const QRectF& area);

// "Inter" at a fractional point size and a Qt weight (400, 500, 600 or 700).
QFont print_font(double point_size, int weight);

// Draws the text wrapped at blanks inside the rectangle, never beyond it and never through a
// letter. When a word is wider than the rectangle or the lines overflow it, the font shrinks
// step by step, but not below `minimum_point_size` (no shrinking when it is 0); a word that is
// still too wide ends in "…", and when the lines still overflow, the last line that fits takes
// the rest of the text and ends in "…".
void draw_fitted_text(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                      double minimum_point_size = 0.0);
// Whether draw_fitted_text would draw the whole text, shortening no word and no line.
bool text_fits_whole(const QPainter& painter, const QRectF& rect, const QString& text,
                     double minimum_point_size = 0.0);

// The colours of a printed timetable grid: its lines, the header band across the top and the
// label column down the side (days or timetables), each with its text; grey in grayscale.
struct GridColours {
  QColor line;
  QColor header;
  QColor label;
  QColor header_text;
  QColor label_text;
  bool grayscale = false;
};
// The grids of the pages share one palette but for the line colour and the grey of the label
// column, which the caller gives.
GridColours grid_colours(bool grayscale, const QColor& line, const QColor& grey_label);

struct HeaderContent {
  QString title{};
  QStringList metadata{};  // empty parts are dropped
  bool include_logo = false;
  QString logo_path{};     // a missing or unreadable image leaves its square empty
  double scale = 1.0;
};
void draw_header(QPainter& painter, const QRectF& rect, const HeaderContent& content, double mm);

// The header's lines that name where a timetable belongs, as far as the layout shows them:
// institution, print group, project and school year; none when the layout hides metadata.
QStringList header_metadata(const TimetablePrintViewModel& model, const LayoutSettings& layout);

struct FooterContent {
  QString total_hours{};
  int page_number = 0;
  int page_count = 0;
  bool show_page_number = true;
  double scale = 1.0;
  QString legend_text{};
};
void draw_footer(QPainter& painter, const QRectF& rect, const FooterContent& content);

// The draft watermark, rotated over the rectangle at a tenth of full opacity.
void draw_watermark(QPainter& painter, const QRectF& rect, double scale, const QString& text);

// The lessons per week of the documents: "3,5", "24", "0". A class counts the slots of its
// own week (parallel groups once, a slot of only week A or B as a half); every other
// timetable adds up its cards, each once.
QString total_hours(const std::vector<TimetablePrintViewModel>& models);

// "A hét" or "B hét" (as given, trimmed) for the lessons of one week; empty otherwise.
QString week_marker(const QString& week_label);

// "H", "K", "SZ", "CS", "P", "SZO", "V" for the Hungarian day names; otherwise the first two
// characters upper-cased.
QString day_abbreviation(const QString& day_name);
// "Katona Éva" as "Katona É.", each of several teachers ("A + B") on its own: what a crowded
// strip shortens before it would cut the room.
QString short_teacher_names(const QString& teachers);

}  // namespace zorvek
