// The four planning modes of the planning page and everything on it that follows the mode
// (texts, result filters, the visible settings and the marked mode segment), and what the
// page forgets when the scope, the settings or the project change.

#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/session_commands.h"
#include "editing_session/timetable_model.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/segmented_control.h"

#include <QLabel>

namespace zorvek {

namespace {

// Switches the page between modes and clears results that a changed scope, setting or project has
// outdated. The settings panel holds the mode, and full regeneration is kept there as regeneration
// plus a flag. set_mode and scope_changed can call each other, because a mode can force a scope
// and a scope can force a mode, so each updates the settings before it calls the other. Every text
// set must fill these fields in this order, as its initialisers are positional.
struct ModeTexts {
  const char* results_title;
  const char* subtitle;
  const char* run_button;
  const char* apply_description;
  const char* explanation;
};

const ModeTexts PLACEMENT_TEXTS{
    "Érintett órák", "Órák automatikus elhelyezése és a terv ellenőrzése.", "Terv készítése",
    "Az elkészített elhelyezési terv alkalmazása egyetlen visszavonható műveletként.",
    "A rendszer elhelyezési tervet készít, és megmutatja, ha egy órát valami miatt nem tudott elhelyezni. A projekt "
    "csak a Terv alkalmazása gombbal változik."};
const ModeTexts OPTIMISATION_TEXTS{
    "Javasolt változtatások", "A már elhelyezett órák minőségének javítása a védett órák megtartásával.",
    "Optimalizálás indítása", "A javított órarendi terv alkalmazása egyetlen visszavonható műveletként.",
    "Javítható-e a jelenlegi órarend minősége a kijelölt, mozgatható órák áthelyezésével? Minden kötelező szabályt "
    "újraellenőriz, és a pontozott ajánlott eltérések összsúlyát csökkenti."};
const ModeTexts REGENERATION_TEXTS{
    "Újratervezési javaslatok", "A kijelölt órák újbóli elhelyezése a többi óra megtartásával.",
    "Újratervezés indítása", "Az újratervezett órák alkalmazása egyetlen visszavonható műveletként.",
    "A rendszer új helyet keres a kijelölt óráknak. A kijelölésen kívüli kapcsolt órákat automatikusan bevonja; a többi "
    "és a külön rögzített órák nem változnak."};
const ModeTexts FULL_REGENERATION_TEXTS{
    "Újratervezési javaslatok", "A teljes órarend újragenerálása a zárolások megtartásával.",
    "Teljes újragenerálás indítása", "Az újratervezett órák alkalmazása egyetlen visszavonható műveletként.",
    "Minden nem zárolt, órarendben elhelyezendő órakártyának új helyet keres. A zárolt órák változatlanok maradnak; a "
    "kész terv alkalmazása egy lépésben visszavonható."};

// The entry for all rows leads both filter lists, because the card previews select index 0 to list
// every row.
const QStringList PLACEMENT_FILTERS{QStringLiteral("Minden"),
                                    QStringLiteral("Tervbe kerül"),
                                    QStringLiteral("Beállítás szükséges"),
                                    QStringLiteral("Beállítás kell"),
                                    QStringLiteral("Függőségre vár"),
                                    QStringLiteral("Több idő szükséges"),
                                    QStringLiteral("Nem talált helyet"),
                                    QStringLiteral("Zárolt")};
const QStringList CHANGE_SET_FILTERS{QStringLiteral("Minden"), QStringLiteral("Elhelyezés"),
                                     QStringLiteral("Áthelyezés")};

}  // namespace

// Settles the settings first, then the texts and filters, and rebuilds the scope last. For
// full_regeneration the flag becomes true, the scope key project and the stored mode regeneration,
// so the page ends with FULL_REGENERATION_TEXTS and CHANGE_SET_FILTERS.
void AutomaticPlanningWorkspace::set_mode(const QString& mode) {
  static const QStringList MODES{QStringLiteral("placement"), QStringLiteral("optimisation"),
                                 QStringLiteral("regeneration"), QStringLiteral("full_regeneration")};
  if (!MODES.contains(mode)) return;
  // Refused before anything is changed, so an active run keeps the mode it was started with. A
  // call from scope_changed ends here too.
  if (runs_.is_busy()) {
    header_->status_label->setText(QStringLiteral("Aktív futás közben a mód nem váltható."));
    return;
  }
  QString stored = mode;
  if (mode == QLatin1String("full_regeneration")) {
    // The flag and the project key are set before scope_changed, which would clear the flag under
    // any other key.
    settings_->set_full_regeneration(true);
    stored = QStringLiteral("regeneration");
    settings_->select_scope_key_silently(QStringLiteral("project"));
    settings_->set_unplaced_only_silently(false);
    scope_changed();
  } else {
    settings_->set_full_regeneration(false);
  }
  settings_->set_mode(stored);
  // The selected scope goes with regeneration alone. The key moves to view before scope_changed
  // runs; with selected still in place, that call would turn the mode back to regeneration.
  if (stored != QLatin1String("regeneration") && settings_->scope_key() == QLatin1String("selected")) {
    settings_->select_scope_key_silently(QStringLiteral("view"));
    scope_changed();
  }
  const bool full = settings_->full_regeneration();
  header_->check_mode(full);

  const bool placement = stored == QLatin1String("placement");
  const bool optimisation = stored == QLatin1String("optimisation");
  settings_->show_settings_of_mode();

  const ModeTexts& texts = placement      ? PLACEMENT_TEXTS
                           : optimisation ? OPTIMISATION_TEXTS
                           : full         ? FULL_REGENERATION_TEXTS
                                          : REGENERATION_TEXTS;
  results_->center_panel->results_title->setText(QString::fromUtf8(texts.results_title));
  header_->subtitle->setText(QString::fromUtf8(texts.subtitle));
  action_bar->run_button->setText(QString::fromUtf8(texts.run_button));
  results_->apply_button->setText(QStringLiteral("Terv alkalmazása"));
  results_->apply_button->setAccessibleDescription(QString::fromUtf8(texts.apply_description));
  results_->center_panel->mode_explanation->setText(QString::fromUtf8(texts.explanation));
  results_->center_panel->set_result_filter_options(placement ? PLACEMENT_FILTERS : CHANGE_SET_FILTERS);
  // Comes after the mode and the scope key have their final values, so the scope is not built from
  // the earlier ones.
  settings_->materialize_scope();
  results_->refresh_result_view();
}

const QString& AutomaticPlanningWorkspace::mode() const noexcept { return settings_->mode(); }

// Drops what was derived from the earlier scope before the new one is read at the end.
void AutomaticPlanningWorkspace::scope_changed() {
  results_->invalidate_result();
  settings_->snapshots().forget_test_report();
  runs_.forget_prepared_domains();
  const QString key = settings_->scope_key();
  // Full regeneration covers the whole project, so choosing another scope, such as view, turns it
  // back into plain regeneration.
  if (settings_->full_regeneration() && key != QLatin1String("project")) {
    settings_->set_full_regeneration(false);
    header_->check_mode(false);
  }
  // This cannot loop: set_mode stores regeneration, and its own step for the selected scope skips
  // that mode.
  if (key == QLatin1String("selected") && settings_->mode() != QLatin1String("regeneration")) {
    set_mode(QStringLiteral("regeneration"));
  }
  settings_->read_scope(runs_.is_busy());
}

// Forgets runs, snapshots and results before it rebuilds the scope and the view, so neither is
// drawn from the earlier state of the project.
void AutomaticPlanningWorkspace::session_domain_edited() {
  // A run of the earlier state can only produce a stale result.
  runs_.forget_after_domain_edit();
  settings_->snapshots().forget_key();
  settings_->snapshots().forget_test_report();
  results_->forget_results();
  if (timetable_model) timetable_model->clear_batch_preview();
  settings_->materialize_scope();
  results_->refresh_result_view();
  // The page's own apply says how it ends once it has; until then it is still at work.
  if (!results_->applying()) {
    header_->status_label->setText(QStringLiteral("A projekt adatai módosultak · új tervezés szükséges"));
  }
}

void AutomaticPlanningWorkspace::change_set_configuration_changed() {
  // Outside change set mode these settings leave the result on the page untouched.
  if (!settings_->change_set_mode()) return;
  results_->invalidate_result();
  settings_->materialize_scope();
  header_->status_label->setText(QStringLiteral("Beállítások módosultak · újraszámítás szükséges"));
}

void AutomaticPlanningWorkspace::refresh_context() {
  const ProjectMetadata& metadata = session.commands.project().metadata;
  header_->project_badge->setText(QStringLiteral("%1  ·  %2").arg(metadata.display_name, metadata.school_year));
  scope_changed();
  // mode() gives regeneration for full regeneration as well, so passing it alone would clear the
  // flag. scope_changed has already dropped the flag if the scope is not the project.
  set_mode(settings_->full_regeneration() ? QStringLiteral("full_regeneration") : settings_->mode());
}

}  // namespace zorvek
