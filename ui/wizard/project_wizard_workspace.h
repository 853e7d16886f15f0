#pragma once

#include "application/wizard/wizard_draft.h"
#include "domain/project_aggregate.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class DangerButton;
class SecondaryButton;
class WizardFooterBar;
class WizardHeader;
class WizardProfileTab;
class WizardSectionCard;
class WizardSelectableCard;
class WizardStepRail;
class WizardSummaryPanel;
class WizardValidationBanner;

// Rail title and subtitle, and page title, of step index 0 to 4.
extern const std::array<std::pair<const char*, const char*>, 5> STEP_TITLES;
extern const std::array<const char*, 5> PAGE_TITLES;

// What the caller hands the wizard; every member may stay empty.
struct ProjectWizardOptions {
  std::optional<WizardDraftState> draft{};
  bool embedded = false;
  int start_step = 0;
  // Step indexes 0 to 4 in the order shown; none: all five. Given at all (also empty), the
  // route-specific titles and texts apply.
  std::optional<std::vector<int>> active_steps{};
  QSet<QString> setup_options{};
};

// The step wizard of a new project: it edits one detached draft over up to five steps and,
// on Create, turns it into a new project in memory that the caller activates. It touches no
// database and writes no file.
class ProjectWizardWorkspace : public QDialog {
  Q_OBJECT

 public:
  explicit ProjectWizardWorkspace(QWidget* parent = nullptr, ProjectWizardOptions options = {});
  ~ProjectWizardWorkspace() override;

  // Accepted only after a successful Create. Embedded: a local event loop until the wizard
  // finishes.
  int exec() override;
  // Drops any result and finishes as rejected, without a question.
  void reject() override;
  void apply_width_mode(int width);

  WizardDraftState draft;
  std::optional<ProjectAggregate> result_project{};
  int current_step = 0;
  const std::vector<int>& route() const { return route_; }
  bool changed() const { return !(draft == opening_copy_); }
  // Whether cancelling a changed draft asks; the default asks the user in a message box.
  std::function<bool(QWidget*)> confirm_cancel;

  // Navigation, as the footer, the rail and the keys use it.
  void show_step(int index);
  void next();
  void back();
  void create();
  void cancel();
  void step_requested(int position);

  // The parts that tests and the stylesheet reach.
  WizardHeader* header() const { return header_; }
  WizardStepRail* rail() const { return rail_; }
  WizardFooterBar* footer() const { return footer_; }
  WizardSummaryPanel* live_summary() const { return live_summary_; }
  QToolButton* overview_toggle() const { return overview_toggle_; }
  QStackedWidget* page_stack() const { return stack_; }
  WizardValidationBanner* banner(int step_number) const { return banners_.at(static_cast<std::size_t>(step_number - 1)); }
  QLabel* page_title(int step_number) const { return titles_.at(static_cast<std::size_t>(step_number - 1)); }
  QLineEdit* institution_field() const { return institution_; }
  QLineEdit* project_name_field() const { return project_name_; }
  QLineEdit* om_field() const { return om_; }
  QLineEdit* short_name_field() const { return short_name_; }
  ComboField* school_year_field() const { return school_year_; }
  QPlainTextEdit* notes_field() const { return notes_; }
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
  ComboField* slot_profile_selector() const { return slot_profile_; }
  const std::vector<WizardProfileTab*>& profile_tabs() const { return profile_tabs_; }
  QLineEdit* profile_name_field() const { return profile_name_; }
  ComboField* zero_period_field() const { return zero_period_; }
  ComboField* last_lesson_field() const { return last_lesson_; }
  QTableWidget* slot_table() const { return slot_table_; }
  QPushButton* copy_schedule_button() const { return copy_schedule_; }
  QPushButton* add_profile_button() const { return add_profile_; }
  QLabel* summary_banner() const { return summary_banner_; }
  QLabel* summary_card_text(int index) const { return summary_texts_.at(static_cast<std::size_t>(index)); }
  // Which profile the copy takes its bell schedule from: the chooser in the program, a
  // stand-in in tests. Receives the other profiles' names; gives the chosen index or none.
  std::function<std::optional<int>(QWidget*, const QStringList&)> choose_copy_source;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Frame.
  void build_frame();
  QVBoxLayout* page_shell(int step_number, const QString& description);
  void configure_route_presentation();
  bool route_is_main_road() const;
  bool in_route(int index) const;
  int route_position(int index) const;
  void show_inline_error(int step_number, const QString& text);
  void clear_inline_error(int step_number);
  void show_messages(int step_number, const StepMessages& messages);
  bool interactive_prompts() const;
  bool may_discard();
  void focus_first_control(int index);
  void fit_slot_table_height();
  void sync_current();

  // Project and structure pages.
  void build_project_page();
  void build_structure_page();
  void load_draft();
  void project_fields_changed();
  void structure_choice_changed();
  void profile_mode_changed();
  void refresh_structure_tables();
  void sync_structure();
  void site_cell_changed(int row, int column);
  void relabel_site_choices();
  void recolour_structure_tabs();
  void set_profile_mode_status();
  QWidget* row_actions(QTableWidget* table, int row, const std::function<void(int)>& remove);
  void add_site();
  void remove_site(int row);
  void move_site(int step);
  void add_branch();
  void remove_branch(int row);
  void profile_assigned();
  void fit_structure_table(QTableWidget* table);
  void fit_branch_columns();

  // Days and profiles pages.
  void build_days_page();
  void build_profiles_page();
  void refresh_profile_selectors();
  WizardScheduleProfile* days_profile();
  WizardScheduleProfile* edited_profile();
  void load_days_profile();
  void sync_days_profile();
  void update_week_preview();
  void refresh_period_table();
  void sync_periods();
  void add_period();
  void remove_period();
  void refresh_profile_tabs();
  void select_slot_profile(const QString& profile_id);
  void refresh_profile_tab_selection();
  void load_slot_profile();
  void sync_slots();
  void profile_name_changed(const QString& text);
  void zero_period_changed(int index);
  void lesson_count_changed();
  void copy_profile_slots();
  void add_profile();

  // Summary.
  void build_summary_page();
  void update_summary();
  void update_summary_page();

  std::vector<int> route_;
  bool caller_route_ = false;
  QSet<QString> setup_options_;
  bool embedded_ = false;
  bool loading_ = false;
  bool built_ = false;
  std::optional<int> last_mode_{};
  WizardDraftState opening_copy_;

  WizardHeader* header_ = nullptr;
  QToolButton* overview_toggle_ = nullptr;
  QHBoxLayout* body_ = nullptr;
  WizardStepRail* rail_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  WizardSummaryPanel* live_summary_ = nullptr;
  WizardFooterBar* footer_ = nullptr;
  std::vector<QLabel*> titles_;
  std::vector<QLabel*> subtitles_;
  std::vector<WizardValidationBanner*> banners_;
  std::vector<QVBoxLayout*> page_layouts_;

  QLineEdit* institution_ = nullptr;
  QLineEdit* project_name_ = nullptr;
  ComboField* school_year_ = nullptr;
  QLineEdit* short_name_ = nullptr;
  QLineEdit* om_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  WizardSelectableCard* simple_card_ = nullptr;
  WizardSelectableCard* complex_card_ = nullptr;
  QRadioButton* simple_radio_ = nullptr;
  QRadioButton* complex_radio_ = nullptr;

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
  bool wide_ = false;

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

  QLabel* summary_banner_ = nullptr;
  std::vector<QLabel*> summary_texts_;
  QLabel* final_info_ = nullptr;
  QGridLayout* summary_grid_ = nullptr;
};

using ProjectWizardDialog = ProjectWizardWorkspace;
using NewProjectDialog = ProjectWizardWorkspace;

}  // namespace zorvek
