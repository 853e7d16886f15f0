/*
 * Turns semantic keys such as "home" into recoloured icons and pixmaps. A request resolves the key
 * to an SVG file, takes two colours and an opacity from the role's palette or the caller's
 * override, and then recolours and rasterises the file. Finished icons and pixmaps have their own
 * memo tables in front of the shared one for single renders, so a repeated request reads no file.
 * The tables have no lock and hold QPixmap objects, so calls belong on the GUI thread with a
 * running application object.
 */
#include "ui_system/icons.h"

#include "ui_system/asset_paths.h"
#include "ui_system/installation_error.h"
#include "ui_system/svg_recolor.h"
#include "ui_system/tokens.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace zorvek {

namespace {

// `weight` steers the recolouring: only "duotone" turns on the two-tone treatment.
struct IconMapping {
  const char* key;
  const char* filename;
  const char* weight;
};

// Several keys may share a file, as "timetable" and "calendar" do, but a key must occur only once,
// because the lookup stops at the first match.
constexpr std::array<IconMapping, 53> MAPPING{{
    {"home", "house-duotone.svg", "duotone"},
    {"import", "tray-arrow-down-duotone.svg", "duotone"},
    {"data", "database-duotone.svg", "duotone"},
    {"relationships", "share-network-duotone.svg", "duotone"},
    {"relations", "share-network-duotone.svg", "duotone"},
    {"timetable", "calendar-dots-duotone.svg", "duotone"},
    {"calendar", "calendar-dots-duotone.svg", "duotone"},
    {"checks", "check-circle-duotone.svg", "duotone"},
    {"magic-wand", "magic-wand.svg", "regular"},
    {"view", "eye-duotone.svg", "duotone"},
    {"publish", "export-duotone.svg", "duotone"},
    {"export", "export-duotone.svg", "duotone"},
    {"help", "question-duotone.svg", "duotone"},
    {"teachers", "chalkboard-teacher-duotone.svg", "duotone"},
    {"people", "users-three-duotone.svg", "duotone"},
    {"classes", "student-duotone.svg", "duotone"},
    {"groups", "users-three-duotone.svg", "duotone"},
    {"subjects", "books-duotone.svg", "duotone"},
    {"rooms", "door-open-duotone.svg", "duotone"},
    {"school", "buildings-duotone.svg", "duotone"},
    {"search", "magnifying-glass.svg", "regular"},
    {"filter", "funnel-simple.svg", "regular"},
    {"more", "dots-three.svg", "regular"},
    {"info", "info.svg", "regular"},
    {"caret-down", "caret-down.svg", "regular"},
    {"project", "folder.svg", "regular"},
    {"saved", "check-circle.svg", "regular"},
    {"dirty", "pencil-circle.svg", "regular"},
    {"plus", "plus-circle.svg", "regular"},
    {"new", "file-plus.svg", "regular"},
    {"folder", "folder.svg", "regular"},
    {"open", "folder-open.svg", "regular"},
    {"save", "floppy-disk.svg", "regular"},
    {"saveas", "floppy-disk-back.svg", "regular"},
    {"print", "printer-duotone.svg", "duotone"},
    {"cards", "cards-three-duotone.svg", "duotone"},
    {"external", "arrow-square-out.svg", "regular"},
    {"warning", "warning.svg", "regular"},
    {"check", "check-circle.svg", "regular"},
    {"settings", "sliders-horizontal.svg", "regular"},
    {"edit", "pencil-simple.svg", "regular"},
    {"squares-four", "squares-four.svg", "regular"},
    {"copy", "copy.svg", "regular"},
    {"trash", "trash.svg", "regular"},
    {"undo", "arrow-counter-clockwise.svg", "regular"},
    {"redo", "arrow-clockwise.svg", "regular"},
    {"left", "caret-left.svg", "regular"},
    {"right", "caret-right.svg", "regular"},
    {"up", "caret-up.svg", "regular"},
    {"close", "x.svg", "regular"},
    {"document", "file-text.svg", "regular"},
    {"download", "tray-arrow-down-duotone.svg", "duotone"},
    {"upgrade", "arrow-clockwise.svg", "regular"},
}};

// Process-wide memo tables; emptied when the application object goes, before the
// toolkit that owns pixmaps and icons is torn down.
struct IconCaches {
  // Entries are inserted at QCache's default cost of 1, so the limits count entries; beyond them
  // the least recently used ones are deleted.
  QCache<QString, QPixmap> renders{1024};
  QCache<QString, QIcon> icons{512};
  QCache<QString, QPixmap> pixmaps{1024};
};

// The first call creates the tables and registers the clean-up, once per process. The holder
// itself is not deleted, so it is still there when the clean-up routine asks for it.
IconCaches& caches() {
  static IconCaches* instance = [] {
    auto* created = new IconCaches;
    qAddPostRoutine([] { ZorvekIconRegistry::clear_cache(); });
    return created;
  }();
  return *instance;
}

// Seventeen significant digits tell any two doubles apart, so different ratios or opacities cannot
// end up under one memo key.
QString number_text(double value) { return QString::number(value, 'g', 17); }

}  // namespace

// The texts become part of the memo keys, so they must differ from role to role.
QLatin1String icon_role_value(IconRole role) {
  switch (role) {
    case IconRole::Navigation:
      return QLatin1String("navigation");
    case IconRole::SecondaryNavigation:
      return QLatin1String("secondary_navigation");
    case IconRole::Action:
      return QLatin1String("action");
    case IconRole::Inline:
      return QLatin1String("inline");
    case IconRole::Status:
      return QLatin1String("status");
    case IconRole::Illustration:
      return QLatin1String("illustration");
  }
  return QLatin1String("inline");
}

// Sizes are in logical pixels; render multiplies them by the device pixel ratio.
int icon_size(IconRole role) {
  switch (role) {
    case IconRole::Navigation:
      return 21;
    case IconRole::SecondaryNavigation:
      return 20;
    case IconRole::Action:
      return 30;
    case IconRole::Inline:
      return 18;
    case IconRole::Status:
      return 15;
    case IconRole::Illustration:
      return 36;
  }
  // Reached only by a value outside the enumerators, which then gets the Inline size.
  return 18;
}

// The comparison is case-sensitive, and an unknown key throws instead of giving a blank icon, also
// through asset_path, render, icon and pixmap.
IconAsset ZorvekIconRegistry::asset(const QString& key) {
  for (const IconMapping& entry : MAPPING) {
    if (key == QLatin1String(entry.key)) {
      return {QString::fromLatin1(entry.filename), QString::fromLatin1(entry.weight)};
    }
  }
  throw std::out_of_range(QStringLiteral("Unknown ZORVEK semantic icon key: '%1'").arg(key).toStdString());
}

QString ZorvekIconRegistry::asset_path(const QString& key) {
  return icon_asset_dir() + QLatin1Char('/') + asset(key).filename;
}

QStringList ZorvekIconRegistry::keys() {
  QStringList result;
  for (const IconMapping& entry : MAPPING) {
    result.append(QString::fromLatin1(entry.key));
  }
  return result;
}

// A given colour overrides the role altogether, and `active` then changes only the opacity, from
// 0.24 to 0.34. `secondary` counts only along with a colour; without one, the role and `active`
// decide both tones.
IconPalette ZorvekIconRegistry::palette(IconRole role, bool active, const QString& colour,
                                        const QString& secondary) {
  if (!colour.isEmpty()) {
    return {colour, secondary.isEmpty() ? QString(COLORS.teal_600) : secondary, active ? 0.34 : 0.24};
  }
  switch (role) {
    case IconRole::Navigation:
      return {active ? QStringLiteral("#FFFFFF") : QStringLiteral("#F1F5F9"), QString(COLORS.header_accent),
              active ? 0.62 : 0.38};
    case IconRole::SecondaryNavigation:
      return {QString(COLORS.navy_950), QString(active ? COLORS.teal_600 : COLORS.blue_500), active ? 0.44 : 0.25};
    case IconRole::Status:
      return {QString(active ? COLORS.header_accent : COLORS.teal_600), QString(COLORS.header_accent), 0.34};
    case IconRole::Action:
    case IconRole::Inline:
    case IconRole::Illustration:
      break;
  }
  return {QString(COLORS.navy_950), QString(active ? COLORS.teal_600 : COLORS.blue_500), active ? 0.32 : 0.22};
}

// Disabled icons use one grey for both tones whatever the role or override, so they all look
// alike.
IconPalette ZorvekIconRegistry::disabled_palette() {
  return {QString(COLORS.disabled), QString(COLORS.disabled), 0.18};
}

QPixmap ZorvekIconRegistry::render(const QString& key, int logical_size, double device_pixel_ratio,
                                   const QString& primary, const QString& secondary, double secondary_opacity) {
  // Resolved before the memo lookup, so an unknown key throws before anything is cached. The memo
  // key lists each argument that affects the pixels; a new one has to be added there too.
  const IconAsset icon_asset = asset(key);
  const QString memo_key = QStringList{key, QString::number(logical_size), number_text(device_pixel_ratio),
                                       primary, secondary, number_text(secondary_opacity)}
                               .join(QLatin1Char('|'));
  if (const QPixmap* cached = caches().renders.object(memo_key)) {
    // Copied at once, because the cache owns the object and a later insert may delete it; the copy
    // shares its pixel data.
    return *cached;
  }

  const QString path = icon_asset_dir() + QLatin1Char('/') + icon_asset.filename;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw InstallationError(QStringLiteral("Az ikonfájl nem olvasható: %1 (%2)").arg(path, file.errorString()));
  }
  // The colours are replaced in the SVG text, so this has to happen before the renderer parses it.
  const QString svg = recolor_svg(QString::fromUtf8(file.readAll()), primary, secondary, secondary_opacity,
                                  icon_asset.weight == QLatin1String("duotone"));

  // Halves round to the even neighbour (the default floating-point rounding mode).
  const int physical = std::max(1, static_cast<int>(std::nearbyint(logical_size * device_pixel_ratio)));
  // For example, 15 logical pixels at ratio 1.5 make 22.5 and so 22, while 21 make 31.5 and so 32.
  // The lower bound of 1 avoids a null pixmap.
  QPixmap result(physical, physical);
  // A new pixmap starts with undefined content, which would show through wherever the SVG draws
  // nothing.
  result.fill(Qt::transparent);
  QSvgRenderer renderer(svg.toUtf8());
  if (!renderer.isValid()) {
    throw InstallationError(QStringLiteral("Az official Phosphor SVG nem renderelhető: %1").arg(icon_asset.filename));
  }
  {
    // The inner block ends the painter before the pixmap is changed and copied below.
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, physical, physical));
  }
  // Set only after painting: with the ratio already in place the painter would scale its
  // coordinates, and a rectangle in physical pixels would run past the edge.
  result.setDevicePixelRatio(device_pixel_ratio);
  caches().renders.insert(memo_key, new QPixmap(result));
  return result;
}

// Bundles six renders into one icon: normal, hover and disabled, each at ratio 1 and 2. An Action
// icon thus holds pixmaps of 30 and 60 physical pixels.
QIcon ZorvekIconRegistry::icon(const QString& key, IconRole role, const QString& colour, bool active,
                               const QString& secondary) {
  const QString memo_key =
      QStringList{key, icon_role_value(role), colour, active ? QStringLiteral("1") : QStringLiteral("0"), secondary}
          .join(QLatin1Char('|'));
  if (const QIcon* cached = caches().icons.object(memo_key)) {
    return *cached;
  }
  const int size = icon_size(role);
  const IconPalette normal = palette(role, active, colour, secondary);
  // Hovering borrows the active palette, so an icon that is already active does not change under
  // the pointer.
  const IconPalette hover = palette(role, true, colour, secondary);
  const IconPalette disabled = disabled_palette();
  // Only one state is filled; QIcon falls back to it when a widget asks for the other.
  const QIcon::State state = active ? QIcon::On : QIcon::Off;
  QIcon result;
  for (const double ratio : {1.0, 2.0}) {
    for (const auto& [mode, colours] : {std::pair{QIcon::Normal, &normal}, std::pair{QIcon::Active, &hover},
                                        std::pair{QIcon::Disabled, &disabled}}) {
      result.addPixmap(render(key, size, ratio, colours->primary, colours->secondary, colours->secondary_opacity),
                       mode, state);
    }
  }
  caches().icons.insert(memo_key, new QIcon(result));
  return result;
}

// A size of 0 stands for the role's own size and a ratio of 0 or less for the primary screen's. A
// Status icon with both at 0 on a screen of ratio 2 is 15 logical and 30 physical pixels wide.
QPixmap ZorvekIconRegistry::pixmap(const QString& key, IconRole role, const QString& colour, bool active, int size,
                                   double device_pixel_ratio, const QString& secondary) {
  const QString memo_key = QStringList{key,
                                       icon_role_value(role),
                                       colour,
                                       active ? QStringLiteral("1") : QStringLiteral("0"),
                                       QString::number(size),
                                       number_text(device_pixel_ratio),
                                       secondary}
                               .join(QLatin1Char('|'));
  if (const QPixmap* cached = caches().pixmaps.object(memo_key)) {
    return *cached;
  }
  const int logical_size = size != 0 ? size : icon_size(role);
  double ratio = device_pixel_ratio;
  if (ratio <= 0.0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen attached, the pixmap is drawn at ratio 1.
    ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  }
  const IconPalette colours = palette(role, active, colour, secondary);
  const QPixmap result =
      render(key, logical_size, ratio, colours.primary, colours.secondary, colours.secondary_opacity);
  caches().pixmaps.insert(memo_key, new QPixmap(result));
  return result;
}

// Icons and pixmaps already handed out stay valid, since they are shared copies; the next request
// reads and renders its file again.
void ZorvekIconRegistry::clear_cache() {
  IconCaches& all = caches();
  all.icons.clear();
  all.pixmaps.clear();
  all.renders.clear();
}

// The accent becomes the secondary tone and so has an effect only together with a foreground.
QIcon zorvek_icon(const QString& kind, IconRole role, const QString& foreground, const QString& accent) {
  return ZorvekIconRegistry::icon(kind, role, foreground, false, accent);
}

// The empty colour leaves the choice to the Navigation palette, where `active` brightens the icon.
QIcon navigation_icon(const QString& kind, bool active) {
  return ZorvekIconRegistry::icon(kind, IconRole::Navigation, QString(), active);
}

QIcon action_icon(const QString& kind) { return ZorvekIconRegistry::icon(kind, IconRole::Action); }

QIcon inline_icon(const QString& kind) { return ZorvekIconRegistry::icon(kind, IconRole::Inline); }

// An empty colour falls back to the inactive Status palette.
QIcon status_icon(const QString& kind, const QString& colour) {
  return ZorvekIconRegistry::icon(kind, IconRole::Status, colour);
}

}  // namespace zorvek
