#pragma once

#include "domain/project_summary.h"

#include <QDialog>
#include <QString>

namespace zorvek::start_center {

// The read-only facts of a project file; it never opens or changes the project.
class ProjectDetailsDialog : public QDialog {
  Q_OBJECT

 public:
  ProjectDetailsDialog(const ProjectSummary& summary, const QString& path, QWidget* parent = nullptr);
};

}  // namespace zorvek::start_center
