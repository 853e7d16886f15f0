#pragma once

#include <QWidget>

namespace zorvek {

class CardShelfPanel;
class IconButton;

// The side shelf's container beside the week grid: open, it shows the panel between 190 and
// 390 px; folded, a 38 px strip with a button that shows the count of unplaced cards. It
// remembers the last open width for the main window to store.
class CardPanelContainer : public QWidget {
  Q_OBJECT

 public:
  static constexpr int MINIMUM_WIDTH = 190;
  static constexpr int MAXIMUM_WIDTH = 390;
  static constexpr int COLLAPSED_WIDTH = 38;

  // A width outside 190..390 (from old or edited settings) is brought into the range.
  explicit CardPanelContainer(CardShelfPanel* panel, int initial_width = 300, QWidget* parent = nullptr);

  CardShelfPanel* panel() const noexcept { return panel_; }
  IconButton* reopen_button() const noexcept { return reopen_; }
  int last_open_width() const noexcept { return last_open_width_; }
  bool is_collapsed() const noexcept { return collapsed_; }

  void set_count(int count);
  // Takes a width from the host's splitter: only while open and only from 190 px on.
  void remember_width(int width);
  void collapse();
  void open();

 signals:
  void collapsedChanged(bool collapsed);

 private:
  CardShelfPanel* panel_;
  IconButton* reopen_;
  int last_open_width_;
  bool collapsed_ = false;
};

}  // namespace zorvek
