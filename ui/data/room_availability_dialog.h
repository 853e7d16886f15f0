#pragma once

#include "application/editing/entity_constraint_planner.h"
#include "domain/project_aggregate.h"
#include "editing_session/availability_cells.h"
#include "ui_system/components/dialog_screen_fit.h"
#include "ui/rules/availability_profiles.h"

#include <QString>

#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace zorvek {

class AvailabilityMatrix;
class SessionCommands;

// The modal editor of the lesson slots in which one room cannot be used, per schedule profile.
// It writes nothing: the rooms page reads constraint_payload after acceptance and stores it
// through the session, which replaces the room's own rules with it. Rules that are not the
// editor's own are shown as locked cells and counted, and never changed here.
//
// What the grid cannot show exactly is handed back as it was stored, so that opening and
// accepting the dialog changes nothing: own blocks of inactive profiles, of weekdays the
// profile does not teach on and of times that cover no lesson, and the stored times of every
// weekday whose marks the user left alone (a block that covers only part of a lesson marks the
// whole lesson, but keeps its own times until that day is edited).
class RoomAvailabilityDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  RoomAvailabilityDialog(SessionCommands& session, const QString& room_id, QWidget* parent = nullptr);

  // The blocked times of every shown profile (an empty list for one without own blocks).
  UnavailableIntervals constraint_payload() const;
  // Shows the profile chosen in the combo, with its locked-cell notice.
  void show_profile();

  QLabel* title = nullptr;
  QComboBox* profile_combo = nullptr;
  QLabel* shared_notice = nullptr;
  AvailabilityMatrix* matrix = nullptr;
  QPushButton* allow_day_button = nullptr;
  QPushButton* block_day_button = nullptr;
  QPushButton* clear_button = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* save_button = nullptr;

 private:
  // What the room's own blocks were when loaded, per profile: the cells they marked and the
  // blocks themselves by weekday.
  struct LoadedBlocks {
    AvailabilityKeySet cells;
    std::map<int, std::vector<UnavailableInterval>> stored;
  };

  void load_rules(const ProjectAggregate& project);
  void build_layout();

  SessionCommands& session_;
  QString room_id_;
  Room room_;
  std::vector<AvailabilityProfile> profiles_;
  std::map<QString, LoadedBlocks> loaded_;
  UnavailableIntervals hidden_blocks_;
};

}  // namespace zorvek
