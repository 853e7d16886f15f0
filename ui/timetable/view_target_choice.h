#pragma once

#include "ui/timetable/timetable_target_popover.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace zorvek {

class ComboField;
class TimetableTargetSelector;
struct ProjectAggregate;
struct SessionView;

// What the control row shows: its view type (one entity of a kind, or a kind's full view)
// in a hidden combo, the entity in another, and the target selector that offers a kind's
// entities of the profile's scope; the filters follow from the two. Making an item of a
// combo current has the effect of the user's choice; configure emits nothing.
class ViewTargetChoice : public QObject {
  Q_OBJECT

 public:
  using Filters = QMap<QString, QString>;

  // Makes the combos in the row and the target selector for the row to place; a switch of
  // the view type calls show_view before it is announced, so that the row's other controls
  // already agree with it.
  ViewTargetChoice(QWidget* row, std::function<void(const QString& view_type, const QString& entity_id)> show_view);

  ComboField* view_type_combo() const noexcept { return view_type_combo_; }
  ComboField* entity_combo() const noexcept { return entity_combo_; }
  TimetableTargetSelector* target_selector() const noexcept { return target_selector_; }
  const Filters& filters() const noexcept { return filters_; }

  // The entities of the profile's scope, and the session's filters as the view shown.
  void configure(const ProjectAggregate& project, const SessionView& view);
  // The view type of a scope ("individual" or "all") and a kind.
  void choose(const QString& scope, const QString& kind);
  int active_count(const QString& kind) const { return active_counts_.value(kind); }
  // The individual view of a kind offers its entities, the given one selected.
  void offer_entities(const QString& kind, const QString& entity_id);
  void renew_target_tooltip();

 signals:
  void filtersChanged(const QMap<QString, QString>& filters);
  void viewChanged(const QString& view_type, const QString& entity_id);

 private:
  void view_type_changed();
  void entity_changed();
  void fill_entity_combo(const QString& view_type, const QString& entity_id);
  void apply_view_to_filters(const QString& view_type, const QString& entity_id);

  std::function<void(const QString&, const QString&)> show_view_;
  ComboField* view_type_combo_;
  ComboField* entity_combo_;
  TimetableTargetSelector* target_selector_;
  Filters filters_;
  QHash<QString, TimetableTargetPopover::Options> entity_lists_;
  QHash<QString, TimetableTargetPopover::Options> view_options_;
  QHash<QString, int> active_counts_;
  QString preferred_view_type_ = QStringLiteral("class");
};

}  // namespace zorvek
