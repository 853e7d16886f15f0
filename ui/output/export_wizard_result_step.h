#pragma once

#include "exporting/contracts.h"

#include <QMap>
#include <QString>

class QFormLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class InfoBanner;
class SecondaryButton;

// The export wizard's last step: what the output that was made holds, readable and
// selectable, and the buttons that open it, its folder or a new output.
class ExportWizardResultStep {
 public:
  ExportWizardResultStep(QWidget* content, QVBoxLayout* layout);

  // Only the counts an output of the kind has are shown.
  void show_rows_of(ExportKind kind);
  // The outcome; the file and its folder open only when it names a made file.
  void show_result(const ExportResult& result, bool names_file);

  InfoBanner* result_banner = nullptr;
  QMap<QString, QLabel*> result_values;
  SecondaryButton* open_button = nullptr;
  SecondaryButton* folder_button = nullptr;
  SecondaryButton* new_output_button = nullptr;

 private:
  QFormLayout* form_ = nullptr;
};

}  // namespace zorvek
