#pragma once

#include <QDialog>

class QScrollArea;

namespace zorvek {

class KretaTimetableGuideImage;
class PrimaryButton;
class SecondaryButton;

// How to download the weekly timetable from KRÉTA, step by step with two drawings. Accepted
// by "Letöltött fájl kiválasztása", after which the caller asks for the file; rejected by
// "Mégse" or closing.
class KretaTimetableExportGuideDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KretaTimetableExportGuideDialog(QWidget* parent = nullptr);

  // The drawings' files.
  static QString menu_image_path();
  static QString export_image_path();

  QScrollArea* scroll = nullptr;
  KretaTimetableGuideImage* menu_image = nullptr;
  KretaTimetableGuideImage* export_image = nullptr;
  SecondaryButton* cancel_button = nullptr;
  PrimaryButton* choose_button = nullptr;
};

}  // namespace zorvek
