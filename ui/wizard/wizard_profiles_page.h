#pragma once

#include "ui/wizard/wizard_step_page.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zorvek {

class ComboField;
class WizardProfileTab;
class WizardSectionCard;

// The wizard's profiles page: the edited profile's name, zero period, last lesson and bell
// schedule, copying a bell schedule from another profile and adding a profile.
class WizardProfilesPage : public WizardStepPage {
  Q_OBJECT

 public:
  explicit WizardProfilesPage(WizardDraftState& draft, QWidget* parent = nullptr);

  // The profile tabs and the chooser behind them anew from the draft's profiles, keeping the
  // edited one, and its values into the controls.
  void refresh_profiles();
  void select_slot_profile(const QString& profile_id);
  void sync() override;
  void focus_first_control() override;
  void apply_width_mode(ResponsiveMode mode) override;

  ComboField* slot_profile_selector() const { return slot_profile_; }
  const std::vector<WizardProfileTab*>& profile_tabs() const { return profile_tabs_; }
  QLineEdit* profile_name_field() const { return profile_name_; }
  ComboField* zero_period_field() const { return zero_period_; }
  ComboField* last_lesson_field() const { return last_lesson_; }
  QTableWidget* slot_table() const { return slot_table_; }
  QPushButton* copy_schedule_button() const { return copy_schedule_; }
  QPushButton* add_profile_button() const { return add_profile_; }
  // Which profile the copy takes its bell schedule from: the chooser in the program, a
  // stand-in in tests. Receives the other profiles' names; gives the chosen index or none.
  std::function<std::optional<int>(QWidget*, const QStringList&)> choose_copy_source;

 signals:
  void profileRenamed(const QString& profile_id, const QString& name);
  // A profile was added to the draft, for the last branch, with one profile per branch.
  void profileAdded(const QString& profile_id);

 private:
  WizardScheduleProfile* edited_profile() { return chosen_profile(slot_profile_); }
  void fit_slot_table_height();
  void refresh_profile_tabs();
  void refresh_profile_tab_selection();
  void load_slot_profile();
  void sync_slots();
  void profile_name_changed(const QString& text);
  void zero_period_changed(int index);
  void lesson_count_changed();
  void copy_profile_slots();
  void add_profile();

  bool loading_ = false;
  ComboField* slot_profile_ = nullptr;
  QWidget* profile_tab_strip_ = nullptr;
  QHBoxLayout* profile_tab_layout_ = nullptr;
  std::vector<WizardProfileTab*> profile_tabs_;
  QPushButton* add_profile_ = nullptr;
  QLineEdit* profile_name_ = nullptr;
  ComboField* zero_period_ = nullptr;
  ComboField* last_lesson_ = nullptr;
  QTableWidget* slot_table_ = nullptr;
  WizardSectionCard* slots_card_ = nullptr;
  QPushButton* copy_schedule_ = nullptr;
};

}  // namespace zorvek
