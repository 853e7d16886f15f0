#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace zorvek {

// How the weekly lessons of a whole-hour teaching task split into occurrences of one, two or
// three lesson slots: one of the offered presets for the weekly count, or a custom list that
// the user adds to, removes from, reorders and sizes. Each occurrence later becomes one card
// placed as a block. The editor writes nothing; its owner reads the split and listens to
// `changed`. An odd weekly total (a half lesson) has no split at all.
class LessonDistributionEditor : public QWidget {
  Q_OBJECT

 public:
  explicit LessonDistributionEditor(QWidget* parent = nullptr);

  // The weekly total in half lessons, at least 1; rebuilds the presets and ends in preset
  // mode for an even total.
  void set_total_half_units(int half_units);
  int total_half_units() const { return total_half_units_; }
  // Loads a stored split: the matching preset (with the code, when one is given), else the
  // custom mode with these durations.
  void set_durations(const QList<int>& durations, const QString& mode = QStringLiteral("preset"),
                     const std::optional<QString>& preset_code = std::nullopt);
  // Empty for an odd total.
  QList<int> durations() const;
  QString mode() const;
  std::optional<QString> preset_code() const;
  // Checks the first preset that holds a double or triple occurrence, if there is one.
  void select_first_block();
  bool is_valid() const;

  QList<QRadioButton*> preset_buttons() const { return preset_buttons_; }
  const QList<int>& custom_durations() const { return custom_durations_; }
  // The rows of the custom split, one per occurrence, in order.
  QList<QWidget*> custom_rows() const;

  QLabel* const heading;
  QLabel* const help;
  QRadioButton* const custom_button;
  QWidget* const custom_rows_box;
  QLabel* const summary;
  QPushButton* add_button() const { return add_button_; }

 signals:
  void changed();

 private:
  void rebuild_presets();
  void rebuild_custom_rows();
  void custom_toggled(bool checked);
  void preset_toggled(bool checked);
  void set_duration(int index, int value);
  void add_occurrence();
  void remove_occurrence(int index);
  void move_occurrence(int index, int offset);
  void update_summary();
  void custom_edited();
  QWidget* custom_row(int index);

  int total_half_units_ = 2;
  QList<int> custom_durations_{1};
  QList<QRadioButton*> preset_buttons_;
  QButtonGroup* const group_;
  QVBoxLayout* const preset_box_;
  QVBoxLayout* const custom_layout_;
  QPushButton* add_button_ = nullptr;
};

}  // namespace zorvek
