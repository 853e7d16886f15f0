#include "ui/import/kreta_timetable_dialog_fit.h"

#include "editing_session/dialog_fit_geometry.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace zorvek {

namespace {

constexpr int TIMETABLE_DIALOG_MIN_WIDTH = 640;
constexpr int TIMETABLE_DIALOG_MIN_HEIGHT = 480;

}  // namespace

void fit_timetable_dialog(QDialog* dialog, int width, int height) {
  const QScreen* screen = dialog->screen() != nullptr ? dialog->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    dialog->resize(width, height);
    return;
  }
  const QWidget* parent = dialog->parentWidget();
  const std::optional<QRect> parent_frame =
      parent != nullptr ? std::optional<QRect>(parent->window()->frameGeometry()) : std::nullopt;
  const QRect area = usable_dialog_area(screen->availableGeometry(), parent_frame);
  const DialogFit fit =
      fit_dialog_size(area, dialog->frameGeometry().height() - dialog->geometry().height(), QSize(width, height),
                      QSize(TIMETABLE_DIALOG_MIN_WIDTH, TIMETABLE_DIALOG_MIN_HEIGHT));
  // The explicit minimum keeps the layout's own, which may be larger, from growing the dialog
  // past the screen again.
  dialog->setMinimumSize(fit.minimum);
  dialog->setMaximumSize(fit.maximum);
  dialog->resize(fit.size);
  dialog->move(placed_frame_top_left(area, frame_size_with_title_bar(dialog->frameGeometry().size(), dialog->size())));
}

}  // namespace zorvek
