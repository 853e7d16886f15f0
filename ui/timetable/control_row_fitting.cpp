#include "ui/timetable/control_row_fitting.h"

#include "ui/timetable/timetable_view_type_control.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/responsive.h"

#include <QLayout>
#include <QWidget>

namespace zorvek {

ControlRowFitting::ControlRowFitting(QWidget& row, QWidget& content, QLayout& row_layout,
                                     TimetableViewTypeControl& kind_tabs, SecondaryButton& room_button,
                                     std::function<void()> show_condensation)
    : row_(row),
      content_(content),
      row_layout_(row_layout),
      kind_tabs_(kind_tabs),
      room_button_(room_button),
      show_condensation_(std::move(show_condensation)) {
  recheck_.setSingleShot(true);
  recheck_.setInterval(0);
  QObject::connect(&recheck_, &QTimer::timeout, &row_, guarded("ViewControls fit", [this] { escalate(); }));
}

void ControlRowFitting::set_width(int width) {
  applied_width_ = width;
  compact_width_ = responsive_policy.is_compact(width);
}

bool ControlRowFitting::is_condensed() const {
  if (!applied_width_) return false;
  if (*applied_width_ < WIDE_WIDTH) return true;
  return fit_condensed_;
}

void ControlRowFitting::settle_layout() {
  // The controls a fitting has just shown or hidden only reach the sizes the row's layouts
  // hold on the next layout pass; until then the row would answer, and keep as its minimum
  // width, what its previous controls needed.
  row_layout_.invalidate();
  content_.updateGeometry();
  row_.layout()->activate();
}

bool ControlRowFitting::row_fits() {
  if (!applied_width_) return true;
  settle_layout();
  return row_.minimumSizeHint().width() <= *applied_width_;
}

void ControlRowFitting::set_room_button_icon_only(bool icon_only) {
  // The label is the one the scope gave the button last; the accessible name keeps it.
  if (icon_only) {
    if (!room_button_.text().isEmpty()) room_button_.setProperty("fullText", room_button_.text());
    room_button_.setText(QString());
  } else if (room_button_.text().isEmpty()) {
    room_button_.setText(room_button_.property("fullText").toString());
  }
}

void ControlRowFitting::fit() {
  if (fitting_) return;
  fitting_ = true;
  set_room_button_icon_only(false);
  kind_tabs_.set_icon_only(false);
  fit_condensed_ = false;
  show_condensation_();
  // Either scope: the individual row grows too, by the teaching period choice of a year of
  // several periods, and a row wider than the window would squeeze its kind tabs until their
  // labels are cut.
  if (!row_fits()) {
    bool fits = false;
    if (!is_condensed()) {
      fit_condensed_ = true;
      show_condensation_();
      fits = row_fits();
    }
    if (!fits) {
      kind_tabs_.set_icon_only(true);
      // The last stage: the room command by its icon, its name in its accessible name.
      if (!row_fits()) set_room_button_icon_only(true);
    }
  }
  settle_layout();
  fitting_ = false;
  recheck_.start();
}

void ControlRowFitting::escalate() {
  if (row_fits()) return;
  if (!is_condensed()) {
    fit_condensed_ = true;
    show_condensation_();
    recheck_.start();
    return;
  }
  if (!kind_tabs_.is_icon_only()) {
    kind_tabs_.set_icon_only(true);
    recheck_.start();
    return;
  }
  set_room_button_icon_only(true);
  settle_layout();
}

}  // namespace zorvek
