#pragma once

#include <QWidget>

#include <array>

namespace zorvek {

class CardShelfPanel;
class SecondaryButton;
class TimetableInteractionBar;

// The drawer of unplaced cards under the full view, with the interaction bar on its left.
// Open it is 108 to 320 px high (three preset heights and a compact one for the overview
// density); folded, a 34 px strip with a button that shows the count. As a pane of a
// splitter it sets its own height there; the regular open height is remembered for the main
// window to store.
class BottomCardDrawer : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::array<int, 3> HEIGHT_PRESETS{172, 240, 320};
  static constexpr int COMPACT_HEIGHT = 108;
  static constexpr int MAXIMUM_HEIGHT = 320;
  static constexpr int COLLAPSED_HEIGHT = 34;

  // Starts at the preset nearest to the given height, the lower one on a tie.
  explicit BottomCardDrawer(CardShelfPanel* panel, int initial_height = 240,
                            TimetableInteractionBar* context_widget = nullptr, QWidget* parent = nullptr);

  CardShelfPanel* panel() const noexcept { return panel_; }
  TimetableInteractionBar* context_widget() const noexcept { return context_widget_; }
  SecondaryButton* reopen_button() const noexcept { return reopen_; }
  int last_open_height() const noexcept { return last_open_height_; }
  int compact_last_height() const noexcept { return compact_last_height_; }
  bool is_collapsed() const noexcept { return collapsed_; }
  bool compact_mode() const noexcept { return compact_; }

  void set_count(int count);
  // Takes a height from the host's splitter: only while open and only from 108 px on.
  void remember_height(int height);
  // The next of 108, 172, 240 and 320 more than 12 px above the current height, else 108;
  // stored as the open height of the current mode.
  int cycle_height();
  void set_compact_mode(bool compact);
  void collapse();
  void open();

 signals:
  void collapsedChanged(bool collapsed);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void apply_height_state();
  void queue_height_state();
  void set_splitter_height(int target);
  void cycle_height_from_button();

  CardShelfPanel* panel_;
  TimetableInteractionBar* context_widget_;
  SecondaryButton* reopen_;
  int last_open_height_;
  int compact_last_height_ = COMPACT_HEIGHT;
  bool collapsed_ = false;
  bool compact_ = false;
};

}  // namespace zorvek
