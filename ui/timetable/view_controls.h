#pragma once

#include "ui/timetable/timetable_target_popover.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QHBoxLayout;
class QMenu;

namespace zorvek {

class ComboField;
class GradeMultiSelectField;
class IconButton;
class OverflowButton;
class SecondaryButton;
class SegmentedControl;
class SessionGrid;
class SettingsStore;
class TimetableFullViewChip;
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
class ViewControls : public QWidget {
  Q_OBJECT

 public:
  using Filters = QMap<QString, QString>;
  static inline const QString COLLAPSED_KEY = QStringLiteral("timetable/controlRowCollapsed");
  static constexpr int WIDE_WIDTH = 1500;

  explicit ViewControls(SettingsStore* settings = nullptr, QWidget* parent = nullptr);
  ~ViewControls() override;

  void configure(const ProjectAggregate& project, const SessionGrid& session);
  void set_collapsed(bool collapsed, bool persist = true);
  void toggle_collapsed();
  bool is_collapsed() const noexcept { return collapsed_; }
  void install_history_buttons(QAbstractButton* undo_button, QAbstractButton* redo_button);
  void install_editor_actions(QAbstractButton* batch_plan_button, QAbstractButton* create_button,
                              QAbstractButton* manage_button);
  // Shows a colour rule without emitting; an unknown one counts as "auto".
  void set_color_basis(const QString& basis);

  // The full view's selectors and the fitting to the window width.
  void apply_width_mode(int width);
  void set_full_view_layout(const QString& layout_mode);
  void set_full_view_grades(const QStringList& grade_keys);
  const QStringList& full_view_grades() const noexcept { return selected_grades_; }
  void set_full_view_density(const QString& density);
  const QString& full_view_layout() const noexcept { return full_view_layout_; }
  bool is_full_view() const noexcept { return full_view_; }
  bool is_condensed() const;
  const Filters& filters() const noexcept { return filters_; }

  // Read and set by other parts to switch the view: making an item current has the effect
  // of the user's choice.
  ComboField* const view_type_combo;
  ComboField* const entity_combo;
  TimetableTargetSelector* const target_selector;
  IconButton* const collapse_button;

  QWidget* content() const noexcept { return content_; }
  SegmentedControl* scope_selector() const noexcept { return scope_selector_; }
  TimetableViewTypeControl* view_type_control() const noexcept { return view_type_control_; }
  ComboField* period_selector() const noexcept { return period_selector_; }
  SecondaryButton* room_button() const noexcept { return room_button_; }
  ComboField* colour_selector() const noexcept { return colour_selector_; }
  TimetableFullViewChip* full_view_chip() const noexcept { return chip_; }
  SegmentedControl* layout_selector() const noexcept { return layout_selector_; }
  ComboField* compact_layout_selector() const noexcept { return compact_layout_selector_; }
  GradeMultiSelectField* grade_field() const noexcept { return grade_field_; }
  SegmentedControl* density_selector() const noexcept { return density_selector_; }
  ComboField* compact_density_selector() const noexcept { return compact_density_selector_; }
  IconButton* clear_button() const noexcept { return clear_button_; }
  OverflowButton* overflow_button() const noexcept { return overflow_button_; }
  QMenu* overflow_menu() const noexcept { return overflow_menu_; }
  TimetableToolbarSeparator* mode_separator() const noexcept { return mode_separator_; }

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
  void choose_scope_or_kind(const QString& scope, const QString& kind);
  void view_type_changed();
  void entity_changed();
  void fill_entity_combo(const QString& view_type, const QString& entity_id);
  void sync_visible_controls(const QString& view_type, const QString& entity_id);
  void apply_view_to_filters(const QString& view_type, const QString& entity_id);
  void renew_target_tooltip();
  void rebuild_overflow_menu();

  // The full view's selectors and the fitting (in their own file).
  void choose_layout(const QString& layout_mode);
  void grades_changed();
  void apply_chip_rule();
  void apply_layout_controls();
  void apply_density_controls();
  void apply_editor_actions();
  void apply_full_view_condensation();
  void settle_layout();
  bool row_fits();
  void fit_row();
  void set_room_button_icon_only(bool icon_only);
  void escalate_fit();

  SettingsStore* settings_;
  bool collapsed_ = false;
  Filters filters_;
  QHash<QString, TimetableTargetPopover::Options> entity_lists_;
  QHash<QString, TimetableTargetPopover::Options> view_options_;
  QHash<QString, int> active_counts_;
  QString preferred_view_type_ = QStringLiteral("class");
  bool full_view_ = false;

  QString full_view_layout_ = QStringLiteral("weekly");
  QStringList selected_grades_;
  std::optional<int> applied_width_;
  bool compact_width_ = false;
  bool fit_condensed_ = false;
  bool fitting_ = false;
  QTimer fit_recheck_;

  QWidget* content_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
  SegmentedControl* scope_selector_ = nullptr;
  SegmentedControl* layout_selector_ = nullptr;
  ComboField* compact_layout_selector_ = nullptr;
  GradeMultiSelectField* grade_field_ = nullptr;
  TimetableToolbarSeparator* mode_separator_ = nullptr;
  TimetableViewTypeControl* view_type_control_ = nullptr;
  ComboField* period_selector_ = nullptr;
  SecondaryButton* room_button_ = nullptr;
  ComboField* colour_selector_ = nullptr;
  TimetableFullViewChip* chip_ = nullptr;
  SegmentedControl* density_selector_ = nullptr;
  ComboField* compact_density_selector_ = nullptr;
  IconButton* clear_button_ = nullptr;
  OverflowButton* overflow_button_ = nullptr;
  QMenu* overflow_menu_ = nullptr;
  TimetableToolbarSeparator* first_action_separator_ = nullptr;
  TimetableToolbarSeparator* second_action_separator_ = nullptr;
  // The installed editor actions in menu order: planning, new lesson, manager, clearing.
  std::vector<QAbstractButton*> actions_;
  QAbstractButton* redo_button_ = nullptr;
};

// The view types in their fixed order: the four individual ones, then the four full views.
extern const QStringList TIMETABLE_VIEW_TYPES;
// The entity kind of a view type ("summary" is the classes' full view).
QString view_type_kind(const QString& view_type);
bool is_full_view_type(const QString& view_type);
// The full-view type of an entity kind.
QString full_view_type_of(const QString& kind);

}  // namespace zorvek
