/*
 * Asks for confirmation of a manual placement in spite of its errors. The constructor turns the
 * error types into short collision names with overlap_kinds(), removes repeated details and shows
 * both as sections of the detailed text. Nothing is placed here; the caller acts on the answer.
 */
#include "ui/timetable/placement_overlap_dialog.h"

#include "ui/timetable/placement_decision.h"

#include <QPushButton>

namespace zorvek {

QStringList PlacementOverlapDialog::overlap_kinds(const QStringList& error_types) {
  QStringList kinds;
  for (const QString& type : error_types) {
    // A type that matches none of the three leaves kind empty and is dropped. Two teacher overlaps
    // followed by a room overlap give "tanári ütközés", "teremütközés".
    QString kind;
    if (type == QLatin1String("teacher_time_overlap")) kind = QStringLiteral("tanári ütközés");
    if (type == QLatin1String("room_time_overlap")) kind = QStringLiteral("teremütközés");
    if (type == QLatin1String("class_or_group_time_overlap")) kind = QStringLiteral("osztály- vagy csoportütközés");
    if (!kind.isEmpty() && !kinds.contains(kind)) kinds.append(kind);
  }
  return kinds;
}

PlacementOverlapDialog::PlacementOverlapDialog(const QString& subject, const QStringList& error_types,
                                               const QStringList& issue_details, QWidget* parent,
                                               bool offer_group_link)
    : DecisionBox(parent, QStringLiteral("PlacementOverlapDialog"), QStringLiteral("warning"), QMessageBox::Warning,
                  QStringLiteral("cancel")) {
  setWindowTitle(QStringLiteral("Kézi elhelyezés megerősítése"));
  // The subject is escaped because the text is rich, so a "<" in it is shown as a character.
  set_rich_text(QStringLiteral("<b>%1</b> elhelyezése ütközést vagy szabályeltérést hoz létre.")
                    .arg(subject.toHtmlEscaped()));
  setInformativeText(QStringLiteral(
      "Kézi döntéssel ennek ellenére elhelyezheted a kártyát. Az automatikus órarendkészítő továbbra sem választ "
      "ilyen időpontot, és az ütközés az Ellenőrzések között megmarad."));
  const QStringList kinds = overlap_kinds(error_types);
  QStringList details;
  for (const QString& detail : issue_details) {
    // Only word-for-word equal details are merged; the first keeps its place.
    if (!details.contains(detail)) details.append(detail);
  }
  QStringList sections;
  // Each section appears only if it has entries, so errors that are no overlaps leave just the
  // reasons.
  if (!kinds.isEmpty()) {
    QStringList lines{QStringLiteral("Érintett ütközések:")};
    for (const QString& kind : kinds) lines.append(QStringLiteral("• %1").arg(kind));
    sections.append(lines.join(QLatin1Char('\n')));
  }
  if (!details.isEmpty()) {
    QStringList lines{QStringLiteral("Miért jelez a program?")};
    for (const QString& detail : details) lines.append(QStringLiteral("• %1").arg(detail));
    sections.append(lines.join(QLatin1Char('\n')));
  }
  // With neither section no detailed text is set, and the message box then has no details button.
  if (!sections.isEmpty()) setDetailedText(sections.join(QStringLiteral("\n\n")));
  QPushButton* cancel = add_answer(QStringLiteral("Mégse"), QMessageBox::RejectRole, QStringLiteral("cancel"));
  if (offer_group_link) {
    add_answer(placement_decision::LINK_GROUPS_TEXT, QMessageBox::ActionRole, placement_decision::LINK_GROUPS);
  }
  // The answer here is "accept", which is not among the placement_decision values, while the group
  // link above uses the shared one.
  add_answer(QStringLiteral("Elhelyezés ennek ellenére"), QMessageBox::AcceptRole, QStringLiteral("accept"));
  setDefaultButton(cancel);
  setEscapeButton(cancel);
}

}  // namespace zorvek
