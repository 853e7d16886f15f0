#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <utility>

class QFormLayout;
class QFrame;
class QLabel;
class QVBoxLayout;

namespace zorvek {

class DataDialogButtonBox;

// The modal frame of the class, subject and group scheduling dialogs: the editor shell, a
// body the subclass fills, the inline error and a button row whose primary button the
// subclass connects to its own save. The dialog saves itself and closes only on success.
class ConstraintsDialog : public QDialog {
  Q_OBJECT

 public:
  ConstraintsDialog(const QString& title, const QString& introduction, QWidget* parent = nullptr);

  QVBoxLayout* content = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;

  // A new constraint card with its form layout.
  std::pair<QFrame*, QFormLayout*> card() const;
  void invalid(const QString& message);
  void clear_error();
  // Fits the dialog to the usable screen now, and again when it is shown.
  void fit_to_available_screen(int preferred_width, int preferred_height, int minimum_width, int minimum_height);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct FitSizes {
    int preferred_width;
    int preferred_height;
    int minimum_width;
    int minimum_height;
  };
  std::optional<FitSizes> fit_;
};

}  // namespace zorvek
