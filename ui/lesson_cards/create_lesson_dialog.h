#pragma once

#include "domain/project_aggregate.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QGridLayout;
class QLabel;

namespace zorvek {

class CheckableComboField;
class ComboField;
class PrimaryButton;
class SecondaryButton;
class TextField;
class WarningBanner;

// The form of one lesson card: teacher, subject, class, optional group and room, length, week
// mode, daily-load counting, teaching-period scope, colour key and notes. It creates a card
// by default; `set_edit_mode` and `set_card_relationships` turn it into the editor of a given
// card. The form validates and writes nothing: it offers what the project holds and hands
// back what is chosen, and the card services refuse what they cannot accept.
class CreateLessonDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CreateLessonDialog(QWidget* parent, const ProjectAggregate& project);

  void set_edit_mode(bool import_owned = false, bool placed = false);
  // Chooses the card's teacher, subject, class, room, extra teachers and classes and group.
  void set_card_relationships(const LessonCard& card);
  void set_selected_room_id(const std::optional<QString>& room_id);
  void set_selected_week_mode(const QString& week_mode);
  void set_counts_towards_class_daily_max(bool counts);
  void set_period_scope(const QString& scope_kind, const std::optional<QString>& teaching_period_id);
  void set_duration_units(int duration_units);

  QStringList selected_teacher_ids() const;
  QStringList selected_class_ids() const;
  std::optional<QString> selected_subject_id() const;
  std::optional<QString> selected_group_id() const;
  std::optional<QString> selected_room_id() const;
  QString selected_teacher_name() const;
  QString selected_subject_name() const;
  QString selected_class_name() const;
  QString selected_group_name() const;
  QString selected_room_name() const;
  QString selected_week_mode() const;
  bool counts_towards_class_daily_max() const;
  QString selected_period_scope_kind() const;
  std::optional<QString> selected_teaching_period_id() const;
  int selected_duration_units() const;
  bool has_several_periods() const { return several_periods_; }

  QLabel* const title;
  WarningBanner* const import_notice;
  QLabel* const scope_notice;
  ComboField* const teacher;
  CheckableComboField* const additional_teachers;
  ComboField* const subject;
  ComboField* const school_class;
  CheckableComboField* const additional_classes;
  ComboField* const group;
  ComboField* const room;
  ComboField* const duration;
  ComboField* const week_mode;
  ComboField* const class_daily_load;
  ComboField* const period_scope;
  ComboField* const teaching_period;
  QLabel* const weekly_weight;
  TextField* const colour;
  TextField* const notes;
  SecondaryButton* const cancel_button;
  PrimaryButton* const submit_button;

 private:
  void add_row(const QString& caption, QWidget* field);
  void fill_entities();
  void refresh_weekly_weight();
  void refresh_period_row();
  void refresh_groups(const std::optional<std::optional<QString>>& preserved = std::nullopt);
  void refresh_additional_teachers(const std::optional<QStringList>& ticked = std::nullopt);
  void refresh_additional_classes(const std::optional<QStringList>& ticked = std::nullopt);
  void show_additional_rows(bool teachers, bool classes);
  QLabel* caption_for(QWidget* field) const;

  const ProjectAggregate& project_;
  bool several_periods_ = false;
  QGridLayout* grid_ = nullptr;
};

}  // namespace zorvek
