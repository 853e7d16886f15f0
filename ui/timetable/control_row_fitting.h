#pragma once

#include <QTimer>

#include <functional>
#include <optional>

class QLayout;
class QWidget;

namespace zorvek {

class SecondaryButton;
class TimetableViewTypeControl;

// Fits the control row to the window width in stages, each taken only when the one before
// does not fit: the full controls; the condensed ones (below WIDE_WIDTH always), which the
// row shows through the given callback; the kind tabs by their icons; the room command by
// its icon. A row whose controls reach their sizes only on the next layout pass is checked
// again once the event loop has run.
class ControlRowFitting {
 public:
  static constexpr int WIDE_WIDTH = 1500;

  ControlRowFitting(QWidget& row, QWidget& content, QLayout& row_layout, TimetableViewTypeControl& kind_tabs,
                    SecondaryButton& room_button, std::function<void()> show_condensation);

  // Takes the window width; fitting follows with fit().
  void set_width(int width);
  // At or below the responsive policy's compact width.
  bool is_compact() const noexcept { return compact_width_; }
  bool is_condensed() const;
  void fit();

 private:
  void settle_layout();
  bool row_fits();
  void set_room_button_icon_only(bool icon_only);
  void escalate();

  QWidget& row_;
  QWidget& content_;
  QLayout& row_layout_;
  TimetableViewTypeControl& kind_tabs_;
  SecondaryButton& room_button_;
  std::function<void()> show_condensation_;
  std::optional<int> applied_width_;
  bool compact_width_ = false;
  bool fit_condensed_ = false;
  bool fitting_ = false;
  QTimer recheck_;
};

}  // namespace zorvek
