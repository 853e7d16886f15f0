/*
 * Builds the frame that the wizard's pages have in common and the helpers they share for cards,
 * radio buttons and profile choosers. The constructor lays out title, subtitle and hidden banner,
 * and a derived page then appends its own widgets to the same layout. Profile choosers carry the
 * profile id as item data, which lets refill_profile_selector restore a choice and chosen_profile
 * find the draft's entry even after a rename.
 */
#include "ui/wizard/wizard_step_page.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/wizard_cards.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

const std::array<std::pair<const char*, const char*>, 5> STEP_TITLES{{
    {"Projekt adatai", "Alapvető információk"},
    {"Intézményi szerkezet", "Intézményegységek és feladatellátási helyek"},
    {"Tanítási napok és A/B hét", "Profilonkénti heti rend"},
    {"Csengetési rend", "Órák időpontjai"},
    {"Összegzés", "Ellenőrzés és létrehozás"},
}};
const std::array<const char*, 5> PAGE_TITLES{"Projekt adatai", "Intézményi szerkezet", "Tanítási napok és A/B hét",
                                             "Órarendi profilok és csengetési rend", "Összegzés"};

WizardStepPage::WizardStepPage(WizardDraftState& draft, int step_number, const QString& description, QWidget* parent)
    : QWidget(parent), draft_(draft) {
  // The step number also indexes PAGE_TITLES after subtracting 1, with no range check: 4 reads
  // entry 3, and a number outside 1 to 5 would read past the array.
  setObjectName(QStringLiteral("WizardStep%1").arg(step_number));
  layout_ = vertical_box(this, {30, 24, 30, 20}, 16);
  title_ = plain_text_label(
      QStringLiteral("WizardPageTitle"),
      QStringLiteral("%1. lépés – %2")
          .arg(QString::number(step_number), QString::fromUtf8(PAGE_TITLES[static_cast<std::size_t>(step_number - 1)])),
      this);
  subtitle_ = wrapped_plain_label(QStringLiteral("WizardPageSubtitle"), description, this);
  banner_ = new WizardValidationBanner(this);
  // Messages are shown literally, so a name containing tags is not rendered as markup.
  banner_->setTextFormat(Qt::PlainText);
  banner_->hide();
  layout_->addWidget(title_);
  layout_->addWidget(subtitle_);
  layout_->addSpacing(8);
  layout_->addWidget(banner_);
}

void WizardStepPage::show_error(const QString& text) {
  banner_->setText(text);
  banner_->setVisible(true);
  // Focus comes after showing, because a hidden widget cannot take the keyboard focus.
  banner_->setFocus();
}

void WizardStepPage::clear_error() {
  banner_->clear();
  banner_->hide();
}

WizardSectionCard* WizardStepPage::info_card(const QString& title, const QString& card_name, const QString& text,
                                             const QString& text_name, QWidget* parent) {
  auto* card = named(new WizardSectionCard(title, QStringLiteral("info"), parent), card_name);
  card->body_layout->addWidget(named_label(text, text_name, card, true));
  return card;
}

QRadioButton* WizardStepPage::explained_choice(const QString& text, const QString& explanation, QButtonGroup* group,
                                               QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setToolTip(explanation);
  radio->setAccessibleDescription(explanation);
  radio->setFocusPolicy(Qt::TabFocus);
  group->addButton(radio);
  return radio;
}

void WizardStepPage::refill_profile_selector(ComboField& selector) const {
  // The id must be read before clear(), which discards the items and their data.
  const QString chosen_id = selector.currentIndex() >= 0 ? selector.currentData().toString() : QString();
  const QSignalBlocker block(&selector);
  selector.clear();
  for (const WizardScheduleProfile& profile : draft_.profiles) selector.addItem(profile.name, profile.id);
  const int index = selector.findData(chosen_id);
  // With A, B and C listed and B chosen, B stays chosen wherever it now stands; if B is gone, the
  // first entry is taken, and an empty list gets -1.
  selector.setCurrentIndex(index >= 0 ? index : (selector.count() > 0 ? 0 : -1));
}

WizardScheduleProfile* WizardStepPage::chosen_profile(const ComboField* selector) {
  if (!selector || selector->currentIndex() < 0) return nullptr;
  const QString id = selector->currentData().toString();
  const auto it = std::find_if(draft_.profiles.begin(), draft_.profiles.end(),
                               [&](const WizardScheduleProfile& p) { return p.id == id; });
  // The pointer leads into the draft's own list, so changes through it edit the draft. It must not
  // be kept past a change of that list.
  return it == draft_.profiles.end() ? nullptr : &*it;
}

}  // namespace zorvek
