#pragma once

#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace zorvek {

// The heading every wizard page starts with. The title takes the keyboard focus on a step
// change, so a screen reader starts reading at the top of the new page.
struct ImportWizardPageHeading {
  QVBoxLayout* layout;
  QLabel* title;
  QLabel* subtitle;
};

// Gives `page` its vertical layout (margins 20, 16, 20, 16, spacing 12) holding the heading.
ImportWizardPageHeading add_import_wizard_heading(QWidget& page, const QString& title, const QString& subtitle);

// The action row at the foot of a teaching-assignment page; the owner adds the buttons.
struct ImportWizardActionBar {
  QFrame* frame;
  QHBoxLayout* layout;
};
ImportWizardActionBar make_import_wizard_action_bar(QWidget* parent);

}  // namespace zorvek
