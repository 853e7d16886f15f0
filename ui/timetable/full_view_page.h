#pragma once

#include "ui/timetable/timetable_view_parts.h"

#include <QWidget>

#include <memory>

class QSplitter;

namespace zorvek {

class AggregateTimetableModel;
class AggregateTimetableView;
class BottomCardDrawer;
class LessonCardModel;
class LessonCardPanel;
class TimetableInteractionBar;

// The page of the full view: every class, teacher, subject or room in one table above the
// drawer of unplaced cards, with the interaction bar at the drawer's left. The view's card
// texts feed the bar directly, the overview density puts the drawer into its compact form,
// and a card chosen in the drawer becomes the view's active card (and so the session's
// preview card); placing, returning and editing go out through the view's request signals,
// which the main window answers.
class FullViewPage : public QWidget {
  Q_OBJECT

 public:
  // The drawer opens at the preset nearest to the given height.
  explicit FullViewPage(TimetableViewParts session, QWidget* parent = nullptr, int drawer_height = 172);
  ~FullViewPage() override;

  AggregateTimetableModel* model() const noexcept { return model_.get(); }
  AggregateTimetableView* view() const noexcept { return view_; }
  LessonCardPanel* panel() const noexcept { return panel_; }
  BottomCardDrawer* drawer() const noexcept { return drawer_; }
  TimetableInteractionBar* interaction_bar() const noexcept { return interaction_bar_; }
  QSplitter* splitter() const noexcept { return splitter_; }

 private:
  TimetableViewParts session_;
  std::unique_ptr<AggregateTimetableModel> model_;
  std::unique_ptr<LessonCardModel> shelf_model_;
  QSplitter* splitter_ = nullptr;
  AggregateTimetableView* view_ = nullptr;
  LessonCardPanel* panel_ = nullptr;
  TimetableInteractionBar* interaction_bar_ = nullptr;
  BottomCardDrawer* drawer_ = nullptr;
};

}  // namespace zorvek
