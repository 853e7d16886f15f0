/*
 * Turns a PlacementDecisionContent into a warning box whose buttons depend on its flags and
 * options. It examines no project data and carries nothing out: the chosen placement_decision
 * value tells the caller what to do.
 */
#include "ui/timetable/placement_decision_dialog.h"

#include "ui/timetable/placement_decision.h"

#include <QPushButton>

namespace zorvek {

PlacementDecisionDialog::PlacementDecisionDialog(const PlacementDecisionContent& content, QWidget* parent)
    : DecisionBox(parent, QStringLiteral("PlacementDecisionDialog"), QStringLiteral("warning"), QMessageBox::Warning,
                  placement_decision::CANCEL) {
  setWindowTitle(QStringLiteral("Figyelmeztetés az elhelyezéshez"));
  set_rich_text(
      QStringLiteral("<b>%1</b> itt elhelyezhető, de ellenőrzést igényel.").arg(content.subject.toHtmlEscaped()));
  // The target comes first, then each finding as a block of its own, with a blank line between
  // blocks.
  QStringList blocks{QStringLiteral("Célhely: %1").arg(content.target_label)};
  blocks.append(content.issue_details);
  setDetailedText(blocks.join(QStringLiteral("\n\n")));

  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, placement_decision::CANCEL);
  // The two ActionRole answers move no card, unlike the AcceptRole ones below.
  if (content.offer_group_link) {
    add_answer(placement_decision::LINK_GROUPS_TEXT, QMessageBox::ActionRole, placement_decision::LINK_GROUPS);
  }
  if (content.names_other_card) {
    add_answer(QStringLiteral("Ütköző óra megmutatása"), QMessageBox::ActionRole, placement_decision::SHOW_CONFLICT);
  }
  if (content.resolution_options.contains(placement_decision::SWAP)) {
    add_answer(QStringLiteral("Órák cseréje"), QMessageBox::AcceptRole, placement_decision::SWAP);
  }
  if (content.resolution_options.contains(placement_decision::RETURN_CONFLICTS)) {
    add_answer(QStringLiteral("Ütköző óra vissza a fiókba"), QMessageBox::AcceptRole,
               placement_decision::RETURN_CONFLICTS);
  }
  // Exactly one of these three answers is added. With has_errors true and overlap_can_be_ignored
  // false it is FORCE_MANUAL; without errors it is CONTINUE, whatever the overlap flag says.
  if (content.has_errors && content.overlap_can_be_ignored) {
    add_answer(QStringLiteral("Elhelyezés ütközéssel"), QMessageBox::AcceptRole,
               placement_decision::IGNORE_PLACEMENT_OVERLAP);
  } else if (content.has_errors) {
    add_answer(QStringLiteral("Elhelyezés ennek ellenére"), QMessageBox::AcceptRole, placement_decision::FORCE_MANUAL);
  } else {
    add_answer(QStringLiteral("Elhelyezés figyelmeztetéssel"), QMessageBox::AcceptRole, placement_decision::CONTINUE);
  }
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
