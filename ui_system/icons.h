#pragma once

#include <QIcon>
#include <QLatin1String>
#include <QPixmap>
#include <QString>

namespace zorvek {

inline constexpr const char* ICON_FAMILY = "Phosphor";
inline constexpr const char* ICON_SOURCE = "@phosphor-icons/core";
inline constexpr const char* ICON_DEPENDENCY_VERSION = "2.1.1";

// The role of an icon fixes its square logical size.
enum class IconRole { Navigation, SecondaryNavigation, Action, Inline, Status, Illustration };

QLatin1String icon_role_value(IconRole role);
int icon_size(IconRole role);

struct IconAsset {
  QString filename;  // inside icon_asset_dir()
  QString weight;    // "regular" or "duotone"
};

struct IconPalette {
  QString primary;
  QString secondary;
  double secondary_opacity = 0.0;
};

// Semantic icon keys to Phosphor SVG files, recoloured and rendered at the screen's pixel
// density, with process-wide least-recently-used caches. GUI thread only. An unknown key
// throws std::out_of_range "Unknown ZORVEK semantic icon key: '{key}'"; an unreadable file
// or an SVG that cannot be rendered throws InstallationError. Colour arguments are colour
// texts; an empty text means no colour is given.
class ZorvekIconRegistry {
 public:
  static constexpr const char* FAMILY = ICON_FAMILY;

  ZorvekIconRegistry() = delete;

  static IconAsset asset(const QString& key);
  // The file of a key; whether it exists is not tested.
  static QString asset_path(const QString& key);
  static IconPalette palette(IconRole role, bool active, const QString& colour, const QString& secondary);
  static IconPalette disabled_palette();
  static QPixmap render(const QString& key, int logical_size, double device_pixel_ratio,
                        const QString& primary, const QString& secondary, double secondary_opacity);
  static QIcon icon(const QString& key, IconRole role = IconRole::Inline, const QString& colour = QString(),
                    bool active = false, const QString& secondary = QString());
  // `size` 0 takes the role's size; a ratio of 0 or below takes the primary screen's.
  static QPixmap pixmap(const QString& key, IconRole role = IconRole::Inline, const QString& colour = QString(),
                        bool active = false, int size = 0, double device_pixel_ratio = 0.0,
                        const QString& secondary = QString());
  static void clear_cache();
  // Every semantic key, in table order.
  static QStringList keys();
};

QIcon zorvek_icon(const QString& kind, IconRole role = IconRole::Inline, const QString& foreground = QString(),
                  const QString& accent = QString());
QIcon navigation_icon(const QString& kind, bool active = false);
QIcon action_icon(const QString& kind);
QIcon inline_icon(const QString& kind);
QIcon status_icon(const QString& kind, const QString& colour = QString());

}  // namespace zorvek
