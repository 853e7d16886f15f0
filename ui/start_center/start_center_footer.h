#pragma once

#include <QFrame>

class QLabel;

namespace zorvek {
class ProjectFolderService;
}

namespace zorvek::start_center {

// The start center's bottom strip: the product name and the default project folder, with
// buttons to open the folder or choose another one. It only asks; the window acts.
class StartCenterFooter : public QFrame {
  Q_OBJECT

 public:
  explicit StartCenterFooter(ProjectFolderService& folder_service, QWidget* parent = nullptr);

  // Shows the folder as the folder service knows it now.
  void show_folder();

 signals:
  void folderOpenRequested(const QString& folder);
  void folderChangeRequested();

 private:
  ProjectFolderService& folder_service_;
  QLabel* folder_label_ = nullptr;
};

}  // namespace zorvek::start_center
