/*
 * Fills the empty-state page with the workspace's name and a fixed Hungarian text, then gives it
 * an object name and an accessible name that carries the workspace too.
 */
#include "ui/shell/unavailable_page.h"

namespace zorvek {

UnavailablePage::UnavailablePage(const QString& workspace, QWidget* parent)
    : EmptyState(workspace,
                 QStringLiteral("Ez a programrész még nem érhető el. A program egy későbbi változatában "
                                "érkezik; addig a projekt megnyitható, menthető és automatikusan mentődik."),
                 QStringLiteral("document"), parent) {
  setObjectName(QStringLiteral("UnavailablePage"));
  setAccessibleName(QStringLiteral("%1 – még nem érhető el").arg(workspace));
}

}  // namespace zorvek
