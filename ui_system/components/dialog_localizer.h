#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QString>

class QApplication;
class QFileDialog;

namespace zorvek {

// One application-wide event filter that labels every standard dialog button in Hungarian,
// also on message boxes made by the toolkit's static functions, and keeps them Hungarian after
// a box changes its own buttons; the toolkit's own file dialog lists its files' times and
// sizes in Hungarian. It never consumes an event.
class ZorvekDialogLocalizer : public QObject {
  Q_OBJECT

 public:
  explicit ZorvekDialogLocalizer(QObject* parent = nullptr) : QObject(parent) {}

  // The Hungarian label of a standard button ("Igen", "Mentés", …); empty for Help and
  // every button without a row.
  static QString label_for(QMessageBox::StandardButton button);
  static QString label_for(QDialogButtonBox::StandardButton button);

  static void localize_message_box(QMessageBox* box);
  static void localize_button_box(QDialogButtonBox* box);
  // The toolkit's own dialog (not the platform's) once, before it is first shown.
  static void localize_file_dialog(QFileDialog* dialog);

  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one localizer on the application and keeps it there; a second call returns the one
// already installed.
ZorvekDialogLocalizer* install_dialog_localization(QApplication& app);

}  // namespace zorvek
