#pragma once

#include "application/editing/room_school_service.h"
#include "ui_system/components/dialog_screen_fit.h"

#include <QString>

#include <optional>

class QLabel;

namespace zorvek {

class DataDialogButtonBox;
class MasterDataService;
class TextField;

// The staged editor of the school's basic data: the institution's names and OM identifier and
// the project's name, school year and note. Accepting writes nothing; the basics page saves.
class SchoolBasicsEditorDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  // Filled from the open project, or from a draft that a save refused, with that refusal in
  // the error line.
  SchoolBasicsEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                           const std::optional<SchoolBasics>& draft = std::nullopt, const QString& refusal = QString());

  // The fields as typed.
  SchoolBasics values() const;
  void validate();

  TextField* institution_name = nullptr;
  TextField* short_name = nullptr;
  TextField* om_identifier = nullptr;
  TextField* display_name = nullptr;
  TextField* school_year = nullptr;
  TextField* notes = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;

 private:
  void show_problem(const QString& message);
};

}  // namespace zorvek
