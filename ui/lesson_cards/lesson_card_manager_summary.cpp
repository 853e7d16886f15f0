// The lesson-card manager's strip of counts.
#include "ui/lesson_cards/lesson_card_manager_summary.h"

#include "domain/project_aggregate.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/panel_parts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zorvek {

// The count labels stay empty and the button shows no number until show_counts runs for the first
// time.
LessonCardManagerSummary::LessonCardManagerSummary(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("LessonCardManagerSummary"));
  auto* row = horizontal_box(this, {14, 8, 14, 8}, 18);
  // Looping over the addresses of the members fills the four public pointers and sets the
  // left-to-right order on the strip. The labels share one object name, so a style rule for that
  // name reaches them all.
  for (QLabel** metric : {&metric_total, &metric_placed, &metric_unplaced, &metric_imported}) {
    *metric = new QLabel(this);
    (*metric)->setObjectName(QStringLiteral("LessonCardManagerMetric"));
    row->addWidget(*metric);
  }
  row->addStretch(1);
  bulk_button = new SecondaryButton(QStringLiteral("Szűrt kártyák módosítása"), this);
  bulk_button->set_icon_kind(QStringLiteral("edit"));
  bulk_button->setToolTip(QStringLiteral("A jelenlegi szűrés minden találatának tömeges módosítása"));
  bulk_button->setAccessibleDescription(
      QStringLiteral("Megnyitja a tömeges szerkesztőt a jelenleg látható órakártyákhoz."));
  row->addWidget(bulk_button);
}

// The four metrics describe the whole project whatever the filters are; visible_cards affects the
// button alone. Nothing is remembered between calls, so the strip has to be told again after each
// change of project or filter.
void LessonCardManagerSummary::show_counts(const ProjectAggregate& project, int visible_cards) {
  const int total = static_cast<int>(project.lesson_cards.size());
  const int placed = static_cast<int>(project.placements.size());
  int imported = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.is_import_owned()) ++imported;
  }
  metric_total->setText(QStringLiteral("%1 összesen").arg(total));
  metric_placed->setText(QStringLiteral("%1 elhelyezve").arg(placed));
  // The difference relies on a card having at most one placement: 30 cards with 22 placements give
  // 8 unplaced.
  metric_unplaced->setText(QStringLiteral("%1 elhelyezetlen").arg(total - placed));
  metric_imported->setText(QStringLiteral("%1 TTF-ből").arg(imported));
  // With no card let through, the button is disabled and its text ends in (0).
  bulk_button->setEnabled(visible_cards > 0);
  bulk_button->setText(QStringLiteral("Szűrt kártyák módosítása (%1)").arg(visible_cards));
}

}  // namespace zorvek
