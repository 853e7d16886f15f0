#pragma once

#include <QString>

namespace zorvek {

class LessonCardListView;
class LessonCardModel;
class LessonListDelegate;
class SessionCommands;

// How the card list shows its cards: the tile delegate with its display mode and colour
// basis, and the list's form, a column of tiles in the side panel or a wrapping grid of
// compact tiles in the drawer.
class LessonCardTiles {
 public:
  // Sets the list up over the model, stacked, as the side panel's column.
  LessonCardTiles(LessonCardListView& list, LessonCardModel& model, const SessionCommands& commands);

  LessonCardTiles(const LessonCardTiles&) = delete;
  LessonCardTiles& operator=(const LessonCardTiles&) = delete;

  const QString& display_mode() const noexcept;
  // One of "all_classes", "all_teachers", "all_subjects", "all_rooms"; else "all_classes".
  void set_display_mode(const QString& mode);
  void set_color_basis(const QString& basis, const QString& target_entity_id);
  void use_drawer_form();
  void set_compact(bool compact);

 private:
  LessonCardListView& list_;
  const SessionCommands& commands_;
  LessonListDelegate* delegate_ = nullptr;
};

}  // namespace zorvek
