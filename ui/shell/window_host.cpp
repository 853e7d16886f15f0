// What the editor, the lesson commands and the flows ask of the window: how it presents notices
// and expected failures, and the ways to the other pages.
#include "ui/shell/window_host.h"

#include "application/project/project_service.h"
#include "domain/user_failure_text.h"
#include "editing_session/session_grid.h"
#include "local_logging/library_log.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/project_workflow.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui/shell/workspace_pages.h"
#include "ui/timetable/timetable_editor_controller.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace zorvek {

// Keeps references, not copies: the window, the dialogs, the project service and the grid must all
// outlive the host. pages_ stays empty until reach_pages() is called.
WindowHost::WindowHost(QMainWindow& window, const WindowDialogs& dialogs, bool interactive_prompts,
                       const ProjectService& project_service, SessionGrid& grid)
    : window_(window),
      dialogs_(dialogs),
      interactive_prompts_(interactive_prompts),
      project_service_(project_service),
      grid_(grid) {}

// Every way to another page goes through here, so a call made too early ends in a clear
// logic_error instead of reading an empty optional. The feedback methods do not need the pages and
// work before that.
const WindowHostPages& WindowHost::pages() const {
  if (!pages_) throw std::logic_error("the window's pages are asked for before they exist");
  return *pages_;
}

QWidget* WindowHost::dialog_parent() { return &window_; }

void WindowHost::show_status(const QString& text, int timeout_ms) {
  window_.statusBar()->showMessage(text, timeout_ms);
}

// Catches everything, also what does not derive from std::exception, and hands it on as an
// exception_ptr. The caller is not told of the failure; one that needs to know sets a flag in the
// body, as closeEvent does.
void WindowHost::guarded(const QString& title, const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    show_error(title, std::current_exception());
  }
}

bool WindowHost::ask(const WindowQuestion& question) { return dialogs_.ask(&window_, question); }

void WindowHost::notify(QMessageBox::Icon icon, const QString& title, const QString& text) {
  dialogs_.notify(&window_, icon, title, text);
}

// The error is logged before anything is shown, because the box blocks until it is closed. The
// user sees only the text from user_failure_text().
void WindowHost::show_error(const QString& title, std::exception_ptr error) {
  log_failure(library_log(), QtCriticalMsg, title, error);
  last_notice_ = user_failure_text(error);
  if (interactive_prompts_) {
    dialogs_.notify(&window_, QMessageBox::Critical, title, last_notice_);
  } else {
    // Both values go in with one arg() call, so a "%1" inside the title is not taken for a
    // placeholder. "Import" and "Nincs adat" give "Import: Nincs adat" for six seconds.
    show_status(QStringLiteral("%1: %2").arg(title, last_notice_), 6000);
  }
}

void WindowHost::info_notice(const QString& title, const QString& text) {
  last_notice_ = text;
  if (interactive_prompts_) {
    dialogs_.notify(&window_, QMessageBox::Information, title, text);
  } else {
    // Unlike show_error(), the status line shows only the text here; the title appears only in the
    // box.
    show_status(text, 5000);
  }
}

namespace {

// A notice comes from outside the program: only a web page over https may open from it, never
// a local file, a program or another scheme that the system would hand to some handler.
bool is_safe_notice_link(const QUrl& link) {
  // QUrl keeps the scheme in lower case, so "HTTPS" passes too. A file link fails on the scheme,
  // and an https link without a host fails on the last test.
  return link.isValid() && link.scheme() == QStringLiteral("https") && !link.host().isEmpty();
}

}  // namespace

void WindowHost::show_notice(const QString& title, const QString& text, const QString& link_url) {
  last_notice_ = text;
  if (!interactive_prompts_) {
    // The status bar has a single line, so line breaks become spaces: "A\nB" is shown as "A B".
    // Without prompts the link is never opened.
    show_status(QStringLiteral("%1 · %2").arg(title, QString(text).replace(u'\n', u' ')), 5000);
    return;
  }
  // The box is shown first, whatever the link is. A click on the details button of a notice
  // without a link simply ends here.
  if (!dialogs_.notice(&window_, title, text) || link_url.trimmed().isEmpty()) return;
  // StrictMode makes a malformed address invalid, where the default mode would try to correct it.
  // Spaces around the link are trimmed first, so they do not count as an error.
  const QUrl link(link_url.trimmed(), QUrl::StrictMode);
  if (!is_safe_notice_link(link)) {
    // The log gets the link as it came, while the user only learns that it was not opened.
    qCWarning(library_log).noquote() << "Notice link refused:" << link_url;
    show_status(QStringLiteral("A közlemény hivatkozása nem biztonságos webcím, ezért nem nyílik meg."), 6000);
    return;
  }
  if (!dialogs_.open_link(link)) {
    show_status(QStringLiteral("A hivatkozást az operációs rendszer nem tudta megnyitni"), 5000);
  }
}

bool WindowHost::has_active_project() const { return project_service_.project_open(); }

bool WindowHost::project_is_file_backed() const { return project_service_.is_file_backed(); }

bool WindowHost::show_editor() { return pages().navigator.show_editor(); }

bool WindowHost::change_view_profile(const QString& profile_id) {
  // The session decides first; if it refuses the profile, the header is left as it was.
  if (!grid_.set_view_profile(profile_id)) return false;
  pages().frame.update_header();
  return true;
}

bool WindowHost::show_checks() { return pages().navigator.show_checks(); }

bool WindowHost::show_data_center() { return pages().navigator.show_data_center(); }

bool WindowHost::show_site_travel_times() { return pages().navigator.show_site_travel_times(); }

bool WindowHost::show_groups_for_class(const QString& class_id) {
  return pages().navigator.show_groups_for_class(class_id);
}

bool WindowHost::show_relationships() { return pages().navigator.show_relationships(); }

void WindowHost::show_automatic_planning(const QString& mode) { pages().navigator.show_automatic_planning(mode); }

// The reference points into the WindowDialogs given to the constructor and is valid only as long
// as that object.
const LessonCommandDialogs& WindowHost::lesson_command_dialogs() const { return dialogs_.lesson_commands; }

bool WindowHost::offer_project_repair(const ProjectIntegrityReport& report) {
  return pages().workflow.offer_project_repair(report);
}

bool WindowHost::show_lesson_card_manager() { return pages().navigator.show_lesson_card_manager(); }

// Goes straight to the editor controller, not through the navigator as the page methods above do.
void WindowHost::show_placed_lessons(const std::vector<Placement>& placements, const QString& message) {
  pages().editor.show_placements_in_editor(placements, message);
}

void WindowHost::lesson_cards_changed() { pages().workspace_pages.refresh_lesson_cards(); }

}  // namespace zorvek
