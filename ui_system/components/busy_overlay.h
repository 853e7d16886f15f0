#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace zorvek {

class SecondaryButton;

// A cancellable waiting surface drawn over the page that is its parent while a worker runs:
// a translucent wash with a centred card. It disables nothing; it only takes the pointer and
// keyboard input over its parent. One overlay serves one run: start, optionally set_detail,
// then finish on every path, which hides and deletes it.
class ZorvekBusyOverlay : public QWidget {
  Q_OBJECT

 public:
  // `parent` is required; the overlay starts hidden.
  explicit ZorvekBusyOverlay(QWidget* parent);

  // Shows the overlay over the whole parent; an empty detail takes the default line. Calling
  // it again before finish re-arms the cancel button and replaces the texts.
  void start(const QString& title, const QString& detail = QString(), const QString& icon_name = QString());
  void set_detail(const QString& detail);
  void finish();

  QFrame* const card;
  QLabel* const icon;
  QLabel* const title_label;
  QLabel* const detail_label;
  QProgressBar* const progress;
  SecondaryButton* const cancel_button;

 signals:
  // Emitted once per run, when the user asks to stop; the host relays it to the worker.
  void cancelRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show_icon(const QString& icon_name);
  void request_cancel();
};

}  // namespace zorvek
