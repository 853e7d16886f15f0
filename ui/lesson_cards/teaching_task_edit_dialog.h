#pragma once

#include "application/editing/teaching_task_records.h"
#include "domain/project_aggregate.h"
#include "ui/lesson_cards/teaching_task_start.h"
#include "ui/lesson_cards/teaching_task_weeks.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;

namespace zorvek {

class ComboField;
class EntityEditorDialogShell;
class ErrorBanner;
class InfoBanner;
class LessonDistributionEditor;
class MultiEntityPicker;
class PrimaryButton;
class SecondaryButton;
class SectionCard;
class TeachingTaskParallelCard;
class TeachingTaskRoomField;
class WarningBanner;

// The form of one teaching task: teacher and co-teachers, subject, classes or group, weekly
// lessons and weeks, room, daily-load counting and planning participation; for a new task also
// the planning template, the split into occurrences and the partner groups of a parallel task.
// It writes nothing; after acceptance `request` describes what the user asked for and the
// caller plans and applies it.
class TeachingTaskEditDialog : public QDialog {
  Q_OBJECT

 public:
  // An edit without any existing card is a caller's fault: std::logic_error.
  TeachingTaskEditDialog(const ProjectAggregate& project, const QStringList& card_ids = {}, QWidget* parent = nullptr,
                         TeachingTaskDialogOptions options = {});

  TeachingTaskEditRequest request() const;

  bool create_mode() const { return options_.create_mode; }
  bool copy_mode() const { return options_.create_mode && options_.prefill_request.has_value(); }
  bool has_structure() const { return start_.structure.has_value(); }
  bool supported() const { return start_.supported; }
  QStringList selected_class_ids() const;
  QStringList missing_required_fields() const;

  // The rooms that the chosen subject, teachers, classes or group require, if any.
  std::optional<QSet<QString>> mandatory_room_ids() const;
  void refresh_rooms();

  // The selected existing cards, in their first order; the edit plan takes them.
  QStringList card_ids;

  EntityEditorDialogShell* shell = nullptr;
  QLabel* summary = nullptr;
  QLabel* mode_banner = nullptr;
  ErrorBanner* error_banner = nullptr;
  ComboField* template_field = nullptr;
  ComboField* teacher = nullptr;
  MultiEntityPicker* additional_teachers = nullptr;
  ComboField* subject = nullptr;
  ComboField* school_class = nullptr;
  MultiEntityPicker* additional_classes = nullptr;
  ComboField* group = nullptr;
  ComboField* class_daily_load = nullptr;
  QCheckBox* planning_enabled = nullptr;
  // The teaching period of the task's cards; only with several teaching periods. Each entry
  // holds a period scope and, for one named period, its id.
  ComboField* teaching_period = nullptr;
  static constexpr int PERIOD_SCOPE_ROLE = Qt::UserRole;
  static constexpr int PERIOD_ID_ROLE = Qt::UserRole + 1;
  TeachingTaskRoomField* room_field = nullptr;
  // The weekly lessons and the weeks, and what they mean for the split.
  std::unique_ptr<TeachingTaskWeeks> weeks;
  SectionCard* distribution_card = nullptr;
  LessonDistributionEditor* distribution = nullptr;
  TeachingTaskParallelCard* parallel_card = nullptr;
  InfoBanner* projection = nullptr;
  SecondaryButton* cancel_button = nullptr;
  PrimaryButton* submit = nullptr;

 private:
  void build_fields();
  void build_layout();
  void connect_reactions();
  QString mode_text(const char* create, const char* copy, const char* edit) const;
  QWidget* build_form_card();

  void refresh_additional_classes();
  void refresh_additional_teachers();
  void refresh_groups();
  void weekly_weight_changed();
  void template_changed();
  void sync_distribution_visibility();
  bool is_parallel_template() const;
  void refresh_parallel_options();
  void parallel_state_changed();
  void refresh_projection();
  void refresh_submit_state();
  bool distribution_valid() const;
  void submit_requested();


  const ProjectAggregate& project_;
  TeachingTaskDialogOptions options_;
  TeachingTaskStart start_;
  bool co_teachers_filled_ = false;
  bool additional_classes_filled_ = false;
  bool groups_filled_ = false;
};

}  // namespace zorvek
