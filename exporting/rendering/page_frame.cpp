#include "exporting/rendering/page_frame.h"

#include "domain/text_rules.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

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

}  // namespace

double device_mm(const QPaintDevice& device) {
  return static_cast<double>(std::max(72, device.logicalDpiX())) / 25.4;
}

QRectF paintable_rect(const QPaintDevice& device) {
  return {0.0, 0.0, static_cast<double>(std::max(0, device.width())), static_cast<double>(std::max(0, device.height()))};
}

QFont print_font(double point_size, int weight) {
  QFont font(u"Inter"_s);
  font.setPointSizeF(std::max(0.1, point_size));
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

void draw_fitted_text(QPainter& painter, const QRectF& rect, int alignment, const QString& text) {
  if (text.isEmpty() || rect.width() <= 0.0 || rect.height() <= 0.0) return;
  const QFontMetricsF metrics(painter.font(), painter.device());
  const int flags = alignment | Qt::TextWordWrap;
  const QRectF needed = metrics.boundingRect(QRectF(0, 0, rect.width(), 1e9), flags, text);
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  if (needed.height() <= rect.height() + 0.01) {
    painter.drawText(rect, flags, text);
    painter.restore();
    return;
  }
  // Lay the text out line by line and keep the lines that fit; the last kept line ends in an
  // ellipsis, so a cut is visible and nothing spills into the neighbouring cell.
  QTextLayout layout(text, painter.font(), painter.device());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  double height = 0.0;
  const double line_height = metrics.lineSpacing();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(rect.width());
    if (height + line_height > rect.height() + 0.01 && !lines.isEmpty()) break;
    lines << text.mid(line.textStart(), line.textLength());
    height += line_height;
    if (height > rect.height()) break;
  }
  layout.endLayout();
  if (!lines.isEmpty()) {
    const qsizetype shown = std::accumulate(lines.begin(), lines.end(), qsizetype{0},
                                            [](qsizetype sum, const QString& line) { return sum + line.size(); });
    lines.last() = metrics.elidedText(lines.last().trimmed() + text.mid(shown), Qt::ElideRight, rect.width());
  }
  const Qt::Alignment vertical = (alignment & Qt::AlignVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
  const double top = vertical == Qt::AlignVCenter ? rect.top() + std::max(0.0, (rect.height() - height) / 2.0) : rect.top();
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const QRectF line_rect(rect.left(), top + static_cast<double>(index) * line_height, rect.width(), line_height);
    painter.drawText(line_rect, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, lines[index].trimmed());
  }
  painter.restore();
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
  QString printed = u"Nyomtatva: ZORVEK 2.0"_s;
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
