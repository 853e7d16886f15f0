/*
 * Builds the readiness page of the export wizard and puts the outcome of a check on it. The step
 * runs no check and connects no signal itself: the dialog listens to the rerun button, calls one
 * of the two show methods and writes the plan summary line. Both show methods clear the list and
 * set the same badges and banner, so they can follow each other in any order without leaving
 * traces of the previous outcome.
 */
#include "ui/output/export_wizard_check_step.h"

#include "ui/output/export_wizard_parts.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zorvek {

// The widgets get the page content or the card as their parent, which leaves their lifetime to Qt;
// the members are plain pointers that must not be used once the page is gone.
ExportWizardCheckStep::ExportWizardCheckStep(QWidget* content, QVBoxLayout* layout) {
  preflight_banner =
      new InfoBanner(QStringLiteral("Az ellenőrzés a jelenlegi, csak olvasható projektpillanatképen fut."), content);
  layout->addWidget(preflight_banner);

  QVBoxLayout* check_column = nullptr;
  SectionCard* check_card = section_card(content, &check_column);
  auto* badges = new QHBoxLayout;
  blocker_badge = new StatusBadge(QStringLiteral("0 blokkoló hiba"), QStringLiteral("success"), check_card);
  warning_badge = new StatusBadge(QStringLiteral("0 figyelmeztetés"), QStringLiteral("info"), check_card);
  row_badge = new StatusBadge(QStringLiteral("0 kiadandó óra"), QStringLiteral("count"), check_card);
  rerun_button = new SecondaryButton(QStringLiteral("Ellenőrzés frissítése"), check_card);
  rerun_button->set_icon_kind(QStringLiteral("check"));
  badges->addWidget(blocker_badge);
  badges->addWidget(warning_badge);
  badges->addWidget(row_badge);
  badges->addStretch(1);
  badges->addWidget(rerun_button);
  check_column->addLayout(badges);
  issue_list = new QListWidget(check_card);
  issue_list->setObjectName(QStringLiteral("OutputPreflightIssues"));
  issue_list->setAccessibleName(QStringLiteral("Kiadási ellenőrzés eredményei"));
  issue_list->setMinimumHeight(160);
  check_column->addWidget(issue_list);
  layout->addWidget(check_card);

  plan_summary = plain_label(QStringLiteral("ZorvekHelperText"), content);
  plan_summary->setWordWrap(true);
  plan_summary->setAccessibleName(QStringLiteral("Kiválasztott kiadási beállítások"));
  layout->addWidget(plan_summary);
  layout->addStretch(1);
}

// The zeros here mean that nothing has been counted yet. The list entry and the row badge say so
// in words, and the banner announces the later check.
void ExportWizardCheckStep::show_check_left_to_owner() {
  issue_list->clear();
  issue_list->addItem(QStringLiteral("A tényleges ellenőrzést a kiadási vezérlő indítja el."));
  blocker_badge->set_state(QStringLiteral("0 blokkoló hiba"), QStringLiteral("success"));
  warning_badge->set_state(QStringLiteral("0 figyelmeztetés"), QStringLiteral("info"));
  row_badge->set_state(QStringLiteral("Becslésre vár"), QStringLiteral("info"));
  preflight_banner->setText(QStringLiteral("A terv elkészült; a végső ellenőrzés a készítés előtt fut le."));
}

void ExportWizardCheckStep::show_check(const ExportPreflightResult& result) {
  issue_list->clear();
  for (const ExportPreflightIssue& issue : result.issues) {
    const QString marker = issue.severity == PreflightSeverity::Blocker   ? QStringLiteral("HIBA")
                           : issue.severity == PreflightSeverity::Warning ? QStringLiteral("FIGYELMEZTETÉS")
                                                                          : QStringLiteral("INFORMÁCIÓ");
    // An item constructed with the list as its parent adds itself to it, so no addItem call
    // follows. Both placeholders are filled in one arg call, which keeps a "%1" inside the message
    // from being replaced.
    auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(marker, issue.message), issue_list);
    // The issue code stays with the row, so the row can be identified without parsing its text.
    item->setData(Qt::UserRole, issue.code);
  }
  // Without this entry a check that found nothing would look the same as a list that was never
  // filled.
  if (result.issues.empty()) issue_list->addItem(QStringLiteral("Az ellenőrzés nem talált problémát."));
  const auto blockers = static_cast<int>(result.blockers().size());
  const auto warnings = static_cast<int>(result.warnings().size());
  // One blocker turns this badge to danger, while none counts as success; the warning badge below
  // goes back to a neutral info instead.
  blocker_badge->set_state(QStringLiteral("%1 blokkoló hiba").arg(blockers),
                           blockers > 0 ? QStringLiteral("danger") : QStringLiteral("success"));
  warning_badge->set_state(QStringLiteral("%1 figyelmeztetés").arg(warnings),
                           warnings > 0 ? QStringLiteral("warning") : QStringLiteral("info"));
  row_badge->set_state(QStringLiteral("%1 kiadandó óra").arg(result.placed_rows), QStringLiteral("count"));
  preflight_banner->setText(result.summary());
}

}  // namespace zorvek
