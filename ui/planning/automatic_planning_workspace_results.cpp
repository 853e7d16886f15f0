/*
 * Draws the outcome of a planning run: metrics, result table, advisor lists and the preview and
 * apply buttons. refresh_result_view picks the stored result by mode_; for a placement, rows come
 * from planned items, skips, locked cards and evidence, with a set of listed ids keeping the last
 * two from repeating a card. Rows and list items carry detail text and a navigation target in data
 * roles, which the selection handlers read back. selected_result_target_ holds the chosen row's
 * target until an advisor selection or a rebuild clears it. Lists must be filled before
 * refresh_advisor_sections runs, and rows before filter_rows.
 */
#include "ui/planning/automatic_planning_workspace.h"

#include "application/planning/services/planning_deferral_categories.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/workspace/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "models/editing_session.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <array>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

using Target = std::pair<QString, QString>;

// Index of the "Állapot" column. It has to match the header order in show_placement_result and the
// position of status in the array add_row builds, because filter_rows reads the status back from
// the cell text at this index.
constexpr int STATUS_COLUMN = 4;

// The status and category column texts of a card left out for one deferral category.
struct DeferralTexts {
  QString status;
  QString category;
};

// The status strings returned here are also matched literally by filter_admits, so rewording one
// without the other makes the filter miss those rows.
DeferralTexts deferral_texts(const QString& category) {
  if (category == u"manual_unknown") return {u"Beállítás szükséges"_s, u"Elhelyezési mód hiányzik"_s};
  if (category == u"invalid_configuration") return {u"Beállítás kell"_s, u"Hiányzó beállítás"_s};
  if (category == u"dependency") return {u"Előfeltétel hiányzik"_s, u"Függőségre vár"_s};
  if (category == u"no_target") return {u"Nem talált helyet"_s, u"Ebben a futásban"_s};
  // Fallback for a category none of the cases above names, so an unfamiliar category reads as a
  // search that ran out of time.
  return {u"Több idő szükséges"_s, u"A tervezés nem ért végig"_s};
}

// The statuses each entry of the result filter admits; an entry not listed admits all.
bool filter_admits(const QString& entry, const QString& status) {
  if (entry.isEmpty() || entry == u"Minden") return true;
  if (entry == u"Tervbe kerül") return status == u"Tervben" || status == u"Tervbe kerül" || status == u"Megvalósítható";
  // The filter entry uses the category wording while the status column says something else for the
  // same cards, so this pair needs its own case; a plain comparison would match no dependency row.
  if (entry == u"Függőségre vár") return status == u"Előfeltétel hiányzik";
  // With no case of its own, an entry admits just the rows whose status text is identical to it:
  // "Zárolt" keeps the locked rows and hides the others.
  return status == entry;
}

// Returns its own leading space so callers can append it straight after a label: "08:00" and
// "08:45" give " (08:00–08:45)". If either end is missing the result is empty, and the label
// stands alone without stray brackets.
QString clock_interval(const QString& start, const QString& end) {
  if (start.isEmpty() || end.isEmpty()) return {};
  return QStringLiteral(" (%1–%2)").arg(start, end);
}

// The counts a placement result shows, from its breakdown or, when a result carries none,
// derived from its witness plan.
struct PlacementCounts {
  int planned = 0;
  // Does not include locked cards; show_placement_result adds the two for the total it displays.
  int remaining = 0;
  int manual = 0;
  int configuration = 0;
  int dependency = 0;
  int no_target = 0;
  int search_unresolved = 0;
  // Filled from the breakdown alone. Counts derived from a witness plan leave it at 0, so no
  // locked rows are listed for such a result.
  int locked = 0;
};

PlacementCounts placement_counts(const FeasibilityResult& result) {
  const FeasibilityBreakdown& breakdown = result.breakdown;
  // A breakdown of zeros is ambiguous: it may mean nothing to plan or no breakdown at all. It is
  // taken at face value if it has a nonzero total or locked count, or if the scope has no unplaced
  // cards; zeros beside a non-empty scope lead to the derivation below.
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
  // The cards to account for are those the plan expected to handle. Without a plan they are the
  // unplaced cards of the scope, and all of them then count as remaining.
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
      // The first skip recorded for a card decides its reason; later skips of the same card are
      // ignored, so a card adds to one category at most.
      if (!skip_codes.contains(skip.lesson_id)) skip_codes.insert(skip.lesson_id, skip.reason_code);
    }
  }
  PlacementCounts counts;
  for (const QString& id : eligible) {
    if (planned_ids.contains(id)) {
      ++counts.planned;
      continue;
    }
    ++counts.remaining;
    // A card neither planned nor skipped has no recorded reason and is classified as if the search
    // had hit its limit.
    const QString category = classify_planning_deferral(skip_codes.value(id, QStringLiteral("search_limit")));
    if (category == u"manual_unknown") ++counts.manual;
    else if (category == u"invalid_configuration") ++counts.configuration;
    else if (category == u"dependency") ++counts.dependency;
    else if (category == u"no_target") ++counts.no_target;
  }
  // Whatever the four named categories do not explain is unresolved search. With 5 eligible cards,
  // 2 planned, 1 waiting on a dependency and 1 without a target, remaining is 3 and this becomes 3
  // - 2 = 1. Categories outside the four need no branch of their own, since the subtraction picks
  // them up.
  counts.search_unresolved =
      std::max(0, counts.remaining - counts.manual - counts.configuration - counts.dependency - counts.no_target);
  return counts;
}

// Zero counts are left out, so manual = 2 and no_target = 1 give "Beállítás szükséges: 2 · Nem
// talált helyet: 1". If the five counts are all zero, a sentence saying that no card is left out
// takes their place. Locked cards are appended afterwards in both cases, because they are not
// among the five parts.
QString breakdown_line(const PlacementCounts& counts) {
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
  QStringList parts;
  const QString detail = public_planning_text(evidence.detail_hu);
  if (!detail.isEmpty()) parts.push_back(detail);
  const int affected = static_cast<int>(evidence.affected_card_ids.size());
  if (affected > 0) parts.push_back(QStringLiteral("Érintett órák: %1").arg(affected));
  // The exclusion count is shown only if it adds something. With 4 affected cards and 4 exclusions
  // just the affected count appears; with 9 exclusions both numbers do.
  if (evidence.exclusion_count != 0 && evidence.exclusion_count != affected) {
    parts.push_back(QStringLiteral("Nem használható időpontok: %1").arg(evidence.exclusion_count));
  }
  return parts.join(QStringLiteral(" · "));
}

// Puts a line break only between two non-empty texts, so a missing reason or proof leaves no blank
// line in the detail.
QString joined_lines(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return first + u'\n' + second;
}

// The list given as parent takes ownership of the new item, so the returned pointer is for further
// setup and is valid only until the list is cleared. The target is stored as a two-string list
// that target_of unpacks, and the detail goes in the tooltip role, from which
// advisor_selection_changed fills the detail pane.
QListWidgetItem* advisor_item(QListWidget* list, const QString& text, const std::optional<Target>& target,
                              const QString& detail) {
  auto* item = new QListWidgetItem(public_planning_text(text), list);
  if (target) item->setData(Qt::UserRole, QStringList{target->first, target->second});
  item->setData(Qt::ToolTipRole, detail);
  return item;
}

std::optional<Target> target_of(const QVariant& data) {
  const QStringList pair = data.toStringList();
  // Data that was never set converts to an empty list, so an item without a target comes back as
  // nullopt here and needs no separate marker.
  if (pair.size() != 2) return std::nullopt;
  return Target{pair[0], pair[1]};
}

}  // namespace

// The widgets must exist before this runs, because connect takes their pointers. Each handler body
// goes through run_guarded under its own name.
void AutomaticPlanningWorkspace::connect_result_controls() {
  connect(search, &QLineEdit::textChanged, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::search", [this] { filter_rows(); }); });
  connect(result_filter, &QComboBox::currentTextChanged, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::result_filter", [this] { filter_rows(); }); });
  connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::result_selection", [this] { result_row_selection_changed(); });
  });
  // Both lists share one handler, and the row passed along is not used: the handler asks which
  // list is active and reads its current item. That is also why a tab change can simply pass -1.
  for (QListWidget* list : {bottlenecks, advisor}) {
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
      run_guarded("AutomaticPlanningWorkspace::advisor_selection", [this, row] { advisor_selection_changed(row); });
    });
  }
  connect(advisor_tabs, &QTabWidget::currentChanged, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::advisor_tab", [this] { advisor_selection_changed(-1); });
  });
  connect(advisor_open, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::advisor_open", [this] { open_advisor_target(); }); });
}

// Any mode other than "placement" and "optimisation" is drawn as a regeneration. A null pointer
// tells show_change_set_outcome that the mode has no result yet.
void AutomaticPlanningWorkspace::refresh_result_view() {
  if (mode_ == u"placement") {
    show_placement_result();
  } else if (mode_ == u"optimisation") {
    show_change_set_outcome(optimization_result ? &*optimization_result : nullptr);
  } else {
    show_change_set_outcome(regeneration_result ? &*regeneration_result : nullptr);
  }
}

// Has to run before rows are added, since append_result_row adds at the end and would otherwise
// leave the previous result on top. The table must already have its seven columns, because setting
// header labels does not create any. Six widths are given for them; the last column keeps whatever
// width it has.
void AutomaticPlanningWorkspace::reset_result_table(const QStringList& heads, const std::array<int, 6>& widths) {
  table->setRowCount(0);
  table->setHorizontalHeaderLabels(heads);
  for (int column = 0; column < 6; ++column) table->setColumnWidth(column, widths[static_cast<size_t>(column)]);
  // The remembered target came from a row that no longer exists, so keeping it would let the open
  // button navigate to an item of the previous result.
  selected_result_target_.reset();
  bottlenecks->clear();
  advisor->clear();
}

void AutomaticPlanningWorkspace::show_placement_result() {
  reset_result_table({u"Órakártya"_s, u"Profil"_s, u"Célhely"_s, u"Hét"_s, u"Állapot"_s, u"Kategória"_s,
                      u"Megjegyzés"_s},
                     {220, 140, 160, 80, 120, 130});
  metric_primary->title->setText(QStringLiteral("Tervbe kerül"));
  metric_secondary->title->setText(QStringLiteral("Elhelyezetlen marad"));
  metric_tertiary->title->setText(QStringLiteral("Eredmény"));

  // With no result yet, the first metric is relabelled to show how many cards wait, and both
  // buttons are disabled. The advisor sections are still refreshed so the now empty lists hide
  // their tabs, and the early return keeps the code below from dereferencing an empty optional.
  if (!feasibility_result) {
    const int waiting = waiting_card_count();
    metric_primary->title->setText(QStringLiteral("Elhelyezésre vár"));
    metric_primary->set_value(waiting);
    metric_secondary->set_value(QStringLiteral("—"));
    metric_tertiary->set_value(QStringLiteral("—"));
    set_advisor_summary(QStringLiteral("Még nincs terv"),
                        QStringLiteral("Készíts tervet az elhelyezések és a kimaradó órák okainak megjelenítéséhez."));
    preview_button->setEnabled(false);
    apply_button->setEnabled(false);
    const QString lead = waiting > 0 ? QStringLiteral("%1 óra vár elhelyezésre a kijelölt körben. ").arg(waiting)
                                     : QStringLiteral("A kijelölt körben nincs elhelyezésre váró óra. ");
    show_empty_results(QStringLiteral("Még nincs terv"),
                       lead + QStringLiteral("Indítsd el a tervezést az elhelyezések és a kimaradó órák "
                                             "megjelenítéséhez."));
    refresh_advisor_sections();
    return;
  }

  const FeasibilityResult& result = *feasibility_result;
  const ProjectAggregate& project = session.project();
  const PlacementCounts counts = placement_counts(result);
  // Locked cards stay unplaced too, so they join the visible total: 3 remaining and 2 locked show
  // as 5. The breakdown line still names the locked ones separately.
  const int visible_remaining = counts.remaining + counts.locked;
  const QString label = feasibility_status_label(result.status);
  metric_primary->set_value(counts.planned);
  metric_secondary->set_value(visible_remaining);
  metric_tertiary->set_value(label);

  // The week mode is looked up in the project as it is now; a card deleted since the run yields an
  // empty string instead of a null dereference.
  const auto week_of = [&project](const QString& card_id) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    return card ? card->week_mode : QString();
  };
  QSet<QString> listed;
  if (result.witness_plan) {
    for (const BatchPlacementItem& item : result.witness_plan->items) {
      // An emergency placement is recognised by the opening word of its message, there being no
      // flag read here. If that wording changes where the message is produced, these rows would be
      // shown as ordinary placements.
      const bool emergency = item.message.startsWith(QStringLiteral("Kényszermegoldás"));
      add_row(item.lesson_id, item.profile_id, item.target, week_of(item.lesson_id),
              emergency ? QStringLiteral("Kényszermegoldás") : QStringLiteral("Tervbe kerül"),
              emergency ? QStringLiteral("Alapelvi kivétel") : QStringLiteral("Megfelel"), item.message);
      listed.insert(item.lesson_id);
    }
    for (const BatchPlacementSkip& skip : result.witness_plan->skipped) {
      const DeferralTexts texts = deferral_texts(classify_planning_deferral(skip.reason_code));
      const QString detail = planning_diagnostic_text(
          {.happened = skip.title,
           .blocker = joined_lines(public_planning_text(skip.reason), public_planning_text(skip.detail)),
           .guidance = public_planning_text(skip.guidance)});
      // Where the row leads is decided in three steps: the skip's own target if both its kind and
      // id are non-blank, otherwise the first related rule, otherwise the card itself. A skip with
      // a kind but a blank id and one related rule therefore opens the rule.
      Target target{QStringLiteral("cards"), skip.lesson_id};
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

  if (counts.locked > 0) {
    const QString detail = planning_diagnostic_text({.happened = QStringLiteral("Az óra elhelyezetlen és zárolt."),
                                                     .blocker = QStringLiteral("A tervező zárolt órát nem helyezhet el."),
                                                     .guidance = QStringLiteral("Oldd fel az órakártya zárolását, majd "
                                                                                "készíts új tervet.")});
    for (const QString& id : result.scope.unplaced_card_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      // Ids come from the scope of the run while cards come from the current project, so a card
      // may have been deleted or unlocked meanwhile; such ids get no locked row.
      if (listed.contains(id) || card == nullptr || !card->is_locked) continue;
      add_row(id, card_profile_id(project, *card), std::nullopt, card->week_mode, QStringLiteral("Zárolt"),
              QStringLiteral("Feloldás szükséges"), QStringLiteral("A tervező ezt az órát nem módosíthatja."), detail,
              Target{QStringLiteral("cards"), id});
      listed.insert(id);
    }
  }

  // Each piece of evidence adds one entry to the causes list and then rows for affected cards that
  // have none yet. A card already shown as skipped keeps that row, and if two pieces of evidence
  // name the same new card, the first one supplies its row.
  for (const BottleneckEvidence& evidence : result.evidence) {
    const int affected = static_cast<int>(evidence.affected_card_ids.size());
    const QString detail = planning_diagnostic_text(
        {.happened = evidence.title_hu,
         .blocker = joined_lines(public_planning_text(evidence.explanation_hu), evidence_proof(evidence)),
         .guidance = public_planning_text(evidence.guidance_hu)});
    // Evidence without a target id falls back to its first affected card. If there is none either,
    // the list entry gets no target and the open button stays disabled for it.
    const QString target_id = !evidence.target_id.isEmpty() ? evidence.target_id
                              : affected > 0                ? evidence.affected_card_ids.front()
                                                            : QString();
    QListWidgetItem* item = advisor_item(
        bottlenecks, QStringLiteral("%1 · %2").arg(QString::number(affected), public_planning_text(evidence.title_hu)),
        target_id.isEmpty() ? std::nullopt : std::optional<Target>(Target{evidence.target_kind, target_id}), detail);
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

  list_advisor_suggestions(result.advisor);

  // Builds three lines: the totals, the breakdown by reason and the search statistics. The
  // planning depth is mentioned only if a budget was stored for this mode.
  const QString stats = QStringLiteral("Tervbe kerül: %1 · Elhelyezetlen marad: %2")
      .arg(QString::number(counts.planned), QString::number(visible_remaining)) +
                        u'\n' + breakdown_line(counts) + u'\n' +
                        result_search_stats_for_budget(result.explored_states, result.elapsed_ms,
                                                       result_budgets_.contains(mode_)
                                                           ? std::optional<SearchBudget>(result_budgets_.value(mode_))
                                                           : std::nullopt);
  set_advisor_summary(label, result.message_hu, stats,
                      visible_remaining == 0 ? QStringLiteral("success") : QStringLiteral("warning"));

  const bool has_items = result.witness_plan && !result.witness_plan->items.empty();
  const bool current = result.snapshot_fingerprint == current_fingerprint();
  const bool has_error = result.witness_plan &&
                         std::any_of(result.witness_plan->issues.begin(), result.witness_plan->issues.end(),
                                     [](const CheckIssue& issue) { return issue.severity == u"error"; });
  // Previewing needs only planned items, so an outdated plan can still be looked at. Applying also
  // needs a matching project fingerprint, no issue of severity "error" and an idle engine.
  preview_button->setEnabled(has_items);
  // A result shown while the engine works (a reopened variant) waits for the work to end.
  apply_button->setEnabled(has_items && current && !has_error && !is_busy());
  // Replaces the summary set just above, including its statistics, because the numbers describe a
  // project state that has since changed. The rows stay in the table.
  if (!current) {
    status_label->setText(QStringLiteral("Elavult eredmény"));
    apply_button->setEnabled(false);
    set_advisor_summary(QStringLiteral("Elavult eredmény"),
                        QStringLiteral("A projekt az elemzés óta megváltozott. A tervet újra kell számítani."), {},
                        QStringLiteral("warning"));
  }
  // Both calls come last because they work from content: one counts the list entries to choose a
  // tab, the other walks the finished rows and picks the page of the stack.
  refresh_advisor_sections();
  filter_rows();
}

void AutomaticPlanningWorkspace::add_row(const QString& card_id, const QString& profile_id,
                                         const std::optional<GridCell>& target, const QString& week_mode,
                                         const QString& status, const QString& sixth, const QString& note,
                                         const QString& detail,
                                         const std::optional<std::pair<QString, QString>>& row_target) {
  // The array order is the column order of the header. Passing false sends the place column
  // through public_planning_text like the others.
  append_result_row(card_id,
                    {card_label(card_id), profile_name(profile_id), target_text(target, profile_id),
                     week_mode_label(week_mode), status, sixth, note},
                    false, detail, row_target);
}

QString AutomaticPlanningWorkspace::card_label(const QString& card_id) const {
  const LessonDisplay* display = session.lessons().find(card_id);
  // Both names go into one arg call, so a subject that happens to contain "%2" is not itself
  // treated as a placeholder, as it would be with chained calls.
  return display ? QStringLiteral("%1 · %2").arg(display->subject, display->group)
                 : QStringLiteral("Ismeretlen órakártya");
}

QString AutomaticPlanningWorkspace::profile_name(const QString& profile_id) const {
  const ScheduleProfile* profile = session.project().schedule_profiles.find(profile_id);
  return profile && !profile->name.isEmpty() ? profile->name : QStringLiteral("Ismeretlen órarendi profil");
}

void AutomaticPlanningWorkspace::append_result_row(const QString& card_id, const std::array<QString, 7>& texts,
                                                   bool raw_place_columns, const QString& detail,
                                                   const std::optional<std::pair<QString, QString>>& row_target) {
  const QString scrubbed_detail = public_planning_text(detail);
  const int row = table->rowCount();
  table->insertRow(row);
  for (int column = 0; column < 7; ++column) {
    const QString& text = texts[static_cast<size_t>(column)];
    // Place texts of a change are built here from the project's own names and stay as they are.
    const bool raw = raw_place_columns && (column == 2 || column == 3);
    auto* item = new QTableWidgetItem(raw ? text : public_planning_text(text));
    // The card id, detail and target are stored on all seven cells, so whichever column is read,
    // the data is there; result_row_selection_changed uses column 0.
    item->setData(Qt::UserRole, card_id);
    // An empty detail leaves the role unset, which the selection handler takes as a sign that the
    // row has nothing to show.
    if (!scrubbed_detail.isEmpty()) {
      item->setData(RESULT_DETAIL_ROLE, scrubbed_detail);
      item->setToolTip(scrubbed_detail);
      item->setData(Qt::AccessibleDescriptionRole, scrubbed_detail);
    }
    if (row_target) item->setData(RESULT_TARGET_ROLE, QStringList{row_target->first, row_target->second});
    table->setItem(row, column, item);
  }
}

// Day and period are looked up separately, so if one has been deleted or has no name the other is
// still shown. The clock times are added only when the period exists and has both ends.
QString AutomaticPlanningWorkspace::placement_text(const std::optional<Placement>& placement) const {
  if (!placement) return QStringLiteral("Elhelyezetlen");
  const ProjectAggregate& project = session.project();
  const TeachingDay* day = project.teaching_days.find(placement->teaching_day_id);
  const BellPeriod* period = project.bell_periods.find(placement->bell_period_id);
  const QString day_name = day && !day->name.isEmpty() ? day->name : QStringLiteral("Ismeretlen tanítási nap");
  const QString period_label =
      period && !period->label.isEmpty() ? period->label : QStringLiteral("Ismeretlen tanítási óra");
  return QStringLiteral("%1 · %2%3")
      .arg(day_name, period_label, period ? clock_interval(period->start_time, period->end_time) : QString());
}

QString AutomaticPlanningWorkspace::target_text(const std::optional<GridCell>& target, const QString& profile_id) const {
  if (!target) return QStringLiteral("—");
  // The planner's own grid of the profile, so a target reads as the cell it was computed for.
  const ProfileGrid grid(session.project(), profile_id);
  // The cell holds plain indices computed for an earlier grid. If the profile has since lost a day
  // or a row they may point past the end, so they are checked before indexing; the column selects
  // the day and the row selects the period.
  if (target->row < 0 || target->row >= grid.row_count() || target->column < 0 ||
      target->column >= grid.column_count()) {
    return QStringLiteral("Ismeretlen időpont");
  }
  const TimetableRow& row = grid.rows()[static_cast<size_t>(target->row)];
  const TeachingDay* day = grid.days()[static_cast<size_t>(target->column)];
  return QStringLiteral("%1 · %2%3").arg(day->name, row.label, clock_interval(row.start_time, row.end_time));
}

// Rows are hidden, not removed, so clearing the search brings them back and the metrics are
// unaffected. The search text and the status filter must both match, and a query of only spaces
// counts as empty.
void AutomaticPlanningWorkspace::filter_rows() {
  const QString query = search->text().trimmed().toCaseFolded();
  const QString entry = result_filter->currentText();
  int visible = 0;
  for (int row = 0; row < table->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
      const QTableWidgetItem* item = table->item(row, column);
      cells.push_back(item ? item->text() : QString());
    }
    // Cells are joined with a space before searching, so a query can run across neighbouring
    // columns: cells "A" and "B" are found by "a b".
    const bool matches = (query.isEmpty() || cells.join(u' ').toCaseFolded().contains(query)) &&
                         filter_admits(entry, cells.value(STATUS_COLUMN));
    table->setRowHidden(row, !matches);
    if (matches) ++visible;
  }
  if (visible > 0) {
    // An empty page is shown only when rows exist but all are hidden. A table with no rows leaves
    // the current page as it is.
    table_stack->setCurrentWidget(table);
  } else if (table->rowCount() > 0) {
    show_empty_results(QStringLiteral("Nincs találat"), QStringLiteral("Módosítsd a keresést vagy az eredményszűrőt."));
  }
}

int AutomaticPlanningWorkspace::waiting_card_count() const {
  const ProjectAggregate& project = session.project();
  QStringList considered;
  // Starts from the scope of the snapshot if there is one, otherwise from all unplaced cards of
  // the project.
  if (snapshot_) {
    considered = snapshot_->scope.unplaced_card_ids;
  } else {
    for (const auto& [id, card] : project.lesson_cards) {
      if (!project.placements.contains(id)) considered.push_back(id);
    }
  }
  // The snapshot may be older than the project, so each id is checked again: the card must still
  // exist, be enabled for planning and have no placement.
  return static_cast<int>(std::count_if(considered.begin(), considered.end(), [&project](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card != nullptr && card->planning_enabled && !project.placements.contains(id);
  }));
}

void AutomaticPlanningWorkspace::show_empty_results(const QString& title, const QString& message) {
  const QString scrubbed_title = public_planning_text(title);
  const QString scrubbed_message = public_planning_text(message);
  empty_results->title->setText(scrubbed_title);
  empty_results->message->setText(scrubbed_message);
  empty_results->setAccessibleName(QStringLiteral("%1. %2").arg(scrubbed_title, scrubbed_message));
  table_stack->setCurrentWidget(empty_results);
}

void AutomaticPlanningWorkspace::set_advisor_summary(const QString& status, const QString& message,
                                                     const QString& statistics, const QString& tone) {
  const QString scrubbed_status = public_planning_text(status);
  const QString scrubbed_message = public_planning_text(message);
  const QString scrubbed_stats = public_planning_text(statistics);
  right_status->setText(scrubbed_status);
  right_status->setProperty("tone", tone);
  // Qt does not restyle a widget when a dynamic property changes. Unpolishing and polishing makes
  // style rules that depend on "tone" apply again; without it the label would keep its previous
  // look.
  right_status->style()->unpolish(right_status);
  right_status->style()->polish(right_status);
  right_summary->setText(scrubbed_message);
  right_summary->setToolTip(scrubbed_message);
  right_stats->setText(scrubbed_stats);
  right_stats->setVisible(!scrubbed_stats.isEmpty());
  QStringList described;
  for (const QString& part : {scrubbed_status, scrubbed_message, scrubbed_stats}) {
    if (!part.isEmpty()) described.push_back(part);
  }
  right_summary->setAccessibleDescription(described.join(QStringLiteral(". ")));
}

QString AutomaticPlanningWorkspace::current_fingerprint() const {
  return semantic_project_fingerprint(session.project());
}

bool AutomaticPlanningWorkspace::plan_is_current(const BatchPlacementPlan& plan) const {
  // A plan that names no project state cannot be shown to belong to this one, so it is
  // never applied as if it did.
  return !plan.snapshot_fingerprint.isEmpty() && plan.snapshot_fingerprint == current_fingerprint();
}

// For a placement, the scope resolved in the plan takes precedence over that of the feasibility
// result. The other modes use the change set's scope and, without a change set, the scope the
// search started from. A mode without a result gives nullopt.
std::optional<MaterializedPlanningScope> AutomaticPlanningWorkspace::result_scope() const {
  if (mode_ == u"placement") {
    if (placement_plan && placement_plan->resolved_scope) return placement_plan->resolved_scope;
    if (feasibility_result) return feasibility_result->scope;
    return std::nullopt;
  }
  const auto scope_of = [](const auto& result) -> std::optional<MaterializedPlanningScope> {
    if (result.change_set) return result.change_set->resolved_scope;
    return result.movable_scope.source_scope;
  };
  if (mode_ == u"optimisation") return optimization_result ? scope_of(*optimization_result) : std::nullopt;
  return regeneration_result ? scope_of(*regeneration_result) : std::nullopt;
}

// The movable scope is computed afresh and compared by fingerprint along with the project and the
// settings. A difference in any one of the four makes the change set outdated, so changing a
// setting is enough even if the project is untouched.
bool AutomaticPlanningWorkspace::change_set_is_current(const PlanningChangeSet& change_set) const {
  if (!snapshot_) return false;
  const MaterializedMovableScope fresh = current_movable_scope();
  return change_set.source_snapshot_fingerprint == current_fingerprint() &&
         change_set.scope_fingerprint == fresh.scope_fingerprint &&
         change_set.protection_fingerprint == fresh.protection_fingerprint &&
         change_set.settings_fingerprint == settings().fingerprint();
}

QString AutomaticPlanningWorkspace::result_search_stats_for_budget(int explored_states, double elapsed_ms,
                                                                   const std::optional<SearchBudget>& budget) {
  QStringList parts;
  if (budget) {
    parts.push_back(QStringLiteral("Tervezési mód: %1").arg(planning_depth_result_label(planning_depth(*budget))));
  }
  parts.push_back(QStringLiteral("Átnézett lehetséges helyek: %1").arg(explored_states));
  parts.push_back(QStringLiteral("Időtartam: %1").arg(format_elapsed_ms(elapsed_ms)));
  return parts.join(QStringLiteral(" · "));
}

QListWidget* AutomaticPlanningWorkspace::active_advisor_list() const {
  // Index 1 is the advice tab; any other index, including the -1 of an empty tab widget, means the
  // causes list. refresh_advisor_sections relies on the same numbering.
  return advisor_tabs->currentIndex() == 1 ? advisor : bottlenecks;
}

void AutomaticPlanningWorkspace::list_advisor_suggestions(const std::vector<AdvisorSuggestion>& suggestions) {
  for (const AdvisorSuggestion& suggestion : suggestions) {
    const QString target_id = !suggestion.target_id.isEmpty()             ? suggestion.target_id
                              : !suggestion.affected_card_ids.isEmpty() ? suggestion.affected_card_ids.front()
                                                                        : QString();
    // Unlike evidence, a suggestion is given a target even when no id could be found, so the open
    // button is enabled for it and navigation receives the kind with an empty id.
    advisor_item(advisor,
                 QStringLiteral("%1 · %2 kártya").arg(suggestion.title_hu, QString::number(suggestion.affected_card_ids.size())),
                 Target{suggestion.target_kind, target_id}, public_planning_text(suggestion.explanation_hu));
  }
}

void AutomaticPlanningWorkspace::refresh_advisor_sections() {
  const int causes = bottlenecks->count();
  const int advice = advisor->count();
  {
    // The tab is chosen here; the selection handler runs once below.
    const QSignalBlocker blocker(advisor_tabs);
    advisor_tabs->setTabText(0, QStringLiteral("Okok (%1)").arg(causes));
    advisor_tabs->setTabText(1, QStringLiteral("Tanácsok (%1)").arg(advice));
    // The tab is switched only if exactly one list has entries. When both do, or neither does, the
    // tab the user was on is kept.
    if (advice > 0 && causes == 0) advisor_tabs->setCurrentIndex(1);
    if (causes > 0 && advice == 0) advisor_tabs->setCurrentIndex(0);
  }
  const bool any = causes > 0 || advice > 0;
  advisor_tabs->setVisible(any);
  advisor_empty->setVisible(!any);
  QListWidget* list = active_advisor_list();
  // Selects the first entry only if nothing is selected yet, so an existing choice survives.
  // Signals are blocked because the handler is called directly afterwards and would otherwise run
  // twice.
  if (list->count() > 0 && list->currentRow() < 0) {
    const QSignalBlocker blocker(list);
    list->setCurrentRow(0);
  }
  advisor_selection_changed(list->currentRow());
}

// Choosing in the advisor overrides an earlier table row: the remembered row target is dropped
// first, so open_advisor_target falls through to the list item. With no current item the detail
// pane is hidden and the button disabled.
void AutomaticPlanningWorkspace::advisor_selection_changed(int) {
  selected_result_target_.reset();
  const QListWidgetItem* item = active_advisor_list()->currentItem();
  const std::optional<Target> target = item ? target_of(item->data(Qt::UserRole)) : std::nullopt;
  const QString detail = item ? public_planning_text(item->data(Qt::ToolTipRole).toString()) : QString();
  advisor_detail->setText(detail);
  advisor_detail->setToolTip(detail);
  advisor_detail->setAccessibleDescription(detail);
  advisor_detail->setVisible(!detail.isEmpty());
  configure_advisor_open(target);
}

void AutomaticPlanningWorkspace::result_row_selection_changed() {
  const int row = table->currentRow();
  const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
  if (first == nullptr) return;
  const QString detail = first->data(RESULT_DETAIL_ROLE).toString();
  // A row without detail leaves the pane, the button and the remembered target as they were, so
  // selecting it does not wipe the advisor text being read.
  if (detail.isEmpty()) return;
  selected_result_target_ = target_of(first->data(RESULT_TARGET_ROLE));
  advisor_detail->setText(detail);
  advisor_detail->setToolTip(detail);
  advisor_detail->setAccessibleDescription(detail);
  advisor_detail->show();
  configure_advisor_open(selected_result_target_);
}

void AutomaticPlanningWorkspace::configure_advisor_open(const std::optional<std::pair<QString, QString>>& target) {
  const bool groups = target && (target->first == u"groups" || target->first == u"group");
  advisor_open->setText(groups ? QStringLiteral("Párhuzamos csoportok ellenőrzése")
                               : QStringLiteral("Érintett elem megnyitása"));
  advisor_open->setEnabled(target.has_value());
}

void AutomaticPlanningWorkspace::open_advisor_target() {
  // Works on a copy of the member, because code reached through the navigation signal may refresh
  // this view and reset selected_result_target_ while the strings are still in use. A remembered
  // table row wins over the current advisor item.
  std::optional<Target> target = selected_result_target_;
  if (!target) {
    const QListWidgetItem* item = active_advisor_list()->currentItem();
    if (item) target = target_of(item->data(Qt::UserRole));
  }
  if (!target) return;
  const Target copy = *target;
  request_navigation(copy.first, copy.second);
}

void AutomaticPlanningWorkspace::request_navigation(const QString& target_kind, const QString& target_id) {
  // A single group is opened through its class: the kind becomes "groups" and the id becomes the
  // group's class_id. If the group no longer exists the id is empty. Other kinds are passed on
  // unchanged.
  if (target_kind == u"group") {
    const Group* group = session.project().groups.find(target_id);
    emit navigationRequested(QStringLiteral("groups"), group ? group->class_id : QString());
    return;
  }
  emit navigationRequested(target_kind, target_id);
}

}  // namespace zorvek
