/*
 * Shows a proposed plan as a read-only timetable drawn from a detached session that the dialog
 * owns. The constructor settles the profile first, then builds the model and the view over that
 * session, and finally limits the rows to the scope's classes. Choosing another profile switches
 * the session's grid and applies the class limit again, which also decides between the table and
 * the empty state. The two warnings are filled once during construction and stay as they are
 * across profile changes.
 */
#include "ui/planning/planning_timetable_preview_dialog.h"

#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/detached_planning_session.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/planning/planning_texts.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/read_only_aggregate_timetable_view.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

namespace {

// The project's profiles among the scope's, by sort order, then name ignoring case, then id.
std::vector<const ScheduleProfile*> scope_profiles(const ProjectAggregate& project, const QStringList& profile_ids) {
  // The pointers refer to entries of the project's own map, so the list is valid only while those
  // entries exist. Walking the project rather than the ids drops ids without a profile and lists a
  // repeated id once.
  std::vector<const ScheduleProfile*> profiles;
  for (const auto& [id, profile] : project.schedule_profiles) {
    if (profile_ids.contains(id)) profiles.push_back(&profile);
  }
  // Ending on the id makes the order definite for profiles with equal sort order and name, because
  // std::sort does not keep equal elements in place.
  std::sort(profiles.begin(), profiles.end(), [](const ScheduleProfile* a, const ScheduleProfile* b) {
    return std::tuple(a->sort_order, hungarian_natural_key(a->name), a->id) <
           std::tuple(b->sort_order, hungarian_natural_key(b->name), b->id);
  });
  return profiles;
}

}  // namespace

// The preview must not be null: its project and session are read while the dialog is being built.
PlanningTimetablePreviewDialog::PlanningTimetablePreviewDialog(std::unique_ptr<DetachedPlanningSession> preview,
                                                               PlanningPreviewContents contents, QWidget* parent)
    : QDialog(parent), preview_(std::move(preview)), contents_(std::move(contents)) {
  setObjectName(QStringLiteral("PlanningTimetablePreviewDialog"));
  setWindowTitle(QStringLiteral("Tervelőnézet – ZORVEK Ridevuz"));
  setWindowModality(Qt::WindowModal);
  // Closing also destroys the dialog, so it has to be created with new, and pointers taken from
  // its accessors end with it.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(760, 480);
  resize(1120, 680);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(10);

  auto* heading = new QHBoxLayout;
  auto* heading_texts = new QVBoxLayout;
  heading_texts->setSpacing(2);
  QLabel* title = plain_text_label(QStringLiteral("PlanningPageTitle"), contents_.title, this);
  heading_texts->addWidget(title);
  heading_texts->addWidget(wrapped_plain_label(QStringLiteral("PlanningSubtitle"), contents_.summary, this));
  heading->addLayout(heading_texts, 1);
  profile_selector_ = new ComboField(this, /*compact=*/true);
  profile_selector_->setAccessibleName(QStringLiteral("Az előnézetben megjelenített órarendi profil"));
  heading->addWidget(profile_selector_, 0, Qt::AlignTop);
  layout->addLayout(heading);

  // Runs before the model exists, so the model is created over a grid that already shows the
  // selected profile.
  fill_profiles();

  layout->addWidget(
      wrapped_plain_label(QStringLiteral("PlanningModeExplanation"),
                          QStringLiteral("Ez az alkalmazás előtti, teljes terv. A projekt és a visszavonási "
                                         "előzmények az előnézettől nem változnak."),
                          this));

  const auto room_skips = static_cast<qsizetype>(preview_->planning_room_assignment_skips.size());
  room_warning_ = wrapped_plain_label(
      QStringLiteral("PlanningPreviewDeviations"),
      QStringLiteral("A terv %1 órához nem tud teljes teremkiosztást készíteni. A terv nem alkalmazható; módosítsd "
                     "a teremigényeket vagy az érintett órák időpontját.")
          .arg(room_skips),
      this);
  room_warning_->setAccessibleName(QStringLiteral("Hiányos teremkiosztás"));
  room_warning_->setVisible(room_skips > 0);
  layout->addWidget(room_warning_);

  // The label holds the summary and the tooltip repeats it in full; an empty summary hides the
  // label.
  const QString deviation_text = preview_deviation_summary(contents_.deviations);
  deviation_warning_ = plain_text_label(QStringLiteral("PlanningPreviewDeviations"), deviation_text, this);
  deviation_warning_->setToolTip(deviation_text);
  deviation_warning_->setAccessibleName(QStringLiteral("A terv alapelvi kivételei"));
  deviation_warning_->setVisible(!deviation_text.isEmpty());
  layout->addWidget(deviation_warning_);

  // Creates the stack that the next line adds to the layout and the model that the class filter
  // needs, so it comes before both.
  build_view();
  layout->addWidget(stack_, 1);
  refresh_scope_filter();

  auto* footer = new QHBoxLayout;
  footer->addStretch(1);
  close_button_ = new PrimaryButton(QStringLiteral("Előnézet bezárása"), this);
  close_button_->set_icon_kind(QStringLiteral("check"));
  connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
  footer->addWidget(close_button_);
  layout->addLayout(footer);

  // Connected only once the selector is filled, so building switches no profile twice.
  connect(profile_selector_, &QComboBox::currentIndexChanged, this,
          [this] { run_guarded("PlanningTimetablePreviewDialog profile", [&] { change_profile(); }); });
}

// Members are destroyed before the QWidget base deletes child widgets, so leaving these two to
// Qt's parent ownership would let them outlive the session. Deleting a child also removes it from
// its parent, so nothing is deleted twice.
PlanningTimetablePreviewDialog::~PlanningTimetablePreviewDialog() {
  // The view and the model read the preview session: they go before it does.
  delete view_;
  delete model_;
}

void PlanningTimetablePreviewDialog::fill_profiles() {
  EditingSession& session = preview_->session();
  const std::vector<const ScheduleProfile*> profiles =
      scope_profiles(preview_->project(), contents_.resolved_scope.profile_ids);
  int current = -1;
  for (const ScheduleProfile* profile : profiles) {
    // The count before the insertion is the index the new entry will get: for the third profile it
    // is 2.
    if (profile->id == session.grid().view().schedule_profile_id) current = profile_selector_->count();
    profile_selector_->addItem(profile->name, profile->id);
  }
  // When the session shows a profile outside the scope, the first listed one is taken and the
  // session's grid is switched too, so selector and table agree. With no profiles the index stays
  // -1 and the selector is disabled.
  if (current < 0 && !profiles.empty()) {
    current = 0;
    session.grid().set_view_profile(profiles.front()->id);
  }
  profile_selector_->setCurrentIndex(current);
  profile_selector_->setEnabled(profiles.size() > 1);
}

void PlanningTimetablePreviewDialog::build_view() {
  EditingSession& session = preview_->session();
  model_ = new AggregateTimetableModel(session, QStringLiteral("all_classes"), this);
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("PlanningPreviewStack"));
  view_ = new ReadOnlyAggregateTimetableView(session, model_, stack_);
  // Beyond what the read-only view switches off: nothing is edited, highlighted or dropped,
  // and no header offers a menu.
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setDragEnabled(false);
  view_->setAcceptDrops(false);
  // In Qt item views the viewport is a widget of its own with its own accept-drops flag.
  view_->viewport()->setAcceptDrops(false);
  view_->setDropIndicatorShown(false);
  view_->setDragDropMode(QAbstractItemView::NoDragDrop);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  // The headers have their own context menu policies, which the view's setting does not change.
  // The casts give the braced list a single element type.
  for (QHeaderView* header : {static_cast<QHeaderView*>(view_->row_header()),
                              static_cast<QHeaderView*>(view_->column_header())}) {
    header->setContextMenuPolicy(Qt::NoContextMenu);
  }
  view_->row_header()->setSectionsClickable(false);
  view_->row_header()->setHighlightSections(false);
  view_->row_filter_button()->hide();
  apply_view_texts();
  // The full view names itself anew on every reset; the preview keeps its own names.
  connect(model_, &QAbstractItemModel::modelReset, this,
          [this] { run_guarded("PlanningTimetablePreviewDialog names", [&] { apply_view_texts(); }); });
  stack_->addWidget(view_);
  empty_state_ = new EmptyState(QStringLiteral("Nincs megjeleníthető osztály"),
                                QStringLiteral("A tervben rögzített osztályok közül ebben a profilban egyik sem "
                                               "érhető el."),
                                QStringLiteral("calendar"), stack_);
  stack_->addWidget(empty_state_);
}

// Qt calls slots in connection order, and the reset handler is connected after the view is
// constructed, so these names replace those set by a handler from the view's constructor.
void PlanningTimetablePreviewDialog::apply_view_texts() {
  view_->setAccessibleName(QStringLiteral("A javasolt órarend előnézete"));
  view_->setAccessibleDescription(
      QStringLiteral("Csak olvasható előnézet a tervezési eredményben rögzített osztályokkal."));
}

// Without a selected entry the data converts to an empty string and the grid keeps its profile.
// The switch comes first because the refresh counts the rows of the profile then in force.
void PlanningTimetablePreviewDialog::change_profile() {
  const QString profile_id = profile_selector_->currentData().toString();
  if (!profile_id.isEmpty()) preview_->session().grid().set_view_profile(profile_id);
  refresh_scope_filter();
}

void PlanningTimetablePreviewDialog::refresh_scope_filter() {
  if (!model_) return;
  // The classes of another profile differ, so the scope's classes are applied again.
  model_->set_visible_entity_ids(contents_.resolved_scope.class_ids);
  // The row count is read after filtering, so a profile with none of the scope's classes shows the
  // empty state. The cast gives both branches a common pointer type.
  stack_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(view_) : empty_state_);
}

QSize PlanningTimetablePreviewDialog::size_for_screen(const QSize& available) {
  // For 1366 by 768 the width 1318 is cut to 1180 and the height becomes 696; for 800 by 600 the
  // width 752 is raised to 760 and the height is 528. The lower bounds equal the constructor's
  // minimum size.
  return {std::clamp(available.width() - 48, 760, 1180), std::clamp(available.height() - 72, 480, 720)};
}

}  // namespace zorvek
