/*
 * Builds the question shown before a placement with warnings is kept. The constructor boils the
 * preview's issues down to two facts, a missing travel time and a warning tied to a rule, and
 * these choose the title, the main text, the guidance and whether the travel answer is offered.
 * The answers come last, because the cancel button has to exist before it can be made the default
 * and escape button.
 */
#include "ui/timetable/placement_warning_dialog.h"

#include <QPushButton>

#include <algorithm>

namespace zorvek {

PlacementWarningDialog::PlacementWarningDialog(const PlacementPreview& warnings, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("PlacementWarningDialog"), QStringLiteral("warning"), QMessageBox::Warning,
                  QStringLiteral("cancel")) {
  const bool missing_travel = std::ranges::any_of(warnings.warnings, [](const CheckIssue& issue) {
    return issue.check_type == QLatin1String("teacher_site_travel_time_missing");
  });
  // An issue counts as a rule warning when it carries a non-empty rule id; an id that is present
  // but empty counts as none.
  const bool rule_warning = std::ranges::any_of(
      warnings.warnings, [](const CheckIssue& issue) { return issue.rule_id && !issue.rule_id->isEmpty(); });
  QString guidance;
  // With one travel issue and no rule id the title is "Hiányzó utazási idő"; adding an issue with
  // a rule id moves it to the combined text. The last branch takes every preview without a missing
  // travel time.
  if (missing_travel && !rule_warning) {
    setWindowTitle(QStringLiteral("Hiányzó utazási idő"));
    setText(QStringLiteral("Nincs megadva utazási idő a két feladatellátási hely között."));
    guidance = QStringLiteral(
        "Az elhelyezés megtartható, de a rendszer nem tudja ellenőrizni, hogy a tanár időben átér-e.");
  } else if (missing_travel) {
    setWindowTitle(QStringLiteral("Elhelyezési figyelmeztetések"));
    setText(QStringLiteral("Az elhelyezést több ellenőrzési figyelmeztetés érinti."));
    guidance = QStringLiteral(
        "Hiányzik egy helyszínközi utazási idő, és az elhelyezés egy ajánlott órarendi szabálytól is eltér.");
  } else {
    setWindowTitle(QStringLiteral("Ajánlott szabály figyelmeztetése"));
    setText(QStringLiteral("Az elhelyezés eltér egy ajánlott órarendi szabálytól."));
    guidance = QStringLiteral(
        "Az elhelyezés megtartható, de a szabály megsértése az Ellenőrzések között is megjelenhet.");
  }
  const QString message = warnings.message();
  // The preview's own message stands first with a blank line before the guidance; an empty message
  // leaves the guidance alone, without leading blank lines.
  setInformativeText(message.isEmpty() ? guidance : message + QStringLiteral("\n\n") + guidance);
  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, QStringLiteral("cancel"));
  if (missing_travel) {
    add_answer(QStringLiteral("Utazási idők megadása"), QMessageBox::ActionRole, QStringLiteral("travel"));
  }
  add_answer(QStringLiteral("Elhelyezés megtartása"), QMessageBox::AcceptRole, QStringLiteral("accept"));
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
