#pragma once

#include "ui/start_center/recent_presentation.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <map>

class QBoxLayout;
class QFrame;
class QGridLayout;
class QListWidgetItem;
class QWidget;

namespace zorvek {
class GhostButton;
class ProjectFolderService;
class ProjectService;
class ProjectSummaryService;
class RecentProjectsService;
}  // namespace zorvek

namespace zorvek::start_center {

class ActionCard;
class ActionCardGrid;
class GettingStartedCard;
class QuickOverviewCard;
class RecentProjectList;
class RecentProjectRow;
class RecoveryCard;
class StartCenterFooter;

// The home page: the three ways into work, the recent projects with a status each, a quick
// overview of the selected or open project, the recovery offer and the default project
// folder. It only reads; every action is a request signal that the main window carries out.
class StartCenterPage : public QScrollArea {
  Q_OBJECT

 public:
  StartCenterPage(RecentProjectsService& recent_service, ProjectSummaryService& summary_service,
                  ProjectFolderService& folder_service, ProjectService& project_service, QWidget* parent = nullptr);

  // Rebuilds the recent rows, the quick overview and the recovery card.
  void refresh(bool active_project);
  // Adapts the layout to the main window's width; the row limit follows at the next refresh.
  void apply_width_mode(int width);
  // Makes the first row with exactly this path current; nothing when none has it.
  void select_path(const QString& path);
  void focus_recent_list();

  const QString& selected_path() const { return selected_path_; }
  bool is_compact() const { return compact_; }
  // The rows listed now, in list order.
  QList<RecentProjectRow*> rows() const;
  RecentProjectList* recent_list() const { return list_; }
  QuickOverviewCard* quick_overview() const { return quick_overview_; }
  RecoveryCard* recovery_card() const { return recovery_card_; }
  GettingStartedCard* getting_started() const { return getting_started_; }
  GhostButton* more_toggle() const { return more_toggle_; }
  QFrame* empty_state() const { return empty_state_; }
  QGridLayout* action_grid() const;
  const QList<ActionCard*>& action_cards() const;

 signals:
  void newRequested();
  void openRequested();
  void kretaImportRequested();
  void demoRequested();
  void helpRequested();
  void recentOpenRequested(const QString& path);
  void recentRemoveRequested(const QString& path);
  void recentRelinkRequested(const QString& path);
  void folderOpenRequested(const QString& folder);
  void folderChangeRequested();
  void copyPathRequested(const QString& path);
  void restoreRequested();
  void discardRecoveryRequested();
  void detailsRequested(const QString& path);

 private:
  QFrame* build_left_surface(QWidget* parent);
  QWidget* build_right_column(QWidget* parent);
  void add_row(const RecentPresentation& presentation);
  void apply_recent_heights();
  void on_current_changed(QListWidgetItem* current, QListWidgetItem* previous);
  void update_quick_overview();
  void request_for_selection(void (StartCenterPage::*signal)(const QString&));

  RecentProjectsService& recent_service_;
  ProjectSummaryService& summary_service_;
  ProjectFolderService& folder_service_;
  ProjectService& project_service_;

  bool active_project_ = false;
  std::map<QString, RecentPresentation> presentations_;
  QHash<QString, QPointer<RecentProjectRow>> rows_;
  QString selected_path_;
  bool show_all_ = false;
  bool compact_ = false;
  int layout_width_ = 1600;

  QBoxLayout* body_ = nullptr;
  QFrame* left_surface_ = nullptr;
  QWidget* right_column_ = nullptr;
  ActionCardGrid* action_grid_ = nullptr;
  RecentProjectList* list_ = nullptr;
  QFrame* empty_state_ = nullptr;
  GhostButton* more_toggle_ = nullptr;
  GettingStartedCard* getting_started_ = nullptr;
  QuickOverviewCard* quick_overview_ = nullptr;
  RecoveryCard* recovery_card_ = nullptr;
  StartCenterFooter* footer_ = nullptr;
};

}  // namespace zorvek::start_center
