// The four planning modes of the planning page and everything on it that follows the mode:
// texts, result filters, the visible settings and the marked mode segment.

#include "ui/planning/automatic_planning_workspace.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/segmented_control.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace zorvek {

namespace {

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

void AutomaticPlanningWorkspace::set_mode(const QString& mode) {
  static const QStringList MODES{QStringLiteral("placement"), QStringLiteral("optimisation"),
                                 QStringLiteral("regeneration"), QStringLiteral("full_regeneration")};
  if (!MODES.contains(mode)) return;
  if (is_busy()) {
    status_label->setText(QStringLiteral("Aktív futás közben a mód nem váltható."));
    return;
  }
  QString stored = mode;
  if (mode == QLatin1String("full_regeneration")) {
    full_regeneration_ = true;
    stored = QStringLiteral("regeneration");
    select_scope_key_silently(QStringLiteral("project"));
    {
      const QSignalBlocker blocker(unplaced_only);
      unplaced_only->setChecked(false);
    }
    scope_changed();
  } else {
    full_regeneration_ = false;
  }
  mode_ = stored;
  if (mode_ != QLatin1String("regeneration") && scope_key() == QLatin1String("selected")) {
    select_scope_key_silently(QStringLiteral("view"));
    scope_changed();
  }
  mode_control->button(full_regeneration_ ? QStringLiteral("full_regeneration") : QStringLiteral("placement"))
      ->setChecked(true);

  const bool placement = mode_ == QLatin1String("placement");
  const bool optimisation = mode_ == QLatin1String("optimisation");
  const bool partial_change_set = !placement && !full_regeneration_;
  change_set_settings->setVisible(partial_change_set);
  change_budget_settings->setVisible(!placement);
  accept_scope_closure->setVisible(optimisation);
  existing_protected->setVisible(placement);
  settings_sections->setCurrentIndex(placement ? 0 : 2);
  if (!placement) {
    const QSignalBlocker blocker(unplaced_only);
    unplaced_only->setChecked(false);
    // The scope follows the cleared box, so the counts shown are those of the cards the
    // change-set run would really take.
    scope_.unplaced_only = false;
  }

  const ModeTexts& texts = placement      ? PLACEMENT_TEXTS
                           : optimisation ? OPTIMISATION_TEXTS
                           : full_regeneration_ ? FULL_REGENERATION_TEXTS
                                                : REGENERATION_TEXTS;
  results_title->setText(QString::fromUtf8(texts.results_title));
  subtitle->setText(QString::fromUtf8(texts.subtitle));
  run_button->setText(QString::fromUtf8(texts.run_button));
  apply_button->setText(QStringLiteral("Terv alkalmazása"));
  apply_button->setAccessibleDescription(QString::fromUtf8(texts.apply_description));
  mode_explanation->setText(QString::fromUtf8(texts.explanation));
  set_result_filter_options(placement ? PLACEMENT_FILTERS : CHANGE_SET_FILTERS);
  materialize_scope();
  refresh_result_view();
}

}  // namespace zorvek
