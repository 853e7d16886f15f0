#pragma once

#include "ui/output/export_wizard_request.h"

#include <QString>

#include <optional>

class QCheckBox;
class QFormLayout;
class QFrame;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class ComboField;
class InfoBanner;
class SecondaryButton;
class TextField;

// The export wizard's second step: the target file, the page and the look of the output.
class ExportWizardSettingsStep {
 public:
  ExportWizardSettingsStep(QWidget* content, QVBoxLayout* layout);

  // Shows the settings an output of the kind uses. A hidden setting hides its whole form row
  // and keeps its value for the request.
  void show_settings_of(ExportKind kind);
  // Whole classes and teachers read best on a wide A3 sheet fitted to its width.
  void prefer_wide_sheets();
  void set_output_path(const std::optional<QString>& path);
  // Writes the file, page and layout choices into a request.
  void fill_request(ExportWizardRequest& request) const;

  QFrame* path_card = nullptr;
  TextField* output_path = nullptr;
  SecondaryButton* browse_button = nullptr;
  ComboField* paper_size = nullptr;
  ComboField* orientation = nullptr;
  QSpinBox* margin = nullptr;
  QSpinBox* font_scale = nullptr;
  ComboField* fit_mode = nullptr;
  QCheckBox* repeat_headers = nullptr;
  QCheckBox* page_numbers = nullptr;
  QCheckBox* include_legend = nullptr;
  QCheckBox* include_logo = nullptr;
  QCheckBox* include_metadata = nullptr;
  QCheckBox* freeze_panes = nullptr;
  QCheckBox* split_sheets = nullptr;
  QCheckBox* grayscale = nullptr;
  QCheckBox* draft = nullptr;
  ComboField* overwrite_policy = nullptr;
  QCheckBox* strict_validation = nullptr;
  InfoBanner* kreta_notice = nullptr;

 private:
  QFormLayout* form_ = nullptr;
};

}  // namespace zorvek
