/*
 * Keeps the current view type and entity in two hidden combos and turns each change of them into
 * filters and signals. A scope or kind choice, or a pick in the visible target selector, only
 * moves a combo's index; the combo's handler then updates the display, the filters and the
 * listeners. configure takes the opposite path, from the session into the combos with their
 * signals blocked, so it announces nothing. view_options_ must be filled before the entity combo,
 * which takes its items from there.
 */
#include "ui/timetable/view_target_choice.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "editing_session/session_view.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/timetable/timetable_entity_presentation.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/timetable_view_types.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

// The group has a filter but no view kind here, so a filter map has five keys while entity lists
// exist for four kinds.
const QStringList FILTER_KEYS{QStringLiteral("class_id"), QStringLiteral("teacher_id"), QStringLiteral("room_id"),
                              QStringLiteral("group_id"), QStringLiteral("subject_id")};

// Turns a kind into its filter's key, "class" into "class_id"; the keys above have to keep this
// form.
QString filter_key_of(const QString& kind) { return kind + QStringLiteral("_id"); }

// Every key is present with an empty value, so two filter maps can be compared as a whole and an
// unset filter equals an empty one.
ViewTargetChoice::Filters empty_filters() {
  ViewTargetChoice::Filters filters;
  for (const QString& key : FILTER_KEYS) filters.insert(key, QString());
  return filters;
}

// Names sorted by the shared Hungarian natural key, then by id: "9.A" before "10.A".
template <class Map>
TimetableTargetPopover::Options entity_options(const Map& records, const QSet<QString>& ids) {
  // Holds the sort key so that it is computed once for each record and not at every comparison.
  struct Entry {
    HungarianSortKey key;
    QString label;
    QString id;
  };
  std::vector<Entry> entries;
  for (const QString& id : ids) {
    // An id without a record is left out of the list.
    if (const auto* record = records.find(id)) entries.push_back({hungarian_natural_key(record->name), record->name, id});
  }
  // A QSet has no defined order, so the id decides between equal names; otherwise they could
  // change places from one refill to the next.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    return code_point_less(a.id, b.id);
  });
  TimetableTargetPopover::Options options;
  for (const Entry& entry : entries) options.append({entry.label, entry.id});
  return options;
}

// Counts the ids whose record exists and is active. entity_options does not look at that flag: of
// three ids, one inactive and one without a record, two are listed and one is counted.
template <class Map>
int active_count_of(const Map& records, const QSet<QString>& ids) {
  int count = 0;
  for (const QString& id : ids) {
    const auto* record = records.find(id);
    if (record && record->active) ++count;
  }
  return count;
}

// Leaves signals unblocked on purpose, since the handlers do the real work. A value that is absent
// or already current changes nothing, which also stops the loop between the target selector and
// the entity combo.
void set_current_data(ComboField* combo, const QVariant& value) {
  const int index = combo->findData(value);
  if (index >= 0 && index != combo->currentIndex()) combo->setCurrentIndex(index);
}

QString view_type_label(const QString& view_type) {
  const QString& label = entity_presentation(view_type_kind(view_type)).label;
  return is_full_view_type(view_type) ? QStringLiteral("Teljes nézet · %1").arg(label) : label;
}

}  // namespace

ViewTargetChoice::ViewTargetChoice(QWidget* row,
                                   std::function<void(const QString& view_type, const QString& entity_id)> show_view)
    : show_view_(std::move(show_view)),
      view_type_combo_(new ComboField(row, true)),
      entity_combo_(new ComboField(row, true)),
      target_selector_(new TimetableTargetSelector),
      filters_(empty_filters()) {
  // The combos hold the state and are driven from code; the user works with the other controls.
  view_type_combo_->hide();
  entity_combo_->hide();
  for (const QString& view_type : TIMETABLE_VIEW_TYPES) {
    view_type_combo_->addItem(view_type_label(view_type), view_type);
    // One empty option stands in for each type until configure brings the real lists.
    view_options_.insert(view_type, {{QString(), QString()}});
  }
  entity_combo_->addItem(QString(), QString());
  // Connected after the first items are in, because adding them moves the index from -1 to 0. A
  // handler running now would call show_view_ while the owner is still being built.
  connect(view_type_combo_, &QComboBox::currentIndexChanged, this,
          guarded("ViewControls view type", [this] { view_type_changed(); }));
  connect(entity_combo_, &QComboBox::currentIndexChanged, this,
          guarded("ViewControls entity", [this] { entity_changed(); }));
  connect(target_selector_, &TimetableTargetSelector::selectionChanged, this, [this](const QString& id) {
    run_guarded("ViewControls target", [&] { set_current_data(entity_combo_, id); });
  });
}

void ViewTargetChoice::configure(const ProjectAggregate& project, const SessionView& view) {
  const TimetableProfileScope scope = timetable_profile_scope(project, view.schedule_profile_id);
  const TimetableViewFilters& filters = view.filters;
  // Stored without filtersChanged, since these values come from the session and need not be
  // reported back to it.
  filters_ = {{QStringLiteral("class_id"), filters.class_id},
              {QStringLiteral("teacher_id"), filters.teacher_id},
              {QStringLiteral("room_id"), filters.room_id},
              {QStringLiteral("group_id"), filters.group_id},
              {QStringLiteral("subject_id"), filters.subject_id}};

  entity_lists_ = {{QStringLiteral("class"), entity_options(project.classes, scope.class_ids)},
                   {QStringLiteral("teacher"), entity_options(project.teachers, scope.teacher_ids)},
                   {QStringLiteral("room"), entity_options(project.rooms, scope.room_ids)},
                   {QStringLiteral("subject"), entity_options(project.subjects, scope.subject_ids)}};
  active_counts_ = {{QStringLiteral("class"), active_count_of(project.classes, scope.class_ids)},
                    {QStringLiteral("teacher"), active_count_of(project.teachers, scope.teacher_ids)},
                    {QStringLiteral("room"), active_count_of(project.rooms, scope.room_ids)},
                    {QStringLiteral("subject"), active_count_of(project.subjects, scope.subject_ids)}};

  // With no filter set, the view returns to the full view last chosen.
  QString view_type = preferred_view_type_;
  QString entity;
  // The first filter that is set decides, in this order: with both a class and a room set, the
  // class view is shown. A group filter alone selects no view.
  for (const QString& kind : {QStringLiteral("class"), QStringLiteral("teacher"), QStringLiteral("room"),
                              QStringLiteral("subject")}) {
    const QString id = filters_.value(filter_key_of(kind));
    if (!id.isEmpty()) {
      view_type = kind;
      entity = id;
      break;
    }
  }
  {
    const QSignalBlocker blocker(view_type_combo_);
    view_type_combo_->clear();
    for (const QString& type : TIMETABLE_VIEW_TYPES) view_type_combo_->addItem(view_type_label(type), type);
    // findData gives -1 for an unknown type, and max turns that into the first item.
    view_type_combo_->setCurrentIndex(std::max(0, view_type_combo_->findData(view_type)));
  }
  view_options_.clear();
  for (const QString& type : TIMETABLE_VIEW_TYPES) {
    // A full view has no single entity, so its only option is an empty one.
    view_options_.insert(type, is_full_view_type(type) ? TimetableTargetPopover::Options{{QString(), QString()}}
                                                       : entity_lists_.value(view_type_kind(type)));
  }
  fill_entity_combo(view_type, entity);
}

// Blocks the signal, so refilling does not run entity_changed and callers announce the result
// themselves. An id that is not listed gives the first item, and an empty list gives -1.
void ViewTargetChoice::fill_entity_combo(const QString& view_type, const QString& entity_id) {
  const QSignalBlocker blocker(entity_combo_);
  entity_combo_->clear();
  for (const auto& [label, id] : view_options_.value(view_type)) entity_combo_->addItem(label, id);
  const int index = entity_combo_->findData(entity_id);
  entity_combo_->setCurrentIndex(index >= 0 ? index : (entity_combo_->count() > 0 ? 0 : -1));
}

// An individual view type is the kind's own name, so "room" passes unchanged, while scope "all"
// maps it to the matching full type. Choosing the current view again emits nothing.
void ViewTargetChoice::choose(const QString& scope, const QString& kind) {
  set_current_data(view_type_combo_, scope == u"all" ? full_view_type_of(kind) : kind);
}

void ViewTargetChoice::view_type_changed() {
  const QString view_type = view_type_combo_->currentData().toString();
  // A combo with no current item has no data, and there is no view to show.
  if (view_type.isEmpty()) return;
  if (is_full_view_type(view_type)) preferred_view_type_ = view_type;
  const TimetableTargetPopover::Options options = view_options_.value(view_type);
  // A new view type starts with the first entity in sorted order, or with the empty one in a full
  // view.
  const QString entity = options.isEmpty() ? QString() : options.front().second;
  fill_entity_combo(view_type, entity);
  // Runs before the tooltip is renewed, because the callback may give the selector new options and
  // so a new text.
  show_view_(view_type, entity);
  renew_target_tooltip();
  apply_view_to_filters(view_type, entity);
  emit viewChanged(view_type, entity);
}

void ViewTargetChoice::entity_changed() {
  const QString view_type = view_type_combo_->currentData().toString();
  const QString entity = entity_combo_->currentData().toString();
  // The view type is unchanged, so moving the selector is enough and show_view_ is not needed.
  target_selector_->set_selected(entity);
  renew_target_tooltip();
  apply_view_to_filters(view_type, entity);
  emit viewChanged(view_type, entity);
}

void ViewTargetChoice::apply_view_to_filters(const QString& view_type, const QString& entity_id) {
  // Starts from empty filters, so at most one is set afterwards: going from class "c1" to teacher
  // "t2" clears class_id, and a full view clears all five.
  Filters next = empty_filters();
  if (!is_full_view_type(view_type) && !entity_id.isEmpty()) next.insert(filter_key_of(view_type_kind(view_type)), entity_id);
  if (next == filters_) return;
  // Stored before the signal, so a slot that comes back here finds the new filters and stops at
  // the comparison above.
  filters_ = next;
  // Sends a copy, because a slot may lead to configure, which replaces filters_ while the signal
  // is still being delivered.
  emit filtersChanged(Filters(filters_));
}

void ViewTargetChoice::offer_entities(const QString& kind, const QString& entity_id) {
  target_selector_->set_options(kind, entity_lists_.value(kind), entity_id);
}

// Quotes the selector's current text, so it has to be called after each change of the options or
// the selection.
void ViewTargetChoice::renew_target_tooltip() {
  target_selector_->setToolTip(QStringLiteral("A nézet kiválasztott eleme: %1").arg(target_selector_->text()));
}

}  // namespace zorvek
