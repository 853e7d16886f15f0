#pragma once

#include <QString>

namespace zorvek {

// Recolours the text of a Phosphor SVG without touching its geometry: the first
// fill="currentColor" takes `primary`; for a duotone file, the first <path> whose
// opacity="0.2" marks the background layer takes `secondary` at `secondary_opacity`
// (written with two decimals). Anything not found is left as it is.
QString recolor_svg(const QString& svg, const QString& primary, const QString& secondary,
                    double secondary_opacity, bool duotone);

}  // namespace zorvek
