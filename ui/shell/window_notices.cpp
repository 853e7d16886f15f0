// How the main window presents notices and expected failures.
#include "domain/user_failure_text.h"
#include "local_logging/library_log.h"
#include "ui/shell/main_window.h"

#include <QStatusBar>
#include <QUrl>

#include <exception>

namespace zorvek {

void MainWindow::show_error(const QString& title, std::exception_ptr error) {
  log_failure(library_log(), QtCriticalMsg, title, error);
  last_notice_ = user_failure_text(error);
  if (interactive_prompts_) {
    dialogs_.notify(this, QMessageBox::Critical, title, last_notice_);
  } else {
    show_status(QStringLiteral("%1: %2").arg(title, last_notice_), 6000);
  }
}

void MainWindow::info_notice(const QString& title, const QString& text) {
  last_notice_ = text;
  if (interactive_prompts_) {
    dialogs_.notify(this, QMessageBox::Information, title, text);
  } else {
    show_status(text, 5000);
  }
}

namespace {

// A notice comes from outside the program: only a web page over https may open from it, never
// a local file, a program or another scheme that the system would hand to some handler.
bool is_safe_notice_link(const QUrl& link) {
  return link.isValid() && link.scheme() == QStringLiteral("https") && !link.host().isEmpty();
}

}  // namespace

void MainWindow::show_notice(const QString& title, const QString& text, const QString& link_url) {
  last_notice_ = text;
  if (!interactive_prompts_) {
    show_status(QStringLiteral("%1 · %2").arg(title, QString(text).replace(u'\n', u' ')), 5000);
    return;
  }
  if (!dialogs_.notice(this, title, text) || link_url.trimmed().isEmpty()) return;
  const QUrl link(link_url.trimmed(), QUrl::StrictMode);
  if (!is_safe_notice_link(link)) {
    qCWarning(library_log).noquote() << "Notice link refused:" << link_url;
    show_status(QStringLiteral("A közlemény hivatkozása nem biztonságos webcím, ezért nem nyílik meg."), 6000);
    return;
  }
  if (!dialogs_.open_link(link)) {
    show_status(QStringLiteral("A hivatkozást az operációs rendszer nem tudta megnyitni"), 5000);
  }
}

}  // namespace zorvek
