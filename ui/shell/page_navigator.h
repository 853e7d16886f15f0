#pragma once

#include <QString>

#include <bitset>
#include <functional>
#include <memory>

class QStackedWidget;
class QWidget;

namespace zorvek {

class ChecksPage;
class DataCenterPage;
class ImportCenterPage;
class RelationshipsWorkspace;
class WindowFeedback;

struct PageNavigatorWindow;

// The window's page stack as the user moves through it: the fixed page indices, the pages
// built on first use, the showing of each workspace with its header item and status line,
// and the current context that the help follows. A workspace that needs a project leads to
// the start center without one.
class PageNavigator {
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

  PageNavigator(WindowFeedback& feedback, PageNavigatorWindow window);
  ~PageNavigator();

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

  // A header item: the start center, the workspace of that name, or without a project the page
  // that asks for one.
  void set_primary_context(const QString& name);
  bool show_editor();
  // The editor's full view.
  bool show_overview();
  bool show_start_center();
  bool show_data_center();
  // The school section's travel-time matrix.
  bool show_site_travel_times();
  bool show_lesson_card_manager();
  bool show_import_center();
  bool show_relationships();
  bool show_checks();
  bool show_checks_and_run();
  // "print" shows the printing center, any other mode the output center; false without a
  // project.
  bool show_output_center(const QString& mode = QStringLiteral("export"));
  void show_automatic_planning(const QString& mode);

 private:
  void show_page(PageIndex index, const QString& context, const QString& navigation, const QString& status);

  WindowFeedback& feedback_;
  std::unique_ptr<PageNavigatorWindow> window_;
  // The lazy pages whose placeholder still stands in the stack.
  std::bitset<PAGE_COUNT> unbuilt_pages_;
  QString current_context_;
};

// What the navigator asks of the window beyond its feedback.
struct PageNavigatorWindow {
  QStackedWidget* pages = nullptr;
  std::function<bool()> has_project;
  // Builds the lazy page of an index, wired to the window.
  std::function<QWidget*(PageNavigator::PageIndex)> build_page;
  // Every fixed page hides the toolbar and selects its header item.
  std::function<void()> hide_toolbar;
  std::function<void(const QString& item)> select_navigation;
  // The new-project page while one runs, else none.
  std::function<QWidget*()> wizard_workspace;
  std::function<void()> refresh_start_center;
  // The lazy workspaces, built when needed.
  std::function<DataCenterPage*()> data_center;
  std::function<ImportCenterPage*()> import_center;
  std::function<RelationshipsWorkspace*()> relationships_workspace;
  std::function<ChecksPage*()> checks_page;
  // The status line of the data center's section.
  std::function<QString()> data_center_status;
  // The editor shown again starts without filters and selections; leaving the planning page
  // for it ends what was planned for the earlier state.
  std::function<void()> editor_shown;
  std::function<void()> forget_automatic_planning;
  // The editor's full view; false when it did not open.
  std::function<bool()> open_full_view;
  // The output or printing center shows the open project as it is now.
  std::function<void(bool print)> refresh_output_page;
};

}  // namespace zorvek
