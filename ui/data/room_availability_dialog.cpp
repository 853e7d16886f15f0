/*
 * Edits the weekly times when one room cannot be used, as a grid of cells for each schedule
 * profile. Loading turns the room's own rules into marked cells and keeps their exact intervals
 * beside them, while rules shared with others become locked cells. constraint_payload makes the
 * way back: days with unchanged marks return their stored intervals, changed days are rebuilt from
 * cells, and blocks the grid could not show are added again. Nothing here writes to the project;
 * the save button only accepts the dialog.
 */
#include "ui/data/room_availability_dialog.h"

#include "domain/timetable_spans.h"
#include "editing_session/session_commands.h"
#include "ui/data/availability_dialog_parts.h"
#include "ui/rules/availability_matrix.h"
#include "ui_system/components/event_guard.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

constexpr DialogSize DIALOG_SIZE{940, 620, 720, 480};

// Recovers the label from the rule's name. For example "A – B – Ebéd nem használható" first loses
// the suffix, then everything up to the last separator, leaving "Ebéd". A name with neither part
// is used whole.
UnavailableInterval interval_of(const TimetableRule& rule) {
  // The stored name is "{room} – {label} nem használható"; the room may have been renamed
  // since, so the owner is cut at the last separator rather than by the current name.
  QString label = rule.name;
  const QString suffix = QStringLiteral(" nem használható");
  if (label.endsWith(suffix)) label.chop(suffix.size());
  const qsizetype separator = label.lastIndexOf(QStringLiteral(" – "));
  // 3 is the length of the separator: a space, the dash and a space.
  if (separator >= 0) label = label.mid(separator + 3);
  return stored_interval(rule, label);
}

// Narrows a cell set to one weekday, the first half of the key, so that constraint_payload can
// compare days one by one.
AvailabilityKeySet cells_of_weekday(const AvailabilityKeySet& cells, int weekday) {
  AvailabilityKeySet found;
  for (const AvailabilityKey& key : cells) {
    if (key.first == weekday) found.insert(key);
  }
  return found;
}

}  // namespace

// The order matters: load_rules marks cells in profiles_, build_layout reads room_ and profiles_,
// and show_profile needs the finished widgets. An unknown room throws before any of this.
RoomAvailabilityDialog::RoomAvailabilityDialog(SessionCommands& session, const QString& room_id, QWidget* parent)
    : ScreenFittedDialog(parent), session_(session), room_id_(room_id) {
  const ProjectAggregate& project = session.projects().project();
  const Room* room = project.rooms.find(room_id);
  if (room == nullptr) throw std::logic_error("RoomAvailabilityDialog: unknown room");
  room_ = *room;
  profiles_ = availability_profiles(project, active_schedule_profiles(project));
  load_rules(project);

  setObjectName(QStringLiteral("RoomAvailabilityDialog"));
  setWindowTitle(QStringLiteral("Terem elérhetősége – ZORVEK Ridevuz"));
  setModal(true);
  fit_to_screen(DIALOG_SIZE);
  build_layout();
  show_profile();
}

// Sorts the room's rules into three places: own blocks that touch a shown cell are marked and kept
// exactly, own blocks that touch none are set aside, and shared rules lock cells.
void RoomAvailabilityDialog::load_rules(const ProjectAggregate& project) {
  const EntityConstraintPlanner planner(session_.rule_service());
  const QList<TimetableRule> own_rules = planner.room_constraint_rules(room_id_, false);
  for (const TimetableRule& rule : own_rules) {
    // An own rule is read as belonging to a single schedule profile, the first of its targets.
    const QString profile_id = rule.targets.schedule_profiles.front();
    const UnavailableInterval interval = interval_of(rule);
    AvailabilityProfile* view = find_availability_profile(profiles_, profile_id);
    const bool shown_day = view != nullptr && shows_weekday(*view, interval.weekday);
    AvailabilityKeySet marked;
    if (shown_day) mark_overlapping_cells(view->lessons, interval.weekday, interval.start_time, interval.end_time, marked);
    // No cell is marked when the profile or weekday is not shown, or when the block misses every
    // lesson, such as 18:00–19:00 after a last lesson ending at 15:00. Such blocks are kept so
    // that saving does not lose them, unless the project no longer has the profile. Past this test
    // view cannot be null.
    if (marked.empty()) {
      if (project.schedule_profiles.contains(profile_id)) hidden_blocks_[profile_id].push_back(interval);
      continue;
    }
    view->own.insert(marked.begin(), marked.end());
    loaded_[profile_id].stored[interval.weekday].push_back(interval);
  }
  // Runs after all own rules are loaded, so cells is the complete starting state for later
  // comparison. The subscript also creates an entry for profiles without rules, which the at()
  // call in constraint_payload depends on.
  for (const AvailabilityProfile& view : profiles_) {
    LoadedBlocks& loaded = loaded_[view.profile.id];
    loaded.cells = view.own;
    for (auto& [weekday, intervals] : loaded.stored) std::sort(intervals.begin(), intervals.end());
  }
  for (const TimetableRule& rule : planner.room_constraint_rules(room_id_, true)) {
    // The second query also returns the room's own rules; they are left out here because locking
    // them would make their cells look shared.
    if (rule.rule_type == u"room_unavailable_time" && !own_rules.contains(rule)) lock_shared_rule_cells(profiles_, rule);
  }
}

void RoomAvailabilityDialog::build_layout() {
  const AvailabilityDialogTop top =
      build_availability_top(this, QStringLiteral("rooms"), room_.name,
                             QStringLiteral("Jelöld meg, mikor nem használható a terem. Az automatikus terv és az "
                                            "ellenőrzés ezeket az időpontokat kizárja."),
                             profiles_);
  title = top.title;
  profile_combo = top.profile_combo;
  shared_notice = top.shared_notice;

  // On a small screen the dialog stands at its minimum width, where the title wraps to make
  // room for the buttons.
  auto* card = new AvailabilityGridCard(QStringLiteral("Heti használhatóság"), AvailabilityGridCard::TitleFit::Wrapping,
                                        ROOM_AVAILABILITY_TERMINOLOGY);
  matrix = card->matrix;
  allow_day_button = card->allow_day_button;
  block_day_button = card->block_day_button;
  clear_button = card->clear_button;
  matrix->setAccessibleName(QStringLiteral("Terem heti használhatósági mátrixa"));
  card->card_layout->addWidget(
      availability_label(QStringLiteral("Használható · Nem használható · Közös tiltás. Kattintás vagy Szóköz "
                                        "váltja a kijelölt időpontot."),
                         "TeacherAvailabilityLegend", true));
  top.root->addWidget(card, 1);

  const AvailabilityFooter footer = build_availability_footer();
  cancel_button = footer.cancel_button;
  save_button = footer.save_button;
  top.root->addLayout(footer.row);

  // Connected after the combo box is built, so its setup does not reach show_profile; the
  // constructor makes the first call itself.
  connect(profile_combo, &QComboBox::currentIndexChanged, this,
          [this](int) { run_guarded("RoomAvailabilityDialog::profile", [&] { show_profile(); }); });
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_button, &QPushButton::clicked, this, &QDialog::accept);
}

void RoomAvailabilityDialog::show_profile() {
  AvailabilityProfile* view = find_availability_profile(profiles_, profile_combo->currentData().toString());
  // Without a matching profile the grid is reduced to no rows and columns, so no cells of an
  // earlier profile remain.
  if (view == nullptr) {
    matrix->clear();
    matrix->setRowCount(0);
    matrix->setColumnCount(0);
    return;
  }
  matrix->set_matrix(view->days, view->lessons, view->own, view->locked);
  // Counts cells, not rules: one shared rule that locks three cells is reported as 3.
  const auto locked = static_cast<int>(view->locked.size());
  shared_notice->setText(
      QStringLiteral("%1 időpontot közös szabály tilt. Ezek a Kapcsolatok oldalon módosíthatók.").arg(locked));
  shared_notice->setVisible(locked > 0);
}

UnavailableIntervals RoomAvailabilityDialog::constraint_payload() const {
  UnavailableIntervals payload;
  for (const AvailabilityProfile& view : profiles_) {
    // Creates the entry even when nothing is blocked, so a profile whose blocks were all cleared
    // appears with an empty list instead of being absent.
    std::vector<UnavailableInterval>& entry = payload[view.profile.id];
    const LoadedBlocks& loaded = loaded_.at(view.profile.id);
    std::map<int, TeachingDay> by_weekday;
    // emplace keeps the first day for each weekday. Two days with the same weekday key would
    // otherwise add that weekday's intervals twice.
    for (const TeachingDay& day : view.days) by_weekday.emplace(day.weekday_key, day);
    for (const auto& [weekday, day] : by_weekday) {
      const auto stored = loaded.stored.find(weekday);
      // Cells know only whole lessons. A stored block 08:10–08:40 inside a lesson 08:00–08:45
      // marks that one cell, and returning the stored interval keeps its exact times. Marks are
      // compared by content, so a cell switched and switched back counts as unchanged.
      if (stored != loaded.stored.end() && cells_of_weekday(view.own, weekday) == cells_of_weekday(loaded.cells, weekday)) {
        entry.insert(entry.end(), stored->second.begin(), stored->second.end());
        continue;
      }
      const std::vector<UnavailableInterval> runs = blocked_time_runs({day}, view.lessons, view.own);
      entry.insert(entry.end(), runs.begin(), runs.end());
    }
  }
  // These blocks had no cell the user could change, so they go back as loaded, after the visible
  // ones. The subscript adds an entry for a profile that has no view.
  for (const auto& [profile_id, intervals] : hidden_blocks_) {
    std::vector<UnavailableInterval>& entry = payload[profile_id];
    entry.insert(entry.end(), intervals.begin(), intervals.end());
  }
  return payload;
}

}  // namespace zorvek
