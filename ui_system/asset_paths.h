#pragma once

#include <QString>

namespace zorvek {

// The program's data folder ("assets"): the one beside the executable when it exists (an
// installed program), otherwise the source tree's folder (a build run from the tree).
// Always absolute, with forward slashes.
QString assets_dir();

// Folders and files inside it that several modules read.
QString inter_asset_dir();  // assets/fonts/inter
QString icon_asset_dir();   // assets/icons/phosphor
QString asset_logo_path();  // assets/logo/logo.png

}  // namespace zorvek
