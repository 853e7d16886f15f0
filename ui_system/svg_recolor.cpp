/*
 * Works on the SVG as plain text with two in-place replacements and never parses the XML.
 */
#include "ui_system/svg_recolor.h"

#include <QRegularExpression>

namespace zorvek {

QString recolor_svg(const QString& svg, const QString& primary, const QString& secondary,
                    double secondary_opacity, bool duotone) {
  QString text = svg;
  const QString current_color = QStringLiteral("fill=\"currentColor\"");
  const qsizetype fill_at = text.indexOf(current_color);
  if (fill_at >= 0) {
    text.replace(fill_at, current_color.size(), QStringLiteral("fill=\"%1\"").arg(primary));
  }
  if (!duotone) {
    return text;
  }
  // `[^>]*?` cannot cross a `>`, so the opacity must belong to the same <path> tag.
  static const QRegularExpression background_path(QStringLiteral(R"(<path\b[^>]*? opacity="0\.2")"));
  const QRegularExpressionMatch match = background_path.match(text);
  if (match.hasMatch()) {
    const QString marker = QStringLiteral(" opacity=\"0.2\"");
    // The match ends just after the closing quote, so stepping back by the marker's length lands
    // on its leading space and leaves the attributes before it untouched.
    const qsizetype marker_at = match.capturedEnd() - marker.size();
    text.replace(marker_at, marker.size(),
                 QStringLiteral(" fill=\"%1\" opacity=\"%2\"")
                     .arg(secondary, QString::number(secondary_opacity, 'f', 2)));
  }
  return text;
}

}  // namespace zorvek
