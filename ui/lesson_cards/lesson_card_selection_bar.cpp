// The lesson-card manager's selection bar.
#include "ui/lesson_cards/lesson_card_selection_bar.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/flow_layout.h"
#include "ui_system/components/panel_parts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zorvek {

// The buttons are only built here. Their clicks are not connected in this class, so whoever owns
// the bar connects them through the public pointers.
LessonCardSelectionBar::LessonCardSelectionBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("LessonCardSelectionBar"));
  auto* bar = horizontal_box(this, {12, 7, 12, 7}, 10);
  selection_label = named(new QLabel(this), QStringLiteral("LessonCardSelectionCount"));
  selection_bulk = new PrimaryButton(QStringLiteral("Tömeges szerkesztés"), this);
  selection_bulk->set_icon_kind(QStringLiteral("edit"));
  selection_structure = new SecondaryButton(QStringLiteral("Struktúra létrehozása kijelölt kártyákból"), this);
  selection_structure->setAccessibleDescription(
      QStringLiteral("A kijelölés látható sorrendjével készít szerkeszthető órastruktúrát."));
  selection_parallel = new SecondaryButton(QStringLiteral("Párhuzamosan tartandó"), this);
  selection_parallel->set_icon_kind(QStringLiteral("relationships"));
  selection_parallel->setAccessibleName(QStringLiteral("A kijelölt tanítási feladatok csoportjainak párhuzamosítása"));
  selection_parallel->setAccessibleDescription(QStringLiteral(
      "Azonos tantárgyú, hosszúságú és heti rendű óráikat a rendszer együtt tervezi, az ellenőrzés pedig figyeli az "
      "egyezést."));
  selection_clear = new SecondaryButton(QStringLiteral("Kiválasztás törlése"), this);
  bar->addWidget(selection_label);
  // The stretch keeps the count on the left and pushes the buttons to the right edge.
  bar->addStretch(1);
  // A narrow table puts the selection's buttons in rows rather than over each other.
  auto* selection_buttons = new QWidget(this);
  auto* buttons_flow = new FlowLayout(selection_buttons);
  // The element type is spelled out because the list mixes PrimaryButton and SecondaryButton
  // pointers, from which no common type can be deduced. Its order is the order of the buttons in
  // the flow.
  for (QWidget* button : std::initializer_list<QWidget*>{selection_bulk, selection_structure, selection_parallel,
                                                         selection_clear}) {
    // The buttons were created on the bar itself; a layout manages children of the widget it is
    // installed on, so they move to the container first.
    button->setParent(selection_buttons);
    buttons_flow->addWidget(button);
  }
  bar->addWidget(selection_buttons, 0, Qt::AlignVCenter);
  // The bar starts hidden and none of its methods shows it again: the owner has to call show once
  // there is a selection to describe.
  hide();
}

// The row count chooses the wording, while the card count is what gets reported. Two task rows
// holding five cards read "2 tanítási feladat · 5 órakártya kijelölve"; outside a task selection,
// three rows with three cards read "3 órakártya kijelölve", and a single row with four cards reads
// "4 órakártya ebben a feladatban".
void LessonCardSelectionBar::show_count(int selected_rows, int selected_cards, bool task_selection) {
  if (task_selection) {
    selection_label->setText(QStringLiteral("%1 tanítási feladat · %2 órakártya kijelölve")
                                 .arg(QString::number(selected_rows), QString::number(selected_cards)));
  } else if (selected_rows > 1) {
    selection_label->setText(QStringLiteral("%1 órakártya kijelölve").arg(selected_cards));
  } else {
    selection_label->setText(QStringLiteral("%1 órakártya ebben a feladatban").arg(selected_cards));
  }
}

// The three flags are taken as given and not checked against each other. Text and tooltip are both
// set on each call, so the plain wording returns when a later selection is no bundle.
void LessonCardSelectionBar::offer_parallel(bool visible, bool enabled, bool bundle) {
  selection_parallel->setVisible(visible);
  selection_parallel->setEnabled(enabled);
  selection_parallel->setText(bundle ? QStringLiteral("A/B párok összekapcsolása")
                                     : QStringLiteral("Párhuzamosan tartandó"));
  // The bundle is tested first, so its explanation appears whether or not the button is enabled.
  // Without a bundle, the tooltip of a disabled button says what still has to be selected.
  selection_parallel->setToolTip(
      bundle    ? QStringLiteral("A két A-hetes és a két B-hetes feladatot egyetlen, négykártyás egységként kezeli.")
      : enabled ? QStringLiteral("A kijelölt csoportok megfelelő óráit együtt tervezi.")
                : QStringLiteral("Legalább két különböző csoport tanítási feladatát jelöld ki."));
}

// A selection that cannot form a structure may still show the button, greyed out, so that its
// tooltip can tell the user which cards are needed. The caller supplies the verdict;
// LessonCardManagerSelection::forms_structure holds the matching rule.
void LessonCardSelectionBar::offer_structure(bool visible, bool compatible) {
  selection_structure->setVisible(visible);
  selection_structure->setEnabled(compatible);
  selection_structure->setToolTip(
      compatible ? QStringLiteral("Az alkalmak sorrendje a kijelölt kártyák aktuális sorrendje.")
                 : QStringLiteral("Jelölj ki legalább két, azonos tantárgyú és célú, még nem strukturált kártyát."));
}

}  // namespace zorvek
