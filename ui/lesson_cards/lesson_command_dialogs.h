#pragma once

#include "application/planning/rooms/room_assignment.h"
#include "application/project/project_integrity.h"
#include "domain/project_aggregate.h"
#include "ui_system/components/window_question.h"

#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace zorvek {

// What the user chose in the class repair offer.
struct RepairChoice {
  std::optional<ProjectRepairCandidate> candidate{};
  bool open_data_requested = false;
};

// The rooms that the room dialog of the visible lessons offers for the cards, given its
// overwrite choice.
using RoomRecommender = std::function<RoomAssignmentRecommendation(const ProjectAggregate& project,
                                                                   const QStringList& card_ids,
                                                                   bool overwrite_existing)>;

// The automatic room assignment over the project as it is.
RoomAssignmentRecommendation recommend_rooms_automatically(const ProjectAggregate& project,
                                                           const QStringList& card_ids, bool overwrite_existing);

// The modal exchanges of the window's lesson and teaching-task commands. The defaults run the
// program's own forms and boxes; tests script the forms instead.
struct LessonCommandDialogs {
  // Runs a form of a command modally and gives its result code (QDialog::Accepted or not).
  std::function<int(QDialog&)> run_form;
  // The index of the clicked button; nothing when the box was closed another way.
  std::function<std::optional<int>(QWidget*, const WindowChoice&)> choose_action;
  // The repair of the classes that a failed integrity audit names; the flag tells that the
  // editor holds undo steps that applying the repair would discard.
  std::function<RepairChoice(QWidget*, const ProjectIntegrityReport&, bool clears_undo_history)> repair_project;
  // What the room dialog recommends; the automatic room assignment unless a test replaces it
  // (to make the recommendation fail, for one).
  RoomRecommender recommend_rooms = recommend_rooms_automatically;
};

LessonCommandDialogs standard_lesson_command_dialogs();

}  // namespace zorvek
