#pragma once

#include "application/editing/schedule_profile_service.h"
#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace zorvek {

class ComboField;
class MasterDataService;
class SecondaryButton;
class TextField;

// The staged editor of one schedule profile (new, edit of `item`, or a copy of it) on three
// tabs: its data and teaching days, its exact time slots, and its timetable principles.
// Accepting writes nothing; the profile list reads the values and saves them.
class ScheduleProfileEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  static const std::array<QString, 7> DAY_NAMES;

  ScheduleProfileEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                              const std::optional<ScheduleProfile>& item = std::nullopt, bool copy_mode = false);

  // The values the page saves, read from the widgets at the time of the call.
  std::vector<ProfileDayRow> teaching_days() const;
  // Raises ValidationError when a lesson number is not a whole number.
  std::vector<ProfileSlotRow> time_slots() const;
  ProfilePrinciples timetable_principles() const;
  QString week_cycle() const;
  // "A" or "B" for the A/B cycle, none for a single week.
  std::optional<QString> first_week_value() const;
  bool active_value() const;
  std::optional<QString> afternoon_start_value() const;

  // "Tanóra hozzáadása": appends the proposed next lesson, or shows why none fits.
  bool add_lesson();
  // "Kijelölt sor törlése": the zero-hour row goes to the backup through the check box.
  void delete_current_row();
  // The primary button: accepts when the name and the rows pass.
  void validate();

  MasterDataService& service;
  const std::optional<ScheduleProfile> item;
  const bool copy_mode;

  TextField* short_name = nullptr;
  TextField* notes = nullptr;
  ComboField* week_mode = nullptr;
  ComboField* first_week = nullptr;
  std::map<int, QCheckBox*> day_checks;
  std::map<int, QString> day_ids;

  // The slot table (named so, as "slots" is a word of Qt's own).
  QTableWidget* slot_table = nullptr;
  ComboField* afternoon_start = nullptr;
  QCheckBox* zero_hour = nullptr;
  SecondaryButton* add_lesson_button = nullptr;
  SecondaryButton* delete_row_button = nullptr;

  ComboField* regular_zero_period_policy = nullptr;
  std::map<int, QSpinBox*> latest_period_by_grade;
  QSpinBox* latest_period_unknown = nullptr;
  ComboField* student_gap_strength = nullptr;
  ComboField* weekly_distribution_strength = nullptr;
  ComboField* placement_preservation_strength = nullptr;

  QTabWidget* tabs = nullptr;
  QScrollArea* scroll_area = nullptr;
  QScrollArea* principles_scroll_area = nullptr;

 private:
  QWidget* build_data_tab();
  QWidget* build_slots_tab(const std::vector<BellPeriod>& initial_slots);
  QWidget* build_principles_tab();
  void append_slot_row(const ProfileSlotRow& row, int position = -1);
  int zero_hour_row() const;
  void set_zero_hour(bool enabled);
  QString cell_time(int row, int column) const;
  void show_problem(const QString& message, int tab);

  std::optional<ProfileSlotRow> zero_hour_backup_;
};

}  // namespace zorvek
