#pragma once

#include <QObject>

class QStackedWidget;
class QToolButton;
class QWidget;

namespace zorvek {

class AppHeader;
class ProjectService;
class ViewControls;
class WindowFeedback;

// The control row's collapse button, moved into the header before the help button: the row
// itself folds away to nothing, so the button that opens it again stands where it stays
// visible. It shows only with a project open on the editor page.
class ControlsToggle : public QObject {
  Q_OBJECT

 public:
  ControlsToggle(ViewControls& controls, AppHeader& header, QStackedWidget& pages, const QWidget& editor_page,
                 const ProjectService& project_service, WindowFeedback& feedback);

  QToolButton* button() const { return button_; }
  void sync_visibility();
  // Below a width the header has no room for the button's label.
  void apply_width_mode(int window_width);

 private:
  QToolButton* button_;
  QStackedWidget& pages_;
  const QWidget& editor_page_;
  const ProjectService& project_service_;
};

}  // namespace zorvek
