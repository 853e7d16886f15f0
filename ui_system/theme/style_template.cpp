#include "ui_system/theme/style_template.h"

#include "ui_system/asset_paths.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"
#include "ui_system/typography.h"

#include <QDir>

namespace zorvek {

namespace {

QString px(int value) { return QString::number(value) + QStringLiteral("px"); }

}  // namespace

StyleValues style_values() {
  StyleValues values;
  for (const auto& [name, value] : COLOR_TOKEN_ENTRIES) {
    values.insert(QString(name), QString(value));
  }
  values.insert(QStringLiteral("font_family"), QString(TYPOGRAPHY.family));
  for (const TypographyRole& role : TYPOGRAPHY_ROLES) {
    values.insert(QStringLiteral("font_") + QString(role.name), px(TYPOGRAPHY.*role.pixel_size));
  }
  values.insert(QStringLiteral("radius_small"), px(RADII.small));
  values.insert(QStringLiteral("radius_control"), px(RADII.control));
  values.insert(QStringLiteral("radius_card"), px(RADII.card));
  values.insert(QStringLiteral("radius_panel"), px(RADII.panel));
  values.insert(QStringLiteral("radius_large"), px(RADII.large));
  values.insert(QStringLiteral("control_default"), px(CONTROLS.default_));
  values.insert(QStringLiteral("control_compact"), px(CONTROLS.control_compact));
  values.insert(QStringLiteral("control_large"), px(CONTROLS.large));
  values.insert(QStringLiteral("control_icon_button"), px(CONTROLS.icon_button));
  // Buttons draw 1 px borders inside the heights that the widgets fix themselves.
  values.insert(QStringLiteral("button_min_default"), px(CONTROLS.default_ - 2));
  values.insert(QStringLiteral("button_min_compact"), px(CONTROLS.control_compact - 2));
  values.insert(QStringLiteral("button_min_large"), px(CONTROLS.large - 2));
  const QString icons = icon_asset_dir();
  values.insert(QStringLiteral("url_caret_up"), css_url(icons + QStringLiteral("/caret-up.svg")));
  values.insert(QStringLiteral("url_caret_down"), css_url(icons + QStringLiteral("/caret-down.svg")));
  values.insert(QStringLiteral("url_checkbox_check"),
                css_url(assets_dir() + QStringLiteral("/icons/checkbox-check.svg")));
  return values;
}

QString fill_style_template(QStringView text, const StyleValues& values) {
  QString result;
  result.reserve(text.size() + text.size() / 4);
  qsizetype position = 0;
  while (position < text.size()) {
    const qsizetype start = text.indexOf(QLatin1String("${"), position);
    if (start < 0) {
      break;
    }
    const qsizetype end = text.indexOf(QLatin1Char('}'), start + 2);
    if (end < 0) {
      break;
    }
    result += text.mid(position, start - position);
    const QString name = text.mid(start + 2, end - start - 2).toString();
    const auto found = values.constFind(name);
    result += found != values.constEnd() ? *found : text.mid(start, end - start + 1).toString();
    position = end + 1;
  }
  result += text.mid(position);
  return result;
}

QString css_url(const QString& path) {
  // The toolkit first turns every backslash followed by hex digits into the character of
  // that code, and only then reads the string, where a backslash takes the next character
  // literally. So a backslash of the path is written as an escaping backslash followed by
  // a six-digit code (which the first pass turns into the literal backslash, whatever
  // follows it), and quotes and line breaks get an escaping backslash each.
  QString escaped;
  for (const QChar character : QDir::fromNativeSeparators(path)) {
    if (character == QLatin1Char('\\')) {
      escaped += QStringLiteral("\\\\00005c");
    } else if (character == QLatin1Char('"') || character == QLatin1Char('\n') || character == QLatin1Char('\r') ||
               character == QLatin1Char('\f')) {
      escaped += QLatin1Char('\\');
      escaped += character;
    } else {
      escaped += character;
    }
  }
  return QStringLiteral("url(\"%1\")").arg(escaped);
}

}  // namespace zorvek
