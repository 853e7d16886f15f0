#include "ui/timetable/timetable_editor_page.h"

#include "application/project/settings_store.h"
#include "domain/errors.h"
#include "models/lesson_card_model.h"
#include "models/prototype_session.h"
#include "models/timetable_model.h"
#include "ui/timetable/card_panel_container.h"
#include "ui/timetable/card_shelf_settings.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/timetable_zoom_control.h"
#include "ui_system/components/event_guard.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace zorvek {

TimetableEditorPage::TimetableEditorPage(PrototypeSession& session, SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      session_(session),
      settings_(settings),
      grid_model_(std::make_unique<TimetableModel>(session)),
      shelf_model_(std::make_unique<LessonCardModel>(session)) {
  setObjectName(QStringLiteral("TimetableEditorPage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  view_ = new TimetableView(session_, grid_model_.get(), splitter_);
  panel_ = new LessonCardPanel(session_, *shelf_model_);
  container_ = new CardPanelContainer(panel_, stored_card_panel_width(settings_), splitter_);
  splitter_->addWidget(view_);
  splitter_->addWidget(container_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setChildrenCollapsible(false);
  splitter_->setSizes({1280, container_->last_open_width()});
  layout->addWidget(splitter_);
  zoom_control_ = new TimetableZoomControl(this);
  zoom_control_->hide();

  connect(zoom_control_, &TimetableZoomControl::zoomChanged, view_, &TimetableView::set_zoom_percent);
  view_->set_zoom_percent(zoom_control_->zoom());
  connect(panel_, &LessonCardPanel::previewRequested, this, [this](const QString& lesson_id) {
    run_guarded("TimetableEditorPage preview", [&] {
      session_.set_preview_lesson(lesson_id.isEmpty() ? std::nullopt : std::optional<QString>(lesson_id));
    });
  });
  connect(view_, &TimetableView::placeRequested, this, [this](const QString& lesson_id, int row, int column) {
    run_guarded("TimetableEditorPage place", [&] { place_card(lesson_id, row, column); });
  });
  connect(panel_, &LessonCardPanel::placeRequested, this, [this](const QString& lesson_id) {
    run_guarded("TimetableEditorPage place", [&] {
      const QModelIndex current = view_->currentIndex();
      if (current.isValid()) place_card(lesson_id, current.row(), current.column());
    });
  });
  connect(view_, &TimetableView::cancelPlacementRequested, this,
          [this] { run_guarded("TimetableEditorPage cancel", [&] { panel_->clear_placement_selection(); }); });
  connect(view_, &TimetableView::cardReturned, this, [this](const QString& lesson_id) {
    run_guarded("TimetableEditorPage returned", [&] {
      container_->open();
      panel_->select_lesson(lesson_id);
    });
  });
  connect(panel_, &LessonCardPanel::cardReturned, this, [this](const QString& lesson_id) {
    run_guarded("TimetableEditorPage returned", [&] { panel_->select_lesson(lesson_id); });
  });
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
  if (stored_card_panel_collapsed(settings_)) {
    QTimer::singleShot(0, container_, [this] { run_guarded("TimetableEditorPage fold", [&] { container_->collapse(); }); });
  }
}

TimetableEditorPage::~TimetableEditorPage() {
  // The widgets read the models: they go first.
  delete splitter_;
}

void TimetableEditorPage::store_settings() { store_card_panel_state(settings_, *container_); }

void TimetableEditorPage::place_card(const QString& lesson_id, int row, int column) {
  try {
    if (!session_.move_lesson(lesson_id, GridCell{.row = row, .column = column})) return;
  } catch (const ZorvekError& error) {
    emit session_.placementBlocked(error.message());
    return;
  }
  // The placed card leaves the shelf; the grid keeps the focus for the next card.
  panel_->clear_placement_selection();
  view_->clear_selection_state();
  view_->setFocus();
}

void TimetableEditorPage::apply_container_sizes(bool collapsed) {
  const QList<int> sizes = splitter_->sizes();
  const int total = std::max(500, std::accumulate(sizes.begin(), sizes.end(), 0));
  const int side = collapsed ? CardPanelContainer::COLLAPSED_WIDTH : container_->last_open_width();
  splitter_->setSizes({total - side, side});
}

}  // namespace zorvek
