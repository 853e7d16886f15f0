#pragma once

// What every page of a print document is drawn with, shared by the renderer and the drawing
// of each kind of page.

#include "exporting/contracts.h"

#include <QString>

#include <functional>

namespace zorvek {

struct PrintRenderOptions {
  PageSettings page{};
  LayoutSettings layout{};
  bool draft = false;                     // "TERVEZET" over every page
  std::function<bool()> cancelled{};      // asked before every page
  QString logo_path{};                    // the header's logo image; none when empty
};

}  // namespace zorvek
