#pragma once

#include "application/planning/workspace/planning_scope.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QStackedWidget;

namespace zorvek {

class AggregateTimetableModel;
class ComboField;
class DetachedPlanningSession;
class EmptyState;
class PrimaryButton;
class ReadOnlyAggregateTimetableView;

// What the preview of one proposed plan shows besides the timetable.
struct PlanningPreviewContents {
  // The result's scope: its profiles fill the selector, its classes are the rows.
  MaterializedPlanningScope resolved_scope{};
  QString title{};
  QString summary{};
  // The plan's deviations from the timetable principles, one text each.
  QStringList deviations{};
};

// The full timetable of every class of a proposed plan, drawn from a detached preview
// session in the grid editor's full view with all editing taken away: the open project and
// its undo history never change while it is open. Window-modal, deleted when closed; it
// owns the preview session, which ends with it. The cards the preview's room assignment
// found no room for are named in a warning, since such a plan cannot be applied.
class PlanningTimetablePreviewDialog : public QDialog {
  Q_OBJECT

 public:
  PlanningTimetablePreviewDialog(std::unique_ptr<DetachedPlanningSession> preview, PlanningPreviewContents contents,
                                 QWidget* parent = nullptr);
  ~PlanningTimetablePreviewDialog() override;

  // The dialog's size for a screen's available area: 48 pixels narrower and 72 lower, bounded
  // to 760..1180 by 480..720, so it neither covers the whole screen nor gets cramped.
  static QSize size_for_screen(const QSize& available);

  DetachedPlanningSession& preview() const noexcept { return *preview_; }
  ComboField* profile_selector() const noexcept { return profile_selector_; }
  AggregateTimetableModel* model() const noexcept { return model_; }
  ReadOnlyAggregateTimetableView* view() const noexcept { return view_; }
  EmptyState* empty_state() const noexcept { return empty_state_; }
  QStackedWidget* stack() const noexcept { return stack_; }
  QLabel* room_warning() const noexcept { return room_warning_; }
  QLabel* deviation_warning() const noexcept { return deviation_warning_; }
  PrimaryButton* close_button() const noexcept { return close_button_; }

 private:
  void fill_profiles();
  void build_view();
  void change_profile();
  void refresh_scope_filter();
  void apply_view_texts();

  std::unique_ptr<DetachedPlanningSession> preview_;
  PlanningPreviewContents contents_;
  ComboField* profile_selector_ = nullptr;
  QLabel* room_warning_ = nullptr;
  QLabel* deviation_warning_ = nullptr;
  AggregateTimetableModel* model_ = nullptr;
  ReadOnlyAggregateTimetableView* view_ = nullptr;
  EmptyState* empty_state_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  PrimaryButton* close_button_ = nullptr;
};

}  // namespace zorvek
