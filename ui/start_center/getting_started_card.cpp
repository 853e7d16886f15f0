/*
 * Builds the card of first steps: a title, a numbered row for each entry of STEPS, and two
 * buttons. The card opens nothing itself; the clicks go out as signals for its owner to handle.
 */
#include "ui/start_center/getting_started_card.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvek::start_center {

GettingStartedCard::GettingStartedCard(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("StartGettingStarted"));
  setAccessibleName(QStringLiteral("Első lépések"));
  auto* layout = vertical_box(this, {20, 16, 20, 16}, 10);
  auto* title = plain_text_label(QStringLiteral("StartSectionTitle"), QStringLiteral("Első lépések"), this);
  layout->addWidget(title);

  int number = 0;
  for (const GettingStartedStep& step : STEPS) {
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    // Numbers follow the order of STEPS, starting at 1 as the counter is raised before use.
    auto* badge = plain_text_label(QStringLiteral("StartStepNumber"), QString::number(++number), this);
    badge->setFixedSize(26, 26);
    badge->setAlignment(Qt::AlignCenter);
    // Keeps the badge beside the first line when the text wraps.
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* text = named(new QLabel(this), QStringLiteral("StartStepText"));
    text->setTextFormat(Qt::RichText);
    // The label reads its text as HTML, so heading and text are escaped and only the bold tags
    // count as markup. Both are filled in by one call, so a "%2" inside a heading would stay as it
    // is.
    text->setText(QStringLiteral("<b>%1.</b> %2").arg(QString::fromUtf8(step.heading).toHtmlEscaped(),
                                                      QString::fromUtf8(step.text).toHtmlEscaped()));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    layout->addLayout(row);
  }

  auto* actions = new QHBoxLayout();
  actions->setSpacing(10);
  auto* demo = new SecondaryButton(QStringLiteral("Demóprojekt kipróbálása"), this);
  demo->set_icon_kind(QStringLiteral("school"));
  demo->setAccessibleDescription(QStringLiteral("Kész mintaiskola megnyitása munkapéldányként, a tanuláshoz."));
  connect(demo, &QPushButton::clicked, this, &GettingStartedCard::demoRequested);
  actions->addWidget(demo);
  auto* help = new GhostButton(QStringLiteral("Súgó megnyitása (F1)"), this);
  connect(help, &QPushButton::clicked, this, &GettingStartedCard::helpRequested);
  actions->addWidget(help);
  actions->addStretch();
  layout->addLayout(actions);
}

}  // namespace zorvek::start_center
