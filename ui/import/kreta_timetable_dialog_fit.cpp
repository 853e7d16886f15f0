#include "ui/import/kreta_timetable_dialog_fit.h"

#include <QDialog>
#include <QScreen>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int MIN_WIDTH = 640;
constexpr int MIN_HEIGHT = 480;
constexpr int SIDE_ROOM = 40;
constexpr int VERTICAL_ROOM = 60;

}  // namespace

QSize fitted_timetable_dialog_size(QSize wanted, std::optional<QSize> available) {
  if (!available) return wanted;
  return {std::min(wanted.width(), std::max(MIN_WIDTH, available->width() - SIDE_ROOM)),
          std::min(wanted.height(), std::max(MIN_HEIGHT, available->height() - VERTICAL_ROOM))};
}

void fit_timetable_dialog(QDialog* dialog, int width, int height) {
  const QScreen* screen = dialog->screen();
  const std::optional<QSize> available =
      screen == nullptr ? std::nullopt : std::optional<QSize>(screen->availableGeometry().size());
  dialog->resize(fitted_timetable_dialog_size(QSize(width, height), available));
}

}  // namespace zorvek
