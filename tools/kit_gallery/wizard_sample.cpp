/*
 * Assembles a sample wizard page from the kit's widgets: a header on top, a footer below, and
 * between them the step rail, the content column and the summary. The widgets are created without
 * parents and become children of the returned one through the layouts, so the caller owns them all
 * with that one pointer. The rail and the two cards handle their own clicks, and the summary does
 * not follow the rail.
 */
#include "tools/kit_gallery/wizard_sample.h"

#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/components/wizard_steps.h"
#include "ui_system/components/wizard_summary.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvek {

QWidget* wizard_sample() {
  auto* window = new QWidget;
  window->setObjectName(QStringLiteral("WizardBody"));
  window->setAttribute(Qt::WA_StyledBackground);
  window->setMinimumHeight(720);
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new WizardHeader);
  auto* body = new QHBoxLayout;
  auto* rail = new WizardStepRail({{"Alapadatok", "Intézmény és tanév"},
                                   {"Szerkezet", "Képzések és telephelyek"},
                                   {"Napok", "Tanítási napok"},
                                   {"Csengetés", "Órarendi profilok"},
                                   {"Összegzés", "Ellenőrzés"}});
  rail->mark_current(1);
  // The rail only reports a clicked step; connecting the signal back to the rail itself is what
  // moves the mark.
  QObject::connect(rail, &WizardStepRail::stepRequested, rail, &WizardStepRail::mark_current);
  body->addWidget(rail);
  auto* content = new QVBoxLayout;
  auto* card = new WizardSectionCard(QStringLiteral("Indulás módja"), QStringLiteral("project"));
  auto* empty = new WizardSelectableCard(QStringLiteral("Üres projekt"), QStringLiteral("Kezdés nulláról"),
                                         zorvek_icon(QStringLiteral("new")), QStringLiteral("Üres projekt"));
  auto* import = new WizardSelectableCard(QStringLiteral("Importálás"), QStringLiteral("Heti órarendből"),
                                          zorvek_icon(QStringLiteral("import")), QStringLiteral("Importálás"));
  empty->setSelected(true);
  for (WizardSelectableCard* choice : {empty, import}) {
    // `choice` is captured by value, so each connection remembers its own card. Both cards are set
    // on every click: activating `import` clears `empty` and selects `import`, and activating it
    // again changes nothing, so exactly one stays selected.
    QObject::connect(choice, &WizardSelectableCard::activated, choice, [empty, import, choice] {
      empty->setSelected(choice == empty);
      import->setSelected(choice == import);
    });
    card->body_layout->addWidget(choice);
  }
  auto* tabs = new QHBoxLayout;
  auto* first = new WizardProfileTab(QStringLiteral("Alap"), QStringLiteral("8 óra"));
  first->setChecked(true);
  tabs->addWidget(first);
  tabs->addWidget(new WizardProfileTab(QStringLiteral("Rövidített"), QStringLiteral("6 óra")));
  card->body_layout->addLayout(tabs);
  auto* banner = new WizardValidationBanner;
  banner->setText(QStringLiteral("Add meg az intézmény nevét."));
  banner->show();
  content->addWidget(card);
  content->addWidget(banner);
  content->addStretch(1);
  // The stretch gives the spare width to the content, between the rail and the summary.
  body->addLayout(content, 1);
  auto* summary = new WizardSummaryPanel;
  summary->set_row(QStringLiteral("institution"), QStringLiteral("Példa Gimnázium"), QStringLiteral("Kész"));
  // Matches the step marked on the rail at the start; no connection keeps the two together
  // afterwards.
  summary->set_step(1);
  body->addWidget(summary);
  // The body takes the spare height, which keeps the footer at the bottom.
  column->addLayout(body, 1);
  column->addWidget(new WizardFooterBar);
  return window;
}

}  // namespace zorvek
