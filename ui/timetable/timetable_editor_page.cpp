/*
 * Builds the page as a hidden issue banner above a stack of two views: a splitter with the single
 * grid beside its card panel, and the full view page with its drawer. The single view reads two
 * models owned by the page, while both views work over the same session parts. Dragging the
 * splitter or folding the panel updates the card container first, and its state is then written to
 * the settings. The construction order matters: the models come first, then the stack, the views
 * inserted into it, and last the zoom control that drives the grid.
 */
#include "ui/timetable/timetable_editor_page.h"

#include "application/project/settings_store.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/card_panel_container.h"
#include "ui/timetable/card_shelf_settings.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/timetable_zoom_control.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace zorvek {

TimetableEditorPage::TimetableEditorPage(TimetableViewParts session, SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      session_(session),
      settings_(settings),
      grid_model_(std::make_unique<TimetableModel>(session.grid_models())),
      shelf_model_(std::make_unique<LessonCardModel>(session.grid_models())) {
  setObjectName(QStringLiteral("TimetableEditorPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  build_banner();
  layout->addWidget(issue_banner_);
  editor_views_ = named(new QStackedWidget(this), QStringLiteral("TimetableViewStack"));
  layout->addWidget(editor_views_, 1);
  build_individual_view();
  build_full_view();
  zoom_control_ = new TimetableZoomControl(this);
  zoom_control_->hide();
  connect(zoom_control_, &TimetableZoomControl::zoomChanged, view_, &TimetableView::set_zoom_percent);
  // The connection carries later changes only, so the starting zoom is handed over once by hand.
  view_->set_zoom_percent(zoom_control_->zoom());
}

// Members are destroyed before the QWidget base deletes its children, so without this the models
// would be freed while the views still point to them. Deleting the stack takes the views with it
// and removes it from the page's children, so it is not deleted twice.
TimetableEditorPage::~TimetableEditorPage() {
  // The widgets read the models: they go first.
  delete editor_views_;
}

bool TimetableEditorPage::shows_full_view() const { return editor_views_->currentIndex() == FullViewIndex; }

void TimetableEditorPage::build_banner() {
  issue_banner_ = named(new QFrame(this), QStringLiteral("EditorIssueBanner"));
  issue_banner_->setAccessibleName(QStringLiteral("Kiemelt órarendi probléma"));
  issue_banner_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  issue_banner_->setMinimumHeight(40);
  auto* banner_layout = new QHBoxLayout(issue_banner_);
  banner_layout->setContentsMargins(12, 6, 12, 6);
  issue_banner_label_ = new WarningBanner(QString(), issue_banner_);
  issue_banner_return_ = new SecondaryButton(QStringLiteral("Vissza a problémaközpontba"), issue_banner_);
  banner_layout->addWidget(issue_banner_label_, 1);
  banner_layout->addWidget(issue_banner_return_);
  issue_banner_->hide();
}

void TimetableEditorPage::build_individual_view() {
  splitter_ = new QSplitter(Qt::Horizontal, editor_views_);
  view_ = new TimetableView(session_, grid_model_.get(), splitter_);
  panel_ = new LessonCardPanel(session_.events, session_.commands, session_.grid, session_.cards, *shelf_model_);
  container_ = new CardPanelContainer(panel_, stored_card_panel_width(settings_), splitter_);
  splitter_->addWidget(view_);
  splitter_->addWidget(container_);
  // Only the grid stretches: when the window grows, the extra width goes to the timetable and the
  // card panel keeps its size.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  // A drag cannot squeeze either side to nothing; folding the panel goes through the container,
  // which tracks the state.
  splitter_->setChildrenCollapsible(false);
  splitter_->setSizes({1280, container_->last_open_width()});
  // shows_full_view compares the stack's current index with these constants, so each view must
  // really sit at its own index.
  editor_views_->insertWidget(IndividualViewIndex, splitter_);

  // An empty id means that no card is chosen and clears the session's preview.
  connect(panel_, &LessonCardPanel::previewRequested, this, [this](const QString& lesson_id) {
    run_guarded("TimetableEditorPage preview", [&] {
      session_.previews.set_preview_lesson(lesson_id.isEmpty() ? std::nullopt : std::optional<QString>(lesson_id));
    });
  });
  // Qt sends this for handle moves and not for setSizes, so the sizes set by folding are not
  // remembered as a width the user chose.
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    run_guarded("TimetableEditorPage splitter", [&] {
      container_->remember_width(splitter_->sizes().value(1));
      store_settings();
    });
  });
  connect(container_, &CardPanelContainer::collapsedChanged, this, [this](bool collapsed) {
    run_guarded("TimetableEditorPage fold", [&] {
      apply_container_sizes(collapsed);
      store_settings();
    });
  });
  // The fold waits for the next turn of the event loop, after the constructor has finished. With
  // container_ as the timer's context, the call is dropped if the container is destroyed first.
  if (stored_card_panel_collapsed(settings_)) {
    QTimer::singleShot(0, container_, [this] { run_guarded("TimetableEditorPage fold", [&] { container_->collapse(); }); });
  }
}

void TimetableEditorPage::build_full_view() {
  aggregate_page_ = new FullViewPage(session_, editor_views_, stored_card_shelf_height(settings_));
  editor_views_->insertWidget(FullViewIndex, aggregate_page_);
  QSplitter* splitter = aggregate_page_->splitter();
  connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] {
    run_guarded("TimetableEditorPage drawer", [&] {
      const QList<int> sizes = splitter->sizes();
      // The drawer is the second pane; the size check keeps at(1) within the list.
      if (sizes.size() >= 2) aggregate_page_->drawer()->remember_height(sizes.at(1));
    });
  });
}

AggregateTimetableModel* TimetableEditorPage::aggregate_model() const { return aggregate_page_->model(); }
AggregateTimetableView* TimetableEditorPage::aggregate_view() const { return aggregate_page_->view(); }
QSplitter* TimetableEditorPage::aggregate_splitter() const { return aggregate_page_->splitter(); }
LessonCardPanel* TimetableEditorPage::drawer_panel() const { return aggregate_page_->panel(); }
BottomCardDrawer* TimetableEditorPage::drawer() const { return aggregate_page_->drawer(); }
TimetableInteractionBar* TimetableEditorPage::interaction_bar() const { return aggregate_page_->interaction_bar(); }

// Saves what the container holds at this moment, so a new width must be remembered before this is
// called.
void TimetableEditorPage::store_settings() { store_card_panel_state(settings_, *container_); }

void TimetableEditorPage::apply_container_sizes(bool collapsed) {
  const QList<int> sizes = splitter_->sizes();
  // Before the first layout the sizes can add up to zero, and the floor of 500 then keeps the
  // grid's share positive for usual panel widths. With sizes {1280, 320} the total is 1600, and
  // reopening at 320 gives {1280, 320}; with a total of 0 it gives {180, 320}.
  const int total = std::max(500, std::accumulate(sizes.begin(), sizes.end(), 0));
  const int side = collapsed ? CardPanelContainer::COLLAPSED_WIDTH : container_->last_open_width();
  splitter_->setSizes({total - side, side});
}

}  // namespace zorvek
