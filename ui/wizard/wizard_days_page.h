#pragma once

#include "ui/wizard/wizard_step_page.h"

#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zorvek {

class ComboField;
class WizardSectionCard;

// The wizard's days page: for the profile chosen at its top, the teaching periods, the
// teaching days, the week cycle and the type of the first week.
class WizardDaysPage : public WizardStepPage {
  Q_OBJECT

 public:
  explicit WizardDaysPage(WizardDraftState& draft, QWidget* parent = nullptr);

  // The profile chooser anew from the draft's profiles, keeping its choice, and the chosen
  // profile's values into the controls.
  void refresh_profiles();
  void rename_profile(const QString& profile_id, const QString& name);
  // The period table anew, as a changed school year moves the periods' dates.
  void refresh_period_table();
  void show_teaching_periods(bool shown);
  // Only the teaching periods are set here: the days and the week cycle are not shown.
  void set_period_only(bool period_only);
  void sync() override;
  void focus_first_control() override;
  void apply_width_mode(ResponsiveMode mode) override;

  ComboField* days_profile_selector() const { return days_profile_; }
  QWidget* periods_card() const { return periods_card_; }
  QTableWidget* period_table() const { return period_table_; }
  QPushButton* add_period_button() const { return add_period_; }
  QPushButton* remove_period_button() const { return remove_period_; }
  QCheckBox* weekday_box(int weekday_key) const { return weekdays_.at(static_cast<std::size_t>(weekday_key - 1)); }
  QRadioButton* single_week_radio() const { return single_radio_; }
  QRadioButton* ab_week_radio() const { return ab_radio_; }
  ComboField* first_week_field() const { return first_week_; }
  const std::vector<QLabel*>& week_chips() const { return week_chips_; }

 private:
  WizardScheduleProfile* days_profile() { return chosen_profile(days_profile_); }
  void load_days_profile();
  void sync_days_profile();
  void update_week_preview();
  void sync_periods();
  void add_period();
  void remove_period();

  bool loading_ = false;
  ComboField* days_profile_ = nullptr;
  QWidget* days_profile_bar_ = nullptr;
  QWidget* periods_card_ = nullptr;
  QTableWidget* period_table_ = nullptr;
  QPushButton* add_period_ = nullptr;
  QPushButton* remove_period_ = nullptr;
  QWidget* days_card_ = nullptr;
  std::vector<QCheckBox*> weekdays_;
  QWidget* cycle_row_ = nullptr;
  QGridLayout* cycle_layout_ = nullptr;
  QWidget* cycle_card_ = nullptr;
  QRadioButton* single_radio_ = nullptr;
  QRadioButton* ab_radio_ = nullptr;
  ComboField* first_week_ = nullptr;
  WizardSectionCard* preview_card_ = nullptr;
  QLabel* week_preview_ = nullptr;
  std::vector<QLabel*> week_chips_;
  WizardSectionCard* days_info_ = nullptr;
  bool period_only_days_ = false;
};

}  // namespace zorvek
