/*
 * Builds the two pieces of layout that wizard pages share, a heading column and an action row, and
 * returns the raw pointers so that the caller goes on filling the same layouts.
 */
#include "ui/import/import_wizard_page_parts.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/named_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

ImportWizardPageHeading add_import_wizard_heading(QWidget& page, const QString& title, const QString& subtitle) {
  auto* layout = vertical_box(&page, {20, 16, 20, 16}, 12);
  auto* title_label = named_label(title, QStringLiteral("WizardPageTitle"), &page);
  // A QLabel refuses the keyboard focus by default; StrongFocus lets both setFocus() and the Tab
  // key reach the title.
  title_label->setFocusPolicy(Qt::StrongFocus);
  auto* subtitle_label = named_label(subtitle, QStringLiteral("WizardPageSubtitle"), &page, true);
  layout->addWidget(title_label);
  layout->addWidget(subtitle_label);
  return {layout, title_label, subtitle_label};
}

ImportWizardActionBar make_import_wizard_action_bar(QWidget* parent) {
  auto* frame = named(new QFrame(parent), QStringLiteral("TeachingAssignmentActionBar"));
  auto* layout = horizontal_box(frame, {10, 7, 10, 7}, 8);
  return {frame, layout};
}

}  // namespace zorvek
