#pragma once

#include "ui/wizard/wizard_step_page.h"

#include <functional>

class QEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace zorvek {

class WizardSectionCard;

// The wizard's structure page: the branches and sites of the institution, and one shared
// schedule profile or one per branch.
class WizardStructurePage : public WizardStepPage {
  Q_OBJECT

 public:
  explicit WizardStructurePage(WizardDraftState& draft, QWidget* parent = nullptr);

  // The draft's profile choice into the radios, and its branches and sites into the tables.
  void load();
  void sync() override;
  void focus_first_control() override;
  void apply_width_mode(ResponsiveMode mode) override;
  // The tables anew from the draft, after its branches, sites or profile names changed.
  void refresh_tables();
  void set_profile_mode_status();
  // Selects one profile per branch, as a newly added profile asks for.
  void choose_separate_profiles();

  QTabWidget* structure_tabs() const { return structure_tabs_; }
  QTableWidget* branch_table() const { return branch_table_; }
  QTableWidget* site_table() const { return site_table_; }
  QPushButton* add_branch_button() const { return add_branch_; }
  QPushButton* add_site_button() const { return add_site_; }
  QPushButton* site_up_button() const { return site_up_; }
  QPushButton* site_down_button() const { return site_down_; }
  QRadioButton* shared_profiles_radio() const { return shared_radio_; }
  QRadioButton* separate_profiles_radio() const { return separate_radio_; }
  QLabel* profile_mode_status() const { return profile_status_; }

 signals:
  // The draft's profiles or their assignment to branches changed.
  void profilesChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void profile_mode_changed();
  void site_cell_changed(int row, int column);
  void relabel_site_choices();
  void recolour_tabs();
  QWidget* row_actions(QTableWidget* table, int row, const std::function<void(int)>& remove);
  void add_site();
  void remove_site(int row);
  void move_site(int step);
  void add_branch();
  void remove_branch(int row);
  void profile_assigned();
  void fit_table(QTableWidget* table);
  void fit_branch_columns();

  bool loading_ = false;
  QTabWidget* structure_tabs_ = nullptr;
  QTableWidget* branch_table_ = nullptr;
  QTableWidget* site_table_ = nullptr;
  QPushButton* add_branch_ = nullptr;
  QPushButton* add_site_ = nullptr;
  QPushButton* site_up_ = nullptr;
  QPushButton* site_down_ = nullptr;
  QRadioButton* shared_radio_ = nullptr;
  QRadioButton* separate_radio_ = nullptr;
  QLabel* profile_status_ = nullptr;
  WizardSectionCard* explainer_ = nullptr;
  int structure_row_height_ = 58;
  // The room a table cell takes around a field (the branch type, the site) whose text sets its
  // column's width: the table's item padding (8 px on either side) and its grid line.
  static constexpr int CELL_FIELD_MARGIN = 18;
  bool wide_ = false;
};

}  // namespace zorvek
