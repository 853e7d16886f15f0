/*
 * Builds the full view around two models of its own, one for the table and one for the drawer's
 * cards, both made from the same grid models of the session. The widgets hold plain pointers or
 * references to these models, so the page has to keep them alive until the widgets are gone. The
 * constructor goes from models to widgets to splitter and connects the signals last, when both
 * ends of each connection exist.
 */
#include "ui/timetable/full_view_page.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_interaction_bar.h"
#include "ui_system/components/event_guard.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace zorvek {

FullViewPage::FullViewPage(TimetableViewParts session, QWidget* parent, int drawer_height)
    : QWidget(parent),
      session_(session),
      model_(std::make_unique<AggregateTimetableModel>(session.grid_models())),
      shelf_model_(std::make_unique<LessonCardModel>(session.grid_models())) {
  setObjectName(QStringLiteral("FullViewPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter_ = new QSplitter(Qt::Vertical, this);
  view_ = new AggregateTimetableView(session_, model_.get(), splitter_);
  panel_ = new LessonCardPanel(session_.events, session_.commands, session_.grid, session_.cards, *shelf_model_);
  panel_->set_drawer_mode();
  interaction_bar_ = new TimetableInteractionBar;
  interaction_bar_->set_shelf_mode();
  drawer_ = new BottomCardDrawer(panel_, drawer_height, interaction_bar_, splitter_);
  splitter_->addWidget(view_);
  splitter_->addWidget(drawer_);
  // Extra height goes to the table; with stretch 0 the drawer keeps its own height as the page
  // grows.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setChildrenCollapsible(false);
  // The sizes act as proportions: a last open height of 172 asks for 822 pixels in all, and
  // QSplitter shares out the difference when the page is taller or shorter.
  splitter_->setSizes({650, drawer_->last_open_height()});
  layout->addWidget(splitter_);

  connect(view_, &AggregateTimetableView::lessonSelected, interaction_bar_, &TimetableInteractionBar::set_selected);
  connect(view_, &AggregateTimetableView::lessonHovered, interaction_bar_, &TimetableInteractionBar::set_hovered);
  connect(view_, &AggregateTimetableView::densityChanged, this, [this](const QString& density) {
    run_guarded("FullViewPage density", [&] { drawer_->set_compact_mode(density == u"overview"); });
  });
  // The drawer's chosen card becomes the full view's active card, which is also the
  // session's preview card: the cells show its target statuses and a click places it.
  connect(panel_, &LessonCardPanel::previewRequested, this, [this](const QString& lesson_id) {
    run_guarded("FullViewPage preview", [&] {
      // An empty id means that no card is chosen and clears the active lesson, instead of making
      // an empty id active.
      model_->set_active_lesson(lesson_id.isEmpty() ? std::nullopt : std::optional<QString>(lesson_id));
    });
  });
}

// Members are destroyed right after this body, but child widgets only later, in the QWidget base
// destructor. Without the explicit delete the view would outlive its model. A deleted child leaves
// its parent's list, so the splitter is not deleted twice.
FullViewPage::~FullViewPage() {
  // The widgets read the models: they go first.
  delete splitter_;
}

}  // namespace zorvek
