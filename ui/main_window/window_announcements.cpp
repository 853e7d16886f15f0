// The window's half of the announcement feed: each due announcement opens as a notice box.
#include "ui/main_window/main_window.h"
#include "ui_system/components/event_guard.h"

namespace zorvek {

void MainWindow::install_announcements() {
  announcement_runtime_ = new AnnouncementRuntime(*settings_, this);
  connect(announcement_runtime_, &AnnouncementRuntime::announcementDue, this,
          [this](const Announcement& announcement) {
            run_guarded("show_announcement", [&] { show_announcement(announcement); });
          });
}

void MainWindow::show_announcement(const Announcement& announcement) {
  // Without prompts nobody reads the box, so the announcement stays unshown for a later run.
  if (!interactive_prompts_) return;
  // Marked before the box opens: a crash or a kill while it is open never shows it twice.
  mark_shown(*settings_, announcement.id);
  show_notice(announcement.title, announcement.body, announcement.link_url);
}

}  // namespace zorvek
