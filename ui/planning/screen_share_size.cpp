/*
 * Sizes a dialog by the available area of the screen it opens on.
 */
#include "ui/planning/screen_share_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zorvek {

QSize screen_share_size(const QWidget* parent, QSize minimum, QSize maximum, QSize without_screen) {
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
                                                                           : QGuiApplication::primaryScreen();
  if (screen == nullptr) return without_screen;
  const QRect available = screen->availableGeometry();
  // An available area of 1920 by 1040 gives 1856 by 968 before the limits; each minimum must not
  // exceed its maximum, as `std::clamp` requires.
  return {std::clamp(available.width() - 64, minimum.width(), maximum.width()),
          std::clamp(available.height() - 72, minimum.height(), maximum.height())};
}

}  // namespace zorvek
