/*
 * Builds the summary card as a column of icon-and-text rows and leaves the texts empty; the wizard
 * writes them through the public label pointers in update_live. Qt's parent chain owns the
 * widgets, so the labels live as long as the card.
 */
#include "ui/import/import_wizard_live_summary.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/named_label.h"
#include "ui_system/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// Hands back only the text label, because the icon is not changed after this.
QLabel* add_row(QVBoxLayout& layout, const QString& icon_kind, QWidget* parent) {
  auto* row = named(new QFrame(parent), QStringLiteral("TeachingAssignmentLiveSummaryRow"));
  auto* row_layout = horizontal_box(row, {0, 0, 0, 0}, 10);
  auto* icon = named(new QLabel(row), QStringLiteral("TeachingAssignmentLiveSummaryIcon"));
  icon->setFixedSize(22, 22);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind, IconRole::Inline, QStringLiteral("#527096"), false, 18));
  auto* text = named(new QLabel(row), QStringLiteral("TeachingAssignmentLiveSummaryText"));
  text->setWordWrap(true);
  // Top alignment keeps the icon beside the first line when the text wraps.
  row_layout->addWidget(icon, 0, Qt::AlignTop);
  row_layout->addWidget(text, 1);
  layout.addWidget(row);
  return text;
}

}  // namespace

ImportWizardLiveSummary::ImportWizardLiveSummary(QWidget* parent)
    : SummaryCard(parent) {
  setObjectName(QStringLiteral("TeachingAssignmentLiveSummary"));
  setMinimumWidth(250);
  setMaximumWidth(300);
  auto* layout = vertical_box(this, {16, 18, 16, 18}, 14);
  auto* title =
      named_label(QStringLiteral("Import összegzés"), QStringLiteral("TeachingAssignmentLiveSummaryTitle"), this);
  layout->addWidget(title);
  source = add_row(*layout, QStringLiteral("document"), this);
  rows = add_row(*layout, QStringLiteral("data"), this);
  decisions = add_row(*layout, QStringLiteral("settings"), this);
  auto* divider = named(new QFrame(this), QStringLiteral("TeachingAssignmentLiveSummaryDivider"));
  divider->setFrameShape(QFrame::HLine);
  layout->addWidget(divider);
  // The wizard fills this row with the project's name, and for a teaching-assignment import adds
  // the scope on a second line.
  revision = add_row(*layout, QStringLiteral("folder"), this);
  layout->addStretch(1);
}

}  // namespace zorvek
