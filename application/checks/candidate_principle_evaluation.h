#pragma once

#include "application/timetable/grid_cell.h"

#include <QString>
#include <QVarLengthArray>

namespace zorvek {

// At most four principles can speak about one location (zero lesson, subject run, latest
// lesson, afternoon start), so the reasons live inline: classifying stays allocation-free.
using PrincipleReasons = QVarLengthArray<QString, 4>;

// The verdict of the timetable principles on one card at one grid location. The planner reads
// the teacher, room, recommended and severe fields and the contradiction flag as well; the
// principles themselves only judge the student side.
struct CandidatePrincipleEvaluation {
  bool allowed = false;
  QString kind = QStringLiteral("normal");  // "normal" when admitted, "prohibited" otherwise
  int severe_deviations = 0;
  int student_penalty = 0;
  int teacher_penalty = 0;
  int room_travel_penalty = 0;
  int recommended_penalty = 0;
  PrincipleReasons reasons_hu{};  // in the order found
  bool contradiction = false;

  bool operator==(const CandidatePrincipleEvaluation&) const = default;

  // The reasons joined by single spaces.
  QString message_hu() const;
};

}  // namespace zorvek
