#pragma once

#include "ui_system/icon_widgets.h"

#include <QButtonGroup>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace zorvek {

// One primary navigation target: the internal name that signals carry, the label shown and
// its icon key.
struct NavItem {
  QString name;
  QString label;
  QString icon_key;
};

// One schedule profile as the header offers it for choice; the host fills it from the project.
struct ProfileChoice {
  QString id;
  QString name;
  bool active = true;
  int sort_order = 0;
};

// The seven navigation targets, in order.
const QList<NavItem>& nav_items();
// The label shown for an internal name (the name itself where they do not differ).
QString nav_label(const QString& name);

// The global header across the top of the main window: primary navigation, the save state of
// the open project with its menu, the timetable profile switch and the help menu. It holds no
// project and calls no service: the host fills it and listens to its signals.
class AppHeader : public QWidget {
  Q_OBJECT

 public:
  explicit AppHeader(QWidget* parent = nullptr);

  // Shows an open project; `status` is the project's save-state text, `unsaved` true for a
  // project never saved to a file.
  void update_project(const QString& school_year, const QString& project_name, const QString& status, bool unsaved);
  void show_no_project();
  // Lists the active profiles in the order given (the caller sorts them as its lists do);
  // hidden with one or none.
  void configure_profiles(const std::vector<ProfileChoice>& profiles, const QString& selected_profile_id);
  // Checks the button of an internal name without emitting; an unknown name changes nothing.
  void select_navigation(const QString& name);
  // Icon-only navigation below 1180 px, labelled from there.
  void apply_width_mode(int width);
  // Places a host's widget in the header row just before the help button; the header becomes
  // its parent. The host keeps it up to date.
  void insert_before_help(QWidget* widget);

  bool has_project() const { return has_project_; }
  bool navigation_compact() const { return navigation_compact_; }
  const QString& full_project_name() const { return full_project_name_; }
  double last_render_time_ms() const { return last_render_time_ms_; }
  double last_responsive_time_ms() const { return last_responsive_time_ms_; }
  double last_tab_update_time_ms() const { return last_tab_update_time_ms_; }

  QHBoxLayout* const layout;
  const QList<std::pair<QString, QToolButton*>>& buttons() const { return buttons_; }
  QToolButton* button(const QString& name) const;
  QButtonGroup* const group;
  QToolButton* const status_widget;
  QMenu* const save_status_menu;
  QAction* save_as_action = nullptr;
  QAction* restore_backup_action = nullptr;
  QToolButton* const profile_button;
  QToolButton* const about_button;
  QMenu* const help_menu;
  QAction* contextual_help_action = nullptr;
  QAction* demo_projects_action = nullptr;
  QAction* update_check_action = nullptr;
  QAction* about_action = nullptr;
  QLabel* const school_year_label;
  QLabel* const project_name_label;
  QFrame* const context_separator;
  QLabel* const save_state_icon;
  QLabel* const save_state_text;

 signals:
  void navigationChanged(const QString& name);
  void projectCommandRequested(const QString& command);
  void profileChanged(const QString& profile_id);
  void aboutRequested();
  void contextualHelpRequested();
  void demoProjectsRequested();
  void updateCheckRequested();

 private:
  void build_navigation();
  void build_save_state();
  void build_profile_button();
  void build_help_button();
  void update_navigation_button(qsizetype index, bool checked);
  void fit_navigation_width(qsizetype index);
  void update_status(const QString& status);
  void elide_project_name();
  void elide_profile_name();

  QList<std::pair<QString, QToolButton*>> buttons_;
  QList<ZorvekNavigationIcon> navigation_icons_;
  bool has_project_ = false;
  bool navigation_compact_ = false;
  QString full_project_name_ = QStringLiteral("Nincs megnyitott projekt");
  QString full_profile_name_;
  double last_render_time_ms_ = 0.0;
  double last_responsive_time_ms_ = 0.0;
  double last_tab_update_time_ms_ = 0.0;
};

}  // namespace zorvek
