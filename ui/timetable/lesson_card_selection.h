#pragma once

#include <QString>

#include <optional>

namespace zorvek {

class LessonCardListView;
class LessonCardModel;
class SessionCommands;

// The selected card of the list and the last card selected, which comes back after the model
// is reset. The selection moves the current row itself; while it does, the list's own report
// of a new current row is not the person's choice.
class LessonCardSelection {
 public:
  LessonCardSelection(LessonCardListView& list, LessonCardModel& model, const SessionCommands& commands);

  LessonCardSelection(const LessonCardSelection&) = delete;
  LessonCardSelection& operator=(const LessonCardSelection&) = delete;

  std::optional<QString> current_lesson_id() const;
  const std::optional<QString>& last_selected() const noexcept { return last_selected_; }
  bool is_moving() const noexcept { return moving_; }

  // Makes the card's row current, showing the excluded cards first when the card is one of
  // them; false when the list has no row for it.
  bool select(const std::optional<QString>& lesson_id);
  // No current row and no last card.
  void clear();
  // No selected row and no last card; the current row stays.
  void forget();
  // The card of the current row, which becomes the last card selected.
  std::optional<QString> remember_current();

 private:
  LessonCardListView& list_;
  LessonCardModel& model_;
  const SessionCommands& commands_;
  bool moving_ = false;
  std::optional<QString> last_selected_;
};

}  // namespace zorvek
