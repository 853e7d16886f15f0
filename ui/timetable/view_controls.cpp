/*
 * Lays out the timetable editor's control row and keeps its parts showing the same view. A click
 * on the scope or kind control goes to target_choice_, whose callback runs sync_visible_controls
 * before its own signals are forwarded, so the row has settled when listeners hear of the change.
 * The other way round, configure refills the selectors from the session with their signals blocked
 * and then runs the same sync. Visibility depends on three shared inputs, full_view_, the chosen
 * layout and the fitting's condensed state, so code that changes one of them re-applies the rules
 * and calls fit afterwards.
 */
#include "ui/timetable/view_controls.h"

#include "application/timetable/timetable_view_state.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/session_grid.h"
#include "ui/timetable/control_row_choices.h"
#include "ui/timetable/grade_multi_select_field.h"
#include "ui/timetable/timetable_full_view_chip.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_toolbar_separator.h"
#include "ui/timetable/timetable_view_type_control.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace zorvek {

// target_choice_ has to exist before the public pointers copied from it, which its place as the
// first member ensures. Its callback touches widgets that build_widgets has yet to make; that
// works because the choice runs it only when the view type combo changes, not while it is being
// constructed.
ViewControls::ViewControls(SettingsStore* settings, QWidget* parent)
    : QWidget(parent),
      target_choice_(std::make_unique<ViewTargetChoice>(
          this, [this](const QString& view_type, const QString& entity) { sync_visible_controls(view_type, entity); })),
      view_type_combo(target_choice_->view_type_combo()),
      entity_combo(target_choice_->entity_combo()),
      target_selector(target_choice_->target_selector()),
      collapse_button(new IconButton(QStringLiteral("up"), QStringLiteral("Órarendi vezérlősáv összecsukása"), this,
                                     QStringLiteral("ghost"), true)) {
  setObjectName(QStringLiteral("ZorvekTimetableControlRow"));
  // A plain QWidget subclass does not paint a style sheet background of its own unless this
  // attribute is set.
  setAttribute(Qt::WA_StyledBackground, true);
  setProperty("collapsed", false);
  setProperty("compact", false);
  collapse_button->setObjectName(QStringLiteral("ZorvekTimetableControlsToggle"));
  // The button's parent is the row and not content_, so hiding content_ does not take the button
  // away with it.
  collapse_button->hide();
  build_widgets();
  connect_widgets();
  // Gives every control a defined width state at once, on the wide side of the 1500 px limit. It
  // needs the fitting and the choices that build_widgets made, so it cannot move above that call;
  // a later call with another width simply replaces this one.
  apply_width_mode(1600);
  // Comes last because it takes content_, which is null until build_widgets has run.
  folding_ = std::make_unique<ControlRowFolding>(*this, *content_, *collapse_button, settings);
}

// The helpers are destroyed here in reverse order of declaration, folding and fitting first and
// target_choice_ last. The child widgets they work on belong to the QWidget base and are deleted
// after that.
ViewControls::~ViewControls() = default;

void ViewControls::build_widgets() {
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  content_ = named(new QWidget(this), QStringLiteral("ZorvekTimetableControlExpanded"));
  outer->addWidget(content_);
  auto* layout = horizontal_box(content_, {8, 4, 8, 4}, 8);

  // The keys "individual" and "all" are looked up again by connect_widgets and
  // sync_visible_controls, so a renamed key has to change there too.
  scope_selector_ = new SegmentedControl(
      {{QStringLiteral("individual"), QStringLiteral("Egyedi nézet")}, {QStringLiteral("all"), QStringLiteral("Teljes nézet")}},
      content_);
  scope_selector_->setProperty("toolbarModeSelector", true);
  scope_selector_->setAccessibleName(QStringLiteral("Órarendi nézet terjedelme"));

  layout_choice_ = std::make_unique<FullViewLayoutChoice>(content_);

  mode_separator_ = new TimetableToolbarSeparator(content_);
  view_type_control_ = new TimetableViewTypeControl(content_);

  period_selector_ = new ComboField(content_, true);
  period_selector_->setAccessibleName(QStringLiteral("Tanítási időszak"));
  period_selector_->setMinimumWidth(132);
  period_selector_->setMaximumWidth(172);
  // Stays hidden until configure finds at least two periods to choose from.
  period_selector_->hide();

  // The selector was created without a parent; this gives it an owner and places it among its
  // siblings at its turn in the row.
  target_selector->setParent(content_);

  // Created without text because the wording depends on the scope: sync_visible_controls sets the
  // label, tooltip and accessible texts each time a view is shown.
  room_button_ = new SecondaryButton(QString(), content_, QStringLiteral("compact"));
  room_button_->set_icon_kind(QStringLiteral("rooms"));
  room_button_->setObjectName(QStringLiteral("TimetableBulkRoomButton"));

  colour_selector_ = new ComboField(content_, true);
  colour_selector_->setProperty("timetableToolbarCombo", true);
  // The second value of each pair is the item's data, which colorBasisChanged sends out and
  // set_color_basis searches for. Adding the first item moves the index from -1 to 0, but nothing
  // is emitted since connect_widgets runs later.
  for (const auto& [text, value] : {std::pair{"Szín: automatikus", "auto"}, {"Szín: tantárgy", "subject"},
                                    {"Szín: tanár", "teacher"}, {"Szín: osztály", "class"}}) {
    colour_selector_->addItem(QString::fromUtf8(text), QString::fromLatin1(value));
  }
  if (auto* caret = colour_selector_->findChild<QLabel*>()) caret->setObjectName(QStringLiteral("TimetableTargetCaret"));
  colour_selector_->setAccessibleName(QStringLiteral("Órakártyák színezése"));
  colour_selector_->setAccessibleDescription(QStringLiteral(
      "Kiválasztja, hogy az órakártyák színe automatikusan, tantárgy, tanár vagy osztály szerint jelenjen meg."));
  colour_selector_->setToolTip(QStringLiteral("Órakártyák színezése automatikusan, tantárgy, tanár vagy osztály szerint"));
  colour_selector_->setMinimumWidth(138);
  colour_selector_->setMaximumWidth(164);

  density_choice_ = std::make_unique<FullViewDensityChoice>(content_);
  actions_ = std::make_unique<ControlRowActions>(*content_, *layout);

  const FullViewLayoutChoice& layouts = *layout_choice_;
  const FullViewDensityChoice& densities = *density_choice_;
  // The order of this list is the order on screen, from left to right.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           scope_selector_, layouts.layout_selector(), layouts.compact_layout_selector(), layouts.grade_field(),
           mode_separator_, view_type_control_, period_selector_, target_selector, room_button_, colour_selector_,
           densities.chip(), densities.density_selector(), densities.compact_density_selector()}) {
    layout->addWidget(widget);
  }
  // The stretch takes up the spare width, which pushes the overflow button to the right end.
  layout->addStretch(1);
  layout->addWidget(actions_->overflow_button());
  // The row starts with full_view_ false, so the controls that belong to the full view start
  // hidden.
  for (QWidget* hidden : std::initializer_list<QWidget*>{layouts.layout_selector(), layouts.compact_layout_selector(),
                                                         layouts.grade_field(), densities.chip(),
                                                         densities.density_selector(),
                                                         densities.compact_density_selector()}) {
    hidden->hide();
  }

  auto* search = new QShortcut(QKeySequence::Find, this);
  // The shortcut fires only while the focus is in the row or one of its children. The default
  // context would claim the find key for the whole window.
  search->setContext(Qt::WidgetWithChildrenShortcut);
  connect(search, &QShortcut::activated, this, guarded("ViewControls search", [this] { emit searchRequested(); }));

  // Made after everything its callback reaches: apply_full_view_condensation uses the layout
  // choice, the density choice and the actions, and it reads fitting_ itself through is_condensed.
  fitting_ = std::make_unique<ControlRowFitting>(*this, *content_, *layout, *view_type_control_, *room_button_,
                                                 [this] { apply_full_view_condensation(); });
}

void ViewControls::connect_widgets() {
  for (const auto& [scope, segment] : scope_selector_->buttons()) {
    // The handler outlives the loop, so it captures its own copy of the key.
    const QString key = scope;
    // Listens to clicked, which setChecked does not emit, so sync_visible_controls can check a
    // segment without starting another choice.
    connect(segment, &QPushButton::clicked, this, [this, key] {
      run_guarded("ViewControls scope", [&] {
        // Changing the scope keeps the kind: with teachers checked, a click on "all" asks for the
        // full view of teachers. With no kind checked, classes are used.
        const QString kind = view_type_control_->checked_kind();
        target_choice_->choose(key, kind.isEmpty() ? QStringLiteral("class") : kind);
      });
    });
  }
  connect(view_type_control_, &TimetableViewTypeControl::changed, this, [this](const QString& kind) {
    run_guarded("ViewControls kind", [&] {
      // Changing the kind keeps the scope. A missing "all" segment counts as the individual view.
      QPushButton* all = scope_selector_->button(QStringLiteral("all"));
      target_choice_->choose(all && all->isChecked() ? QStringLiteral("all") : QStringLiteral("individual"), kind);
    });
  });
  // These two signals pass straight through, in the order in which the choice emits them: changed
  // filters first, then the view.
  connect(target_choice_.get(), &ViewTargetChoice::filtersChanged, this, &ViewControls::filtersChanged);
  connect(target_choice_.get(), &ViewTargetChoice::viewChanged, this, &ViewControls::primaryViewChanged);
  connect(period_selector_, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("ViewControls period", [&] { emit periodChanged(period_selector_->currentData().toString()); });
  });
  connect(colour_selector_, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("ViewControls colour", [&] { emit colorBasisChanged(colour_selector_->currentData().toString()); });
  });
  connect(room_button_, &QPushButton::clicked, this,
          guarded("ViewControls rooms", [this] { emit bulkRoomRequested(); }));
  connect(actions_->clear_button(), &QAbstractButton::clicked, this,
          guarded("ViewControls clear", [this] { emit clearTimetableRequested(); }));
  connect(layout_choice_.get(), &FullViewLayoutChoice::layoutPicked, this, [this](const QString& chosen) {
    run_guarded("ViewControls layout", [&] {
      // Copied before the call below, which replaces the stored layout. Picking the current layout
      // again refreshes the row but emits nothing.
      const QString before = layout_choice_->layout();
      set_full_view_layout(chosen);
      if (chosen != before) emit fullViewLayoutChanged(chosen);
    });
  });
  connect(layout_choice_.get(), &FullViewLayoutChoice::gradesChanged, this, &ViewControls::fullViewGradesChanged);
  connect(density_choice_.get(), &FullViewDensityChoice::densityChosen, this, &ViewControls::fullViewDensityChanged);
}

// --- Configuring from the session --------------------------------------------------------

void ViewControls::configure(const ProjectAggregate& project, const SessionGrid& session) {
  const SessionView& view = session.view();
  const QStringList periods = ordered_teaching_period_ids(project, view.schedule_profile_id);
  {
    // Clearing and refilling moves the index, and without the blocker each move would go out as
    // periodChanged, as if the user had picked a period.
    const QSignalBlocker blocker(period_selector_);
    period_selector_->clear();
    for (const QString& id : periods) period_selector_->addItem(project.teaching_periods.at(id).name, id);
    const int index = period_selector_->findData(view.teaching_period_id);
    // A period that is not on offer falls back to the first one; with no periods at all the index
    // is -1.
    period_selector_->setCurrentIndex(index >= 0 ? index : (periods.isEmpty() ? -1 : 0));
  }
  period_selector_->setVisible(periods.size() >= 2);
  // Showing or hiding the period selector changes the width the row needs.
  fitting_->fit();

  layout_choice_->offer_grades(project, view.schedule_profile_id);
  // Must come before the sync, which offers entities from the lists built here. It blocks the
  // combos' signals, so the callback does not run and the sync has to be called by hand.
  target_choice_->configure(project, view);
  // Reads the combos back instead of the session, so that any fallback made while filling them is
  // what the row shows.
  sync_visible_controls(view_type_combo->currentData().toString(), entity_combo->currentData().toString());
  // The tooltip quotes the selector's text, which the sync may just have changed.
  target_choice_->renew_target_tooltip();
  actions_->rebuild_overflow_menu();
  actions_->show_condensed(is_condensed());
}

// --- The shown view ----------------------------------------------------------------------

void ViewControls::sync_visible_controls(const QString& view_type, const QString& entity_id) {
  const bool full = is_full_view_type(view_type);
  const QString kind = view_type_kind(view_type);
  if (QPushButton* segment = scope_selector_->button(full ? QStringLiteral("all") : QStringLiteral("individual"))) {
    segment->setChecked(true);
  }
  view_type_control_->set_checked(kind);
  room_button_->show();
  if (full) {
    room_button_->setText(QStringLiteral("Termek kiosztása"));
    room_button_->setAccessibleName(QStringLiteral("Termek kiosztása"));
    room_button_->setToolTip(QStringLiteral("Ütközésmentes teremajánlás az összes elhelyezett, nem zárolt órához"));
    room_button_->setAccessibleDescription(
        QStringLiteral("A teljes órarend összes elhelyezett órájához ajánl termet. A zárolt órák kimaradnak."));
  } else {
    room_button_->setText(QStringLiteral("Terem beállítása"));
    room_button_->setAccessibleName(QStringLiteral("Terem beállítása"));
    room_button_->setToolTip(QStringLiteral("Terem beállítása a megjelenített, nem zárolt órákhoz"));
    room_button_->setAccessibleDescription(QStringLiteral(
        "Az Egyedi nézetben látható elhelyezett órák termét módosítja. A zárolt órák kimaradnak."));
  }
  if (full) {
    // Set before the rules are applied, because they read it.
    full_view_ = true;
    target_selector->hide();
    // The summary gets the number of active records of this kind, not the length of the list.
    density_choice_->show_summary(kind, target_choice_->active_count(kind));
    apply_full_view_condensation();
    fitting_->fit();
    return;
  }
  // The individual view hides all density controls outright, so it runs the layout rules alone and
  // then updates the actions itself, which apply_full_view_condensation does for the full view.
  full_view_ = false;
  density_choice_->hide_all();
  apply_layout_controls();
  target_choice_->offer_entities(kind, entity_id);
  target_selector->show();
  actions_->show_condensed(is_condensed());
  // Fitted last, once every control has its final text and visibility.
  fitting_->fit();
}

// Looks the rule up by item data: "teacher" gives index 2, while an unlisted value turns into
// "auto" and gives 0. The signal is blocked, so mirroring a stored rule does not come back as
// colorBasisChanged.
void ViewControls::set_color_basis(const QString& basis) {
  static const QStringList KNOWN{QStringLiteral("auto"), QStringLiteral("class"), QStringLiteral("subject"),
                                 QStringLiteral("teacher")};
  const QString value = KNOWN.contains(basis) ? basis : QStringLiteral("auto");
  const int index = colour_selector_->findData(value);
  if (index == colour_selector_->currentIndex()) return;
  const QSignalBlocker blocker(colour_selector_);
  colour_selector_->setCurrentIndex(index);
}

// --- Installed actions --------------------------------------------------------------------

void ViewControls::install_history_buttons(QAbstractButton* undo_button, QAbstractButton* redo_button) {
  actions_->install_history_buttons(undo_button, redo_button);
}

void ViewControls::install_editor_actions(QAbstractButton* batch_plan_button, QAbstractButton* create_button,
                                          QAbstractButton* manage_button) {
  actions_->install_editor_actions(batch_plan_button, create_button, manage_button);
  // Buttons installed after the last fitting have not yet been told whether the row is condensed.
  actions_->show_condensed(is_condensed());
}

// The full view's selectors in the control row and the condensation the row's fitting to the
// window width asks for: which of the full and the condensed controls show in either scope.
bool ViewControls::is_condensed() const { return fitting_->is_condensed(); }

// --- Layout, grades and density ----------------------------------------------------------

void ViewControls::set_full_view_layout(const QString& layout_mode) {
  // The layout is stored first because both rules below ask is_day_class. The fit follows them,
  // since they change which controls take up width.
  layout_choice_->set_layout(layout_mode);
  density_choice_->apply_chip_rule(full_view_, is_condensed(), !layout_choice_->is_day_class());
  apply_layout_controls();
  fitting_->fit();
}

void ViewControls::set_full_view_grades(const QStringList& grade_keys) { layout_choice_->set_grades(grade_keys); }

void ViewControls::set_full_view_density(const QString& density) { density_choice_->set_density(density); }

// --- Visibility rules --------------------------------------------------------------------

void ViewControls::apply_layout_controls() {
  layout_choice_->show_for(full_view_, is_condensed());
  // The days-by-classes layout always shows classes: the kind tabs give way to its grades.
  const bool kinds = !full_view_ || !layout_choice_->is_day_class();
  // The tabs disappear only when the full view and the days-by-classes layout coincide. An
  // individual view keeps them even while that layout stays selected for later.
  view_type_control_->setVisible(kinds);
  // Follows the tabs, so that no separator is left without them.
  mode_separator_->setVisible(kinds);
}

void ViewControls::apply_full_view_condensation() {
  const bool condensed = is_condensed();
  density_choice_->apply_chip_rule(full_view_, condensed, !layout_choice_->is_day_class());
  apply_layout_controls();
  density_choice_->show_for(full_view_, condensed);
  actions_->show_condensed(condensed);
}

// --- Width mode --------------------------------------------------------------------------

void ViewControls::apply_width_mode(int width) {
  // Must come first: is_compact and is_condensed are answers for the width last set.
  fitting_->set_width(width);
  const bool compact = fitting_->is_compact();
  mark_segments_compact(*scope_selector_, compact);
  density_choice_->set_compact(compact);
  layout_choice_->set_compact(compact);
  view_type_control_->set_compact(compact);
  // The new width may have changed the condensed state, so the visibility rules run again.
  apply_full_view_condensation();
  target_selector->setMinimumWidth(compact ? 156 : 178);
  target_selector->setMaximumWidth(compact ? 190 : 230);
  // Wide enough for its longest choice, "Szín: automatikus", beside its caret.
  colour_selector_->setMinimumWidth(156);
  colour_selector_->setMaximumWidth(172);
  setProperty("compact", compact);
  // Qt does not re-evaluate style sheet rules when a dynamic property changes, so the new
  // "compact" value shows only after a repolish.
  repolish(this);
  // The width limits above alter what fits, so the row is measured once more.
  fitting_->fit();
}

}  // namespace zorvek
