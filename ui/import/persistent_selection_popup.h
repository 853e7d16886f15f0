#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace zorvek {

class PrimaryButton;
class SearchField;
class SecondaryButton;

// A floating multi-select list that stays open while the user ticks several options and ends
// as applied (outside click, "Alkalmazás", any other hide) or cancelled (Escape, "Mégse").
// It keeps no selection of its own: the option check boxes report every toggle themselves,
// and `selectionFinished` tells the caller whether to keep those toggles.
class PersistentSelectionPopup : public QFrame {
  Q_OBJECT

 public:
  explicit PersistentSelectionPopup(QWidget* parent = nullptr);

  // Takes the check box into the option list; it is counted and filtered from now on.
  void add_option(QCheckBox* option);
  bool is_empty() const;
  // Opens below the anchor, or above it where the screen ends, kept inside the screen.
  void show_for(QWidget* anchor);
  void apply_selection();
  void cancel_selection();

  SearchField* search = nullptr;
  QVBoxLayout* options_layout = nullptr;
  QLabel* selection_count = nullptr;
  SecondaryButton* cancel_button = nullptr;
  PrimaryButton* apply_button = nullptr;

 signals:
  // Once per opening by `show_for`, when the popup is hidden.
  void selectionFinished(bool accepted);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QList<QCheckBox*> options() const;
  void filter_options(const QString& text);
  void refresh_count();
  void finish(bool accepted);
  bool is_inside(QObject* watched, const QEvent& event) const;

  bool shown_once_ = false;
  bool application_filter_installed_ = false;
  bool accepted_ = true;
};

}  // namespace zorvek
