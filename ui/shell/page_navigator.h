#pragma once

#include "ui/shell/flow_collaborators.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <bitset>
#include <functional>

class QStackedWidget;
class QWidget;

namespace zorvek {

class ChecksPage;
class DataCenterPage;
class ImportCenterPage;
class NavigatorPages;
class ProjectService;
class RelationshipsWorkspace;
class WindowFeedback;
struct ShellFrame;

// The window's page stack as the user moves through it: the fixed page indices, the pages
// built on first use, the showing of each workspace with its header item and status line,
// and the current context that the help follows. A workspace that needs a project leads to
// the start center without one. The pages themselves come from the workspace pages, which serve
// them once they exist; the flows reach the pages through the navigator.
class PageNavigator : public ImportPages, public OutputPages, public WorkflowPages {
 public:
  // Page indices of the stack; they stay fixed, also when a page is built on first use.
  enum PageIndex {
    StartCenterIndex = 0,
    ProjectRequiredIndex,
    ImportCenterIndex,
    DataCenterIndex,
    RelationshipsIndex,
    ChecksIndex,
    OutputCenterIndex,
    PrintingCenterIndex,
    EditorIndex,
    OverviewIndex,
    AutomaticPlanningIndex,
    PAGE_COUNT
  };

  PageNavigator(WindowFeedback& feedback, const ProjectService& project_service, QStackedWidget& pages,
                const ShellFrame& frame);
  ~PageNavigator() override;

  // The workspace pages build the lazy pages and answer for them from now on.
  void serve_pages_from(NavigatorPages& source) { source_ = &source; }

  // The widget at a page index: a lazy page that has not been read yet is an empty placeholder.
  QWidget* page(PageIndex index) const;
  // The workspaces other than the start center, the editor and the overview are built on first
  // use, so that the window paints without them: the first read (or the first show) builds the
  // page, wired to the window, in its placeholder's place.
  bool page_built(PageIndex index) const { return !unbuilt_pages_.test(index); }
  // Puts the empty placeholder of a lazy page in its place in the stack.
  void insert_placeholder(PageIndex index, const QString& name);
  // The page at the index, built first when it is a placeholder.
  QWidget* lazy_page(PageIndex index);

  const QString& current_context() const { return current_context_; }
  void set_current_context(const QString& context) { current_context_ = context; }
  // What the help window explains now: the new-project pages while they run, the planning page
  // while it shows, else the current context.
  QString help_topic() const;
  // The embedded new-project page while one runs, else none; help then takes its context.
  QWidget* wizard_workspace() const override { return wizard_workspace_; }
  void set_wizard_workspace(QWidget* page) { wizard_workspace_ = page; }

  // A header item: the start center, the workspace of that name, or without a project the page
  // that asks for one.
  void set_primary_context(const QString& name);
  bool show_editor() override;
  // The editor's full view.
  bool show_overview();
  bool show_start_center() override;
  bool show_data_center() override;
  // The school section's travel-time matrix.
  bool show_site_travel_times();
  // The data center's groups of the class (all groups for an empty id).
  bool show_groups_for_class(const QString& class_id);
  bool show_lesson_card_manager() override;
  bool show_import_center() override;
  bool show_relationships();
  bool show_checks();
  bool show_checks_and_run();
  // "print" shows the printing center, any other mode the output center; false without a
  // project.
  bool show_output_center(const QString& mode = QStringLiteral("export"));
  void show_automatic_planning(const QString& mode);

  // The pages as the flows read and lead to them.
  void host_import_center() override { lazy_page(ImportCenterIndex); }
  DataCenterPage* data_center() override;
  DataCenterPage* built_data_center() const override;
  ExportSnapshot export_snapshot() const override;
  OutputCenterPage* built_output_center() const override;
  OutputCenterPage* output_center() override;
  void focus_printing_center() override;
  void refresh_start_center() override;
  bool start_center_shown() const override;
  std::function<void()> remember_shown_page() override;
  bool return_to_running_wizard() override;
  void show_class_data() override;
  bool planning_runs() const override;
  void forget_planning() override;

 private:
  void show_page(PageIndex index, const QString& context, const QString& navigation, const QString& status);
  NavigatorPages& source() const;

  WindowFeedback& feedback_;
  const ProjectService& project_service_;
  QStackedWidget& pages_;
  const ShellFrame& frame_;
  NavigatorPages* source_ = nullptr;
  // The lazy pages whose placeholder still stands in the stack.
  std::bitset<PAGE_COUNT> unbuilt_pages_;
  QString current_context_;
  QPointer<QWidget> wizard_workspace_;
};

// The pages behind the navigator: it builds none of them itself, and asks these for the pages
// it shows and for what showing them means.
class NavigatorPages {
 public:
  virtual ~NavigatorPages() = default;
  // Builds the lazy page of an index, wired to the window.
  virtual QWidget* build_page(PageNavigator::PageIndex index) = 0;
  // The start center reads the recent projects, the folder and the recovery snapshot again.
  virtual void refresh_start_center() = 0;
  // The lazy workspaces, built when needed, and the data center once built (else none).
  virtual DataCenterPage* data_center() = 0;
  virtual DataCenterPage* built_data_center() const = 0;
  virtual ImportCenterPage* import_center() = 0;
  virtual RelationshipsWorkspace* relationships_workspace() = 0;
  virtual ChecksPage* checks_page() = 0;
  // The status line of the data center's section.
  virtual QString data_center_status() const = 0;
  // The editor shown again starts without filters and selections.
  virtual void editor_shown() = 0;
  // The editor's full view; false when it did not open.
  virtual bool open_full_view() = 0;
  // The planning page, once built: whether its run is under way, and the drop of what it
  // planned for the project it saw.
  virtual bool planning_runs() const = 0;
  virtual void forget_planning() = 0;
  // The output pages: the open project as they show it, the output center once built (else
  // none) and built when needed, the printing center's focus, and the page shown with the
  // project as it is now.
  virtual ExportSnapshot export_snapshot() const = 0;
  virtual OutputCenterPage* built_output_center() const = 0;
  virtual OutputCenterPage* output_center() = 0;
  virtual void focus_printing_center() = 0;
  virtual void refresh_output_page(bool print) = 0;
};

}  // namespace zorvek
