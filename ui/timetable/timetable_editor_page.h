#pragma once

#include <QWidget>

#include <memory>

class QSplitter;

namespace zorvek {

class CardPanelContainer;
class LessonCardModel;
class LessonCardPanel;
class PrototypeSession;
class SettingsStore;
class TimetableModel;
class TimetableView;
class TimetableZoomControl;

// The timetable editor page: the week grid beside the side card shelf in a splitter, with
// the zoom control that the main window puts into its status bar. The shelf's chosen card
// becomes the session's preview card, and a card is placed by dropping it on the grid or by
// a click, Enter or Space on a cell while it is chosen; the shelf's width and folded state
// are kept in the settings.
class TimetableEditorPage : public QWidget {
  Q_OBJECT

 public:
  TimetableEditorPage(PrototypeSession& session, SettingsStore& settings, QWidget* parent = nullptr);
  ~TimetableEditorPage() override;

  TimetableView* view() const noexcept { return view_; }
  LessonCardPanel* panel() const noexcept { return panel_; }
  CardPanelContainer* container() const noexcept { return container_; }
  QSplitter* splitter() const noexcept { return splitter_; }
  // Owned by the page until the main window seats it in the status bar.
  TimetableZoomControl* zoom_control() const noexcept { return zoom_control_; }
  // Writes the shelf's width and folded state.
  void store_settings();

 private:
  void place_card(const QString& lesson_id, int row, int column);
  void apply_container_sizes(bool collapsed);

  PrototypeSession& session_;
  SettingsStore& settings_;
  std::unique_ptr<TimetableModel> grid_model_;
  std::unique_ptr<LessonCardModel> shelf_model_;
  QSplitter* splitter_ = nullptr;
  TimetableView* view_ = nullptr;
  LessonCardPanel* panel_ = nullptr;
  CardPanelContainer* container_ = nullptr;
  TimetableZoomControl* zoom_control_ = nullptr;
};

}  // namespace zorvek
