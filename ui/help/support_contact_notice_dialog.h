#pragma once

#include "application/release/release_policy.h"

#include <QDialog>
#include <QLabel>

#include <functional>

class QFrame;
class QVBoxLayout;
class QPushButton;
class QToolButton;

namespace zorvek {

// Whether the one-time support-contact notice was shown on this user profile; never reset.
inline constexpr char SUPPORT_CONTACT_NOTICE_SETTING[] = "support/contactNoticeV1Seen";

// The support address, which copies itself when clicked with the left button or activated
// with Return, Enter or Space while it has the focus.
class CopyableEmailLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void activated();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// How a problem can be reported from this computer, with no server: the folder of the
// program's logs, and the way to open it in the file manager (false when it did not open).
struct SupportReportRoute {
  QString log_folder{};
  std::function<bool(const QString& folder)> open_folder{};
};

// The text that a report of a problem carries: the program and its version, the system and the
// log folder. No project data and nothing that names the user beyond the folder's path.
QString support_report_text(const QString& log_folder);

// The one-time notice of how to reach the maker's support: a frameless modal overlay that
// dims the whole main window, with a card in its centre whose address copies on a click.
class SupportContactNoticeDialog : public QDialog {
  Q_OBJECT

 public:
  // Without a support address (a build that names none) every line about e-mail is left out
  // and email_label and copy_feedback stay null; the notice then points to the contact page of
  // the about dialog when the build names one. Every build offers the report: its text copied
  // to the clipboard and, with a log folder and a way to open it, the folder of the logs.
  explicit SupportContactNoticeDialog(QWidget* parent, const QString& support_address = support_email(),
                                      const QString& contact_page = contact_url(), SupportReportRoute report = {});

  QFrame* card = nullptr;
  QLabel* title = nullptr;
  QToolButton* close_button = nullptr;
  CopyableEmailLabel* email_label = nullptr;
  QLabel* copy_feedback = nullptr;
  QLabel* once_label = nullptr;
  QPushButton* acknowledge_button = nullptr;
  QPushButton* copy_report_button = nullptr;
  QPushButton* open_logs_button = nullptr;  // null without a log folder or a way to open it
  QLabel* report_feedback = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Paints the dimmed overlay of the style sheet over the translucent window.
  void paintEvent(QPaintEvent* event) override;

 private:
  void copy_email();
  void add_report_section(QVBoxLayout& layout, QWidget& body, bool has_address, bool has_contact_page);
  void copy_report();
  void open_logs();
  // The overlay takes exactly the parent's outer frame; the card fits inside its margins.
  void sync_geometry();

  QString support_address_;
  SupportReportRoute report_;
};

}  // namespace zorvek
