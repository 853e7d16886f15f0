/*
 * Builds page and section headers from two plain-text labels, and the bare details frame. The
 * section header reuses the page header's construction and only swaps object names.
 */
#include "ui_system/components/page_headers.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/metrics.h"

#include <QVBoxLayout>

namespace zorvek {

PageHeader::PageHeader(const QString& title_text, const QString& subtitle_text, QWidget* parent)
    : QWidget(parent),
      title(plain_label(QStringLiteral("ZorvekPageTitle"), this)),
      subtitle(plain_label(QStringLiteral("ZorvekPageSubtitle"), this)) {
  setObjectName(QStringLiteral("ZorvekPageHeader"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = vertical_box(this, {0, 0, 0, 0}, 3);
  title->setText(title_text);
  subtitle->setText(subtitle_text);
  column->addWidget(title);
  column->addWidget(subtitle);
  // Comes after the texts are set, since it reads the subtitle's text. Changing that text later
  // does not update the visibility until this is called again.
  set_compact(false);
  // Without a subtitle, "Title. " is trimmed to "Title.".
  setAccessibleName(QStringLiteral("%1. %2").arg(title_text, subtitle_text).trimmed());
}

void PageHeader::set_compact(bool compact) { subtitle->setVisible(!subtitle->text().isEmpty() && !compact); }

SectionHeader::SectionHeader(const QString& title_text, const QString& subtitle_text, QWidget* parent)
    : PageHeader(title_text, subtitle_text, parent) {
  // The base constructor has already set the page names, so these replace them; the subtitle keeps
  // its page name.
  setObjectName(QStringLiteral("ZorvekSectionHeader"));
  title->setObjectName(QStringLiteral("ZorvekSectionTitle"));
}

DetailsPanel::DetailsPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ZorvekDetailsPanel"));
  setMinimumWidth(CONTROLS.details_panel);
  setMaximumWidth(CONTROLS.details_panel + 36);
  setAccessibleName(QStringLiteral("Részletek és műveletek"));
}

}  // namespace zorvek
