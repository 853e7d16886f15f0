/*
 * Shows an icon and a line such as "12 aktív tanár" for the entities of the full view. The
 * constructor fixes the frame and its two labels but leaves them blank; set_summary fills the
 * icon, the text, the accessible name and the tooltip together from the presentation of the kind.
 */
#include "ui/timetable/timetable_full_view_chip.h"

#include "domain/text_rules.h"
#include "ui/timetable/timetable_entity_presentation.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zorvek {

TimetableFullViewChip::TimetableFullViewChip(QWidget* parent)
    : QFrame(parent), icon_(new QLabel(this)), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("TimetableFullViewChip"));
  setAttribute(Qt::WA_StyledBackground, true);
  setFixedHeight(36);
  setMinimumWidth(152);
  setMaximumWidth(220);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = horizontal_box(this, {10, 0, 12, 0}, 8);
  icon_->setObjectName(QStringLiteral("TimetableFullViewChipIcon"));
  icon_->setFixedSize(18, 18);
  text_->setObjectName(QStringLiteral("TimetableFullViewChipLabel"));
  text_->setTextFormat(Qt::PlainText);
  layout->addWidget(icon_);
  // The stretch gives the text whatever width the fixed icon leaves, between the chip's limits of
  // 152 and 220 pixels.
  layout->addWidget(text_, 1);
}

void TimetableFullViewChip::set_summary(const QString& entity_kind, int count) {
  const EntityPresentation& presentation = entity_presentation(entity_kind);
  // The count becomes a string first because the form of arg that fills both places in one pass
  // takes strings. Kind "teacher" with 12 gives "12 aktív tanár".
  const QString text = QStringLiteral("%1 aktív %2").arg(QString::number(count),
                                                         presentation.chip_word);
  text_->setText(text);
  icon_->setPixmap(ZorvekIconRegistry::pixmap(presentation.icon, IconRole::Inline, QString(COLORS.teal_600), false, 18));
  // The folded label is the first half of a compound word, hence no space after the first
  // placeholder: "Teljes tanárnézet: 12 aktív tanár".
  setAccessibleName(QStringLiteral("Teljes %1nézet: %2").arg(case_folded(presentation.label), text));
  setToolTip(QStringLiteral("A teljes aktív %1állomány látható.").arg(presentation.chip_word));
}

}  // namespace zorvek
