#pragma once

#include "application/release/release_policy.h"

#include <QDialog>
#include <QLabel>

class QFrame;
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

// The one-time notice of how to reach the maker's support: a frameless modal overlay that
// dims the whole main window, with a card in its centre whose address copies on a click.
class SupportContactNoticeDialog : public QDialog {
  Q_OBJECT

 public:
  // Without a support address (a build that names none) every line about e-mail is left out
  // and email_label and copy_feedback stay null; the notice then points to the contact page of
  // the about dialog when the build names one.
  explicit SupportContactNoticeDialog(QWidget* parent, const QString& support_address = support_email(),
                                      const QString& contact_page = contact_url());

  QFrame* card = nullptr;
  QLabel* title = nullptr;
  QToolButton* close_button = nullptr;
  CopyableEmailLabel* email_label = nullptr;
  QLabel* copy_feedback = nullptr;
  QLabel* once_label = nullptr;
  QPushButton* acknowledge_button = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Paints the dimmed overlay of the style sheet over the translucent window.
  void paintEvent(QPaintEvent* event) override;

 private:
  void copy_email();
  // The overlay takes exactly the parent's outer frame; the card fits inside its margins.
  void sync_geometry();

  QString support_address_;
};

}  // namespace zorvek
