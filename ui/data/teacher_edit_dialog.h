#pragma once

#include "domain/project_aggregate.h"
#include "ui_system/components/dialog_screen_fit.h"

#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QScrollArea;

namespace zorvek {

class ComboField;
class EntityColorEditor;
class EntityEditorDialogShell;
class MasterDataService;
class PrimaryButton;
class RoomPreferenceEditor;
class SecondaryButton;
class TextField;
struct TeacherEdit;
struct TeacherValues;

// What the teacher editor starts from.
struct TeacherEditOptions {
  QString name{};
  QString specialty{};
  bool active = true;
  QString title = QStringLiteral("Tanár adatai");
  QString subtitle = QStringLiteral("A mezők a projekt valós tanáradatait módosítják.");
  // With a project the room pool editor shows and the dialog fits itself to the screen.
  const ProjectAggregate* project = nullptr;
  QStringList room_ids{};
  bool room_mandatory = false;
  // Without one the parent list page's service is used (the teachers dialog always gives its own).
  MasterDataService* service = nullptr;
  QString color_mode = QStringLiteral("auto");
  std::optional<QString> color_value{};
  std::optional<QString> color_seed{};
  std::optional<QString> color_exclude_id{};
};

// The editor started from a stored teacher: its fields, with its colour seeded and kept
// apart by the teacher's own id.
TeacherEditOptions teacher_edit_options(const Teacher& teacher);

// The staged editor of one teacher: name, specialty, status, colour and, given the project,
// the room pool. Accepting writes nothing; the caller reads the fields (as typed) and calls
// the services, which trim and check uniqueness.
class TeacherEditDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  static constexpr DialogSize DIALOG_SIZE{620, 760, 560, 420};

  // Raises std::logic_error when no service can be found.
  explicit TeacherEditDialog(QWidget* parent = nullptr, const TeacherEditOptions& options = {});

  bool active_value() const;
  // The form's fields as typed, as a new teacher's values.
  TeacherValues teacher_values() const;
  // The form's fields as typed, as an edit of the teacher; its e-mail, which the form does
  // not show, stays.
  TeacherEdit teacher_edit(const Teacher& teacher) const;
  // Accepts the dialog when the name is not blank and the colour is valid; otherwise shows
  // the first problem and keeps the dialog open.
  void save();

  MasterDataService* const service;
  EntityEditorDialogShell* shell = nullptr;
  QScrollArea* scroll = nullptr;
  TextField* name = nullptr;
  TextField* specialty = nullptr;
  ComboField* active = nullptr;
  EntityColorEditor* color_editor = nullptr;
  RoomPreferenceEditor* room_preference = nullptr;
  QLabel* validation = nullptr;
  SecondaryButton* cancel_button = nullptr;
  PrimaryButton* save_button = nullptr;
};

}  // namespace zorvek
