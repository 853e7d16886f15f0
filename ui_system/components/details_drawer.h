#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace zorvek {

class ZorvekIconButton;

// An overlay that hosts a page's details panel at compact widths, over the page's right or
// left edge. It opens and closes at once, without animation, and gives the focus back to the
// widget that opened it.
class ZorvekDetailsDrawer : public QFrame {
  Q_OBJECT

 public:
  // Throws std::logic_error for a side other than "left" or "right", before anything
  // is built.
  explicit ZorvekDetailsDrawer(QWidget* parent = nullptr, const QString& title = QStringLiteral("Részletek"),
                               const QString& side = QStringLiteral("right"), int width = 316);

  // Moves a panel into the drawer, releasing its width limits; the same panel again does
  // nothing.
  void set_panel(QWidget* panel);
  // Gives the hosted panel to `parent` with its width limits restored; null when none.
  QWidget* take_panel(QWidget* parent);
  QWidget* panel() const { return panel_; }

  void open_drawer(QWidget* return_focus = nullptr);
  // Hides an open drawer, emits closed and gives the focus back; a hidden drawer stays as it is.
  void close_drawer();
  void update_geometry(int top_offset = 8, int margin = 10);

  const QString side;
  QFrame* const panel_host;
  ZorvekIconButton* const close_button;
  QLabel* const title;

 signals:
  void closed();

 private:
  QVBoxLayout* host_layout_;
  QPointer<QWidget> panel_;
  QPointer<QWidget> return_focus_;
  int remembered_minimum_ = 300;
  int remembered_maximum_ = 330;
};

}  // namespace zorvek
