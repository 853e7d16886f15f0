#pragma once

#include "ui/timetable/timetable_view_parts.h"

#include <QWidget>

#include <memory>

class QFrame;
class QSplitter;
class QStackedWidget;

namespace zorvek {

class AggregateTimetableModel;
class AggregateTimetableView;
class BottomCardDrawer;
class FullViewPage;
class CardPanelContainer;
class LessonCardModel;
class LessonCardPanel;
class SecondaryButton;
class SettingsStore;
class TimetableInteractionBar;
class TimetableModel;
class TimetableView;
class TimetableZoomControl;
class WarningBanner;

// The timetable editor page: the issue banner above a stack of two views. The single-entity
// view is the week grid beside the side card shelf in a splitter; the full view is the table
// of the whole school above the bottom drawer of unplaced cards and its interaction bar. The shelf's chosen card becomes the session's preview card; every other
// request of the widgets goes to the main window, which places, reports and jumps. The
// shelf's width and folded state are kept in the settings; the zoom control is for the main
// window's status bar.
class TimetableEditorPage : public QWidget {
  Q_OBJECT

 public:
  enum ViewIndex { IndividualViewIndex = 0, FullViewIndex = 1 };

  TimetableEditorPage(TimetableViewParts session, SettingsStore& settings, QWidget* parent = nullptr);
  ~TimetableEditorPage() override;

  QFrame* issue_banner() const noexcept { return issue_banner_; }
  WarningBanner* issue_banner_label() const noexcept { return issue_banner_label_; }
  SecondaryButton* issue_banner_return() const noexcept { return issue_banner_return_; }
  QStackedWidget* editor_views() const noexcept { return editor_views_; }
  bool shows_full_view() const;

  TimetableModel* grid_model() const noexcept { return grid_model_.get(); }
  TimetableView* view() const noexcept { return view_; }
  LessonCardPanel* panel() const noexcept { return panel_; }
  CardPanelContainer* container() const noexcept { return container_; }
  QSplitter* splitter() const noexcept { return splitter_; }

  FullViewPage* aggregate_page() const noexcept { return aggregate_page_; }
  AggregateTimetableModel* aggregate_model() const;
  AggregateTimetableView* aggregate_view() const;
  QSplitter* aggregate_splitter() const;
  LessonCardPanel* drawer_panel() const;
  BottomCardDrawer* drawer() const;
  TimetableInteractionBar* interaction_bar() const;

  // Owned by the page until the main window seats it in the status bar.
  TimetableZoomControl* zoom_control() const noexcept { return zoom_control_; }
  // Writes the shelf's width and folded state.
  void store_settings();

 private:
  void build_banner();
  void build_individual_view();
  void build_full_view();
  void apply_container_sizes(bool collapsed);

  TimetableViewParts session_;
  SettingsStore& settings_;
  std::unique_ptr<TimetableModel> grid_model_;
  std::unique_ptr<LessonCardModel> shelf_model_;
  QFrame* issue_banner_ = nullptr;
  WarningBanner* issue_banner_label_ = nullptr;
  SecondaryButton* issue_banner_return_ = nullptr;
  QStackedWidget* editor_views_ = nullptr;
  QSplitter* splitter_ = nullptr;
  TimetableView* view_ = nullptr;
  LessonCardPanel* panel_ = nullptr;
  CardPanelContainer* container_ = nullptr;
  FullViewPage* aggregate_page_ = nullptr;
  TimetableZoomControl* zoom_control_ = nullptr;
};

}  // namespace zorvek
