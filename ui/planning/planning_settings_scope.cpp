// What the settings panel turns into a run's request: the scope read from its controls, the
// snapshot of the project under that scope, the protection, the settings, and what the start
// dialog is given of them.

#include "ui/planning/planning_settings_panel.h"

#include "application/planning/rooms/room_assignment.h"
#include "domain/sorted_texts.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_selectable_cards.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

// These are the keys that collection_rows can fill from a project map; "view", "project" and
// "selected" are handled elsewhere. Keep the two in step: a key added only here would show an
// empty list.
bool is_collection_key(const QString& key) {
  static const QStringList KEYS{QStringLiteral("classes"), QStringLiteral("groups"), QStringLiteral("teachers"),
                                QStringLiteral("rooms"),   QStringLiteral("sites"),  QStringLiteral("days")};
  return KEYS.contains(key);
}

// The tooltip and accessible description of the unplaced-only box. The two special keys are the
// ones for which read_scope forces the box off, so each text tells the user why it is disabled.
QString unplaced_only_hint(const QString& key) {
  if (key == QLatin1String("days")) {
    return QStringLiteral("A nap szerinti hatókör csak már elhelyezett órákra értelmezhető.");
  }
  if (key == QLatin1String("selected")) {
    return QStringLiteral("A listában eleve csak elhelyezetlen órakártyák választhatók.");
  }
  return QStringLiteral("Csak a jelenleg elhelyezetlen órák kerüljenek az érintett körbe.");
}

struct EntityRow {
  QString id;
  QString text;
};

// The entities of a collection key as (id, name), active or not.
std::vector<EntityRow> collection_rows(const ProjectAggregate& project, const QString& key) {
  std::vector<EntityRow> rows;
  // Generic because the maps hold different entity types; all it needs is the map key and a name
  // member.
  const auto add_all = [&rows](const auto& map) {
    for (const auto& [id, entity] : map) rows.push_back({id, entity.name});
  };
  // The keys exclude each other, so at most one line adds rows, and an unknown key leaves the
  // result empty.
  if (key == QLatin1String("classes")) add_all(project.classes);
  if (key == QLatin1String("groups")) add_all(project.groups);
  if (key == QLatin1String("teachers")) add_all(project.teachers);
  if (key == QLatin1String("rooms")) add_all(project.rooms);
  if (key == QLatin1String("sites")) add_all(project.sites);
  if (key == QLatin1String("days")) add_all(project.teaching_days);
  // The sort key is computed once per row and kept beside it, so the comparisons don't have to
  // derive it again.
  std::vector<std::pair<HungarianSortKey, EntityRow>> keyed;
  keyed.reserve(rows.size());
  // The key is computed from the text before the row is moved from, because the move happens only
  // when the pair is constructed.
  for (EntityRow& row : rows) keyed.emplace_back(hungarian_natural_key(row.text), std::move(row));
  std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
    // The id breaks ties, so two entities with equal sort keys come out in the same order on each
    // rebuild.
    return std::tie(left.first, left.second.id) < std::tie(right.first, right.second.id);
  });
  rows.clear();
  for (auto& [folded, row] : keyed) rows.push_back(std::move(row));
  return rows;
}

// Ids in row order, hidden rows included, read from the user role that the list-filling code sets
// on each item.
QStringList list_ids(const QListWidget& list) {
  QStringList ids;
  for (int row = 0; row < list.count(); ++row) ids.push_back(list.item(row)->data(Qt::UserRole).toString());
  return ids;
}

// Takes its list by value, so the caller's order is left alone; used to compare two lists whatever
// their row order.
QStringList sorted_copy(QStringList ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// Falls back to "view" when there is no combo or its current entry carries no key, so callers
// never get an empty key.
QString PlanningSettingsPanel::scope_key() const {
  if (!scope_combo) return QStringLiteral("view");
  const QString key = scope_combo->currentData().toString();
  return key.isEmpty() ? QStringLiteral("view") : key;
}

// An unknown key leaves the current choice as it is. With the signals blocked nothing else reacts,
// so scope_ still holds the old choice until read_scope runs.
void PlanningSettingsPanel::select_scope_key_silently(const QString& key) {
  const int index = scope_combo->findData(key);
  if (index < 0) return;
  const QSignalBlocker blocker(scope_combo);
  scope_combo->setCurrentIndex(index);
}

// Under the "selected" key the chosen cards are the ticked rows; under any other key it is the
// card armed in the editor, or none.
PlanningViewContext PlanningSettingsPanel::context() const {
  const SessionView& view = session_.grid.view();
  QStringList selected;
  if (scope_key() == QLatin1String("selected")) {
    for (const QString& id : scope_entities->selected_ids()) {
      // A ticked row can outlive its card when the project changes before the list is rebuilt, so
      // ids no longer in the project are dropped.
      if (session_.commands.project().lesson_cards.contains(id)) selected.push_back(id);
    }
    // Ticking c3 and then c1 gives c1, c3, the same context as the other way round, so the order
    // of clicks doesn't make it look changed.
    std::sort(selected.begin(), selected.end());
  } else if (const std::optional<QString>& armed = session_.previews.preview_lesson_id(); armed && !armed->isEmpty()) {
    selected.push_back(*armed);
  }
  return PlanningViewContext{.profile_id = view.schedule_profile_id,
                             .week_scope = view.week_scope,
                             .week_start = view.week_start,
                             .filters = view.filters,
                             .selected_card_ids = selected};
}

// Brings the list in line with the scope key. It is refilled only when its ids differ from the
// wanted ones, because clearing it loses the ticks and this runs on each read_scope.
void PlanningSettingsPanel::rebuild_scope_entities(const QString& key) {
  if (key == QLatin1String("selected")) {
    const QList<PlanningChoice> rows = planning_selectable_cards(session_.commands, session_.grid);
    QStringList wanted;
    for (const PlanningChoice& row : rows) wanted.push_back(row.value);
    // Compared in sorted form: rows b, a against wanted a, b count as equal and keep their ticks,
    // while a missing or additional id forces a refill.
    if (sorted_copy(list_ids(*scope_entities)) != sorted_copy(wanted)) {
      const QSignalBlocker blocker(scope_entities);
      scope_entities->clear();
      const std::optional<QString>& armed = session_.previews.preview_lesson_id();
      for (const PlanningChoice& row : rows) {
        auto* item = new QListWidgetItem(row.label, scope_entities);
        item->setData(Qt::UserRole, row.value);
        // After a refill the card armed in the editor starts out ticked.
        if (armed && *armed == row.value) item->setSelected(true);
      }
    }
    scope_search->show();
    // Applied even when nothing was refilled, since new rows start visible and the search text may
    // have changed.
    scope_entities->filter_rows(scope_search->text());
    scope_entities->show();
    scope_selection_hint->show();
    return;
  }
  scope_search->hide();
  if (is_collection_key(key)) {
    const std::vector<EntityRow> rows = collection_rows(session_.commands.project(), key);
    QStringList wanted;
    for (const EntityRow& row : rows) wanted.push_back(row.id);
    if (sorted_copy(list_ids(*scope_entities)) != sorted_copy(wanted)) {
      const QSignalBlocker blocker(scope_entities);
      scope_entities->clear();
      for (const EntityRow& row : rows) {
        auto* item = new QListWidgetItem(row.text, scope_entities);
        item->setData(Qt::UserRole, row.id);
      }
      // The list is rebuilt without its filter, so a search of the card key leaves no row hidden.
      if (scope_entities->count() > 0) scope_entities->setCurrentRow(0);
    }
    scope_entities->show();
    scope_selection_hint->show();
    return;
  }
  // The rows are hidden but not cleared, so returning to the same key finds them with their ticks.
  // Until then read_scope must not read them.
  scope_entities->hide();
  scope_selection_hint->hide();
}

// The order matters: the box is settled first, then the list is rebuilt for the key, and only then
// are both read into scope_. Reading the ticks earlier would pick up rows of the previous key.
void PlanningSettingsPanel::read_scope(bool busy) {
  const QString key = scope_key();
  const bool forced_off = key == QLatin1String("days") || key == QLatin1String("selected");
  if (forced_off) {
    // Without the blocker, unticking the box here would emit its signals in the middle of reading
    // the scope.
    const QSignalBlocker blocker(unplaced_only);
    unplaced_only->setChecked(false);
  }
  unplaced_only->setEnabled(!forced_off && !busy);
  unplaced_only->setToolTip(unplaced_only_hint(key));
  unplaced_only->setAccessibleDescription(unplaced_only_hint(key));

  rebuild_scope_entities(key);
  // For the other keys the hidden list may still hold ticks from an earlier choice, so an empty
  // list is passed instead.
  const QStringList ticked =
      is_collection_key(key) || key == QLatin1String("selected") ? scope_entities->selected_ids() : QStringList{};
  scope_ = planning_scope_of_choice(key, ticked, unplaced_only->isChecked(), session_.grid.view().schedule_profile_id);
  materialize_scope();
}

// Refreshes the snapshot first, because the metrics, the protection list and the movable counts
// below are all taken from it.
void PlanningSettingsPanel::materialize_scope() {
  const ProjectAggregate& project = session_.commands.project();
  const MaterializedPlanningScope& resolved =
      snapshots_.refresh(project, session_.commands.projects().domain_revision(), scope_, context(),
                         mode_ == QLatin1String("placement"))
          .scope;

  scope_total_metric->set_value(static_cast<int>(resolved.card_ids.size()));
  scope_placed_metric->set_value(static_cast<int>(resolved.placed_card_ids.size()));
  scope_unplaced_metric->set_value(static_cast<int>(resolved.unplaced_card_ids.size()));

  QStringList week_labels;
  for (const QString& week_mode : resolved.week_modes) week_labels.push_back(week_mode_label(week_mode));
  QString summary = QStringLiteral("%1 órarendi profil · Heti rend: %2")
                        .arg(QString::number(resolved.profile_ids.size()),
                             week_labels.isEmpty() ? QStringLiteral("—") : week_labels.join(QStringLiteral(", ")));
  if (resolved.planning_disabled_count > 0) {
    summary += QStringLiteral(" · Órarendi elhelyezésből kizárva: %1").arg(resolved.planning_disabled_count);
  }
  const SessionView& view = session_.grid.view();
  // The note appears only when it matters: with the whole project chosen and at least one filter
  // active in the view.
  if (scope_key() == QLatin1String("project") && view.filters.active_count() > 0) {
    summary += QStringLiteral("\nA Teljes projekt hatókörben nem érvényesülnek az órarendi nézet szűrői.");
  }

  // The view may name a profile the project doesn't have; the lookup then gives null and a dash is
  // shown.
  const ScheduleProfile* profile = project.schedule_profiles.find(view.schedule_profile_id);
  context_summary->setText(QStringLiteral("%1 · Megjelenített hét: %2\nAktív szűrők: %3")
                               .arg(profile ? profile->name : QStringLiteral("—"), week_scope_label(view.week_scope),
                                    QString::number(view.filters.active_count())));

  // Must come before the movable scope is computed, since protection() reads the ticks from these
  // rows and stale rows would give wrong counts.
  refresh_protection_list();

  if (change_set_mode()) {
    const MaterializedMovableScope movable = current_movable_scope();
    // The tab at index 2 shows the number of protected cards, so 3 of them read "Védelem (3)".
    settings_sections->setTabText(2, QStringLiteral("Védelem (%1)").arg(movable.protected_card_ids.size()));
    summary += QStringLiteral("\nMozgatható: %1 · Az érintett körön kívül változatlan: %2")
                   .arg(QString::number(movable.movable_card_ids.size()),
                        QString::number(movable.outside_fixed_card_ids.size()));
    if (movable.closure_required) {
      summary += QStringLiteral("\nBevonandó kapcsolt órák: %1").arg(movable.closure_added_card_ids.size());
    }
  } else {
    // Removes a count left over from a change-set mode.
    settings_sections->setTabText(2, QStringLiteral("Védelem"));
  }
  scope_summary->setText(summary);
}

void PlanningSettingsPanel::refresh_protection_list() {
  if (!protection_list || !snapshots_.snapshot()) return;
  // Read before the list is cleared, so ticks survive a refill. If b is ticked among a, b, c and
  // the scope shrinks to b, c, then b is ticked again.
  const QStringList protected_ids = protection().protected_card_ids;
  const QStringList& wanted = snapshots_.snapshot()->scope.placed_card_ids;
  // Compared in order, unlike the scope list: the rows follow the snapshot's order, so a mere
  // reordering refills them too.
  if (list_ids(*protection_list) == wanted) return;
  const QSignalBlocker blocker(protection_list);
  protection_list->clear();
  const ProjectAggregate& project = session_.commands.project();
  for (const QString& id : wanted) {
    const LessonDisplay* display = session_.grid.lessons().find(id);
    QString text = display ? QStringLiteral("%1 · %2").arg(display->subject, display->group)
                           : QStringLiteral("Ismeretlen órakártya");
    const LessonCard* card = project.lesson_cards.find(id);
    const bool locked = card && card->is_locked;
    if (locked) text += QStringLiteral(" · tartósan zárolt");
    auto* item = new QListWidgetItem(text, protection_list);
    item->setData(Qt::UserRole, id);
    item->setToolTip(locked ? QStringLiteral("Tartós kártyazár; az optimalizálás nem mozgathatja.")
                            : QStringLiteral("A kijelöléssel ez az óra változatlan marad."));
    if (locked) {
      // A locked card stays fixed through the services anyway; its row cannot be ticked.
      item->setSelected(true);
      item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    } else if (protected_ids.contains(id)) {
      item->setSelected(true);
    }
  }
}

// A full regeneration ignores the ticks and protects just the locked cards among all cards of the
// scope. Otherwise the ticked, selectable rows count.
PlanningProtection PlanningSettingsPanel::protection() const {
  if (!protection_list) return {};
  if (full_regeneration_) {
    QStringList locked;
    if (snapshots_.snapshot()) {
      const ProjectAggregate& project = session_.commands.project();
      for (const QString& id : snapshots_.snapshot()->scope.card_ids) {
        const LessonCard* card = project.lesson_cards.find(id);
        if (card && card->is_locked) locked.push_back(id);
      }
    }
    return make_planning_protection(std::move(locked));
  }
  QStringList ticked;
  for (int row = 0; row < protection_list->count(); ++row) {
    const QListWidgetItem* item = protection_list->item(row);
    // The toolkit reports an unselectable row as selected once marked; it never counts.
    if (item->isSelected() && (item->flags() & Qt::ItemIsSelectable)) {
      ticked.push_back(item->data(Qt::UserRole).toString());
    }
  }
  return make_planning_protection(std::move(ticked));
}

// A regeneration counts as accepting the linked cards whatever the box says; in other modes a
// missing box means not accepted.
bool PlanningSettingsPanel::closure_accepted() const {
  return mode_ == QLatin1String("regeneration") || (accept_scope_closure && accept_scope_closure->isChecked());
}

OptimisationSettings PlanningSettingsPanel::settings() const {
  return make_optimisation_settings(
      OptimisationSettings{.budget = current_budget(),
                           .change_budget = full_regeneration_ ? FULL_REGENERATION_CHANGE_BUDGET : change_budget->value(),
                           .accept_scope_closure = closure_accepted(),
                           .full_regeneration = full_regeneration_});
}

// Computed anew on each call from the snapshot and the current ticks, so a changed protection
// counts without a new snapshot. Without a snapshot the result is empty and the counts are 0.
MaterializedMovableScope PlanningSettingsPanel::current_movable_scope() const {
  if (!snapshots_.snapshot()) return {};
  return materialize_movable_scope(*snapshots_.snapshot(), protection(), closure_accepted());
}

// Expects full_regeneration_ to be set already, because protection() otherwise returns the ticked
// rows and the third number would not be about locked cards. With 40 movable, 5 unplaced and 7
// protected cards, the text names 40, 5 and 7 in that order.
QString PlanningSettingsPanel::full_regeneration_summary() const {
  const MaterializedMovableScope movable = current_movable_scope();
  return QStringLiteral(
             "%1 elhelyezett, nem zárolt órakártya kerül vissza a tervezőbe; %2 már elhelyezetlen kártya is részt vesz a "
             "keresésben. %3 zárolt vagy zároláshoz kapcsolt óra változatlan marad. A projekt csak a kész terv "
             "alkalmazásakor változik, és az alkalmazás egyetlen lépésben visszavonható.")
      .arg(QString::number(movable.movable_card_ids.size()), QString::number(movable.unplaced_card_ids.size()),
           QString::number(movable.protected_card_ids.size()));
}

// Replaces the selection: rows not in ids are unticked, and ids without a row are ignored. The
// list must therefore already be filled for the current key, and read_scope must follow for scope_
// to change.
void PlanningSettingsPanel::select_scope_entities_silently(const QStringList& ids) {
  const QSignalBlocker blocker(scope_entities);
  for (int row = 0; row < scope_entities->count(); ++row) {
    QListWidgetItem* item = scope_entities->item(row);
    item->setSelected(ids.contains(item->data(Qt::UserRole).toString()));
  }
}

// Under "days" and "selected" the next read_scope unticks the box again.
void PlanningSettingsPanel::set_unplaced_only_silently(bool unplaced) {
  const QSignalBlocker blocker(unplaced_only);
  unplaced_only->setChecked(unplaced);
}

// An entry that names no known preset falls back to the normal budget.
SearchBudget PlanningSettingsPanel::current_budget() const {
  return search_budget_preset(budget_combo->currentData().toString()).value_or(SearchBudget::normal());
}

bool PlanningSettingsPanel::room_assignment_option_summary() const {
  if (!SHOW_PLANNING_ROOM_ASSIGNMENT || !snapshots_.snapshot()) return false;
  const MaterializedPlanningScope& scope = snapshots_.snapshot()->scope;
  // A regeneration considers each card in the scope and a placement only the unplaced ones; any
  // other mode gives null and so false.
  const QStringList* considered = mode_ == QLatin1String("regeneration") ? &scope.card_ids
                                  : mode_ == QLatin1String("placement")  ? &scope.unplaced_card_ids
                                                                         : nullptr;
  if (!considered || considered->isEmpty()) return false;
  const ProjectAggregate& project = session_.commands.project();
  if (!has_active_room(project)) return false;
  // One card without a room is enough: with cards in r1, none and r2 the answer is true. Ids the
  // project doesn't know are skipped.
  return std::any_of(considered->begin(), considered->end(), [&project](const QString& card_id) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    return card && card->all_room_ids().isEmpty();
  });
}

}  // namespace zorvek
