/*
 * Builds the closing card of the guided data entry and fills its two text lines on request. The
 * constructor lays out fixed texts and two buttons whose clicks are left for the owner to connect.
 * `show_counts` writes the step totals, while the check line goes through two stages:
 * `request_check` puts up a "not run yet" text and emits `checkRequested`, and `show_check` later
 * replaces that text with a result. Nothing is computed or stored here beyond what the labels
 * show.
 */
#include "ui/import/manual_import_completion_page.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

// The card, labels and buttons start without a parent; adding them to the layouts below hands them
// to this page or its card, which then own them.
ManualImportCompletionPage::ManualImportCompletionPage(QWidget* parent)
    : QWidget(parent),
      complete_card(new QFrame()),
      complete_summary(wrapped_plain_label(QStringLiteral("ManualImportCompleteSummary"), QString(), nullptr)),
      check_summary(wrapped_plain_label(QStringLiteral("ManualImportCheckSummary"), QString(), nullptr)),
      back_to_subjects_button(new SecondaryButton(QStringLiteral("Vissza a tantárgyakhoz"))),
      finish_button(new PrimaryButton(QStringLiteral("Tovább a tanítási feladatokhoz"))) {
  auto* page_layout = new QVBoxLayout(this);
  page_layout->setContentsMargins(0, 0, 0, 0);
  complete_card->setObjectName(QStringLiteral("ManualImportComplete"));
  // The Fixed vertical policy holds the card at its size hint, capped at 340 pixels, and the
  // stretch added last takes up the height left over.
  complete_card->setMaximumHeight(340);
  complete_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* card_layout = vertical_box(complete_card, {28, 22, 28, 22}, 12);
  auto* check = new QLabel(complete_card);
  check->setPixmap(zorvek_icon(QStringLiteral("check"), IconRole::Illustration, COLORS.teal_700).pixmap(42, 42));
  check->setAlignment(Qt::AlignCenter);
  card_layout->addWidget(check);
  auto* title = plain_text_label(QStringLiteral("ManualImportCompleteTitle"),
                                 QStringLiteral("A kézi adatbevitel elkészült"), complete_card);
  title->setAlignment(Qt::AlignCenter);
  card_layout->addWidget(title);
  complete_summary->setAlignment(Qt::AlignCenter);
  card_layout->addWidget(complete_summary);
  check_summary->setAlignment(Qt::AlignCenter);
  check_summary->setAccessibleName(QStringLiteral("Adatellenőrzés eredménye"));
  card_layout->addWidget(check_summary);
  card_layout->addSpacing(18);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  back_to_subjects_button->set_icon_kind(QStringLiteral("left"));
  buttons->addWidget(back_to_subjects_button);
  finish_button->set_icon_kind(QStringLiteral("right"));
  finish_button->setToolTip(QStringLiteral("Tanár, tantárgy, osztály vagy csoport és heti óraszám összerendelése"));
  finish_button->setAccessibleDescription(QStringLiteral(
      "A tanítási feladatok oldalának megnyitása, ahol a heti óraszám alapján elkészíthetők az órakártyák."));
  buttons->addWidget(finish_button);
  buttons->addStretch();
  card_layout->addLayout(buttons);
  page_layout->addWidget(complete_card);
  page_layout->addStretch();
}

// Steps that are neither completed nor skipped appear in neither number, so the two need not add
// up to 5: 3 and 1 give "3 / 5" and "1 / 5".
void ManualImportCompletionPage::show_counts(qsizetype completed, qsizetype skipped) {
  complete_summary->setText(QStringLiteral("Rögzített adattípusok: %1 / 5\nKésőbbre hagyva: %2 / 5\n"
                                           "A hiányzó adatokat később az Adatok oldalon is pótolhatod.")
                                .arg(QString::number(completed), QString::number(skipped)));
}

void ManualImportCompletionPage::request_check() {
  // The text is set before the signal, because a directly connected receiver may call `show_check`
  // during the emit and its result must be the last one written.
  check_summary->setText(QStringLiteral("Az adatellenőrzés még nem futott le."));
  emit checkRequested();
}

void ManualImportCompletionPage::show_check(const ProjectCheckState& state) {
  // The sum only chooses the wording: 0, 2 and 1 give 3, so the three counts are listed with a
  // pointer to the checks page. Three zeros read as "no problem found", so pass only the state of
  // a check that has run.
  const int problems = state.last_error_count + state.last_warning_count + state.last_suggestion_count;
  const QString found = QStringLiteral("Adatellenőrzés: %1 hiba, %2 figyelmeztetés, %3 javaslat.")
                            .arg(QString::number(state.last_error_count), QString::number(state.last_warning_count),
                                 QString::number(state.last_suggestion_count));
  check_summary->setText(problems == 0 ? QStringLiteral("Az adatellenőrzés nem talált problémát.")
                                       : found + QStringLiteral("\nA részleteket az Ellenőrzések oldalon látod."));
}

// Needs the layout that the constructor gave the card; calling it again changes nothing.
void ManualImportCompletionPage::apply_width_mode() { complete_card->layout()->setAlignment(Qt::AlignTop); }

}  // namespace zorvek
