/*
 * Turns an optimisation or regeneration result into what the page shows: the three metric tiles,
 * the result table, the advisor texts and the state of the preview and apply buttons. Both public
 * overloads forward to one template, which ends in one of three ways: no result yet, a result
 * without a change set, or a full change set. The first two switch both buttons off. In the third
 * they depend on the set still being current, and applying also needs the remembered preview id to
 * equal the run id of the set shown and the page not to be busy.
 */
#include "ui/planning/automatic_planning_workspace.h"

#include "application/timetable/timetable_view_state.h"
#include "models/editing_session.h"
#include "ui/planning/planning_check_counts.h"
#include "ui/planning/planning_metrics.h"
#include "ui_system/components/buttons.h"

#include <QLabel>
#include <QListWidget>

#include <type_traits>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString APPLY_AFTER_PREVIEW_HINT =
    QStringLiteral("A terv az előnézet megnyitása után alkalmazható: nyisd meg az „Előnézet” gombbal.");

// Used for counts and penalties alike, with the old value first: 5 and 2 read as 5 → 2. Equal
// values are still written twice, so a reader sees that the figure was measured and did not move.
QString before_after(int before, int after) {
  return QStringLiteral("%1 → %2").arg(QString::number(before), QString::number(after));
}

// Chosen by overload on the result type, so the template below can ask for a label without knowing
// which kind of run it is showing.
QString status_label_of(const OptimizationResult& result) { return optimisation_status_label(result.status); }
QString status_label_of(const RegenerationResult& result) { return regeneration_status_label(result.status); }

}  // namespace

void AutomaticPlanningWorkspace::show_change_set_outcome(const OptimizationResult* result) {
  show_change_set_result(result, true);
}

// A null pointer carries no hint of the kind of run, so the current mode decides which
// placeholders appear. With a real regeneration result the flag is false.
void AutomaticPlanningWorkspace::show_change_set_outcome(const RegenerationResult* result) {
  show_change_set_result(result, result == nullptr && mode_ == u"optimisation");
}

// The flag is read only in the null branch. Once there is a result, the template type tells the
// two kinds apart.
template <typename Result>
void AutomaticPlanningWorkspace::show_change_set_result(const Result* result, bool optimisation) {
  // Seven headings but six widths, so the last column, the remark, gets none from this list. The
  // cells passed to append_result_row below must keep this order.
  reset_result_table({u"Óra / feladat"_s, u"Profil"_s, u"Korábbi hely"_s, u"Új javaslat"_s, u"Állapot"_s,
                      u"Kötelező szabály"_s, u"Megjegyzés"_s},
                     {180, 115, 145, 145, 122, 130});
  metric_primary->title->setText(QStringLiteral("Súlyos eltérések"));
  metric_primary->setToolTip(QStringLiteral("Ezt alacsonyabb prioritású javulás nem növelheti."));
  metric_secondary->title->setText(QStringLiteral("Elhelyezetlen órák"));
  metric_tertiary->title->setText(QStringLiteral("Megváltozott órák"));

  if (result == nullptr) {
    metric_primary->set_value(QStringLiteral("—"));
    // The placeholders mirror each other: optimisation shows a dash for unplaced lessons and 0 for
    // changed ones, regeneration shows 0 and a dash.
    metric_secondary->set_value(optimisation ? QVariant(QStringLiteral("—")) : QVariant(0));
    metric_tertiary->set_value(optimisation ? QVariant(0) : QVariant(QStringLiteral("—")));
    set_advisor_summary(QStringLiteral("Még nincs elemzés"),
                        QStringLiteral("Indítsd el a tervezést a jelenlegi állapot és a javaslat összehasonlításához."));
    preview_button->setEnabled(false);
    apply_button->setEnabled(false);
    show_empty_results(QStringLiteral("Még nincs javaslat"),
                       QStringLiteral("Indítsd el a tervezést az összehasonlítható változtatásokhoz."));
    refresh_advisor_sections();
    return;
  }

  const QString label = status_label_of(*result);
  // Asking the container for a missing mode would give a default-made budget, so its presence is
  // tested first and a missing one stays nullopt in the statistics text.
  const std::optional<SearchBudget> budget =
      result_budgets_.contains(mode_) ? std::optional<SearchBudget>(result_budgets_.value(mode_)) : std::nullopt;
  const QString search_stats = result_search_stats_for_budget(result->explored_states, result->elapsed_ms, budget);

  if (!result->change_set) {
    bool measured = false;
    // The branch is dropped at compile time for regeneration, so only the optimisation result has
    // to own a baseline_metrics member.
    if constexpr (std::is_same_v<Result, OptimizationResult>) {
      if (result->baseline_metrics) {
        const PlanningComparisonMetrics& baseline = *result->baseline_metrics;
        // Without a change set the plan stays as it is, so the baseline stands on both sides: 4
        // severe deviations read as 4 → 4, and the changed count is 0 rather than a dash.
        metric_primary->set_value(before_after(baseline.severe_deviations, baseline.severe_deviations));
        metric_secondary->set_value(before_after(baseline.unplaced_count, baseline.unplaced_count));
        metric_tertiary->set_value(0);
        measured = true;
      }
    }
    if (!measured) {
      metric_primary->set_value(QStringLiteral("—"));
      metric_secondary->set_value(0);
      metric_tertiary->set_value(QStringLiteral("—"));
    }
    // A run that explored at least one state and still brought no change set is shown as a
    // warning. With 0 explored states the tone stays neutral.
    set_advisor_summary(label, result->message_hu, search_stats,
                        result->explored_states > 0 ? QStringLiteral("warning") : QStringLiteral("neutral"));
    preview_button->setEnabled(false);
    apply_button->setEnabled(false);
    if (result->movable_scope.closure_required) {
      // An item built with a list as its parent is appended to that list and owned by it, so
      // nothing here has to delete it.
      new QListWidgetItem(QStringLiteral("Az együtt kezelendő órák bevonását jóvá kell hagynod"), bottlenecks);
    }
    list_advisor_suggestions(result->advisor);
    show_empty_results(label, result->message_hu);
    refresh_advisor_sections();
    return;
  }

  const PlanningChangeSet& change_set = *result->change_set;
  const PlanningComparisonMetrics& before = change_set.before_metrics;
  const PlanningComparisonMetrics& after = change_set.after_metrics;
  metric_primary->set_value(before_after(before.severe_deviations, after.severe_deviations));
  metric_secondary->set_value(before_after(before.unplaced_count, after.unplaced_count));
  metric_tertiary->set_value(static_cast<int>(change_set.changed_card_ids.size()));

  const ProjectAggregate& project = session.project();
  for (const PlacementChange& change : change_set.changes) {
    // The lookup can come back null for a card the project does not hold. The row is still added
    // then, with an empty id passed on for the profile name.
    const LessonCard* card = project.lesson_cards.find(change.card_id);
    // An emergency placement is known only by the opening words of its reason text, so that
    // wording must stay in step with whatever writes it. It also outranks the change type: an
    // emergency Place is labelled as an emergency, not as a placement.
    const bool emergency = change.reason_hu.startsWith(QStringLiteral("Kényszermegoldás"));
    const QString status = emergency                      ? QStringLiteral("Kényszermegoldás")
                           : change.change_type == u"Place" ? QStringLiteral("Elhelyezés")
                                                            : QStringLiteral("Áthelyezés");
    append_result_row(change.card_id,
                      {card_label(change.card_id), profile_name(card ? card_profile_id(project, *card) : QString()),
                       placement_text(change.before), placement_text(change.after), status,
                       emergency ? QStringLiteral("Alapelvi kivétel") : QStringLiteral("Megfelel"), change.reason_hu},
                      true, {}, std::nullopt);
  }

  // The mandatory errors are counted here by the check service over both placement lists. The
  // remaining before and after figures are read from the metrics stored in the change set.
  const QStringList stats{
      QStringLiteral("Kötelező hibák: %1")
          .arg(before_after(check_error_count(session.check_service(), change_set.before_placements),
                            check_error_count(session.check_service(), change_set.after_placements))),
      QStringLiteral("Elhelyezetlen órák: %1").arg(before_after(before.unplaced_count, after.unplaced_count)),
      QStringLiteral("Súlyos eltérések: %1").arg(before_after(before.severe_deviations, after.severe_deviations)),
      QStringLiteral("Tanulói minőség: %1")
          .arg(before_after(before.student_quality_penalty, after.student_quality_penalty)),
      QStringLiteral("Tanári minőség: %1")
          .arg(before_after(before.teacher_quality_penalty, after.teacher_quality_penalty)),
      QStringLiteral("Terem és utazás: %1").arg(before_after(before.room_travel_penalty, after.room_travel_penalty)),
      QStringLiteral("Az érintett órákon kívüli módosítás: %1").arg(after.outside_scope_changes),
      QStringLiteral("Változatlanul védett órák: %1").arg(after.protected_placements),
      search_stats};
  set_advisor_summary(label, result->message_hu, stats.join(QStringLiteral(" · ")), QStringLiteral("success"));

  // A lower penalty is better, so 120 before and 95 after reports a drop of 25. An equal or higher
  // value adds no line.
  if (after.student_quality_penalty < before.student_quality_penalty) {
    new QListWidgetItem(QStringLiteral("A tanulói órarend minőségi eltérése %1 egységgel csökkent")
                            .arg(before.student_quality_penalty - after.student_quality_penalty),
                        bottlenecks);
  }
  if (!result->movable_scope.protected_card_ids.isEmpty()) {
    auto* item = new QListWidgetItem(QStringLiteral("A védelem szűkíti a lehetséges javításokat"), advisor);
    // The stored pair is a kind and an id, and it names only the first protected card even when
    // several are protected.
    item->setData(Qt::UserRole, QStringList{QStringLiteral("cards"), result->movable_scope.protected_card_ids.front()});
    item->setData(Qt::ToolTipRole, QStringLiteral("A külön védett órák változatlanok maradtak. Ha több lehetőséget "
                                                  "szeretnél, vizsgáld felül a védelmet."));
  }

  // A run that left cards out says why beside the part of the plan it offers.
  list_advisor_suggestions(result->advisor);

  // An outdated set still fills the table and the tiles, but both buttons stay off and the summary
  // written above is replaced by the warning below.
  const bool current = change_set_is_current(change_set);
  preview_button->setEnabled(current && !change_set.changes.empty());
  // A change set is applied only after its preview was opened.
  apply_button->setEnabled(current && previewed_run_id_ == change_set.run_id && !is_busy());
  // A disabled button says why: the plan waits for its preview, not for another run.
  const bool awaits_preview = current && !change_set.changes.empty() && previewed_run_id_ != change_set.run_id;
  apply_button->setToolTip(awaits_preview ? APPLY_AFTER_PREVIEW_HINT : QString());
  if (!current) {
    status_label->setText(QStringLiteral("Elavult eredmény"));
    set_advisor_summary(QStringLiteral("Elavult eredmény"),
                        QStringLiteral("A projekt vagy a tervezési beállítások az eredmény elkészítése óta "
                                       "megváltoztak. A tervet újra kell számítani."),
                        {}, QStringLiteral("warning"));
  }
  refresh_advisor_sections();
  filter_rows();
}

}  // namespace zorvek
