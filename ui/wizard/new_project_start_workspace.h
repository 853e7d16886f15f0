#pragma once

#include "application/wizard/wizard_draft.h"

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class PrimaryButton;
class SecondaryButton;
class SetupQuestion;
class StartPathCard;

// The school year that a new project starts with; the basics page preselects it.
QString suggested_school_year();

// The fields of the school's basics, the first page.
struct StartBasicsFields {
  QLineEdit* institution = nullptr;
  QLineEdit* om = nullptr;
  ComboField* school_year = nullptr;
  QLineEdit* project_name = nullptr;
  ComboField* day_count = nullptr;
  ComboField* last_lesson = nullptr;
};

// The first screen of a new project: the basics and five yes/no questions, handed back as a
// draft for the step wizard; in its data-only mode, the chooser of how the new project's data
// will be loaded. It writes nothing; the caller reads the results after exec returns.
class NewProjectStartWorkspace : public QDialog {
  Q_OBJECT

 public:
  static constexpr int BASICS_PAGE = 0;
  static constexpr int DATA_PAGE = 1;

  explicit NewProjectStartWorkspace(QWidget* parent = nullptr, bool embedded = false, bool data_only = false);

  // Embedded: a local event loop until the workspace finishes.
  int exec() override;
  void apply_width_mode(int width);
  // "multiple_sites", "multiple_branches", "different_schedules" (only with several
  // branches), "alternating_weeks" and "multiple_teaching_periods", for the questions
  // answered "Igen".
  QSet<QString> selected_setup_options() const;

  bool requires_detailed_setup = false;
  std::optional<WizardDraftState> result_draft{};
  std::vector<int> detailed_steps{};
  int detailed_start_step = 0;
  std::optional<QString> selected_mode{};

  // The parts that tests and the stylesheet reach.
  QStackedWidget* stack() const { return stack_; }
  QLineEdit* institution_field() const { return basics_.institution; }
  QLineEdit* om_field() const { return basics_.om; }
  ComboField* school_year_field() const { return basics_.school_year; }
  QLineEdit* project_name_field() const { return basics_.project_name; }
  ComboField* day_count_field() const { return basics_.day_count; }
  ComboField* last_lesson_field() const { return basics_.last_lesson; }
  QLabel* error_label() const { return error_; }
  QLabel* structure_value() const { return structure_value_; }
  QLabel* profile_value() const { return profile_value_; }
  QLabel* setup_notice() const { return notice_; }
  PrimaryButton* primary_button() const { return primary_; }
  SecondaryButton* cancel_button() const { return cancel_; }
  const QMap<QString, SetupQuestion*>& questions() const { return questions_; }
  const QMap<QString, StartPathCard*>& path_cards() const { return path_cards_; }
  bool compact() const { return compact_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  QWidget* build_basics_page();
  QWidget* build_data_page();
  QWidget* build_defaults_card();
  bool answered(const QString& option) const;
  bool different_schedules_selected() const;
  bool needs_detailed_setup() const;
  WizardDraftState build_draft() const;
  void sync_schedule_dependency();
  void refresh_conditional_route();
  void refresh_default_summary();
  void show_page(int page);
  void select_path(const QString& mode);
  QString data_action_text() const;
  void next();

  bool embedded_;
  bool data_only_;
  bool compact_ = false;
  QStackedWidget* stack_ = nullptr;
  StartBasicsFields basics_{};
  QLabel* error_ = nullptr;
  QLabel* assurance_ = nullptr;
  QLabel* structure_value_ = nullptr;
  QLabel* profile_value_ = nullptr;
  QLabel* notice_ = nullptr;
  PrimaryButton* primary_ = nullptr;
  SecondaryButton* cancel_ = nullptr;
  QMap<QString, SetupQuestion*> questions_;
  QMap<QString, StartPathCard*> path_cards_;
  std::vector<QVBoxLayout*> page_layouts_;
};

// The lesson slots of a profile cut or extended to end with lesson n (1 to 12): lessons up to
// n stay, missing ones come at their default times; breaks stay only from four lessons on.
void set_lesson_count(WizardScheduleProfile& profile, int n);

}  // namespace zorvek
