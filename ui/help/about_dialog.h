#pragma once

#include "application/release/release_policy.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace zorvek {

// Hands a web address to the system's default handler (the browser); true when it took it.
using WebPageOpener = std::function<bool(const QUrl&)>;

// The system's handler of this platform.
WebPageOpener system_web_page_opener();

// The modal about dialog: which program this is and in which version, without technical
// internals, and a button that opens the maker's contact page in the browser; a build that
// names no contact page has no such button (contact_button stays null). Building it
// fails with a ZorvekError when the logo cannot be loaded, so no half-branded dialog shows.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr, WebPageOpener open_page = system_web_page_opener(),
                       const QString& logo_path = QString(), const QString& contact_page = contact_url());

  QPushButton* contact_button = nullptr;
  QPushButton* ok_button = nullptr;

 private:
  void open_contact_page();
  QLabel* logo_label(int size, const QString& object_name);
  QLabel* icon_label(const QString& icon_name, const QString& colour, const QString& accessible_name,
                     const QString& object_name);

  WebPageOpener open_page_;
  QString logo_path_;
  QString contact_page_;
};

}  // namespace zorvek
