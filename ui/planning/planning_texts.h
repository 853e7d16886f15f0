#pragma once

#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/planner_strategy.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <array>
#include <optional>

namespace zorvek {

// One search depth the user chooses before a run: its label, the description the start
// dialog shows for it and the depth whose preset budget it runs.
struct PlanningDepthOption {
  QStringView label;
  QStringView description;
  PlanningDepth depth;

  // The preset's budget.
  SearchBudget budget() const;
};

// The four depths in their fixed order; a row's index is the depth's identity in every
// selector of the planning page and its start dialog.
inline constexpr std::array<PlanningDepthOption, 4> PLANNING_MODE_OPTIONS{{
    {u"Gyors",
     u"Gyors ellenőrzés kisebb feladatokhoz. Az első terv után legfeljebb 15 másodpercig keresi a további javításokat.",
     PlanningDepth::Quick},
    {u"Normál – ajánlott",
     u"A legtöbb teljes órarendhez ezt érdemes választani. Az első terv után legfeljebb 1 percig keresi a jobb "
     u"megoldásokat.",
     PlanningDepth::Normal},
    {u"Alapos",
     u"A Normál eredményéből indul, majd több javítási lehetőséget vizsgál. Nem adhat kevesebb elhelyezett órát a "
     u"Normálnál. Az első terv után legfeljebb 5 percig dolgozik tovább.",
     PlanningDepth::Thorough},
    {u"Nagyon alapos – nagy órarendhez",
     u"Az Alapos eredményét még szélesebb javítási kereséssel folytatja, és több processzormagot használ a globális "
     u"rendezéshez. Legfeljebb 15 percig dolgozik.",
     PlanningDepth::VeryThorough},
}};

inline constexpr int DEFAULT_PLANNING_DEPTH_INDEX = 1;

// The depth index itself when it names a row, else the default.
int valid_planning_depth_index(int index);

// Item data roles of the results table: a row's scrubbed explanation and its advisor target.
inline constexpr int RESULT_DETAIL_ROLE = Qt::UserRole + 301;
inline constexpr int RESULT_TARGET_ROLE = Qt::UserRole + 302;

// While true the page decides before each run whether rooms are assigned to the planned cards.
inline constexpr bool SHOW_PLANNING_ROOM_ASSIGNMENT = true;

// "Gyors", "Normál", "Alapos" or "Nagyon alapos": a depth as a run's result names it.
QString planning_depth_result_label(PlanningDepth depth);

// "Minden héten", "A héten", …, "Ismeretlen heti rend" for a card's week mode.
QString week_mode_label(const QString& week_mode);
// "Aktuális hét", "A és B hét", …, "Ismeretlen hétnézet" for a view's week scope.
QString week_scope_label(const QString& week_scope);

// An elapsed time in milliseconds in Hungarian: "12,3 mp" below a minute, else
// "1 perc 30 mp" or "2 perc"; "—" for a value that holds no finite number.
QString format_elapsed_ms(const QVariant& milliseconds);
// "Tervezési mód: … · Átnézett lehetséges helyek: … · Időtartam: …" of a run's search; the
// mode only when the run's depth is known.
QString result_search_stats_for_budget(int explored_states, double elapsed_ms,
                                       const std::optional<SearchBudget>& budget);

// The public form of a planner text, trimmed: identifiers, reason codes and the planner's
// internal words are replaced by Hungarian phrases, so none of them reaches the user. It
// does not know where a text came from, so a user's own label is changed the same way.
QString public_planning_text(const QString& text);

// The note of a planned or moved card in plain words, then made public: the planner names
// the phase that found a place ("Tömörítés cserékkel"), which tells a planner nothing of what
// changed for the card. Notes the planner joins with " · " are read part by part.
QString plain_planning_note(const QString& note);

// The three parts of the explanation of a card that did not get into a plan.
struct PlanningDiagnostic {
  QString happened{};
  QString blocker{};
  QString guidance{};
};

// The parts scrubbed, empty ones replaced by the defaults, under the three fixed headings.
QString planning_diagnostic_text(const PlanningDiagnostic& parts);

// The one-line warning of the plan preview over its deviation texts; empty when none is left
// after trimming.
QString preview_deviation_summary(const QStringList& deviations);

// Whether a planning run may go to a child process: true exactly while every planning
// service's run entry is still the one in force when the program started. A replaced entry
// would not reach a child that loads the program afresh, so such a run stays in-process.
bool planning_services_are_spawn_safe();

}  // namespace zorvek
