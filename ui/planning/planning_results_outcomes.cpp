/*
 * Turns the stored planning result of the current mode into what the planning page shows: three
 * metric tiles, a table of cards, the side panel's summary and lists, and the state of the preview
 * and apply buttons. A refresh picks the placement view or the change set view, empties the table
 * and side lists, adds the rows and summary, and then replaces that summary if the project has
 * moved on since the run. Details stored with the rows come back when a row is selected. The scope
 * and protection previews borrow the same table for a plain list of cards and leave the stored
 * result as it is.
 */
#include "ui/planning/planning_results_outcomes.h"

#include "application/planning/readiness/cards_without_room.h"
#include "application/planning/services/planning_deferral_categories.h"
#include "application/timetable/card_profile_lookup.h"
#include "application/timetable/timetable_view_state.h"
#include "editing_session/session_commands.h"
#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_center_panel.h"
#include "ui/planning/planning_check_counts.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_result_currency.h"
#include "ui/planning/planning_result_table.h"
#include "ui/planning/planning_result_texts.h"
#include "ui/planning/planning_results_apply.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_stored_results.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <type_traits>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

using Target = std::pair<QString, QString>;

// The status and category column texts of a card left out for one deferral category.
struct DeferralTexts {
  // The two texts go into neighbouring columns of the placement table, status fifth and category
  // sixth.
  QString status;
  QString category;
};

// The last line catches every category not named above it, so an unknown or empty category reads
// as a search that ran out of time. A new category needs its own line here and its own count in
// placement_counts, or it is shown and counted as unresolved.
DeferralTexts deferral_texts(const QString& category) {
  if (category == u"manual_unknown") return {u"Beállítás szükséges"_s, u"Elhelyezési mód hiányzik"_s};
  if (category == u"invalid_configuration") return {u"Beállítás kell"_s, u"Hiányzó beállítás"_s};
  if (category == u"dependency") return {u"Előfeltétel hiányzik"_s, u"Függőségre vár"_s};
  if (category == u"no_target") return {u"Nem talált helyet"_s, u"Ebben a futásban"_s};
  return {u"Több idő szükséges"_s, u"A tervezés nem ért végig"_s};
}

// The counts a placement result shows, from its breakdown or, when a result carries none,
// derived from its witness plan.
struct PlacementCounts {
  // Cards the plan gives a place to. They are not part of remaining, so the two never count the
  // same card when the counts are derived below.
  int planned = 0;
  // Unplaced cards the plan leaves out. When derived, it is the sum of the five reason counts that
  // follow; locked cards are held apart and added only for display.
  int remaining = 0;
  int manual = 0;
  int configuration = 0;
  int dependency = 0;
  int no_target = 0;
  // What is left of remaining once the four named reasons are taken away, so it also holds cards
  // whose category has no count of its own.
  int search_unresolved = 0;
  // Locked unplaced cards, kept out of remaining because the run could not plan them. Only the
  // breakdown supplies this number; the derived counts leave it at 0.
  int locked = 0;
};

// Takes the breakdown as it stands when it can be believed, and otherwise sorts each eligible card
// into planned or remaining and each remaining card under one reason.
PlacementCounts placement_counts(const FeasibilityResult& result) {
  const FeasibilityBreakdown& breakdown = result.breakdown;
  // A breakdown with no eligible and no locked cards is taken as absent only if the scope does
  // hold unplaced cards. With an empty scope its zeros are the right answer, so they are returned
  // without deriving anything.
  if (breakdown.eligible_total != 0 || breakdown.locked_excluded != 0 || result.scope.unplaced_card_ids.isEmpty()) {
    return {.planned = breakdown.planned_now,
            .remaining = breakdown.remaining_after_apply,
            .manual = breakdown.manual_decision_required,
            .configuration = breakdown.configuration_required,
            .dependency = breakdown.dependency_waiting,
            .no_target = breakdown.no_target_found,
            .search_unresolved = breakdown.search_unresolved,
            .locked = breakdown.locked_excluded};
  }
  // The plan's own expected cards come first, as they are what the run worked on. Without a plan
  // the unplaced cards of the scope stand in, and all of them end up as remaining.
  QStringList eligible;
  if (result.witness_plan) {
    for (const LessonCard& card : result.witness_plan->expected_cards) eligible.push_back(card.id);
  } else {
    eligible = result.scope.unplaced_card_ids;
  }
  QSet<QString> planned_ids;
  QHash<QString, QString> skip_codes;
  if (result.witness_plan) {
    for (const BatchPlacementItem& item : result.witness_plan->items) planned_ids.insert(item.lesson_id);
    for (const BatchPlacementSkip& skip : result.witness_plan->skipped) {
      // A card skipped more than once keeps its first reason code, so it is counted under one
      // category however many skips name it.
      if (!skip_codes.contains(skip.lesson_id)) skip_codes.insert(skip.lesson_id, skip.reason_code);
    }
  }
  PlacementCounts counts;
  for (const QString& id : eligible) {
    // Being planned wins over being skipped: a card found in both lists is counted as planned and
    // its skip code is never looked at.
    if (planned_ids.contains(id)) {
      ++counts.planned;
      continue;
    }
    ++counts.remaining;
    // A card that is neither planned nor skipped has no code, so it is classified as if the search
    // had stopped before reaching it.
    const QString category = classify_planning_deferral(skip_codes.value(id, QStringLiteral("search_limit")));
    if (category == u"manual_unknown") ++counts.manual;
    else if (category == u"invalid_configuration") ++counts.configuration;
    else if (category == u"dependency") ++counts.dependency;
    else if (category == u"no_target") ++counts.no_target;
  }
  // Each remaining card raised at most one of the four counts, so the difference is the number of
  // cards with any other category. With 10 remaining, 2 manual, 1 configuration, 0 dependency and
  // 3 without a target, 4 are unresolved.
  counts.search_unresolved =
      std::max(0, counts.remaining - counts.manual - counts.configuration - counts.dependency - counts.no_target);
  return counts;
}

// Names only the reasons that occur. Manual 2, no_target 3 and locked 1 give "Beállítás szükséges:
// 2 · Nem talált helyet: 3 · Zárolt, ezért nem tervezhető: 1".
QString breakdown_line(const PlacementCounts& counts) {
  // These labels repeat wording from deferral_texts: the category text for a dependency, the
  // status text for the other four. A wording changed there has to be changed here too, or the
  // summary and the table name the same reason differently.
  const std::array<std::pair<const char16_t*, int>, 5> parts{{{u"Beállítás szükséges", counts.manual},
                                                              {u"Beállítás kell", counts.configuration},
                                                              {u"Függőségre vár", counts.dependency},
                                                              {u"Nem talált helyet", counts.no_target},
                                                              {u"Több idő szükséges", counts.search_unresolved}}};
  QStringList texts;
  for (const auto& [label, count] : parts) {
    if (count != 0) texts.push_back(QStringLiteral("%1: %2").arg(QString::fromUtf16(label), QString::number(count)));
  }
  QString line = texts.isEmpty() ? QStringLiteral("Nincs kimaradó kártya") : texts.join(QStringLiteral(" · "));
  if (counts.locked > 0) line += QStringLiteral(" · Zárolt, ezért nem tervezhető: %1").arg(counts.locked);
  return line;
}

// The second line of an evidence item's obstacle: what proves it.
QString evidence_proof(const BottleneckEvidence& evidence) {
  // Each part is added only when it has something to say, so evidence without detail, cards or
  // exclusions gives an empty text, which joined_lines then drops without leaving a blank line.
  QStringList parts;
  const QString detail = public_planning_text(evidence.detail_hu);
  if (!detail.isEmpty()) parts.push_back(detail);
  const int affected = static_cast<int>(evidence.affected_card_ids.size());
  if (affected > 0) parts.push_back(QStringLiteral("Érintett órák: %1").arg(affected));
  // An exclusion count equal to the number of affected cards is left out. With 4 affected cards, 4
  // exclusions add nothing, while 12 exclusions are shown as a second figure.
  if (evidence.exclusion_count != 0 && evidence.exclusion_count != affected) {
    parts.push_back(QStringLiteral("Nem használható időpontok: %1").arg(evidence.exclusion_count));
  }
  return parts.join(QStringLiteral(" · "));
}

// Puts a line break in only between two texts that both exist; with one empty the other is
// returned unchanged, and with both empty the result is empty.
QString joined_lines(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return first + u'\n' + second;
}

// Tooltip of the disabled apply button while a change set still waits to be opened in the preview.
// It quotes the preview button's caption, so the two have to be changed together.
const QString APPLY_AFTER_PREVIEW_HINT =
    QStringLiteral("A terv az előnézet megnyitása után alkalmazható: nyisd meg az „Előnézet” gombbal.");

// Severe deviations falling from 3 to 1 read "3 → 1". A measured state without a proposal passes
// the same number twice, as in "3 → 3".
QString before_after(int before, int after) {
  return QStringLiteral("%1 → %2").arg(QString::number(before), QString::number(after));
}

// This pair of overloads lets the shared template below ask for a label without knowing which kind
// of result it holds; a further result type would need its own overload.
QString status_label_of(const OptimizationResult& result) { return optimisation_status_label(result.status); }
QString status_label_of(const RegenerationResult& result) { return regeneration_status_label(result.status); }

// The cards still waiting for a place: the unplaced cards of the snapshot's scope (of the whole
// project without one) that take part in planning.
int waiting_card_count(const ProjectAggregate& project, const std::optional<PlanningSnapshot>& snapshot) {
  // Gathers candidate ids first and tests them against the live project afterwards, so both
  // sources go through the same filter.
  QStringList considered;
  if (snapshot) {
    considered = snapshot->scope.unplaced_card_ids;
  } else {
    // Without a snapshot there is no scope to narrow the count, so every card lacking a placement
    // is a candidate.
    for (const auto& [id, card] : project.lesson_cards) {
      if (!project.placements.contains(id)) considered.push_back(id);
    }
  }
  // The snapshot's list may name cards that were placed or removed after it was taken. Asking the
  // project again drops those, as well as cards excluded from planning, so the number fits the
  // present state.
  return static_cast<int>(std::count_if(considered.begin(), considered.end(), [&project](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card != nullptr && card->planning_enabled && !project.placements.contains(id);
  }));
}

}  // namespace

// Only takes over its collaborators; the page stays as it is until the first refresh_result_view.
// The apply object is consulted for one thing, the run last seen in the preview.
PlanningResultsOutcomes::PlanningResultsOutcomes(SessionCommands& commands, PlanningResultsReading reading,
                                                 PlanningResultsWidgets widgets, const PlanningResultsApply& apply)
    : commands_(commands),
      reading_(reading),
      widgets_(widgets),
      apply_(apply) {}

// The mode in the settings decides, not which results happen to be stored, so a result of another
// mode stays hidden. Any mode other than placement and optimisation is shown as a regeneration.
void PlanningResultsOutcomes::refresh_result_view() {
  if (reading_.settings.mode() == PlanningMode::Placement) {
    show_placement_result();
  } else if (reading_.settings.mode() == PlanningMode::Optimisation) {
    // The pointer leads into the stored optional, so no result is copied and it holds only while
    // that result stays stored. A null pointer stands for a mode that has not been run, and its
    // type still selects the right overload.
    show_change_set_outcome(reading_.stored.optimization_result ? &*reading_.stored.optimization_result : nullptr);
  } else {
    show_change_set_outcome(reading_.stored.regeneration_result ? &*reading_.stored.regeneration_result : nullptr);
  }
}

// Both result views call this before adding anything, so no row or side list entry of the earlier
// result remains. There are six widths for seven heads: the last column, the note, gets none.
void PlanningResultsOutcomes::reset_result_table(const QStringList& heads, const std::array<int, 6>& widths) {
  widgets_.center_panel->table_stack->reset(heads, widths);
  widgets_.right_panel->clear_entries();
}

// Adds one row of the placement layout. The detail and the row target are not visible in the
// cells; they travel with the row for result_row_selection_changed to show in the side panel.
void PlanningResultsOutcomes::add_row(const QString& card_id, const QString& profile_id,
                                      const std::optional<GridCell>& target, const QString& week_mode,
                                      const QString& status, const QString& sixth, const QString& note,
                                      const QString& detail,
                                      const std::optional<std::pair<QString, QString>>& row_target) {
  // The order of these seven texts has to match the heads set by show_placement_result: card,
  // profile, target, week, status, category, note.
  widgets_.center_panel->table_stack->append_row(
      card_id,
      {reading_.texts.card_label(card_id), reading_.texts.profile_name(profile_id),
          reading_.texts.target_text(target, profile_id),
       week_mode_label(week_mode), status, sixth, note},
      false, detail, row_target);
}

// Brings the selected row's stored detail and target to the side panel. A row without a detail
// changes nothing there, so what was shown before stays.
void PlanningResultsOutcomes::result_row_selection_changed() {
  const QTableWidget* table = widgets_.center_panel->table_stack->table;
  const int row = table->currentRow();
  // The current row is -1 when nothing is selected, for example after the table was emptied, and a
  // row may lack its first cell; both end the method before the data is read.
  const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
  if (first == nullptr) return;
  const QString detail = first->data(RESULT_DETAIL_ROLE).toString();
  if (detail.isEmpty()) return;
  widgets_.right_panel->show_row_detail(detail, PlanningAdvisorPanel::item_target(first->data(RESULT_TARGET_ROLE)));
}

// Adds rows in a fixed order: planned cards, skipped cards, locked cards, then cards known only
// from evidence. The summary and the buttons follow, and the test for a stale result comes after
// them because it overrides both.
void PlanningResultsOutcomes::show_placement_result() {
  reset_result_table({u"Órakártya"_s, u"Profil"_s, u"Célhely"_s, u"Hét"_s, u"Állapot"_s, u"Kategória"_s,
                      u"Megjegyzés"_s},
                     {220, 140, 160, 80, 120, 130});
  // The titles are set again on every call, since the change set view and the branch for a missing
  // result below give the same tiles other titles.
  widgets_.center_panel->metric_primary->title->setText(QStringLiteral("Tervbe kerül"));
  widgets_.center_panel->metric_secondary->title->setText(QStringLiteral("Elhelyezetlen marad"));
  widgets_.center_panel->metric_tertiary->title->setText(QStringLiteral("Eredmény"));

  // Without a result the first tile counts the cards waiting now instead of planned ones, which is
  // why its title changes too. Both buttons go off and the method ends before anything reads a
  // result.
  if (!reading_.stored.feasibility_result) {
    const int waiting = waiting_card_count(commands_.project(), reading_.settings.snapshot());
    widgets_.center_panel->metric_primary->title->setText(QStringLiteral("Elhelyezésre vár"));
    widgets_.center_panel->metric_primary->set_value(waiting);
    widgets_.center_panel->metric_secondary->set_value(QStringLiteral("—"));
    widgets_.center_panel->metric_tertiary->set_value(QStringLiteral("—"));
    widgets_.right_panel->set_summary(QStringLiteral("Még nincs terv"),
                        QStringLiteral("Készíts tervet az elhelyezések és a kimaradó órák okainak megjelenítéséhez."));
    widgets_.preview_button->setEnabled(false);
    widgets_.apply_button->setEnabled(false);
    const QString lead = waiting > 0 ? QStringLiteral("%1 óra vár elhelyezésre a kijelölt körben. ").arg(waiting)
                                     : QStringLiteral("A kijelölt körben nincs elhelyezésre váró óra. ");
    widgets_.center_panel->table_stack->show_empty(QStringLiteral("Még nincs terv"),
                       lead + QStringLiteral("Indítsd el a tervezést az elhelyezések és a kimaradó órák "
                                             "megjelenítéséhez."));
    widgets_.right_panel->refresh_sections();
    return;
  }

  const FeasibilityResult& result = *reading_.stored.feasibility_result;
  const ProjectAggregate& project = commands_.project();
  const PlacementCounts counts = placement_counts(result);
  // Locked cards also stay without a place, so the user sees them added in: 5 remaining and 2
  // locked show as 7. The breakdown line still names them apart.
  const int visible_remaining = counts.remaining + counts.locked;
  const QString label = feasibility_status_label(result.status);
  widgets_.center_panel->metric_primary->set_value(counts.planned);
  widgets_.center_panel->metric_secondary->set_value(visible_remaining);
  widgets_.center_panel->metric_tertiary->set_value(label);

  // A card deleted since the run is no longer in the project; its row then shows an empty week
  // mode.
  const auto week_of = [&project](const QString& card_id) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    return card ? card->week_mode : QString();
  };
  // Ids that already have a row. Rows from the plan are added without asking it; the locked and
  // evidence passes ask first, so they never repeat a card that the plan has explained more
  // closely.
  QSet<QString> listed;
  if (result.witness_plan) {
    for (const BatchPlacementItem& item : result.witness_plan->items) {
      // An emergency placement is known only by the first word of its message, so a message that
      // begins differently is shown as an ordinary placement that meets the rules.
      const bool emergency = item.message.startsWith(QStringLiteral("Kényszermegoldás"));
      add_row(item.lesson_id, item.profile_id, item.target, week_of(item.lesson_id),
              emergency ? QStringLiteral("Kényszermegoldás") : QStringLiteral("Tervbe kerül"),
              emergency ? QStringLiteral("Alapelvi kivétel") : QStringLiteral("Megfelel"),
              plain_planning_note(item.message));
      listed.insert(item.lesson_id);
    }
    for (const BatchPlacementSkip& skip : result.witness_plan->skipped) {
      const DeferralTexts texts = deferral_texts(classify_planning_deferral(skip.reason_code));
      const QString detail = planning_diagnostic_text(
          {.happened = skip.title,
           .blocker = joined_lines(public_planning_text(skip.reason), public_planning_text(skip.detail)),
           .guidance = public_planning_text(skip.guidance)});
      // Where the row leads, from the closest cause to the most general: the skip's own target,
      // else its first related rule, else the card itself. A skip with a blank target id and the
      // related rules r7 and r9 leads to rule r7.
      Target target{QStringLiteral("cards"), skip.lesson_id};
      // Kind and id count only together; if either is blank, the pair could not name anything to
      // open and the next choice is tried.
      if (!skip.target_kind.trimmed().isEmpty() && !skip.target_id.trimmed().isEmpty()) {
        target = {skip.target_kind, skip.target_id};
      } else if (!skip.related_rule_ids.isEmpty()) {
        target = {QStringLiteral("rule"), skip.related_rule_ids.front()};
      }
      add_row(skip.lesson_id, skip.profile_id, std::nullopt, week_of(skip.lesson_id), texts.status, texts.category,
              public_planning_text(skip.reason), detail, target);
      listed.insert(skip.lesson_id);
    }
  }

  // The locked count comes from the breakdown alone, so a result with derived counts adds no such
  // rows. All locked cards share one detail text, built once before the loop.
  if (counts.locked > 0) {
    const QString detail = planning_diagnostic_text({.happened = QStringLiteral("Az óra elhelyezetlen és zárolt."),
                                                     .blocker = QStringLiteral("A tervező zárolt órát nem helyezhet el."),
                                                     .guidance = QStringLiteral("Oldd fel az órakártya zárolását, majd "
                                                                                "készíts új tervet.")});
    for (const QString& id : result.scope.unplaced_card_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      // Whether a card is locked is read from the project as it is now, not from the run, so the
      // number of rows may differ from the count once cards have been unlocked or removed.
      if (listed.contains(id) || card == nullptr || !card->is_locked) continue;
      add_row(id, card_profile_id(project, *card), std::nullopt, card->week_mode, QStringLiteral("Zárolt"),
              QStringLiteral("Feloldás szükséges"), QStringLiteral("A tervező ezt az órát nem módosíthatja."), detail,
              Target{QStringLiteral("cards"), id});
      listed.insert(id);
    }
  }

  // Every piece of evidence gets an entry in the bottleneck list, but table rows only for affected
  // cards not listed yet. A card named by two pieces of evidence has one row, explained by the
  // first.
  for (const BottleneckEvidence& evidence : result.evidence) {
    const int affected = static_cast<int>(evidence.affected_card_ids.size());
    const QString detail = planning_diagnostic_text(
        {.happened = evidence.title_hu,
         .blocker = joined_lines(public_planning_text(evidence.explanation_hu), evidence_proof(evidence)),
         .guidance = public_planning_text(evidence.guidance_hu)});
    // Evidence that names no target leads to its first affected card. With no affected card
    // either, the id stays empty and the entry is added without a target.
    const QString target_id = !evidence.target_id.isEmpty() ? evidence.target_id
                              : affected > 0                ? evidence.affected_card_ids.front()
                                                            : QString();
    QListWidgetItem* item = PlanningAdvisorPanel::add_item(
        widgets_.right_panel->bottlenecks, QStringLiteral("%1 · %2").arg(QString::number(affected),
            public_planning_text(evidence.title_hu)),
        target_id.isEmpty() ? std::nullopt : std::optional<Target>(Target{evidence.target_kind, target_id}), detail);
    // Gives assistive tools the full explanation, since the visible entry holds just the number of
    // cards and a title.
    item->setData(Qt::AccessibleDescriptionRole, detail);
    const DeferralTexts texts = deferral_texts(classify_planning_deferral(evidence.category));
    for (const QString& id : evidence.affected_card_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (listed.contains(id) || card == nullptr) continue;
      add_row(id, card_profile_id(project, *card), std::nullopt, card->week_mode, texts.status, texts.category,
              evidence.explanation_hu, detail,
              Target{evidence.target_kind, evidence.target_id.isEmpty() ? id : evidence.target_id});
      listed.insert(id);
    }
  }

  widgets_.right_panel->list_suggestions(result.advisor);

  // Three lines: planned against left out, the reasons for those left out, and how far the search
  // went within the budget of this mode.
  const QString stats = QStringLiteral("Tervbe kerül: %1 · Elhelyezetlen marad: %2")
      .arg(QString::number(counts.planned), QString::number(visible_remaining)) +
                        u'\n' + breakdown_line(counts) + u'\n' +
                        result_search_stats_for_budget(result.explored_states, result.elapsed_ms,
                            reading_.stored.budget(reading_.settings.mode()));
  // The success tone needs nothing left without a place, locked cards included: 0 remaining with 1
  // locked is still a warning.
  widgets_.right_panel->set_summary(label, result.message_hu, stats,
                      visible_remaining == 0 ? QStringLiteral("success") : QStringLiteral("warning"));
  show_school_remaining(result);

  const bool has_items = result.witness_plan && !result.witness_plan->items.empty();
  // The fingerprint stored with the result is compared with the present one; a difference means
  // the plan was computed from another state of the project.
  const bool current = result.snapshot_fingerprint == reading_.currency.current_fingerprint();
  // A single issue of severity "error" in the plan keeps it from being applied. The preview does
  // not depend on this, so the plan can still be looked at.
  const bool has_error = result.witness_plan &&
                         std::any_of(result.witness_plan->issues.begin(), result.witness_plan->issues.end(),
                                     [](const CheckIssue& issue) { return issue.severity == u"error"; });
  // Needs only planned items, unlike the apply button: an outdated plan may still be opened for
  // viewing.
  widgets_.preview_button->setEnabled(has_items);
  // A result shown while the engine works (a reopened variant) waits for the work to end.
  widgets_.apply_button->setEnabled(has_items && current && !has_error && !reading_.runs.is_busy());
  // Has to come after the normal summary, because it replaces it. The rows stay in the table, so
  // the old plan can be read while the summary asks for a new run.
  if (!current) {
    emit statusChanged(QStringLiteral("Elavult eredmény"));
    widgets_.apply_button->setEnabled(false);
    widgets_.right_panel->set_summary(QStringLiteral("Elavult eredmény"),
                        QStringLiteral("A projekt az elemzés óta megváltozott. A tervet újra kell számítani."), {},
                        QStringLiteral("warning"));
  }
  // These steps close the method because they work on what was added above: the side sections need
  // their entries, the columns their texts, and the filter its rows, so that a search still in the
  // field applies to the new rows too.
  widgets_.right_panel->refresh_sections();
  widgets_.center_panel->table_stack->fit_columns();
  widgets_.center_panel->filter_rows();
}

// Compares the plan with the whole project rather than with the planned scope, and hands the panel
// its lines and whether to offer more than the current scope.
void PlanningResultsOutcomes::show_school_remaining(const FeasibilityResult& result) {
  // A plan of one class says nothing of the rest of the school: what stays without a place
  // there, and the cards of the plan that have no room, are said beside it.
  const ProjectAggregate& project = commands_.project();
  // The planned ids are kept twice: as a set for the quick test in the loop over all cards, and as
  // a list because the room count takes one.
  QSet<QString> planned;
  QStringList planned_ids;
  if (result.witness_plan) {
    for (const BatchPlacementItem& item : result.witness_plan->items) {
      planned.insert(item.lesson_id);
      planned_ids.push_back(item.lesson_id);
    }
  }
  // With 40 unplaced cards that take part in planning and a plan that places 25 of them, 15 are
  // counted. Locked cards are included, as only planning_enabled is asked.
  int waiting = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.planning_enabled && !project.placements.contains(id) && !planned.contains(id)) ++waiting;
  }
  QStringList lines;
  if (waiting > 0) {
    lines.push_back(QStringLiteral("Az iskolában a terv után is elhelyezetlen: %1")
                        .arg(lessons_of_total_text(waiting, static_cast<int>(project.lesson_cards.size()))));
  }
  // Counts the plan's cards that lack a room. The text then depends on whether this mode assigns
  // rooms: if so, it announces the attempt made when applying, otherwise it only states the
  // number.
  const int roomless = cards_without_room(project, planned_ids);
  if (roomless > 0 && reading_.stored.assigns_rooms(reading_.settings.mode())) {
    // The apply looks for their rooms; what it found is said once it has run.
    lines.push_back(QStringLiteral("A tervben %1 órának még nincs helyisége; alkalmazáskor a tervező megpróbál "
                                   "termet rendelni hozzájuk.")
                        .arg(roomless));
  } else if (roomless > 0) {
    lines.push_back(QStringLiteral("A tervben: ") + cards_without_room_text(roomless));
  }
  // The flag is true only if cards still wait and the scope is not already the whole project,
  // since there would be nothing wider to plan. The call is made even when there are no lines to
  // show.
  widgets_.right_panel->show_school_remaining(lines.join(u'\n'),
                                     waiting > 0 && reading_.settings.scope_key() != QLatin1String("project"));
}

// The two overloads give refresh_result_view plain functions to call, while the work they share
// stays in one template used in this source file alone.
void PlanningResultsOutcomes::show_change_set_outcome(const OptimizationResult* result) {
  show_change_set_result(result);
}

void PlanningResultsOutcomes::show_change_set_outcome(const RegenerationResult* result) {
  show_change_set_result(result);
}

// Handles three cases in turn: no run yet, a run without a proposal, and a proposal with changes.
// The first two switch both buttons off and return early, so everything after them may rely on a
// change set.
template <typename Result>
void PlanningResultsOutcomes::show_change_set_result(const Result* result) {
  reset_result_table({u"Óra / feladat"_s, u"Profil"_s, u"Korábbi hely"_s, u"Új javaslat"_s, u"Állapot"_s,
                      u"Kötelező szabály"_s, u"Megjegyzés"_s},
                     {180, 115, 145, 145, 122, 130});
  widgets_.center_panel->metric_primary->title->setText(QStringLiteral("Súlyos eltérések"));
  widgets_.center_panel->metric_primary->setToolTip(
      QStringLiteral("Ezt alacsonyabb prioritású javulás nem növelheti."));
  widgets_.center_panel->metric_secondary->title->setText(QStringLiteral("Elhelyezetlen órák"));
  widgets_.center_panel->metric_tertiary->title->setText(QStringLiteral("Megváltozott órák"));

  // Before a run, and after one that proposes nothing, the tiles count what the project
  // holds: no change is counted while there is no proposal to change anything.
  if (result == nullptr) {
    widgets_.center_panel->metric_primary->set_value(QStringLiteral("—"));
    widgets_.center_panel->metric_secondary->set_value(waiting_card_count(commands_.project(),
        reading_.settings.snapshot()));
    widgets_.center_panel->metric_tertiary->set_value(QStringLiteral("—"));
    widgets_.right_panel->set_summary(QStringLiteral("Még nincs elemzés"),
                        QStringLiteral("Indítsd el a tervezést a jelenlegi állapot és a javaslat összehasonlításához."));
    widgets_.preview_button->setEnabled(false);
    widgets_.apply_button->setEnabled(false);
    widgets_.center_panel->table_stack->show_empty(QStringLiteral("Még nincs javaslat"),
                       QStringLiteral("Indítsd el a tervezést az összehasonlítható változtatásokhoz."));
    widgets_.right_panel->refresh_sections();
    return;
  }

  const QString label = status_label_of(*result);
  const QString search_stats =
      result_search_stats_for_budget(result->explored_states, result->elapsed_ms,
          reading_.stored.budget(reading_.settings.mode()));

  // A run may end without a proposal. Its message then takes the place of the table, while its
  // suggestions and search figures are still shown in the side panel.
  if (!result->change_set) {
    bool measured = false;
    // Only an optimisation carries baseline metrics. The branch is dropped when the template is
    // built for a regeneration, so that type needs no such member; a plain if would not compile
    // there without it.
    if constexpr (std::is_same_v<Result, OptimizationResult>) {
      if (result->baseline_metrics) {
        const PlanningComparisonMetrics& baseline = *result->baseline_metrics;
        // Nothing is proposed, so the measured value stands on both sides of the arrow: 3 severe
        // deviations read "3 → 3".
        widgets_.center_panel->metric_primary->set_value(before_after(baseline.severe_deviations,
            baseline.severe_deviations));
        widgets_.center_panel->metric_secondary->set_value(before_after(baseline.unplaced_count,
            baseline.unplaced_count));
        measured = true;
      }
    }
    // Without a baseline only the number of waiting cards can be told from the project; the severe
    // deviations were not measured and show a dash rather than a misleading zero.
    if (!measured) {
      widgets_.center_panel->metric_primary->set_value(QStringLiteral("—"));
      widgets_.center_panel->metric_secondary->set_value(waiting_card_count(commands_.project(),
          reading_.settings.snapshot()));
    }
    widgets_.center_panel->metric_tertiary->set_value(QStringLiteral("—"));
    // The warning tone is for a search that examined something and still found no proposal; with
    // no explored states the result is shown as neutral.
    widgets_.right_panel->set_summary(label, result->message_hu, search_stats,
                        result->explored_states > 0 ? QStringLiteral("warning") : QStringLiteral("neutral"));
    widgets_.preview_button->setEnabled(false);
    widgets_.apply_button->setEnabled(false);
    if (result->movable_scope.closure_required) {
      // Constructing the item with a list as its parent inserts it at the end, and the list owns
      // and deletes it, so no pointer is kept.
      new QListWidgetItem(QStringLiteral("Az együtt kezelendő órák bevonását jóvá kell hagynod"),
          widgets_.right_panel->bottlenecks);
    }
    widgets_.right_panel->list_suggestions(result->advisor);
    widgets_.center_panel->table_stack->show_empty(label, result->message_hu);
    widgets_.right_panel->refresh_sections();
    return;
  }

  // Refers into the stored result without copying it, so the stored result must not be replaced
  // while this method runs.
  const PlanningChangeSet& change_set = *result->change_set;
  const PlanningComparisonMetrics& before = change_set.before_metrics;
  const PlanningComparisonMetrics& after = change_set.after_metrics;
  widgets_.center_panel->metric_primary->set_value(before_after(before.severe_deviations, after.severe_deviations));
  widgets_.center_panel->metric_secondary->set_value(before_after(before.unplaced_count, after.unplaced_count));
  widgets_.center_panel->metric_tertiary->set_value(static_cast<int>(change_set.changed_card_ids.size()));

  const ProjectAggregate& project = commands_.project();
  for (const PlacementChange& change : change_set.changes) {
    const LessonCard* card = project.lesson_cards.find(change.card_id);
    // As in the placement view, the opening word of the reason marks an emergency. It takes
    // precedence over the change type, so an emergency placement is not shown as an ordinary one.
    const bool emergency = change.reason_hu.startsWith(QStringLiteral("Kényszermegoldás"));
    // Only the type "Place" reads as a new placement; every other type is shown as a move.
    const QString status = emergency                      ? QStringLiteral("Kényszermegoldás")
                           : change.change_type == u"Place" ? QStringLiteral("Elhelyezés")
                                                            : QStringLiteral("Áthelyezés");
    widgets_.center_panel->table_stack->append_row(change.card_id,
                      {reading_.texts.card_label(change.card_id),
                       reading_.texts.profile_name(card ? card_profile_id(project, *card) : QString()),
                       reading_.texts.placement_text(change.before), reading_.texts.placement_text(change.after),
                       status,
                       emergency ? QStringLiteral("Alapelvi kivétel") : QStringLiteral("Megfelel"),
                       plain_planning_note(change.reason_hu)},
                      true, {}, std::nullopt);
  }

  // The mandatory errors are counted anew with the check service on both sets of placements; the
  // figures after them come from the metrics stored in the change set.
  const QStringList stats{
      QStringLiteral("Kötelező hibák: %1")
          .arg(before_after(check_error_count(commands_.check_service(), change_set.before_placements),
                            check_error_count(commands_.check_service(), change_set.after_placements))),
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
  widgets_.right_panel->set_summary(label, result->message_hu, stats.join(QStringLiteral(" · ")),
      QStringLiteral("success"));

  // A lower penalty is better, so only a fall is reported: from 120 to 95 gives an entry with 25.
  // An equal or higher value adds none, though the summary still shows both numbers.
  if (after.student_quality_penalty < before.student_quality_penalty) {
    new QListWidgetItem(QStringLiteral("A tanulói órarend minőségi eltérése %1 egységgel csökkent")
                            .arg(before.student_quality_penalty - after.student_quality_penalty),
                        widgets_.right_panel->bottlenecks);
  }
  // Tells the user that protection narrowed the search. The test for an empty list is also what
  // allows the first protected card to be taken below.
  if (!result->movable_scope.protected_card_ids.isEmpty()) {
    auto* item = new QListWidgetItem(QStringLiteral("A védelem szűkíti a lehetséges javításokat"),
        widgets_.right_panel->advisor);
    // The target is stored as kind and id, in that order, and leads to the first protected card as
    // a starting point.
    item->setData(Qt::UserRole, QStringList{QStringLiteral("cards"), result->movable_scope.protected_card_ids.front()});
    item->setData(Qt::ToolTipRole, QStringLiteral("A külön védett órák változatlanok maradtak. Ha több lehetőséget "
                                                  "szeretnél, vizsgáld felül a védelmet."));
  }

  // A run that left cards out says why beside the part of the plan it offers.
  widgets_.right_panel->list_suggestions(result->advisor);

  // Asks about the change set as a whole; as the message further down says, altered planning
  // settings make it outdated just as an altered project does.
  const bool current = reading_.currency.change_set_is_current(change_set);
  // Stricter than in the placement view: an outdated change set cannot be opened, because opening
  // it is the step that allows it to be applied.
  widgets_.preview_button->setEnabled(current && !change_set.changes.empty());
  // A change set is applied only after its preview was opened.
  widgets_.apply_button->setEnabled(current && apply_.previewed_run_id() == change_set.run_id
      && !reading_.runs.is_busy());
  // A disabled button says why: the plan waits for its preview, not for another run.
  const bool awaits_preview = current && !change_set.changes.empty() && apply_.previewed_run_id() != change_set.run_id;
  // Set anew each time a change set is shown, so the hint disappears on the refresh after the
  // preview was opened.
  widgets_.apply_button->setToolTip(awaits_preview ? APPLY_AFTER_PREVIEW_HINT : QString());
  // The buttons need no further change here, since both conditions above already include current.
  // Only the success summary set earlier has to be replaced.
  if (!current) {
    emit statusChanged(QStringLiteral("Elavult eredmény"));
    widgets_.right_panel->set_summary(QStringLiteral("Elavult eredmény"),
                        QStringLiteral("A projekt vagy a tervezési beállítások az eredmény elkészítése óta "
                                       "megváltoztak. A tervet újra kell számítani."),
                        {}, QStringLiteral("warning"));
  }
  widgets_.right_panel->refresh_sections();
  widgets_.center_panel->table_stack->fit_columns();
  widgets_.center_panel->filter_rows();
}

// --- Scope and protection previews ----------------------------------------------------

void PlanningResultsOutcomes::show_card_preview(const QStringList& card_ids,
                                            const std::function<QString(const QString&)>& status_of,
                                            const QString& note, const QString& title) {
  // Every row is listed: a search or filter left from the result would hide some of them.
  widgets_.center_panel->search->clear();
  // The search and the filter are reset before the rows are added, so the call to filter_rows at
  // the end works on cleared settings.
  widgets_.center_panel->result_filter->setCurrentIndex(0);
  // Removes the rows but not the stored result; the next refresh_result_view builds the result
  // table again.
  widgets_.center_panel->table_stack->table->setRowCount(0);
  // A row target of the replaced rows no longer names a listed row.
  widgets_.right_panel->forget_row_target();
  const ProjectAggregate& project = commands_.project();
  // An id whose card is gone still gets a row, with an empty week mode, so the list stays as long
  // as the scope it describes.
  for (const QString& id : card_ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    add_row(id, card_profile_id_or_empty(project, id), std::nullopt, card ? card->week_mode : QString(), status_of(id),
            QStringLiteral("—"), note);
  }
  widgets_.center_panel->results_title->setText(title);
  if (widgets_.center_panel->table_stack->table->rowCount() > 0) {
    widgets_.center_panel->filter_rows();
  } else {
    widgets_.center_panel->table_stack->show_empty(QStringLiteral("Nincs érintett óra"),
                       QStringLiteral("A jelenlegi hatókörben nincs megjeleníthető órakártya."));
  }
}

// Lists the cards of the snapshot's scope, but asks the live project which of them are placed.
// Without a snapshot there is no scope to show, and the table and status stay unchanged.
void PlanningResultsOutcomes::show_scope_preview() {
  if (!reading_.settings.snapshot()) return;
  const ProjectAggregate& project = commands_.project();
  // The status function holds a reference to the project. That is enough, because
  // show_card_preview calls it while building the rows and does not keep it.
  show_card_preview(
      reading_.settings.snapshot()->scope.card_ids,
      [&project](const QString& id) {
        return project.placements.contains(id) ? QStringLiteral("Rögzített") : QStringLiteral("Elhelyezetlen");
      },
      QStringLiteral("Az érintett órák előnézete"), QStringLiteral("Érintett órák előnézete"));
  emit statusChanged(QStringLiteral("Az érintett órák előnézete"));
}

// Shows how the chosen protection divides the scope. Like the scope preview, it does nothing until
// a snapshot exists.
void PlanningResultsOutcomes::show_protection_preview() {
  if (!reading_.settings.snapshot()) return;
  // Fetched once and kept for the whole method, so the row texts and the number in the status line
  // describe the same division.
  const MaterializedMovableScope movable = reading_.settings.current_movable_scope();
  show_card_preview(
      movable.scope_card_ids,
      [&movable](const QString& id) {
        // Protection is asked first, so a card found in both lists reads as protected. A card in
        // neither is shown as unplaced.
        if (movable.protected_card_ids.contains(id)) return QStringLiteral("Védett");
        if (movable.movable_card_ids.contains(id)) return QStringLiteral("Mozgatható");
        return QStringLiteral("Elhelyezetlen");
      },
      QStringLiteral("Ez az óra a kiválasztott védelem szerint kezelhető."), QStringLiteral("Védelem előnézete"));
  // Counts within the scope cards rather than taking the length of the protected list, so the
  // number matches the rows marked as protected: 12 cards in scope with 4 of them protected give
  // "4 védett".
  const auto protected_count = std::count_if(movable.scope_card_ids.begin(), movable.scope_card_ids.end(),
                                             [&movable](const QString& id) {
                                               return movable.protected_card_ids.contains(id);
                                             });
  emit statusChanged(QStringLiteral("Védelem előnézete · %1 védett").arg(protected_count));
}

}  // namespace zorvek
