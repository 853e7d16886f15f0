// The wizard's summary page: the verdict over the whole draft and its review cards.
#include "ui/wizard/wizard_summary_page.h"

#include "ui/wizard/wizard_summary_texts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvek {

// Builds the widgets once with empty texts. The banner and the four card labels stay blank until
// refresh() fills them from the draft, so refresh() has to run before the page is shown and again
// after each change of the draft.
WizardSummaryPage::WizardSummaryPage(WizardDraftState& draft, QWidget* parent)
    : WizardStepPage(draft, 5, QStringLiteral("Ellenőrizd a beállításokat a projekt létrehozása előtt."), parent) {
  QVBoxLayout* layout = page_layout();
  QWidget* content = this;
  summary_banner_ = named(new QLabel(content), QStringLiteral("WizardSuccess"));
  summary_banner_->setWordWrap(true);
  // The banner shows validation messages that summary_banner_text() does not escape, so markup
  // characters in them must appear literally.
  summary_banner_->setTextFormat(Qt::PlainText);
  layout->addWidget(summary_banner_);
  summary_grid_ = new QGridLayout();
  summary_grid_->setSpacing(14);
  summary_grid_->setColumnStretch(0, 1);
  summary_grid_->setColumnStretch(1, 1);
  struct CardSpec {
    const char* title;
    const char* icon;
    int step;
  };
  // The order here is a contract with summary_card_texts(): entry i gets text i in refresh().
  // Reordering one side alone would put texts under the wrong title.
  const std::array<CardSpec, 4> cards{{{"Intézmény és projekt", "home", 0},
                                       {"Intézményegységek", "people", 1},
                                       {"Tanítási napok", "calendar", 2},
                                       {"Órarendi profilok összefoglalója", "timetable", 3}}};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const QString title = QString::fromUtf8(cards[i].title);
    auto* card = new WizardSectionCard(title, QString::fromLatin1(cards[i].icon), content);
    card->setObjectName(QStringLiteral("WizardSummaryReviewCard"));
    auto* edit = named(new QToolButton(card), QStringLiteral("WizardSummaryEdit"));
    edit->setIcon(zorvek_icon(QStringLiteral("edit")));
    edit->setFocusPolicy(Qt::TabFocus);
    edit->setToolTip(QStringLiteral("%1 szerkesztése").arg(title));
    edit->setAccessibleName(edit->toolTip());
    card->header_layout->addWidget(edit);
    // Copied out so that the lambda holds its own value, since the card array is gone once the
    // constructor returns.
    const int step = cards[i].step;
    connect(edit, &QToolButton::clicked, this,
            [this, step] { run_guarded("wizard summary edit", [&] { emit editRequested(step); }); });
    auto* text = named(new QLabel(card), QStringLiteral("WizardSummaryCardText"));
    // The card texts are HTML, with the draft's own values escaped by summary_card_texts().
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFocusPolicy(Qt::StrongFocus);
    card->body_layout->addWidget(text);
    summary_texts_.push_back(text);
    // Fills a two by two grid row by row: card 2 goes to row 1, column 0, and card 3 to row 1,
    // column 1.
    summary_grid_->addWidget(card, static_cast<int>(i / 2), static_cast<int>(i % 2));
  }
  layout->addLayout(summary_grid_);
  final_info_ = named_label(
      QStringLiteral("Az intézményi szerkezet, a feladatellátási helyek és az órarendi profilok a projekt létrehozása "
                     "után is módosíthatók az Adatok oldalon."),
      QStringLiteral("WizardFinalInfo"), content, true);
  layout->addWidget(final_info_);
  layout->addStretch();
}

void WizardSummaryPage::refresh() {
  const auto [valid, text] = summary_banner_text(draft_.validate_all());
  summary_banner_->setObjectName(valid ? QStringLiteral("WizardSuccess") : QStringLiteral("WizardValidation"));
  summary_banner_->setText(text);
  // Qt does not re-evaluate style sheet rules when an object name changes, so the new name needs
  // this to show.
  repolish(summary_banner_);
  const std::array<QString, 4> texts = summary_card_texts(draft_);
  for (std::size_t i = 0; i < texts.size(); ++i) summary_texts_[i]->setText(texts[i]);
}

// Works because the constructor gives the card labels a strong focus policy and adds at least one.
void WizardSummaryPage::focus_first_control() { summary_texts_.front()->setFocus(); }

// Every mode but Wide drops the closing hint and tightens the grid to save room.
void WizardSummaryPage::apply_width_mode(ResponsiveMode mode) {
  const bool wide = mode == ResponsiveMode::Wide;
  final_info_->setVisible(wide);
  summary_grid_->setSpacing(wide ? 14 : 10);
}

}  // namespace zorvek
