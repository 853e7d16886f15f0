#pragma once

#include "ui/lesson_cards/lesson_card_command_host.h"
#include "ui/timetable/timetable_editor_host.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QMainWindow;

namespace zorvek {

class PageNavigator;
class ProjectService;
class ProjectWorkflow;
class SessionGrid;
class TimetableEditorController;
class WorkspacePages;
struct ShellFrame;
struct WindowDialogs;

// The parts of the window that the host leads to; they are made over the host, so they reach
// it once they all exist.
struct WindowHostPages {
  PageNavigator& navigator;
  ProjectWorkflow& workflow;
  TimetableEditorController& editor;
  WorkspacePages& workspace_pages;
  const ShellFrame& frame;
};

// What the editor, the lesson commands and the window's flows ask of the window: its feedback
// (the boxes, the status line and the last notice, with no box at all without prompts) and the
// ways to the other pages, which lead through the page navigator.
class WindowHost : public TimetableEditorHost, public LessonCardCommandHost {
 public:
  WindowHost(QMainWindow& window, const WindowDialogs& dialogs, bool interactive_prompts,
             const ProjectService& project_service, SessionGrid& grid);
  void reach_pages(WindowHostPages pages) { pages_.emplace(pages); }

  QWidget* dialog_parent() override;
  bool interactive_prompts() const override { return interactive_prompts_; }
  void show_status(const QString& text, int timeout_ms) override;
  void show_error(const QString& title, std::exception_ptr error) override;
  void info_notice(const QString& title, const QString& text) override;
  bool ask(const WindowQuestion& question) override;
  void notify(QMessageBox::Icon icon, const QString& title, const QString& text) override;
  void record_notice(const QString& text) override { last_notice_ = text; }
  // Runs an operation for a slot; any failure is logged and shown under `title`.
  void guarded(const QString& title, const std::function<void()>& body) override;
  // The text of the last notice or error shown, also when no box opened.
  const QString& last_notice() const { return last_notice_; }
  // A notice with a details link: the text is shown as plain text, and "Részletek" hands the
  // link to the system only when it is an https address.
  void show_notice(const QString& title, const QString& text, const QString& link_url);

  bool has_active_project() const override;
  bool project_is_file_backed() const override;
  bool show_editor() override;
  // The schedule profile that the timetable views show; true when the session took it.
  bool change_view_profile(const QString& profile_id) override;
  bool show_checks() override;
  bool show_data_center() override;
  bool show_site_travel_times() override;
  bool show_groups_for_class(const QString& class_id) override;
  bool show_relationships() override;
  void show_automatic_planning(const QString& mode) override;
  const LessonCommandDialogs& lesson_command_dialogs() const override;

  // The project workflow's class repair offer.
  bool offer_project_repair(const ProjectIntegrityReport& report) override;
  bool show_lesson_card_manager() override;
  void show_placed_lessons(const std::vector<Placement>& placements, const QString& message) override;
  void lesson_cards_changed() override;

 private:
  const WindowHostPages& pages() const;

  QMainWindow& window_;
  const WindowDialogs& dialogs_;
  bool interactive_prompts_;
  const ProjectService& project_service_;
  SessionGrid& grid_;
  std::optional<WindowHostPages> pages_;
  QString last_notice_;
};

}  // namespace zorvek
