#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The guidance image of the one KRÉTA teaching-assignment export the import reads, a data file
// beside the program.
QString teaching_assignments_export_guide_image_path();

// The modal guide shown before every choice of a teaching-assignment (TTF) workbook: which KRÉTA
// export to download, with a drawing of the menu row. Accepting leads on to the file choice.
class TeachingAssignmentsExportGuideDialog : public QDialog {
  Q_OBJECT

 public:
  // `image_path` is only replaced by tests, to show the text in place of a missing image.
  explicit TeachingAssignmentsExportGuideDialog(QWidget* parent = nullptr,
                                                const QString& image_path = teaching_assignments_export_guide_image_path());

  QLabel* const image_label;
  SecondaryButton* const cancel_button;
  PrimaryButton* const choose_button;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace zorvek
