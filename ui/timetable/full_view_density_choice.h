#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace zorvek {

class ComboField;
class SegmentedControl;
class TimetableFullViewChip;

// How much of each card the full view shows, as segments on a wide row and as a combo on a
// condensed one, with the chip beside them that counts the active entities of the kind the
// full view shows. Setting the density emits nothing; the user's choice leaves as a signal.
class FullViewDensityChoice : public QObject {
  Q_OBJECT

 public:
  // Makes the chip and the choices in the row's content.
  explicit FullViewDensityChoice(QWidget* content);

  TimetableFullViewChip* chip() const noexcept { return chip_; }
  SegmentedControl* density_selector() const noexcept { return density_selector_; }
  ComboField* compact_density_selector() const noexcept { return compact_density_selector_; }

  // An unknown density is ignored.
  void set_density(const QString& density);
  void show_summary(const QString& entity_kind, int active_count);
  // The chip shows in the full view's weekly layout, when the row has room for it.
  void apply_chip_rule(bool full_view, bool condensed, bool weekly_layout);
  void show_for(bool full_view, bool condensed);
  void hide_all();
  void set_compact(bool compact);

 signals:
  // A density the user picked; the current one emits too.
  void densityChosen(const QString& density);

 private:
  TimetableFullViewChip* chip_ = nullptr;
  SegmentedControl* density_selector_ = nullptr;
  ComboField* compact_density_selector_ = nullptr;
};

}  // namespace zorvek
