/*
 * Builds the headings and the weekly-hours text shared by the import pages, which keeps their
 * object names and wording alike.
 */
#include "ui/import/teaching_assignment_page_parts.h"

#include "domain/records/lesson_card.h"
#include "ui_system/components/named_label.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace zorvek {

QLabel* add_teaching_assignment_page_heading(QVBoxLayout& layout, const QString& title, const QString& subtitle) {
  // The layout must already be installed on the page, since parentWidget gives null otherwise.
  QWidget* page = layout.parentWidget();
  auto* title_label = named_label(title, QStringLiteral("WizardPageTitle"), page);
  title_label->setProperty("ttfHero", true);
  // A QLabel takes no focus by default, so without this policy setFocus on the returned title
  // would have no effect.
  title_label->setFocusPolicy(Qt::StrongFocus);
  auto* subtitle_label = named_label(subtitle, QStringLiteral("WizardPageSubtitle"), page, true);
  layout.addWidget(title_label);
  layout.addWidget(subtitle_label);
  return title_label;
}

QLabel* teaching_assignment_section_title(const QString& text, QWidget* parent) {
  return named_label(text, QStringLiteral("ZorvekSectionTitle"), parent);
}

QString teaching_assignment_weekly_hours_text(const std::optional<qint64>& half_units) {
  if (!half_units) return QStringLiteral("nincs megadva");
  return half_lesson_hours_text(*half_units) + QStringLiteral(" óra/hét");
}

}  // namespace zorvek
