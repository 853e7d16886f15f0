/*
 * Hands a dialog's wanted size to the shared screen fit together with one fixed minimum, so that
 * callers choose the preferred size but not the lower bound.
 */
#include "ui/import/kreta_timetable_dialog_fit.h"

#include "ui_system/components/dialog_screen_fit.h"

namespace zorvek {

namespace {

constexpr int TIMETABLE_DIALOG_MIN_WIDTH = 640;
constexpr int TIMETABLE_DIALOG_MIN_HEIGHT = 480;

}  // namespace

void fit_timetable_dialog(QDialog* dialog, int width, int height) {
  fit_dialog_to_screen(dialog,
                       {.preferred_width = width,
                        .preferred_height = height,
                        .minimum_width = TIMETABLE_DIALOG_MIN_WIDTH,
                        .minimum_height = TIMETABLE_DIALOG_MIN_HEIGHT},
                       true);
}

}  // namespace zorvek
