#include "exporting/rendering/page_frame.h"

#include "domain/text_rules.h"
#include "program_version.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A decimal text with a comma as an exact count of millionths; nullopt for anything else.
std::optional<qint64> millionths(const QString& text) {
  const QString value = text.trimmed();
  const qsizetype comma = value.indexOf(u',');
  const QString whole = comma < 0 ? value : value.left(comma);
  const QString fraction = comma < 0 ? QString() : value.mid(comma + 1);
  if (whole.isEmpty() || fraction.size() > 6) return std::nullopt;
  for (const QChar character : whole + fraction) {
    if (!character.isDigit() || character.unicode() > u'9') return std::nullopt;
  }
  if (comma >= 0 && fraction.isEmpty()) return std::nullopt;
  bool ok = false;
  const qint64 units = whole.toLongLong(&ok);
  if (!ok) return std::nullopt;
  const qint64 part = fraction.isEmpty() ? 0 : QString(fraction + QString(6 - fraction.size(), u'0')).toLongLong();
  return units * 1'000'000 + part;
}

// The text broken at blanks into lines no wider than `width` where the words allow it; a word
// wider than that stands on a line of its own and is reported. Each word is measured once and
// a line's width is the sum of its words and blanks, which keeps long pages fast to draw.
struct WrappedText {
  QStringList lines{};
  std::vector<double> widths{};
  double line_height = 1.0;
  bool overwide = false;
};

WrappedText wrap_words(const QString& text, const QFontMetricsF& metrics, double width) {
  WrappedText wrapped{.line_height = std::max(0.01, metrics.lineSpacing())};
  const double blank = metrics.horizontalAdvance(u' ');
  for (const QStringView paragraph : QStringView(text).split(u'\n')) {
    // Most paragraphs are one short line: measured whole, they need no word-by-word pass.
    const QString whole = paragraph.trimmed().toString();
    if (const double whole_width = metrics.horizontalAdvance(whole); whole_width <= width && !whole.contains(u"  "_s)) {
      wrapped.lines << whole;
      wrapped.widths.push_back(whole_width);
      continue;
    }
    QString line;
    double line_width = 0.0;
    for (const QStringView word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      const double word_width = metrics.horizontalAdvance(word.toString());
      if (word_width > width) wrapped.overwide = true;
      if (line.isEmpty()) {
        line = word.toString();
        line_width = word_width;
      } else if (line_width + blank + word_width <= width) {
        line += u' ';
        line += word;
        line_width += blank + word_width;
      } else {
        wrapped.lines << line;
        wrapped.widths.push_back(line_width);
        line = word.toString();
        line_width = word_width;
      }
    }
    wrapped.lines << line;
    wrapped.widths.push_back(line_width);
  }
  return wrapped;
}

// The hours of a class's own week: each slot of a day that the class is taught in counts
// once, however many of its groups learn there in parallel (adding up the groups' cards
// would count a language lesson of two groups twice); a slot taught only in week A or only
// in week B counts a half.
qint64 class_week_millionths(const TimetablePrintViewModel& model) {
  constexpr int WEEK_A = 1;
  constexpr int WEEK_B = 2;
  QHash<QString, int> weeks_by_slot;
  for (const PrintCell& cell : model.cells) {
    for (const PrintLesson& lesson : cell.lessons) {
      const QString marker = week_marker(lesson.week_label).toUpper();
      const int weeks = marker.startsWith(u'A') ? WEEK_A : marker.startsWith(u'B') ? WEEK_B : WEEK_A | WEEK_B;
      const QStringList covered = lesson.occupied_slot_ids.isEmpty() ? QStringList{cell.slot_id} : lesson.occupied_slot_ids;
      for (const QString& slot : covered) weeks_by_slot[cell.day_id + u'\n' + slot] |= weeks;
    }
  }
  qint64 sum = 0;
  for (const int weeks : std::as_const(weeks_by_slot)) sum += weeks == (WEEK_A | WEEK_B) ? 1'000'000 : 500'000;
  return sum;
}

}  // namespace

double device_mm(const QPaintDevice& device) {
  return static_cast<double>(std::max(72, device.logicalDpiX())) / 25.4;
}

QRectF paintable_rect(const QPaintDevice& device) {
  return {0.0, 0.0, static_cast<double>(std::max(0, device.width())), static_cast<double>(std::max(0, device.height()))};
}

void begin_page(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(area, Qt::white);
}

QFont print_font(double point_size, int weight) {
  QFont font(u"Inter"_s);
  font.setPointSizeF(std::max(0.1, point_size));
  font.setWeight(static_cast<QFont::Weight>(weight));
  // Printed texts are Latin words without ligatures; skipping the shaping pass halves the
  // time a preview of every class takes to draw.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

namespace {

// The text wrapped in the painter's font, shrunk in small steps while a word is wider than the
// box or the lines overflow it, but never below the floor: a text the reader cannot read is
// worse than one that is shortened. `fits` says whether it then stands whole.
struct ShrunkText {
  QFont font;
  WrappedText wrapped;
  bool fits = false;
};

ShrunkText shrink_to_fit(const QPainter& painter, const QRectF& rect, const QString& text, double minimum_point_size) {
  ShrunkText shrunk{.font = painter.font(), .wrapped = {}};
  const double natural = shrunk.font.pointSizeF();
  const double smallest = natural > 0.0 && minimum_point_size > 0.0 ? std::min(natural, minimum_point_size) : natural;
  double size = natural;
  while (true) {
    shrunk.wrapped = wrap_words(text, QFontMetricsF(shrunk.font, painter.device()), rect.width());
    shrunk.fits = !shrunk.wrapped.overwide &&
                  static_cast<double>(shrunk.wrapped.lines.size()) * shrunk.wrapped.line_height <= rect.height() + 0.01;
    if (shrunk.fits || natural <= 0.0 || size <= smallest + 1e-6) break;
    size = std::max(smallest, size * 0.9);
    shrunk.font.setPointSizeF(size);
  }
  return shrunk;
}

// The line cut to the width with an ellipsis at its end; an abbreviation's own stop gives way
// to the ellipsis ("Törté…", never "Törté.…").
QString elided_line(const QFontMetricsF& metrics, const QString& line, double width) {
  QString elided = metrics.elidedText(line, Qt::ElideRight, width);
  while (elided.endsWith(u".\u2026"_s)) elided.remove(elided.size() - 2, 1);
  return elided;
}

}  // namespace

bool text_fits_whole(const QPainter& painter, const QRectF& rect, const QString& text, double minimum_point_size) {
  if (rect.width() <= 0.0 || rect.height() <= 0.0) return text.isEmpty();
  return shrink_to_fit(painter, rect, text, minimum_point_size).fits;
}

void draw_fitted_text(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                      double minimum_point_size) {
  if (text.isEmpty() || rect.width() <= 0.0 || rect.height() <= 0.0) return;
  const ShrunkText shrunk = shrink_to_fit(painter, rect, text, minimum_point_size);
  const QFont& font = shrunk.font;
  const WrappedText& wrapped = shrunk.wrapped;
  const QFontMetricsF metrics(font, painter.device());
  const double line_height = wrapped.line_height;
  const auto room = static_cast<qsizetype>(std::max(1.0, std::floor((rect.height() + 0.01) / line_height)));
  QStringList lines = wrapped.lines;
  std::vector<double> widths = wrapped.widths;
  if (lines.size() > room) {
    // The last line that fits takes the rest of the text, so its ellipsis says that more was there.
    QStringList rest = lines.mid(room - 1);
    rest.removeAll(QString());
    lines = lines.mid(0, room - 1);
    lines << elided_line(metrics, rest.join(u' ') + u'\u2026', rect.width());
    widths.resize(static_cast<std::size_t>(room));
    widths.back() = metrics.horizontalAdvance(lines.last());
  }
  for (qsizetype index = 0; index < lines.size(); ++index) {
    double& width = widths[static_cast<std::size_t>(index)];
    // Only a line near the edge is measured whole (kerning may widen it a little) and shortened.
    if (width <= 0.97 * rect.width()) continue;
    width = metrics.horizontalAdvance(lines[index]);
    if (width > rect.width()) {
      lines[index] = elided_line(metrics, lines[index], rect.width());
      width = metrics.horizontalAdvance(lines[index]);
    }
  }
  const double height = static_cast<double>(lines.size()) * line_height;
  double top = rect.top();
  if (alignment & Qt::AlignVCenter) top += (rect.height() - height) / 2.0;
  if (alignment & Qt::AlignBottom) top = rect.bottom() - height;
  top = std::max(rect.top(), top);
  // Each line sits on its own baseline, centred in its line height.
  const double baseline = (line_height - metrics.ascent() - metrics.descent()) / 2.0 + metrics.ascent();
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setFont(font);
  for (qsizetype index = 0; index < lines.size(); ++index) {
    if (lines[index].isEmpty()) continue;
    const double width = widths[static_cast<std::size_t>(index)];
    double left = rect.left();
    if (alignment & Qt::AlignHCenter) left += (rect.width() - width) / 2.0;
    if (alignment & Qt::AlignRight) left = rect.right() - width;
    painter.drawText(QPointF(left, top + static_cast<double>(index) * line_height + baseline), lines[index]);
  }
  painter.restore();
}

GridColours grid_colours(bool grayscale, const QColor& line, const QColor& grey_label) {
  return {.line = line,
          .header = QColor(grayscale ? u"#ECECEC"_s : u"#E9F0F6"_s),
          .label = grayscale ? grey_label : QColor(u"#F4F7FA"_s),
          .header_text = QColor(u"#102A43"_s),
          .label_text = QColor(u"#334E68"_s),
          .grayscale = grayscale};
}

void draw_header(QPainter& painter, const QRectF& rect, const HeaderContent& content, double mm) {
  const QRectF brand(rect.left(), rect.top(), rect.width() * 0.25, rect.height());
  const QRectF title(brand.right(), rect.top(), rect.width() * 0.40, rect.height());
  const QRectF metadata(title.right(), rect.top(), rect.right() - title.right(), rect.height());
  if (content.include_logo) {
    const double side = std::min(7.0 * mm, 0.68 * rect.height());
    const QRectF square(brand.left(), brand.top() + (brand.height() - side) / 2.0, side, side);
    if (!content.logo_path.isEmpty()) {
      const QImage logo(content.logo_path);
      if (!logo.isNull()) painter.drawImage(square, logo);
    }
    QFont brand_font = print_font(9.0 * content.scale, 700);
    brand_font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    painter.setFont(brand_font);
    painter.setPen(QColor(u"#102A43"_s));
    const double left = square.right() + 1.5 * mm;
    draw_fitted_text(painter, QRectF(left, brand.top(), std::max(0.0, brand.right() - left), brand.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, u"ZORVEK"_s);
  }
  painter.setFont(print_font(13.0 * content.scale, 600));
  painter.setPen(QColor(u"#102A43"_s));
  draw_fitted_text(painter, title.adjusted(1.0 * mm, 0, -1.0 * mm, 0), Qt::AlignCenter, content.title);
  QStringList parts = content.metadata;
  parts.removeAll(QString());
  painter.setFont(print_font(6.7 * content.scale, 500));
  painter.setPen(QColor(u"#52677D"_s));
  draw_fitted_text(painter, metadata.adjusted(0, 0, -1.0 * mm, 0), Qt::AlignRight | Qt::AlignVCenter,
                   parts.join(u" · "_s));
  painter.setPen(QPen(QColor(u"#C8D5E2"_s), 0.25 * mm));
  painter.drawLine(QPointF(rect.left(), rect.bottom()), QPointF(rect.right(), rect.bottom()));
}

QStringList header_metadata(const TimetablePrintViewModel& model, const LayoutSettings& layout) {
  if (!layout.include_metadata) return {};
  QStringList parts;
  if (layout.include_institution_name) parts << model.institution_name;
  parts << model.print_group_label;
  if (layout.include_project_name) parts << model.project_name;
  if (layout.include_school_year) parts << model.school_year;
  return parts;
}

void draw_footer(QPainter& painter, const QRectF& rect, const FooterContent& content) {
  painter.setFont(print_font(6.5 * content.scale, 400));
  painter.setPen(QColor(u"#63788E"_s));
  const bool legend = !content.legend_text.isEmpty();
  const auto band = [&rect](double from, double width) {
    return QRectF(rect.left() + rect.width() * from, rect.top(), rect.width() * width, rect.height());
  };
  draw_fitted_text(painter, band(0.0, legend ? 0.25 : 0.45), Qt::AlignLeft | Qt::AlignVCenter,
                   u"Összesen: %1 óra"_s.arg(content.total_hours));
  if (legend) draw_fitted_text(painter, band(0.25, 0.5), Qt::AlignCenter, content.legend_text);
  QString printed = u"Nyomtatva: ZORVEK "_s + QString::fromLatin1(PROGRAM_VERSION);
  if (content.show_page_number) printed += u" · %1/%2. oldal"_s.arg(QString::number(content.page_number),
                                                                    QString::number(content.page_count));
  draw_fitted_text(painter, legend ? band(0.75, 0.245) : band(0.45, 0.545), Qt::AlignRight | Qt::AlignVCenter, printed);
}

void draw_watermark(QPainter& painter, const QRectF& rect, double scale, const QString& text) {
  painter.save();
  painter.setOpacity(0.1);
  painter.translate(rect.center());
  painter.rotate(-28.0);
  painter.setFont(print_font(64.0 * scale, 700));
  painter.setPen(QColor(u"#A36200"_s));
  painter.drawText(QRectF(-0.45 * rect.width(), -0.12 * rect.height(), 0.9 * rect.width(), 0.24 * rect.height()),
                   Qt::AlignCenter, text);
  painter.restore();
}

QString total_hours(const std::vector<TimetablePrintViewModel>& models) {
  QSet<QString> counted;
  qint64 sum = 0;
  for (const TimetablePrintViewModel& model : models) {
    if (model.scope == TimetableScope::Classes) {
      if (counted.contains(model.entity_id)) continue;
      counted.insert(model.entity_id);
      sum += class_week_millionths(model);
      continue;
    }
    for (const PrintCell& cell : model.cells) {
      for (const PrintLesson& lesson : cell.lessons) {
        const QString key = model.entity_id + u'\n' + lesson.card_id;
        if (counted.contains(key)) continue;
        counted.insert(key);
        sum += millionths(lesson.weekly_weight_text).value_or(0);
      }
    }
  }
  QString text = QString::number(sum / 1'000'000);
  if (const qint64 fraction = sum % 1'000'000; fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
    while (digits.endsWith(u'0')) digits.chop(1);
    text += u',' + digits;
  }
  return text;
}

QString week_marker(const QString& week_label) {
  const QString trimmed = week_label.trimmed();
  const QString upper = trimmed.toUpper();
  return upper == u"A HÉT" || upper == u"B HÉT" ? trimmed : QString();
}

QString short_teacher_names(const QString& teachers) {
  QStringList shortened;
  for (const QString& teacher : teachers.split(QStringLiteral(" + "))) {
    const QStringList words = teacher.split(u' ', Qt::SkipEmptyParts);
    QString name = words.value(0);
    for (qsizetype index = 1; index < words.size(); ++index) name += u' ' + words[index].left(1) + u'.';
    shortened << name;
  }
  return shortened.join(QStringLiteral(" + "));
}

QString day_abbreviation(const QString& day_name) {
  static const std::pair<QStringView, QStringView> PREFIXES[] = {
      {u"hét", u"H"}, {u"ked", u"K"}, {u"sze", u"SZ"}, {u"csü", u"CS"}, {u"pén", u"P"}, {u"szo", u"SZO"}, {u"vas", u"V"}};
  const QString folded = case_folded(day_name.trimmed());
  for (const auto& [prefix, abbreviation] : PREFIXES) {
    if (folded.startsWith(prefix)) return abbreviation.toString();
  }
  return day_name.left(2).toUpper();
}

}  // namespace zorvek
