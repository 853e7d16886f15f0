#pragma once

#include "domain/ordered_map.h"
#include "ui_system/components/dialog_screen_fit.h"

#include <QString>

#include <stdexcept>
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
class ConstraintsDialog : public ScreenFittedDialog {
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

 protected:
  // The name of the record that the dialog is for; an unknown id is the caller's fault.
  template <class Record>
  static QString record_name(const OrderedMap<QString, Record>& records, const QString& id, const char* fault) {
    const Record* record = records.find(id);
    if (record == nullptr) throw std::logic_error(fault);
    return record->name;
  }
};

}  // namespace zorvek
