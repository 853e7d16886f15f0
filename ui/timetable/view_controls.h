#pragma once

#include "ui/timetable/control_row_actions.h"
#include "ui/timetable/control_row_fitting.h"
#include "ui/timetable/control_row_folding.h"
#include "ui/timetable/full_view_density_choice.h"
#include "ui/timetable/full_view_layout_choice.h"
#include "ui/timetable/timetable_view_types.h"
#include "ui/timetable/view_target_choice.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAbstractButton;

namespace zorvek {

class ComboField;
class IconButton;
class SecondaryButton;
class SegmentedControl;
class SessionGrid;
class SettingsStore;
class TimetableTargetSelector;
class TimetableToolbarSeparator;
class TimetableViewTypeControl;
struct ProjectAggregate;

// The control row of the timetable editor, 48 px high: the scope (one entity or the full
// view), the kind, the entity, the teaching period, the colour rule of the cards, the room
// command and, in the full view, its layout, grades and density; it also carries the
// editor's undo, redo, planning, new-lesson, manager and clearing buttons. It never changes
// the project or the session: every choice leaves as a signal, and the main window mirrors
// the session's view state back through configure, which emits nothing. The row fits its
// controls to the window width: below 1500 px (or when the full controls do not fit) the
// selectors become combos and the actions move into the overflow menu, and as a last step
// the kind tabs show their icons only.
//
// The row makes its widgets left to right, those of its full-view choices and its actions
// among them, so that the tab order follows the row.
class ViewControls : public QWidget {
  Q_OBJECT
  // First of the members: the public selectors below are its widgets.
  std::unique_ptr<ViewTargetChoice> target_choice_;

 public:
  explicit ViewControls(SettingsStore* settings = nullptr, QWidget* parent = nullptr);
  ~ViewControls() override;

  void configure(const ProjectAggregate& project, const SessionGrid& session);
  void install_history_buttons(QAbstractButton* undo_button, QAbstractButton* redo_button);
  void install_editor_actions(QAbstractButton* batch_plan_button, QAbstractButton* create_button,
                              QAbstractButton* manage_button);
  // Shows a colour rule without emitting; an unknown one counts as "auto".
  void set_color_basis(const QString& basis);

  // The full view's selectors and the fitting to the window width.
  void apply_width_mode(int width);
  void set_full_view_layout(const QString& layout_mode);
  void set_full_view_grades(const QStringList& grade_keys);
  const QStringList& full_view_grades() const noexcept { return layout_choice_->grades(); }
  void set_full_view_density(const QString& density);
  const QString& full_view_layout() const noexcept { return layout_choice_->layout(); }
  bool is_full_view() const noexcept { return full_view_; }
  bool is_condensed() const;

  // Read and set elsewhere in the editor to switch the view: making an item current has the
  // effect of the user's choice.
  ComboField* const view_type_combo;
  ComboField* const entity_combo;
  TimetableTargetSelector* const target_selector;
  IconButton* const collapse_button;

  QWidget* content() const noexcept { return content_; }
  SegmentedControl* scope_selector() const noexcept { return scope_selector_; }
  TimetableViewTypeControl* view_type_control() const noexcept { return view_type_control_; }
  TimetableToolbarSeparator* mode_separator() const noexcept { return mode_separator_; }
  ComboField* period_selector() const noexcept { return period_selector_; }
  SecondaryButton* room_button() const noexcept { return room_button_; }
  ComboField* colour_selector() const noexcept { return colour_selector_; }
  const FullViewLayoutChoice& full_view_layout_choice() const noexcept { return *layout_choice_; }
  const FullViewDensityChoice& full_view_density_choice() const noexcept { return *density_choice_; }
  const ControlRowActions& row_actions() const noexcept { return *actions_; }
  ControlRowFolding& folding() noexcept { return *folding_; }

 signals:
  void primaryViewChanged(const QString& view_type, const QString& entity_id);
  void filtersChanged(const QMap<QString, QString>& filters);
  void periodChanged(const QString& teaching_period_id);
  void colorBasisChanged(const QString& basis);
  void fullViewLayoutChanged(const QString& layout_mode);
  void fullViewGradesChanged(const QStringList& grade_keys);
  void fullViewDensityChanged(const QString& density);
  void searchRequested();
  void bulkRoomRequested();
  void clearTimetableRequested();

 private:
  void build_widgets();
  void connect_widgets();
  void sync_visible_controls(const QString& view_type, const QString& entity_id);

  // The full view's selectors and the condensation (in their own file).
  void apply_layout_controls();
  void apply_full_view_condensation();

  bool full_view_ = false;
  QWidget* content_ = nullptr;
  SegmentedControl* scope_selector_ = nullptr;
  TimetableToolbarSeparator* mode_separator_ = nullptr;
  TimetableViewTypeControl* view_type_control_ = nullptr;
  ComboField* period_selector_ = nullptr;
  SecondaryButton* room_button_ = nullptr;
  ComboField* colour_selector_ = nullptr;
  std::unique_ptr<FullViewLayoutChoice> layout_choice_;
  std::unique_ptr<FullViewDensityChoice> density_choice_;
  std::unique_ptr<ControlRowActions> actions_;
  std::unique_ptr<ControlRowFitting> fitting_;
  std::unique_ptr<ControlRowFolding> folding_;
};

}  // namespace zorvek
